#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end: a whole game won on a real terminal, tarvo inside tmux at 80 x 25.

Usage: test_win.py path/to/tarvo

Asks for the secret with F3 and Y, types it, and checks the history line, the revealed
secret, the blinking greeting at row 6, the " F1 Again..        F2 Quit " row, and that F2
and Y end the game with the terminal as it was found.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (at, check, check_ended_cleanly, script_main,  # noqa: E402
                          start_on_board, wait_until)

BLOCKS = "\u25a0" * 4


def run(tmux, work, tarvo):
    start_on_board(tmux, work, tarvo, "--mute")

    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
    tmux.keys("Zoe", literal=True)
    tmux.keys("Enter")
    wait_until("the masked secret and the guess entry",
               lambda: at(tmux.lines(), 4, 16, 4) == BLOCKS
               and at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)

    # F3 and Y: the secret is written over the blocks.
    tmux.keys("F3")
    wait_until("the prompt", lambda: "Are you sure ?" in at(tmux.lines(), 25, 21, 30), tmux)
    tmux.keys("y", literal=True)
    wait_until("the revealed secret", lambda: at(tmux.lines(), 4, 16, 4).isdigit(), tmux)
    secret = at(tmux.lines(), 4, 16, 4)
    check(len(set(secret)) == 4, f"the secret repeats a digit: {secret}")

    tmux.keys(secret, literal=True)
    tmux.keys("Enter")
    wait_until("the winning line in the history",
               lambda: at(tmux.lines(), 8, 1, 31) == f" 1            {secret}          + 4",
               tmux)
    greeting = "Bravooo..... Zoe"
    wait_until("the greeting at row 6", lambda: at(tmux.lines(), 6, 26, 16) == greeting, tmux,
               deadline=15)

    # The greeting blinks: the host shows and hides it in turns.
    seen = set()
    end = time.monotonic() + 3
    while time.monotonic() < end and len(seen) < 2:
        seen.add(at(tmux.lines(), 6, 26, 16) == greeting)
        time.sleep(0.05)
    check(seen == {True, False}, "the greeting does not blink")

    wait_until("the win screen's key row",
               lambda: at(tmux.lines(), 25, 26, 27) == " F1 Again..        F2 Quit ", tmux,
               deadline=20)
    rows = tmux.colored_rows()
    check(rows[24][30][1:] == (231, 124), f"the key row is not white on red: {rows[24][30]}")

    tmux.keys("F2")
    wait_until("the quit prompt", lambda: "Are you sure ?" in at(tmux.lines(), 25, 21, 30),
               tmux)
    tmux.keys("Y")
    check_ended_cleanly(tmux, work)


if __name__ == "__main__":
    sys.exit(script_main(__doc__, run, "tarvo-win-"))
