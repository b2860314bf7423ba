#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the game in a real xterm under Xvfb, at 80 x 25 with TERM=xterm (as
Debian's xterm sets it, with XTERM_VERSION and no COLORTERM).

Usage: test_xterm.py path/to/tarvo

Keys are typed with xdotool and the screen is read back through xterm's own print action.
On the board: the name, F1 (the help viewer and back), F2 (the pause), F3 and F4 (their
prompts, answered N), Alt+Y and Alt+A in the entry (nothing happens), the keypad's digits and
Enter (a guess), Esc and Y (the end, the tty modes as before); the board's colors read from a
screenshot: the PC's own brown and blue, in the 24-bit colors xterm reads back. At the
intro: the top row readable as text, F2 ends. With a sixel terminal id (-ti vt340) the intro
is shown as pixels: every pixel of the picture as the game's own --screenshot has it. Exits 77 (skipped) without the tools.
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xterm_session import (DEADLINE, Failure, Terminal, clean_environment,  # noqa: E402
                           text_of, wait_for, xterm_command, xterm_screen, xvfb_main)

SKIPPED = 77
BROWN, BLUE = (0xAA, 0x55, 0x00), (0x00, 0x00, 0xAA)  # the PC's own, in 24-bit colors


def check(condition, message):
    if not condition:
        raise Failure(message)


def at(rows, row, col, length):
    return text_of(rows)[row - 1][col - 1:col - 1 + length]


