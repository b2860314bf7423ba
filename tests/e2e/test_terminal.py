#!/usr/bin/env python3
"""End-to-end test of the game on a real terminal: tarvo runs inside tmux at 80 x 25.

Usage: test_terminal.py path/to/tarvo

Types a name and a guess, asks to quit and confirms, then checks that the terminal is left as
it was found: the same tty modes, no alternate screen, and the last screen still in view.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (at, check, check_ended_cleanly, script_main,  # noqa: E402
                          start_on_board, wait_until)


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


if __name__ == "__main__":
    sys.exit(script_main(__doc__, run, "tarvo-e2e-"))
