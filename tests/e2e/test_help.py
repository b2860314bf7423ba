#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of F1 Help on a real terminal: tarvo runs inside tmux at 80 x 25.

Usage: test_help.py path/to/tarvo

The help viewer kavro is the one built beside tarvo; the game runs in a folder that holds no
readme.hlp, so kavro finds the help text beside itself. F1 shows the help text, q brings back
the identical board and "scr.tmp" is gone from the game's own folder under the runtime
folder; a "scr.tmp" of the player's in the current folder stays as it was, byte for byte,
however often F1 is pressed. With nothing added to the PATH, the game still finds the kavro
beside it, and kavro the game's own help, though the current folder holds a readme.hlp of
its own. Where there is no kavro to find, the shell's message flashes and the board comes
back too; so it does where no PATH is set or COMSPEC names no interpreter, and each time the
player reads why in one line after the end.
"""

import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, quit_from_board,  # noqa: E402
                          run_folders, wait_until)

CLOCK_ROW, CLOCK_COL, CLOCK_LEN = 4, 52, 8  # the running clock, the one field that may move


def without_clock(rows):
    """The screen's rows with the clock field left out."""
    out = list(rows)
    row = out[CLOCK_ROW - 1]
    out[CLOCK_ROW - 1] = row[:CLOCK_COL - 1] + row[CLOCK_COL - 1 + CLOCK_LEN:]
    return out


PLAYERS_FILE = bytes(range(256)) * 3 + b"the player's own scr.tmp\n"