def rgb_of(png):
    """Width, height and the RGB bytes of a PNG, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True,
                          check=True).stdout.split()
    data = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data


def colors_of(png):
    """How many pixels of the picture have each color."""
    width, height, data = rgb_of(png)
    counts = {}
    for i in range(0, len(data), 3):
        color = (data[i], data[i + 1], data[i + 2])
        counts[color] = counts.get(color, 0) + 1
    return counts


def on_board(rows):
    return at(rows, 3, 4, 12) == " Your Name: "


def board(xvfb, work, tarvo):
    t = Terminal(xvfb, work, "board", tarvo, xterm_command())
    try:
        wait_for(t, "the name entry", on_board)
        t.type("Ann")
        t.keys("Return")
        entry = wait_for(t, "the guess entry", lambda rows: at(rows, 5, 3, 13) == " Your Input: "
                         and at(rows, 3, 16, 3) == "Ann")
        check(entry[0][30][1:] == ("#ffff55", "#0000aa"), f"the title's colors: {entry[0][30]}")
        check(entry[9][40][2] == "#aa5500", f"the board's background: {entry[9][40]}")
        shot = t.file("board.png")
        t.screenshot(shot)
        colors = colors_of(shot)
        most = max(colors, key=colors.get)
        check(most == BROWN, f"the board's color in the screenshot: {most}")
        check(colors.get(BLUE, 0) > 1000, "no blue bars in the screenshot")

        # Alt with a key in the entry is an Alt combination, which the entry ignores.
        t.type("12")
        t.keys("alt+y", "alt+a")
        time.sleep(0.5)
        rows = wait_for(t, "the digits", lambda rows: at(rows, 5, 16, 2) == "12")
        check("Are you sure" not in text_of(rows)[24], "Alt+Y or Alt+A asked a question")
        check(not os.path.exists(t.file("status.txt")), "the game ended on Alt+Y")
        # The keypad's digits and Enter make a guess.
        t.keys("KP_3", "KP_4", "KP_Enter")
        wait_for(t, "the guess in the history", lambda rows: at(rows, 8, 15, 4) == "1234")

        # F3 and F4 ask; N answers.
        for key in ("F3", "F4"):
            t.keys(key)
            wait_for(t, f"the question of {key}",
                     lambda rows: at(rows, 25, 21, 14) == "Are you sure ?")
            t.keys("n")
            wait_for(t, "the status bar again", lambda rows: "F1 Help" in text_of(rows)[24])
        # F2 pauses until a key.
        t.keys("F2")
        wait_for(t, "the pause", lambda rows: "PAUSED" in text_of(rows)[24])
        t.keys("space")
        wait_for(t, "the status bar again", lambda rows: "F1 Help" in text_of(rows)[24])
        # F1 shows the help in the viewer; q goes back to the board.
        t.keys("F1")
        wait_for(t, "the help text", lambda rows: "Tarvolenquistramonde v(1.0)" in text_of(rows)[1]
                 and "readme.hlp" in text_of(rows)[24])
        t.keys("q")
        wait_for(t, "the board again", lambda rows: at(rows, 5, 3, 13) == " Your Input: "
                 and at(rows, 8, 15, 4) == "1234")

        t.keys("Escape")
        wait_for(t, "the quit question", lambda rows: at(rows, 25, 21, 14) == "Are you sure ?")
        t.keys("y")
        status = t.ended()
        check(status == 0, f"exit status {status}")
        check(t.modes_restored(), "the tty modes changed")
    finally:
        t.close()


def intro(xvfb, work, tarvo):
    t = Terminal(xvfb, work, "intro", tarvo, xterm_command(), intro=True)
    try:
        rows = wait_for(t, "the intro's top row",
                        lambda rows: at(rows, 1, 6, 13) == "F1 = CONTINUE"
                        and at(rows, 1, 25, 20) == "TARVOLENQUISTRAMONDE"
                        and at(rows, 1, 66, 9) == "F2 = QUIT")
        check(rows[0][24][1] == "#ffff55", f"the small title's color: {rows[0][24]}")
        end = time.monotonic() + 30
        while not os.path.exists(t.file("status.txt")):  # F2 counts between two tunes
            check(time.monotonic() < end, "F2 did not end the intro")
            t.keys("F2")
            time.sleep(1.0)
        check(t.ended() == 0, "the intro's F2 did not end the game with status 0")
        check(t.modes_restored(), "the tty modes changed")
    finally:
        t.close()


def steady_screenshot(t, path):
    """A screenshot once two taken a second apart are the same."""
    last = None
    end = time.monotonic() + 30
    while True:
        t.screenshot(path)
        with open(path, "rb") as f:
            now = rgb_of(path)[2]
        if now == last:
            return
        check(time.monotonic() < end, "the picture did not settle")
        last = now
        time.sleep(1.0)


def reference_picture(xvfb, work, tarvo):
    """The game's own picture of the intro: the window host's --screenshot, 640 x 350."""
    folder = os.path.join(work, "reference")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, 0o700)
    env = clean_environment(xvfb.display, runtime)
    env["SDL_AUDIODRIVER"] = "dummy"
    png = os.path.join(folder, "intro.png")
    game = subprocess.Popen([tarvo, "--window", "--mute", "--screenshot", png], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(4)  # the magnified title is finished well before
    game.terminate()
    game.wait(20)
    check(os.path.exists(png), "the window host wrote no screenshot")
    return rgb_of(png)


def sixel(xvfb, work, tarvo):
    width, height, reference = reference_picture(xvfb, work, tarvo)
    check((width, height) == (640, 350), f"the reference is {width} x {height}")
    t = Terminal(xvfb, work, "sixel", tarvo, xterm_command("-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "16"), intro=True)
    try:
        shot = t.file("intro.png")
        time.sleep(2)
        steady_screenshot(t, shot)
        w, h, data = rgb_of(shot)
        # The frame (light blue) bounds the picture: screen pixels x 0-639, y 0-347. Sixels
        # give colors in percent, so a channel may be off by one or two.
        light_blue = (0x55, 0x55, 0xFF)
        xs, ys = [], []
        for y in range(h):
            for x in range(0, w):
                i = (y * w + x) * 3
                if all(abs(data[i + k] - light_blue[k]) <= 3 for k in range(3)):
                    xs.append(x)
                    ys.append(y)
        check(xs, "no frame in the terminal's picture")
        left, right, top = min(xs), max(xs), min(ys)
        fit_width = right - left + 1  # the frame spans the picture's width
        fit_height = fit_width * 3 // 4  # at 4:3
        check(fit_width > 640, f"the picture is only {fit_width} pixels wide")
        # Every pixel of the picture in the screenshot is the PC pixel it stands for, so every
        # PC pixel is a uniform block.
        wrong = 0
        for ty in range(fit_height * 348 // 350):  # rows 348 and 349 are below the frame
            py = ty * 350 // fit_height
            for tx in range(fit_width):
                px = tx * 640 // fit_width
                i = ((top + ty) * w + left + tx) * 3
                j = (py * 640 + px) * 3
                if any(abs(data[i + k] - reference[j + k]) > 3 for k in range(3)):
                    wrong += 1
        check(wrong == 0, f"{wrong} pixels differ from the game's own picture")
    finally:
        t.close()


def main():
    return xvfb_main(__doc__, "tarvo-e2e-xterm-", ("xterm", "identify", "convert"),
                     [board, intro, sixel])


if __name__ == "__main__":
    sys.exit(main())
