#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of keys typed while the game is busy with a tune: tarvo runs inside tmux
at 80 x 25.

Usage: test_keys_while_busy.py path/to/tarvo

Esc, and Y a moment later, typed while the game plays a tune in the foreground (the Reset
tune after F4 and Y) or waits for room in the music queue (the intro's tunes) are Esc and
Y, never Alt+Y: on the board the Esc asks to quit and the Y already waiting answers it; on
the intro the Esc quits. Either way the game ends.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, check_ended_cleanly,  # noqa: E402
                          start_in_pane, start_on_board, wait_until)

# The gaps between the Esc and the Y, in seconds: both far longer than a sequence's bytes
# take to arrive together, both shorter than the tune.
GAPS = (0.15, 0.6)
END_WAIT = 30.0  # seconds: the tune ends, then the game reads the keys


def ended(folder):
    status = os.path.join(folder, "status.txt")
    return lambda: os.path.exists(status) and os.path.getsize(status) > 0


def esc_then_y_during_the_reset_tune(gap):
    def case(work, tarvo):
        folder = os.path.join(work, f"reset-{gap}")
        os.mkdir(folder)
        tmux = Tmux(f"tarvo-busy-{os.getpid()}-{int(time.time() * 1000) % 100000}")
        try:
            start_on_board(tmux, folder, tarvo, "--mute")
            wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ",
                       tmux)
            tmux.keys("Ann", literal=True)
            tmux.keys("Enter")
            wait_until("the guess entry",
                       lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
            tmux.keys("F4")
            wait_until("the reset confirmation",
                       lambda: at(tmux.lines(), 25, 21, 14) == "Are you sure ?", tmux)
            # The Reset tune plays in the foreground for about two seconds after this Y.
            tmux.keys("y")
            tmux.keys("Escape")
            time.sleep(gap)  # the player's pause between the two keys
            tmux.keys("y")
            wait_until(f"the end after Esc and Y {gap} s apart", ended(folder), tmux, END_WAIT)
            check_ended_cleanly(tmux, folder)
        finally:
            tmux.kill()
    return case


def esc_then_y_during_the_intro_music(gap):
    def case(work, tarvo):
        folder = os.path.join(work, f"intro-{gap}")
        os.mkdir(folder)
        tmux = Tmux(f"tarvo-busy-{os.getpid()}-{int(time.time() * 1000) % 100000}")
        try:
            start_in_pane(tmux, folder, tarvo, "--mute", intro=True)
            wait_until("the intro", lambda: "F1 = CONTINUE" in tmux.lines()[0], tmux)
            time.sleep(1.0)  # the title drawn, its tunes playing
            tmux.keys("Escape")
            time.sleep(gap)
            tmux.keys("y")
            wait_until(f"the end after Esc and Y {gap} s apart", ended(folder), tmux, END_WAIT)
            with open(os.path.join(folder, "status.txt")) as f:
                status = f.read().strip()
            check(status == "0", f"exit status {status}")
        finally:
            tmux.kill()
    return case


def main():
    cases = [esc_then_y_during_the_reset_tune(gap) for gap in GAPS]
    cases += [esc_then_y_during_the_intro_music(gap) for gap in GAPS]
    return cases_main(__doc__, "tarvo-busy-", cases)


if __name__ == "__main__":
    sys.exit(main())
