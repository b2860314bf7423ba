#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the help viewer kavro on its own: every end is its own, and it never
waits for what will not come.

Usage: test_kavro.py path/to/tarvo   (kavro is the one built beside it)

kavro runs in tmux at 80 x 25 under a shell that keeps SIGHUP to itself. When the terminal
goes away, kavro notices by itself and ends, instead of running on. A FIFO or a device is
refused at once with a clear line, and so is a file larger than kavro shows, without reading
it; a file just under that size is shown at once, even one long line of tabs, and q leaves.
"""

import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (DEADLINE, Tmux, cases_main, check, processes,  # noqa: E402
                          wait_until)

LARGEST = 8 << 20  # the largest file kavro shows, in bytes


def viewer(tarvo):
    return os.path.join(os.path.dirname(os.path.abspath(tarvo)), "kavro")


def run(kavro, *args, cwd=None):
    """(status, standard error) without a terminal, the output thrown away."""
    result = subprocess.run([kavro, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL, text=True, cwd=cwd, timeout=10)
    return result.returncode, result.stderr


def end_all(tmux, pids):
    """Ends the tmux server and the processes that may outlive it (the shell that ignores
    hang-ups, a kavro that did not end)."""
    tmux.kill()
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


def start(work, name, kavro, file_name):
    """kavro FILE in a fresh tmux server under a shell that ignores hang-ups; its exit
    status goes to status.txt. Returns the tmux server and the folder."""
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "pane.sh")
    with open(script, "w") as f:
        f.write('trap : INT TERM HUP\n'
                'export TERM=xterm-256color\n'
                '"$@"\n'
                'echo $? > status.txt\n'
                'exec sleep 600\n')
    tmux = Tmux(f"kavro-e2e-{os.getpid()}-{name}-{int(time.time() * 1000) % 100000}")
    tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25", "-e", "LANG=C.UTF-8",
             "-c", folder, "sh", script, kavro, file_name)
    return tmux, folder


def kavro_pid(tmux):
    shell = int(tmux.show("#{pane_pid}"))
    found = []

    def running():
        for pid, name, parent in processes():
            if name == "kavro" and parent == shell:
                found[:] = [pid]
                return True
        return False

    wait_until("kavro's process", running, tmux)
    return found[0]


def status_of(folder, tmux):
    path = os.path.join(folder, "status.txt")
    wait_until("kavro's end", lambda: os.path.exists(path) and os.path.getsize(path) > 0, tmux)
    with open(path) as f:
        return int(f.read().strip())


def ends_when_its_terminal_goes_away(work, tarvo):
    with open(os.path.join(work, "notes.txt"), "w") as f:
        f.write("".join(f"line {n}\n" for n in range(100)))
    tmux, _ = start(work, "hang-up", viewer(tarvo), os.path.join(work, "notes.txt"))
    left_behind = [int(tmux.show("#{pane_pid}"))]
    try:
        wait_until("the text", lambda: tmux.lines()[0].startswith("line 0"), tmux)
        pid = kavro_pid(tmux)
        left_behind.append(pid)
        tmux.kill()  # the terminal goes; the shell keeps SIGHUP to itself
        end = time.monotonic() + DEADLINE
        while os.path.exists(f"/proc/{pid}"):
            with open(f"/proc/{pid}/stat") as f:
                if f.read().split(")")[1].split()[0] == "Z":
                    break  # ended, not yet reaped
            check(time.monotonic() < end, "kavro runs on after its terminal went away")
            time.sleep(0.05)
    finally:
        end_all(tmux, left_behind)


def what_is_no_file_is_refused_at_once(work, tarvo):
    kavro = viewer(tarvo)
    os.mkfifo(os.path.join(work, "pipe"))
    for name, reason in [("pipe", "it is a FIFO, not a file"),
                         ("/dev/zero", "it is a device, not a file")]:
        status, err = run(kavro, name, cwd=work)
        expected = f"kavro: cannot open {name}: {reason}\n"
        check(status == 1 and err == expected, f"kavro {name}: status {status}, {err!r}")
    # A file larger than kavro shows is refused, not read: a sparse one of 64 MiB.
    huge = os.path.join(work, "huge.txt")
    with open(huge, "wb") as f:
        f.truncate(64 << 20)
    status, err = run(kavro, huge)
    expected = f"kavro: cannot open {huge}: it is larger than 8 MiB, more than kavro shows\n"
    check(status == 1 and err == expected, f"kavro huge.txt: status {status}, {err!r}")


def a_large_file_shows_at_once_and_q_leaves(work, tarvo):
    # One line of tabs, just under the largest size: 64 million columns wide.
    wide = os.path.join(work, "tabs.txt")
    with open(wide, "wb") as f:
        f.write(b"\t" * (LARGEST - 10) + b"end\n")
    tmux, folder = start(work, "tabs", viewer(tarvo), wide)
    left_behind = [int(tmux.show("#{pane_pid}")), kavro_pid(tmux)]
    try:
        wait_until("the status row", lambda: " 1-1 of 1 " in tmux.lines()[24], tmux)
        tmux.keys("q")
        status = status_of(folder, tmux)
        check(status == 0, f"kavro left with status {status}")
    finally:
        end_all(tmux, left_behind)


def main():
    return cases_main(__doc__, "kavro-e2e-",
                      [ends_when_its_terminal_goes_away, what_is_no_file_is_refused_at_once,
                       a_large_file_shows_at_once_and_q_leaves])


if __name__ == "__main__":
    sys.exit(main())
