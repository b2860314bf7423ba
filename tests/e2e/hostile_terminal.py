#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A hostile terminal between a tmux pane and a program: the program runs on a terminal of its
own, sees what it writes drawn in the pane, and gets the pane's keys, but the questions it asks
of its terminal never reach the pane; this terminal answers them itself, as a hostile terminal
would: slowly, split, huge, twice, never, late or with absurd values.

Usage: hostile_terminal.py MODE LOG COMMAND...

Everything the program writes is kept in LOG. The modes:
  slow    every answer at 8 ms a byte, as on a 1200-baud line
  split   the answers late, after the program's wait, a mode answer split 60 ms after its Esc
  huge    a string answer of 5000 bytes before the device attributes
  twice   every answer twice
  never   no answer at all
  absurd  window sizes below zero and zero, a partial answer, eight-bit device attributes
  late    every answer held until 150 ms after a y or Y typed (a quick quit)
  kitty   the kitty keyboard protocol's answer and the device attributes at once
  resize  the terminal grows as the questions arrive, the answers come 50 ms after them
"""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time
import tty

# The questions a program asks of its terminal, none of them for the pane.
QUESTIONS = re.compile(
    rb"\x1b_G[^\x1b]*\x1b\\|\x1bP[+$]q[^\x1b]*\x1b\\|\x1b\[\?u|\x1b\[\?\d+\$p|"
    rb"\x1b\[\?2;1;0S|\x1b\[1[46]t|\x1b\[c")
DEVICE_ATTRIBUTES_QUESTION = b"\x1b[c"

ATTRIBUTES = b"\x1b[?62;22c"
KITTY_KEYBOARD = b"\x1b[?1u"
META_MODE = b"\x1b[?1036;2$y"
COLOR_READ_BACK = b"\x1bP1$r0m\x1b\\"


def per_byte(start, data, pace):
    return [(start + i * pace, data[i:i + 1]) for i in range(len(data))]


def answers(mode):
    """(seconds after the questions, bytes) to send, and whether to hold them for a y."""
    if mode == "slow":
        return per_byte(0.01, KITTY_KEYBOARD + META_MODE + COLOR_READ_BACK + ATTRIBUTES, 0.008)
    if mode == "split":
        return [(0.5, b"\x1b"), (0.56, META_MODE[1:]), (0.6, ATTRIBUTES)]
    if mode == "huge":
        return [(0.01, b"\x1bP1$r" + b"0" * 5000 + b"m\x1b\\" + ATTRIBUTES)]
    if mode == "twice":
        return [(0.01, META_MODE + ATTRIBUTES + META_MODE + ATTRIBUTES)]
    if mode == "never":
        return []
    if mode == "absurd":
        return [(0.01, b"\x1b[4;-5;-5t\x1b[6;0;0t\x1b[?62;"), (0.02, b"\x9b?62;22c")]
    if mode == "late":
        return [(0.02, KITTY_KEYBOARD + META_MODE + ATTRIBUTES)]
    if mode == "kitty":
        return [(0.01, KITTY_KEYBOARD + ATTRIBUTES)]
    if mode == "resize":
        return [(0.05, KITTY_KEYBOARD + ATTRIBUTES)]
    raise SystemExit(f"unknown mode {mode}")


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    mode, log_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
    env["TERM"] = "xterm-256color"
    pid, master = pty.fork()
    if pid == 0:
        os.execvpe(command[0], command, env)
    set_size(master, 25, 80)
    stdin_modes = termios.tcgetattr(0)
    tty.setraw(0)
    held = mode == "late"
    held_answers = []
    due = []  # (monotonic time, bytes or None for the resize), in order
    status = 0
    try:
        with open(log_path, "wb") as log:
            while True:
                now = time.monotonic()
                while due and due[0][0] <= now:
                    _, data = due.pop(0)
                    if data is None:  # the planned resize: the pty signals the program
                        set_size(master, 26, 80)
                    else:
                        os.write(master, data)
                timeout = max(0.0, due[0][0] - now) if due else 0.5
                ready, _, _ = select.select([0, master], [], [], timeout)
                if 0 in ready:
                    keys = os.read(0, 4096)
                    os.write(master, keys)
                    if held and (b"y" in keys or b"Y" in keys):
                        # The held answers arrive just after the quitting key.
                        due += [(time.monotonic() + 0.15 + at, data) for at, data in held_answers]
                        due.sort(key=lambda d: d[0])
                        held = False
                if master in ready:
                    try:
                        out = os.read(master, 65536)
                    except OSError:
                        out = b""
                    if not out:
                        break
                    log.write(out)
                    log.flush()
                    if DEVICE_ATTRIBUTES_QUESTION in out:
                        asked = time.monotonic()
                        if mode == "resize":
                            due.append((asked, None))  # before any answer
                        held_answers = answers(mode)
                        if not held:
                            due += [(asked + at, data) for at, data in held_answers]
                        due.sort(key=lambda d: d[0])
                    os.write(1, QUESTIONS.sub(b"", out))
        _, wait_status = os.waitpid(pid, 0)
        status = os.waitstatus_to_exitcode(wait_status)
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, stdin_modes)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_IGN)  # Ctrl+C is the program's
    sys.exit(main())
