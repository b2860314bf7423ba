#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test: the game plays only on a terminal it owns and can drive.

Usage: test_terminal_owner.py path/to/tarvo

On a pty that is not its controlling terminal (as under `setsid -w tarvo`), on a terminal
that cannot place the cursor (TERM=dumb, a description without cursor addressing) and on an
unknown TERM, the game refuses with one line and status 1, and the terminal's modes stay as
they were. Started in the background of a job-controlling leader, with SIGTTOU ignored as
some launchers leave it, it stops until the leader brings it to the foreground, then plays
and ends on F2 at the intro.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import PtyGame  # noqa: E402
from tmux_session import run_together, verdict  # noqa: E402

DEADLINE = 20.0

# A job-controlling leader: the game in a process group of its own in the background, its
# SIGTTOU ignored. The leader notes "stopped" once the game stops, brings it to the
# foreground (as `fg` does) once the file "fg" exists, and notes how it ended.
LEADER = """import os, signal, sys, time
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
game = os.fork()
if game == 0:
    os.setpgid(0, 0)
    os.execv(sys.argv[1], sys.argv[1:])
os.setpgid(game, game)
_, status = os.waitpid(game, os.WUNTRACED)
if os.WIFSTOPPED(status):
    open("stopped", "w").close()
    while not os.path.exists("fg"):
        time.sleep(0.05)
    os.tcsetpgrp(0, game)
    os.killpg(game, signal.SIGCONT)
    _, status = os.waitpid(game, 0)
os.tcsetpgrp(0, os.getpgrp())
with open("how.txt", "w") as f:
    f.write(f"exit {os.waitstatus_to_exitcode(status)}")
"""


def refused(tarvo, name, words, controlling=True, env=None, failures=None):
    game = PtyGame(tarvo, (25, 80), (), controlling=controlling, env=env)
    try:
        try:
            status = game.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            failures.append(f"{name}: the game plays on")
            return
        said = game.errors()
        if status != 1:
            failures.append(f"{name}: exit status {status}")
        elif len(said.splitlines()) != 1 or words not in said:
            failures.append(f"{name}: said {said!r}")
        elif not game.modes_restored():
            failures.append(f"{name}: the terminal's modes changed")
        elif game.written():
            failures.append(f"{name}: wrote {game.written()[:60]!r} to the terminal")
    finally:
        game.close()


def without_cursor_addressing(folder):
    """A terminfo folder whose xterm-nocup is xterm-256color without cup."""
    source = os.path.join(folder, "nocup.src")
    with open(source, "w") as f:
        f.write("xterm-nocup|xterm without cursor addressing,\n\tcup@, use=xterm-256color,\n")
    terminfo = os.path.join(folder, "terminfo")
    subprocess.run(["tic", "-x", "-o", terminfo, source], check=True, capture_output=True)
    return terminfo


def waits_in_the_background(tarvo, failures):
    game = PtyGame(tarvo, (25, 80), (), intro=True, wrapper=(sys.executable, "-c", LEADER))
    try:
        end = time.monotonic() + DEADLINE
        while not os.path.exists(os.path.join(game.folder, "stopped")):
            if time.monotonic() > end or game.process.poll() is not None:
                failures.append(f"background: the game did not stop; it wrote "
                                f"{len(game.written())} bytes")
                return
            time.sleep(0.05)
        if game.written():
            failures.append(f"background: wrote {game.written()[:60]!r} before its turn")
            return
        open(os.path.join(game.folder, "fg"), "w").close()
        game.wait_for("the intro in the foreground", lambda: b"CONTINUE" in game.written())
        game.quit_at_intro()
        with open(os.path.join(game.folder, "how.txt")) as f:
            how = f.read().strip()
        if how != "exit 0":
            failures.append(f"background: the game ended with {how}: {game.errors()}")
        elif not game.modes_restored():
            failures.append("background: the terminal's modes changed")
    except AssertionError as failure:
        failures.append(f"background: {failure}")
    finally:
        game.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tarvo = sys.argv[1]
    failures = []
    work = tempfile.mkdtemp(prefix="tarvo-e2e-owner-")
    try:
        terminfo = without_cursor_addressing(work)
        cases = [
            ("setsid", "controlling terminal", False, None),
            ("dumb", "try --window", True, {"TERM": "dumb"}),
            ("no-cup", "try --window", True, {"TERM": "xterm-nocup", "TERMINFO": terminfo}),
            ("unknown", "try --window", True, {"TERM": "no-such-terminal"}),
        ]
        calls = [lambda case=case: refused(tarvo, *case, failures=failures) for case in cases]
        calls.append(lambda: waits_in_the_background(tarvo, failures))
        run_together(calls)
    finally:
        subprocess.run(["rm", "-rf", work], check=False)
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
