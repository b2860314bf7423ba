#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of a long paste on the title screen: tarvo runs inside tmux at 80 x 25.

Usage: test_paste.py path/to/tarvo

10,000 keys pasted while the title's tunes play fill the keyboard far beyond its bound; the
game reads on, drops the keys it has no room for, and F1 pressed after the paste still
continues to the name entry at once. The pasted keys are discarded with the title, and the
game then ends cleanly from the board.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (at, check, check_ended_cleanly, quit_from_board,  # noqa: E402
                          script_main, start_in_pane, wait_until)

PASTED = 10_000
CHUNK = 2_000  # keys per send-keys: a paste arrives in a few large reads
# Seconds F1 may take after the paste: the paste's reading, the tune being queued (about four
# seconds at most), generous on a busy machine. A title that reads one key a pass would need
# hours.
CHOICE_WAIT = 30.0


def run(tmux, work, tarvo):
    start_in_pane(tmux, work, tarvo, "--mute", intro=True)
    wait_until("the title", lambda: "F1 = CONTINUE" in tmux.lines()[0], tmux)
    time.sleep(1.0)  # the title drawn, its tunes playing and its choice keys armed
    for _ in range(PASTED // CHUNK):
        tmux.keys("x" * CHUNK, literal=True)
    tmux.keys("F1")
    wait_until("the name entry after F1", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ",
               tmux, CHOICE_WAIT)
    check(at(tmux.lines(), 3, 16, 3) == "   ", "the pasted keys reached the name entry")
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
    quit_from_board(tmux, work)
    check_ended_cleanly(tmux, work)


if __name__ == "__main__":
    sys.exit(script_main(__doc__, run, "tarvo-paste-"))
