#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The color reading of the end-to-end helpers, on lines as terminals write them: the SGR
parameters of ECMA-48 and their common extensions (the bright colors 90-97 and 100-107, the
256-color and direct-color forms 38/48;5 and 38/48;2, ":" as a separator).

Usage: test_screen_colors.py [path/to/tarvo]   (the game is not needed)"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_colors import line_cells, screen_cells  # noqa: E402

E = "\x1b"

# (what, line, cells as (character, foreground, background))
LINES = [
    ("plain text keeps the defaults", "ab", [("a", None, None), ("b", None, None)]),
    ("basic colors", f"{E}[31;42mx", [("x", 1, 2)]),
    ("bright colors", f"{E}[97;104mx", [("x", 15, 12)]),
    ("256 colors", f"{E}[38;5;130;48;5;19mx", [("x", 130, 19)]),
    ("colons as separators", f"{E}[38:5:208mx", [("x", 208, None)]),
    ("direct color", f"{E}[38;2;1;2;171mx", [("x", "#0102ab", None)]),
    ("direct color leaves the next parameter its own", f"{E}[38;2;1;2;3;44mx",
     [("x", "#010203", 4)]),
    ("direct color with colons and an empty color space", f"{E}[48:2::255:0:16mx",
     [("x", None, "#ff0010")]),
    ("direct color with colons and no color space", f"{E}[38:2:0:128:0mx",
     [("x", "#008000", None)]),
    ("reset", f"{E}[31;42mx{E}[0my{E}[33mz{E}[mw",
     [("x", 1, 2), ("y", None, None), ("z", 3, None), ("w", None, None)]),
    ("default foreground and background apart", f"{E}[31;42mx{E}[39my{E}[49mz",
     [("x", 1, 2), ("y", None, 2), ("z", None, None)]),
    ("bold and reverse change no color", f"{E}[1;7;35mx", [("x", 5, None)]),
    ("cursor moves and modes show nothing", f"{E}[2;5Hx{E}[?25l{E}[0 qy",
     [("x", None, None), ("y", None, None)]),
    ("a DEC line attribute shows nothing", f"{E}#5x", [("x", None, None)]),
]


def main():
    failures = []
    for what, line, expected in LINES:
        cells, _, _ = line_cells(line)
        if cells != expected:
            failures.append(f"{what}: {cells!r}, expected {expected!r}")

    lines = [f"{E}[32ma", "b"]
    carried = screen_cells(lines, carry_over=True)
    if carried != [[("a", 2, None)], [("b", 2, None)]]:
        failures.append(f"carried over: {carried!r}")
    fresh = screen_cells(lines, carry_over=False)
    if fresh != [[("a", 2, None)], [("b", None, None)]]:
        failures.append(f"each line afresh: {fresh!r}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
