#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the intro on a real terminal: tarvo runs inside tmux at 80 x 25.

Usage: test_intro.py path/to/tarvo

A first start (no once-per-boot marker) shows the graphic intro in cells: the top row's key
hints and small title as text at their own columns, the picture over all 80 columns (every
text cell gets a cell of its own), the frame in light blue and the title's colors drawn in
block symbols. F1 goes on to the board and leaves the marker. A second start on the same
boot goes straight to the board. F2 at the intro ends the game with status 0 and leaves
nothing on the terminal's own screen: the black of the intro is not printed.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, quit_from_board,  # noqa: E402
                          wait_until)
from xterm_session import press_until  # noqa: E402

# The block symbols the picture is drawn with: block elements and sextants.
def is_symbol(ch):
    return "\u2580" <= ch <= "\u259f" or "\U0001fb00" <= ch <= "\U0001fb3b"


# The PC colors as the nearest colors of the 256-color palette.
BLACK, BLUE, RED, LIGHT_BLUE, YELLOW, WHITE = 16, 19, 124, 63, 227, 231
# The 640 x 350 picture at 80 x 25: all 80 columns, so that each text cell has its own.
PICTURE_COLUMNS = range(0, 80)  # 0-based
MUSIC_PASS = 25.0  # seconds: F1 is seen at the test after the tune being queued


def start(work, tarvo, runtime, name):
    """tarvo in a fresh tmux server at 80 x 25."""
    tmux = Tmux(f"tarvo-intro-{os.getpid()}-{name}-{int(time.time() * 1000) % 100000}")
    folder = os.path.join(work, name)
    os.mkdir(folder)
    script = os.path.join(work, f"{name}.sh")
    with open(script, "w") as f:
        f.write('export TERM=xterm-256color\n'
                '"$1" --mute\n'
                'echo $? > status.txt\n'
                'exec sleep 600\n')
    tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
             "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8", "-c", folder,
             "sh", script, os.path.abspath(tarvo))
    return tmux, folder


def picture(rows):
    """The colors of the picture's cells (block symbols, and blanks in a color other than
    black) and the columns they stand in."""
    colors, columns = set(), set()
    for row in rows:
        for col, (ch, fg, bg) in enumerate(row):
            if is_symbol(ch):
                colors.update({fg, bg})
                columns.add(col)
            elif ch == " " and bg not in (None, BLACK):
                colors.add(bg)
                columns.add(col)
    return colors, columns


def picture_drawn(tmux):
    """A check that is true once the picture shows the title's colors and stopped changing."""
    last = [None]

    def drawn():
        rows = tmux.colored_rows()
        steady = rows == last[0]
        last[0] = rows
        colors, _ = picture(rows)
        # The frame, the blue, red and white band, and the shades of the filled band (one
        # color for each lit row of the font's glyphs); the small title is text.
        return (steady and {BLUE, RED, LIGHT_BLUE, WHITE} <= colors and len(colors) >= 10)

    return drawn


def on_board(tmux):
    return at(tmux.lines(), 3, 4, 12) == " Your Name: "


def enter_name_and_quit(tmux, folder):
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
    quit_from_board(tmux, folder)


def first_start_shows_the_intro(work, tarvo, runtime):
    tmux, folder = start(work, tarvo, runtime, "first")
    try:
        wait_until("the intro's picture", picture_drawn(tmux), tmux)
        rows = tmux.colored_rows()
        _, columns = picture(rows)
        check(min(columns) == PICTURE_COLUMNS[0] and max(columns) == PICTURE_COLUMNS[-1],
              f"the picture spans columns {min(columns)} to {max(columns)}")
        # The top row is text: the key hints in white and the small title in yellow, at the
        # columns the game wrote them.
        top = tmux.lines()[0]
        check(at([top], 1, 6, 13) == "F1 = CONTINUE" and at([top], 1, 25, 20) == "TARVOLENQUISTRAMONDE"
              and at([top], 1, 66, 9) == "F2 = QUIT", f"the top row: {top!r}")
        check(rows[0][5][1] == WHITE and rows[0][24][1] == YELLOW,
              f"the top row's colors: {rows[0][5]} {rows[0][24]}")
        # The one-pixel frame lines: the top line in symbols along the top row where no text
        # stands, the left and right lines down the picture's sides, in light blue.
        line = [rows[0][col] for col in (2, 21, 47, 77)]
        check(all(is_symbol(cell[0]) and LIGHT_BLUE in cell[1:] for cell in line),
              f"the top line: {line}")
        sides = [(rows[row][0], rows[row][79]) for row in range(1, 24)]
        check(all(is_symbol(left[0]) and LIGHT_BLUE in left[1:] and is_symbol(right[0])
                  and LIGHT_BLUE in right[1:] for left, right in sides), f"the sides: {sides}")
        check(not os.path.exists(os.path.join(runtime, "tarvo", "intro-shown")),
              "the marker is there before the intro ended")

        tmux.keys("F1")
        wait_until("the board after F1", lambda: on_board(tmux), tmux, MUSIC_PASS)
        check(not any(is_symbol(ch) for ch in "".join(tmux.lines())), "symbols left on the board")
        with open(os.path.join(runtime, "tarvo", "intro-shown"), "rb") as f:
            marker = f.read()
        check(marker == bytes([67]), f"the marker holds {marker!r}")
        enter_name_and_quit(tmux, folder)
    finally:
        tmux.kill()


def second_start_goes_to_the_board(work, tarvo, runtime):
    tmux, folder = start(work, tarvo, runtime, "second")
    try:
        seen = []

        def board_without_intro():
            if "F1 = CONTINUE" in tmux.lines()[0]:
                seen.append(True)
            return on_board(tmux)

        wait_until("the board", board_without_intro, tmux)
        check(not seen, "the intro showed on the second start")
        enter_name_and_quit(tmux, folder)
    finally:
        tmux.kill()


def quitting_at_the_intro_leaves_nothing(work, tarvo):
    runtime = os.path.join(work, "runtime-quit")  # the intro not shown yet on this boot
    os.mkdir(runtime, 0o700)
    tmux, folder = start(work, tarvo, runtime, "quit")
    try:
        wait_until("the intro's picture", picture_drawn(tmux), tmux)
        status = os.path.join(folder, "status.txt")  # F2 counts once the intro waits for it
        check(press_until(lambda: tmux.keys("F2"), lambda: os.path.exists(status),
                          2 * MUSIC_PASS), "F2 did not end the intro")
        wait_until("the exit status", lambda: os.path.getsize(status) > 0, tmux)
        with open(status) as f:
            check(f.read().strip() == "0", "the intro's F2 did not end with status 0")
        shown = tmux.run("capture-pane", "-p", "-t", "game", "-S", "-100")
        check(shown.strip() == "", f"the terminal shows more than nothing:\n{shown}")
        check(not os.path.exists(os.path.join(runtime, "tarvo", "intro-shown")),
              "the marker was set though the intro was left with F2")
    finally:
        tmux.kill()


def main():
    def both_starts(work, tarvo):
        runtime = os.path.join(work, "runtime")  # a boot on which the intro has not shown yet
        os.mkdir(runtime, 0o700)
        first_start_shows_the_intro(work, tarvo, runtime)
        second_start_goes_to_the_board(work, tarvo, runtime)
    return cases_main(__doc__, "tarvo-e2e-intro-", [both_starts,
                                                   quitting_at_the_intro_leaves_nothing])


if __name__ == "__main__":
    sys.exit(main())
