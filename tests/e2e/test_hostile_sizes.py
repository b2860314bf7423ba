#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test: sizes are claims. A pty or a terminal that claims absurd sizes (a pixel
size shrinking below one pixel a cell while the title is shown as pixels, cells of 100000 x
100000 or 2000 x 1000 pixels, a pixel size of 65535 x 65535, 65535 x 65535 or 10000 x 10000
cells, a text area of 65535 x 65535 pixels or of less than a pixel a cell, the largest sixel
image 1 x 1 or 2147483647 pixels each way) neither ends the game nor takes memory without bound: the title screen still ends on
F2 with status 0, the terminal's modes as they were, and the game stays below 1 GiB.

Usage: test_hostile_sizes.py path/to/tarvo
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import PtyGame, set_size  # noqa: E402
from tmux_session import run_together, verdict  # noqa: E402

SIXELS = b"\x1bP0;1;0q"  # the start of every sixel image the game sends
KITTY = b"\x1b_Ga=T"  # the start of every kitty image it sends
ATTRIBUTES = {b"\x1b[c": b"\x1b[?62;4;22c"}  # a VT220 with sixels: the questions end
MOST_MEMORY_KIB = 1024 * 1024


def cell_claim(width, height):
    """A terminal that answers the cell's pixel size (CSI 16 t) with this one."""
    return {b"\x1b[16t": f"\x1b[6;{height};{width}t".encode(), **ATTRIBUTES}


def area_claim(width, height):
    """A terminal that answers the text area's pixel size (CSI 14 t) with this one."""
    return {b"\x1b[14t": f"\x1b[4;{height};{width}t".encode(), **ATTRIBUTES}


def sixel_limit(width, height):
    """A terminal that answers the largest sixel image (XTSMGRAPHICS) with this one."""
    return {b"\x1b[?2;1;0S": f"\x1b[?2;0;{width};{height}S".encode(), **ATTRIBUTES}


def shrinks_below_a_pixel(shown_as):
    def run(game):
        game.wait_for("the title as pixels", lambda: shown_as in game.written())
        # Fewer pixels than cells: no cell is even one pixel wide.
        set_size(game.slave, 25, 80, 79, 24)
        mark = len(game.written())
        game.wait_for("the title drawn again", lambda: len(game.written()) > mark + 1000)
    return run


def plays_on(game):
    # The title's keys as characters (in symbols), or its picture as pixels.
    game.wait_for("the title", lambda: any(
        mark in game.written() for mark in (b"CONTINUE", SIXELS, KITTY)))


CASES = [
    # name, (rows, cols, x pixels, y pixels), arguments, answers, what happens meanwhile
    ("sixel-below-a-pixel", (25, 80, 800, 500), ("--graphics", "sixel"), ATTRIBUTES,
     shrinks_below_a_pixel(SIXELS)),
    ("kitty-below-a-pixel", (25, 80, 800, 500), ("--graphics", "kitty"), ATTRIBUTES,
     shrinks_below_a_pixel(KITTY)),
    ("sixel-cell-100000", (25, 80, 0, 0), ("--graphics", "sixel"), cell_claim(100000, 100000),
     plays_on),
    ("kitty-cell-2000x1000", (25, 80, 0, 0), ("--graphics", "kitty"), cell_claim(2000, 1000),
     plays_on),
    ("kitty-pixels-65535", (25, 80, 65535, 65535), ("--graphics", "kitty"), ATTRIBUTES,
     plays_on),
    ("kitty-area-65535", (25, 80, 0, 0), ("--graphics", "kitty"), area_claim(65535, 65535),
     plays_on),
    ("sixel-area-under-a-pixel", (25, 80, 0, 0), ("--graphics", "sixel"), area_claim(40, 20),
     plays_on),
    ("sixel-limit-1", (25, 80, 800, 500), ("--graphics", "sixel"), sixel_limit(1, 1), plays_on),
    ("sixel-limit-huge", (25, 80, 800, 500), ("--graphics", "sixel"),
     sixel_limit(2147483647, 2147483647), plays_on),
    ("cells-65535", (65535, 65535, 0, 0), (), ATTRIBUTES, plays_on),
    ("cells-10000-sixel", (10000, 10000, 60000, 60000), ("--graphics", "sixel"), ATTRIBUTES,
     plays_on),
]


def run_case(tarvo, case, failures):
    name, size, args, answers, meanwhile = case
    game = PtyGame(tarvo, size, args, answers)
    try:
        meanwhile(game)
        peak = game.peak_memory_kib()
        status = game.quit_at_intro()
        if status != 0:
            failures.append(f"{name}: exit status {status}: {game.errors()}")
        elif not game.modes_restored():
            failures.append(f"{name}: the terminal's modes changed")
        elif peak > MOST_MEMORY_KIB:
            failures.append(f"{name}: {peak} KiB at the title")
    except AssertionError as failure:
        failures.append(f"{name}: {failure}")
    finally:
        game.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tarvo = sys.argv[1]
    failures = []
    run_together([lambda case=case: run_case(tarvo, case, failures) for case in CASES])
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
