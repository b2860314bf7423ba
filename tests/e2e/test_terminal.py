#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the game on a real terminal: tarvo runs inside tmux at 80 x 25.

Usage: test_terminal.py path/to/tarvo

Types a name and a guess, asks to quit and confirms, then checks that the terminal is left as
it was found: the same tty modes, no alternate screen, and the last screen still in view.
Keys typed while the terminal is too small, and shows its notice instead of the board, are
dropped: the player cannot see what they would do. Shift+F1 to F4 and Alt+1 to Alt+4 are F1 to
F4, for the terminals that keep the function keys.
"""

import array
import fcntl
import os
import sys
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, check_ended_cleanly,  # noqa: E402
                          quit_from_board, start_on_board, wait_until)


def run(tmux, work, tarvo):
    start_on_board(tmux, work, tarvo)

    # The board asks for the name: the label at row 3, column 4, the entry cursor after it.
    wait_until("the name entry",
               lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: "
               and tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 2 15", tmux)

    # The board's colors: 7 on 14 for the label (grey on brown: 14 keeps its low three
    # bits), 14 on 1 for the title, as the nearest colors of the 256-color palette.
    rows = tmux.colored_rows()
    check(all(c[1:] == (248, 130) for c in rows[2][3:15]),
          f"row 3 label colors: {rows[2][3:15]}")
    check(rows[0][26][1:] == (227, 19), f"title colors: {rows[0][26]}")

    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the name on the board and the guess entry",
               lambda: at(tmux.lines(), 3, 16, 3) == "Ann"
               and at(tmux.lines(), 5, 3, 13) == " Your Input: "
               and tmux.show("#{cursor_y} #{cursor_x}") == "4 15", tmux)
    # The number field shows the PC's solid block (character 254) for every digit.
    wait_until("the hidden number", lambda: at(tmux.lines(), 4, 16, 4) == "\u25a0" * 4, tmux)

    tmux.keys("1234", literal=True)
    wait_until("the digits in the entry field",
               lambda: at(tmux.lines(), 5, 16, 4) == "1234", tmux)
    tmux.keys("Enter")
    wait_until("the guess in the history",
               lambda: any("1234" in row for row in tmux.lines()[6:24])
               and at(tmux.lines(), 5, 16, 4) == "    ",
               tmux)

    tmux.keys("Escape")
    wait_until("the quit confirmation",
               lambda: at(tmux.lines(), 25, 21, 30) == "Are you sure ?,  <Y>es   <N>o ",
               tmux)
    tmux.keys("y")
    check_ended_cleanly(tmux, work)
    # The last screen stays in view on the terminal's own screen.
    shown = tmux.run("capture-pane", "-p", "-t", "game", "-S", "-100")
    check("Your Name: Ann" in shown and "1234" in shown,
          f"the last screen is not in view:\n{shown}")
    # In a terminal of exactly 25 rows its title row too, in the first row.
    top = tmux.lines()[0]
    check("Tarvolenquistramonde v(1.0)" in top,
          f"the title row scrolled away; the top: {top!r}\n" + "\n".join(tmux.lines()))


def unread_input(tmux):
    """How many bytes typed into the pane the game has not read yet."""
    fd = os.open(tmux.show("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        count = array.array("i", [0])
        fcntl.ioctl(fd, termios.FIONREAD, count)
        return count[0]
    finally:
        os.close(fd)


def keys_under_the_size_notice_are_dropped(tmux, work, tarvo):
    start_on_board(tmux, work, tarvo, "--mute")
    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: "
               and tmux.show("#{cursor_y} #{cursor_x}") == "4 15", tmux)
    tmux.run("resize-window", "-t", "game", "-x", "60", "-y", "20")
    wait_until("the size notice",
               lambda: any("at least 80 x 25" in row for row in tmux.lines()), tmux)
    # A guess, Enter and F1 typed blind: the game reads them and drops them.
    tmux.keys("1234", literal=True)
    tmux.keys("Enter", "F1", "F3")
    # Once the game has read them it has dropped them: its size changes only between reads.
    wait_until("the game reading what was typed", lambda: unread_input(tmux) == 0, tmux)
    tmux.run("resize-window", "-t", "game", "-x", "80", "-y", "25")
    wait_until("the board again", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
    lines = tmux.lines()
    check(at(lines, 5, 16, 4) == "    ", f"the entry field holds {at(lines, 5, 16, 4)!r}")
    check(at(lines, 5, 42, 12) == "   Gift : 0 ", f"a guess counted: {at(lines, 5, 42, 12)!r}")
    check(at(lines, 25, 21, 14) != "Are you sure ?", "a command ran")
    check(at(lines, 4, 16, 4) == "\u25a0" * 4, "the secret was revealed")
    # Keys count again as soon as the board is in view.
    tmux.keys("56", literal=True)
    wait_until("keys counting again", lambda: at(tmux.lines(), 5, 16, 2) == "56", tmux)
    quit_from_board(tmux, work)


def function_keys_the_second_way(tmux, work, tarvo):
    start_on_board(tmux, work, tarvo, "--mute")
    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
    # Shift+F2 pauses, as F2 does; any key goes on.
    tmux.keys("S-F2")
    wait_until("the pause", lambda: at(tmux.lines(), 25, 36, 11) == " PAUSED....", tmux)
    tmux.keys("x", literal=True)
    wait_until("the end of the pause", lambda: at(tmux.lines(), 25, 36, 11) != " PAUSED....", tmux)
    # Alt+3 asks to snitch, as F3 does; Alt+Y does not answer, N does.
    tmux.keys("M-3")
    wait_until("the snitch confirmation",
               lambda: at(tmux.lines(), 25, 21, 14) == "Are you sure ?", tmux)
    tmux.keys("M-y", "n")
    wait_until("the status bar again", lambda: at(tmux.lines(), 25, 21, 14) != "Are you sure ?",
               tmux)
    check(at(tmux.lines(), 4, 16, 4) == "\u25a0" * 4, "Alt+Y answered yes: the secret shows")
    quit_from_board(tmux, work)


def main():
    def on_own_server(run):
        def case(work, tarvo):
            tmux = Tmux(f"tarvo-e2e-{os.getpid()}-{int(time.time() * 1000) % 100000}")
            try:
                run(tmux, work, tarvo)
            finally:
                tmux.kill()
        return case

    return cases_main(__doc__, "tarvo-e2e-",
                      [on_own_server(run), on_own_server(keys_under_the_size_notice_are_dropped),
                       on_own_server(function_keys_the_second_way)])


if __name__ == "__main__":
    sys.exit(main())
