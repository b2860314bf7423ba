# SPDX-License-Identifier: MIT
"""Driving tarvo on a real terminal: one private tmux server with one pane, its screen read
back as text and as colors. Shared by the end-to-end tests."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from screen_colors import screen_cells

DEADLINE = 10.0  # seconds to wait for anything to show


class Failure(Exception):
    pass


class Tmux:
    """One private tmux server with one 80 x 25 pane."""

    def __init__(self, socket):
        self.socket = socket
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
        self.env["LANG"] = "C.UTF-8"
        self.env.pop("LC_ALL", None)

    def run(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                                env=self.env, capture_output=True, text=True, encoding="utf-8",
                                errors="replace", timeout=20)
        if check and result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def keys(self, *keys, literal=False):
        self.run("send-keys", "-t", "game", *(["-l"] if literal else []), *keys)

    def lines(self):
        """The 25 rows as 80-character texts."""
        text = self.run("capture-pane", "-p", "-N", "-t", "game")
        rows = text.split("\n")[:25]
        rows += [""] * (25 - len(rows))
        return [row.ljust(80) for row in rows]

    def colored_rows(self):
        """(character, foreground, background) per cell of every row."""
        text = self.run("capture-pane", "-p", "-e", "-N", "-t", "game")
        return screen_cells(text.split("\n")[:25], carry_over=True)

    def show(self, fmt):
        return self.run("display-message", "-p", "-t", "game", fmt).strip()

    def kill(self):
        self.run("kill-server", check=False)
        folder = os.path.join(self.env.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}")
        try:
            os.unlink(os.path.join(folder, self.socket))
        except OSError:
            pass


def run_folders(runtime):
    """The folders of running games under the runtime folder, where each keeps its scr.tmp."""
    tarvo = os.path.join(runtime, "tarvo")
    try:
        names = os.listdir(tarvo)
    except OSError:
        return []
    return sorted(os.path.join(tarvo, name) for name in names if name.startswith("run-"))


def processes():
    """(pid, name, parent pid) of every process running now."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The name in parentheses may hold blanks; the parent's id is the second field after.
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        yield int(entry), name, int(stat[stat.rindex(")") + 2:].split()[1])


def at(lines, row, col, length):
    """The text of `length` cells from row, col (1-based)."""
    return lines[row - 1][col - 1:col - 1 + length]


def wait_until(what, check, tmux, deadline=DEADLINE):
    """Polls until check() is true; fails with the screen after `deadline` seconds."""
    end = time.monotonic() + deadline
    while True:
        if check():
            return
        if time.monotonic() > end:
            screen = "\n".join(tmux.lines())
            raise Failure(f"timed out waiting for {what}; the screen:\n{screen}")
        time.sleep(0.05)


def check(condition, message):
    if not condition:
        raise Failure(message)


def start_on_board(tmux, work, tarvo, *options):
    """Starts tarvo in the pane as a second start on this boot (the intro marker set in a
    fresh XDG_RUNTIME_DIR under `work`), with the tty modes saved before and after it ran in
    before.txt and after.txt and its exit status in status.txt."""
    start_in_pane(tmux, work, tarvo, *options, intro=False)


def make_runtime(work, intro):
    """A fresh XDG_RUNTIME_DIR under `work`; without `intro` its marker says the intro was
    shown on this boot."""
    runtime = os.path.join(work, "runtime")
    os.makedirs(os.path.join(runtime, "tarvo"), 0o700, exist_ok=True)
    os.chmod(runtime, 0o700)
    if not intro:
        with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
            marker.write(bytes([67]))
    return runtime


def start_in_pane(tmux, work, tarvo, *options, intro):
    """Starts tarvo in the pane as start_on_board does, or with `intro` as the first start on
    this boot (no marker: the title screen shows)."""
    runtime = make_runtime(work, intro)
    script = os.path.join(work, "pane.sh")
    with open(script, "w") as f:
        # tmux sets TERM itself; the game gets a terminal type every system has.
        f.write('export TERM=xterm-256color\n'
                'stty -g > before.txt\n'
                '"$@"\n'
                'echo $? > status.txt\n'
                'stty -g > after.txt\n'
                'exec sleep 600\n')
    tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
             "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8", "-c", work,
             "sh", script, os.path.abspath(tarvo), *options)


def quit_from_board(tmux, folder):
    """Esc and Y on the board; the game ends with status 0 (written to folder/status.txt)."""
    tmux.keys("Escape")
    wait_until("the quit confirmation",
               lambda: at(tmux.lines(), 25, 21, 14) == "Are you sure ?", tmux)
    tmux.keys("y")
    status_file = os.path.join(folder, "status.txt")
    wait_until("the end of the program",
               lambda: os.path.exists(status_file) and os.path.getsize(status_file) > 0, tmux)
    with open(status_file) as f:
        status = f.read().strip()
    check(status == "0", f"exit status {status}")


def check_ended_cleanly(tmux, work):
    """After the end: status 0, the tty modes as before, no alternate screen, the cursor on."""
    after = os.path.join(work, "after.txt")
    wait_until("the end of the program",
               lambda: os.path.exists(after) and os.path.getsize(after) > 0, tmux)
    with open(os.path.join(work, "status.txt")) as f:
        status = f.read().strip()
    check(status == "0", f"exit status {status}")
    with open(os.path.join(work, "before.txt")) as f:
        before_modes = f.read().strip()
    with open(after) as f:
        after_modes = f.read().strip()
    check(before_modes == after_modes,
          f"tty modes changed:\n before {before_modes}\n after  {after_modes}")
    check(tmux.show("#{alternate_on}") == "0", "the alternate screen is still on")
    check(tmux.show("#{cursor_flag}") == "1", "the cursor is still hidden")


def cases_main(doc, prefix, cases):
    """The command line of an end-to-end script: `script path/to/tarvo`; each case is called
    as case(work, tarvo) with one fresh folder, gone afterwards."""
    if len(sys.argv) != 2:
        print(doc, file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        for case in cases:
            case(work, sys.argv[1])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0


def script_main(doc, run, prefix):
    """cases_main for one case `run(tmux, work, tarvo)` on a private tmux server."""
    def case(work, tarvo):
        tmux = Tmux(f"{prefix}{os.getpid()}-{int(time.time() * 1000) % 100000}")
        try:
            run(tmux, work, tarvo)
        finally:
            tmux.kill()
    return cases_main(doc, prefix, [case])


def run_together(calls):
    """Runs each of `calls` (functions of no arguments) on a thread of its own, all at once,
    and waits for them all."""
    threads = [threading.Thread(target=call) for call in calls]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def verdict(failures):
    """The exit status of cases run together: each failure said, in order, or "ok"."""
    if failures:
        for failure in sorted(failures):
            print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("ok")
    return 0