def start_game(work, tarvo, path, name, prefix="", folder_holds=None):
    """tarvo in a fresh tmux server, on the board with the name entered, in a folder that
    holds a "scr.tmp" of the player's and the files of `folder_holds` (name: text)."""
    runtime = os.path.join(work, "runtime")
    os.makedirs(os.path.join(runtime, "tarvo"), 0o700, exist_ok=True)
    # The intro has been shown on this boot already: the game starts on the board.
    with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
        marker.write(bytes([67]))
    folder = os.path.join(work, name)
    os.mkdir(folder)
    with open(os.path.join(folder, "scr.tmp"), "wb") as mine:
        mine.write(PLAYERS_FILE)
    for file_name, text in (folder_holds or {}).items():
        with open(os.path.join(folder, file_name), "w") as f:
            f.write(text)
    tmux = Tmux(f"tarvo-help-{os.getpid()}-{name}-{int(time.time() * 1000) % 100000}")
    script = os.path.join(work, f"{name}.sh")
    with open(script, "w") as f:
        f.write('export TERM=xterm-256color\n'
                f'export PATH="{path}"\n'
                f'{prefix} "$1"\n'
                'echo $? > status.txt\n'
                'exec sleep 600\n')
    tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
             "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8", "-c", folder,
             "sh", script, os.path.abspath(tarvo))
    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
    tmux.keys("Ann", literal=True)
    tmux.keys("Enter")
    wait_until("the guess entry",
               lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: "
               and tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15", tmux)
    return tmux, folder


def visible_colors(tmux):
    """Foreground and background per cell, the clock aside; a blank shows no foreground."""
    return without_clock([[(c, None if c == " " else fg, bg) for c, fg, bg in row]
                          for row in tmux.colored_rows()])


def board_is_back(tmux, before_text, before_colors):
    """The board as it was before F1, the clock aside, with the cursor in the entry field."""
    return (without_clock(tmux.lines()) == before_text
            and visible_colors(tmux) == before_colors
            and tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15")


def help_shows_and_q_returns(work, tarvo):
    build = os.path.dirname(os.path.abspath(tarvo))
    check(os.access(os.path.join(build, "kavro"), os.X_OK), f"no kavro beside {tarvo}")
    tmux, folder = start_game(work, tarvo, f"{build}:{os.environ.get('PATH', '/usr/bin:/bin')}",
                              "viewer")
    try:
        check(not os.path.exists(os.path.join(folder, "readme.hlp")), "readme.hlp in the folder")
        tmux.keys("1234", literal=True)
        tmux.keys("Enter")
        wait_until("the guess in the history",
                   lambda: at(tmux.lines(), 8, 15, 4) == "1234"
                   and tmux.show("#{cursor_y} #{cursor_x}") == "4 15", tmux)
        before_text = without_clock(tmux.lines())
        before_colors = visible_colors(tmux)

        tmux.keys("F1")
        wait_until("the help text in kavro",
                   lambda: "Tarvolenquistramonde v(1.0)" in tmux.lines()[1]
                   and "readme.hlp" in tmux.lines()[24], tmux)
        runtime = os.path.join(work, "runtime")
        folders = run_folders(runtime)
        check(len(folders) == 1, f"the game's own folders: {folders}")
        check(os.stat(folders[0]).st_mode & 0o777 == 0o700, "the game's folder is not 0700")
        screen_file = os.path.join(folders[0], "scr.tmp")
        with open(screen_file, "rb") as f:
            saved = f.read()
        check(len(saved) == 4007 and saved[:7] == bytes([0xFD, 0, 0xB8, 0, 0, 0xA0, 0x0F]),
              f"scr.tmp while the viewer runs: {len(saved)} bytes, header {saved[:7].hex()}")
        tmux.keys("NPage")
        wait_until("the next page of the help",
                   lambda: " 25-48 of " in tmux.lines()[24]
                   and any("THE BOARD" in row for row in tmux.lines()), tmux)

        tmux.keys("q")
        wait_until("the board as it was", lambda: board_is_back(tmux, before_text,
                                                                 before_colors), tmux)
        check(not os.path.lexists(screen_file), "scr.tmp is still there")
        # Again and again: the player's own file is never read, written or deleted.
        for _ in range(3):
            tmux.keys("F1")
            wait_until("the help text in kavro",
                       lambda: "readme.hlp" in tmux.lines()[24], tmux)
            tmux.keys("q")
            wait_until("the board as it was", lambda: board_is_back(tmux, before_text,
                                                                     before_colors), tmux)
        with open(os.path.join(folder, "scr.tmp"), "rb") as f:
            check(f.read() == PLAYERS_FILE, "the player's scr.tmp changed")
        # The game goes on: the clock runs and a guess counts.
        clock = at(tmux.lines(), CLOCK_ROW, CLOCK_COL, CLOCK_LEN)
        wait_until("the clock running on",
                   lambda: at(tmux.lines(), CLOCK_ROW, CLOCK_COL, CLOCK_LEN) != clock, tmux)
        tmux.keys("5678", literal=True)
        tmux.keys("Enter")
        wait_until("the second guess", lambda: at(tmux.lines(), 5, 52, 2) == " 2", tmux)
        quit_from_board(tmux, folder)
        check(run_folders(runtime) == [], f"left behind: {run_folders(runtime)}")
        with open(os.path.join(folder, "scr.tmp"), "rb") as f:
            check(f.read() == PLAYERS_FILE, "the player's scr.tmp changed")
    finally:
        tmux.kill()


def told_after_the_end(tmux):
    """The lines the game told on the terminal after its last screen about the commands it
    ran (a note that sound is off may come too)."""
    shown = tmux.run("capture-pane", "-p", "-J", "-t", "game", "-S", "-100").split("\n")
    return [line.rstrip() for line in shown if line.startswith("tarvo: the command")]


def help_that_cannot_show_brings_the_board_back(work, tarvo, name, prefix, reason):
    """F1 twice where the help cannot be shown (the game started with the command `prefix`
    before it): the board comes back each time, and after the end one line says why."""
    tmux, folder = start_game(work, tarvo, "/usr/bin:/bin", name, prefix)
    try:
        before_text = without_clock(tmux.lines())
        before_colors = visible_colors(tmux)
        for _ in range(2):
            tmux.keys("F1")
            time.sleep(0.5)
            wait_until("the board after the interpreter's message",
                       lambda: board_is_back(tmux, before_text, before_colors), tmux)
        with open(os.path.join(folder, "scr.tmp"), "rb") as f:
            check(f.read() == PLAYERS_FILE, "the player's scr.tmp changed")
        quit_from_board(tmux, folder)
        check(run_folders(os.path.join(work, "runtime")) == [], "the game's folder is left")
        told = told_after_the_end(tmux)
        prefix = 'tarvo: the command "kavro readme.hlp" failed: '
        check(len(told) == 1 and told[0].startswith(prefix) and reason in told[0],
              f"told after the end: {told}")
    finally:
        tmux.kill()


def the_games_own_help_without_the_path(work, tarvo):
    # Only the system's folders on the PATH, and another readme.hlp in the current folder:
    # F1 still shows the game's help in the kavro beside the game.
    tmux, folder = start_game(work, tarvo, "/usr/bin:/bin", "own-help",
                              folder_holds={"readme.hlp": "NOT THE GAME'S HELP\n"})
    try:
        before_text = without_clock(tmux.lines())
        before_colors = visible_colors(tmux)
        tmux.keys("F1")
        wait_until("the game's help text in kavro",
                   lambda: "Tarvolenquistramonde v(1.0)" in tmux.lines()[1]
                   and "readme.hlp" in tmux.lines()[24], tmux)
        check(not any("NOT THE GAME'S HELP" in row for row in tmux.lines()),
              "kavro showed the current folder's readme.hlp")
        tmux.keys("q")
        wait_until("the board as it was", lambda: board_is_back(tmux, before_text,
                                                                 before_colors), tmux)
        quit_from_board(tmux, folder)
    finally:
        tmux.kill()


def alone_copy(work, tarvo, name):
    """A copy of tarvo alone in a folder of its own, with no kavro beside it."""
    alone = os.path.join(work, f"{name}-alone")
    os.mkdir(alone)
    shutil.copy2(tarvo, alone)
    return os.path.join(alone, os.path.basename(tarvo))


def missing_viewer_brings_the_board_back(work, tarvo):
    # The game alone in a folder, and a PATH without kavro on it: the shell says so, and the
    # board comes back.
    help_that_cannot_show_brings_the_board_back(work, alone_copy(work, tarvo, "no-viewer"),
                                                "no-viewer", "", "kavro: not found")


def no_path_brings_the_board_back(work, tarvo):
    # With no PATH at all the game gives the interpreter its own folder and the system's
    # default: the game alone in a folder still finds no kavro, and says so.
    help_that_cannot_show_brings_the_board_back(work, alone_copy(work, tarvo, "no-path"),
                                                "no-path", "env -u PATH", "kavro: not found")


def unusable_interpreter_brings_the_board_back(work, tarvo):
    help_that_cannot_show_brings_the_board_back(
        work, tarvo, "no-interpreter", "env COMSPEC=/nonexistent/command.com",
        "cannot start /nonexistent/command.com: No such file or directory")


def main():
    return cases_main(__doc__, "tarvo-e2e-help-",
                      [help_shows_and_q_returns, the_games_own_help_without_the_path,
                       missing_viewer_brings_the_board_back, no_path_brings_the_board_back,
                       unusable_interpreter_brings_the_board_back])


if __name__ == "__main__":
    sys.exit(main())
