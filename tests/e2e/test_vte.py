#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the game in a VTE terminal under Xvfb: lxterminal at 80 x 25 with the
settings it installs with (a configuration folder of its own), TERM as it sets it
(xterm-256color, with VTE_VERSION).

Usage: test_vte.py path/to/tarvo

F1 on the title screen reaches the game: the once-per-boot marker is set, which happens only
when the title screen is left with F1, and the board asks for the name. lxterminal keeps no
function key for itself, so F1 reaches the program as it is. Keys are typed with xdotool;
the board's text is read from the game's own screen file, which F1 on the board hands to a
stand-in command interpreter (COMSPEC). Esc and Y end the game with status 0 and the tty
modes as before. Exits 77 (skipped) without the tools.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xterm_session import (DEADLINE, Failure, Terminal, xvfb_main,  # noqa: E402
                           press_until, screen_file_rows, screen_keeper)

MARKER = 67  # what the once-per-boot marker holds once the title screen was left with F1


def check(condition, message):
    if not condition:
        raise Failure(message)


def lxterminal(terminal, script):
    return ["lxterminal", "--no-remote", "--geometry=80x25",
            "-e", f"sh -c 'stty size > \"{terminal.file('size.txt')}\"; exec sh \"{script}\"'"]


def wait_until(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not condition():
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.1)


def title_then_board(xvfb, work, tarvo):
    # A stand-in command interpreter for the help's command keeps the screen file the game
    # wrote in its own folder under the runtime folder; the terminal's settings are those it
    # installs with, none of the user's.
    interpreter = screen_keeper(os.path.join(work, "interpreter"))
    config = os.path.join(work, "config")
    os.makedirs(config)
    t = Terminal(xvfb, work, "title", tarvo, lxterminal, intro=True,
                 extra_env={"COMSPEC": interpreter, "XDG_CONFIG_HOME": config})
    try:
        wait_until("the terminal's size", lambda: os.path.exists(t.file("size.txt"))
                   and os.path.getsize(t.file("size.txt")) > 0)
        with open(t.file("size.txt")) as f:
            size = f.read().split()
        check(size == ["25", "80"], f"the terminal is {size}, not 25 80")
        # The title screen takes F1 once its picture is drawn; a key before that is dropped.
        # One F1 ends the wait at the end of the tune that plays, so it is pressed again only
        # after a tune's time.
        marker = os.path.join(t.folder, "runtime", "tarvo", "intro-shown")
        check(press_until(lambda: t.keys("F1"), lambda: os.path.exists(marker), between=10),
              "F1 on the title screen did not reach the game")
        wait_until("the marker's byte", lambda: os.path.getsize(marker) > 0)
        with open(marker, "rb") as f:
            check(f.read() == bytes([MARKER]), "the marker does not hold 67")
        # The board: the name, then F1 hands the screen to the stand-in viewer.
        time.sleep(0.5)
        t.type("Ann")
        t.keys("Return")
        copy = t.file("screen-copy.bin")  # F1 counts once the board waits for a guess
        check(press_until(lambda: t.keys("F1"), lambda: os.path.exists(copy)),
              "F1 on the board did not reach the game")
        rows = screen_file_rows(copy)
        check(rows[2][3:18] == " Your Name: Ann", f"the name row: {rows[2]!r}")
        check(rows[4][2:15] == " Your Input: ", f"the entry row: {rows[4]!r}")
        check("Tarvolenquistramonde v(1.0)" in rows[0], f"the title row: {rows[0]!r}")
        # Esc asks; Y, pressed until the game has ended, answers (the question cannot be read
        # back here).
        t.keys("Escape")
        check(press_until(lambda: t.keys("y"), lambda: os.path.exists(t.file("after.txt"))),
              "Esc and Y did not end the game")
        status = t.ended()
        check(status == 0, f"exit status {status}")
        check(t.modes_restored(), "the tty modes changed")
    finally:
        t.close()


def main():
    return xvfb_main(__doc__, "tarvo-e2e-vte-", ("lxterminal",), [title_then_board])


if __name__ == "__main__":
    sys.exit(main())
