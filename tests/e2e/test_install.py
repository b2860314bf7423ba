#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of an installation: `cmake --install` of the build tree to a fresh prefix.

Usage: test_install.py path/to/tarvo

The build tree is the folder of tarvo. The installation holds the programs, the help text,
the desktop entry, the icons, the AppStream description, the manual pages (which name the
folders under this prefix) and the copyright file. Then the installed tree is moved
elsewhere, and the game started from there, with nothing added to the PATH and a readme.hlp
of another kind in the current folder, shows its own help on F1.
"""

import gzip
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, quit_from_board,  # noqa: E402
                          wait_until)

DECOY = "NOT THE GAME'S HELP\n"


def find(prefix, *tail):
    """The one file under prefix whose path ends in `tail` (the layout may be Debian's)."""
    found = [os.path.join(folder, tail[-1]) for folder, _, files in os.walk(prefix)
             if tail[-1] in files and os.path.join(folder, tail[-1]).endswith(os.path.join(*tail))]
    check(len(found) == 1, f"{os.path.join(*tail)} installed {len(found)} times: {found}")
    return found[0]


def install(work, tarvo):
    build = os.path.dirname(os.path.abspath(tarvo))
    prefix = os.path.join(work, "prefix")
    cmake = shutil.which("cmake")
    check(cmake is not None, "no cmake")
    result = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                            capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"cmake --install failed:\n{result.stdout}{result.stderr}")
    return prefix


def installs_every_file(work, tarvo):
    prefix = install(work, tarvo)
    game = find(prefix, "tarvo")
    viewer = find(prefix, "kavro")
    check(os.path.dirname(game) == os.path.dirname(viewer), "tarvo and kavro apart")
    help_text = find(prefix, "tarvo", "readme.hlp")
    find(prefix, "share", "applications", "tarvo.desktop")
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        icon = find(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps", "tarvo.png")
        with open(icon, "rb") as f:
            head = f.read(24)
        check(head[:8] == b"\x89PNG\r\n\x1a\n"
              and int.from_bytes(head[16:20], "big") == size
              and int.from_bytes(head[20:24], "big") == size, f"{icon} is no {size} x {size} PNG")
    find(prefix, "share", "icons", "hicolor", "scalable", "apps", "tarvo.svg")
    metainfo = os.listdir(os.path.join(prefix, "share", "metainfo"))
    check(len(metainfo) == 1 and metainfo[0].endswith(".metainfo.xml"), f"metainfo {metainfo}")
    find(prefix, "share", "doc", "tarvo", "copyright")
    # The manual pages name the folders of this installation.
    roff = lambda path: path.replace("-", "\\-")  # noqa: E731
    with gzip.open(find(prefix, "man6", "tarvo.6.gz"), "rt") as f:
        page = f.read()
    check(roff(help_text) in page, f"tarvo.6 does not name {help_text}")
    check(roff(viewer) in page, f"tarvo.6 does not name {viewer}")
    check("/usr/local" not in page or prefix.startswith("/usr/local"), "tarvo.6 names /usr/local")
    with gzip.open(find(prefix, "man6", "kavro.6.gz"), "rt") as f:
        check(roff(os.path.dirname(help_text)) in f.read(), "kavro.6 does not name the help")

    # Moved elsewhere, the installed kavro still finds the game's help from its own folder,
    # not the current folder's file of that name.
    moved = os.path.join(work, "moved")
    os.rename(prefix, moved)
    folder = os.path.join(work, "elsewhere")
    os.mkdir(folder)
    with open(os.path.join(folder, "readme.hlp"), "w") as f:
        f.write(DECOY)
    viewer = viewer.replace(prefix, moved, 1)
    shown = subprocess.run([viewer, "readme.hlp"], cwd=folder, capture_output=True, text=True,
                           stdin=subprocess.DEVNULL, timeout=10)
    with open(help_text.replace(prefix, moved, 1)) as f:
        check(shown.returncode == 0 and shown.stdout == f.read(),
              f"kavro readme.hlp gave {shown.returncode}: {shown.stdout[:80]!r} {shown.stderr}")


def f1_shows_the_installed_help(work, tarvo):
    game = find(os.path.join(work, "moved"), "tarvo")
    folder = os.path.join(work, "elsewhere")  # holds the decoy readme.hlp
    runtime = os.path.join(work, "runtime")
    os.makedirs(os.path.join(runtime, "tarvo"), 0o700, exist_ok=True)
    with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
        marker.write(bytes([67]))  # a second start on this boot: straight to the board
    script = os.path.join(work, "pane.sh")
    with open(script, "w") as f:
        f.write('export TERM=xterm-256color\n'
                'export PATH=/usr/bin:/bin\n'
                '"$1" --mute\n'
                'echo $? > status.txt\n'
                'exec sleep 600\n')
    tmux = Tmux(f"tarvo-install-{os.getpid()}-{int(time.time() * 1000) % 100000}")
    try:
        tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
                 "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8", "-c", folder,
                 "sh", script, game)
        wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
        tmux.keys("Ann", literal=True)
        tmux.keys("Enter")
        wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ",
                   tmux)
        tmux.keys("F1")
        wait_until("the installed help in kavro",
                   lambda: "Tarvolenquistramonde v(1.0)" in tmux.lines()[1]
                   and "readme.hlp" in tmux.lines()[24], tmux)
        check(not any(DECOY.strip() in row for row in tmux.lines()), "the decoy was shown")
        tmux.keys("q")
        wait_until("the board", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ", tmux)
        quit_from_board(tmux, folder)
    finally:
        tmux.kill()


def main():
    return cases_main(__doc__, "tarvo-e2e-install-",
                      [installs_every_file, f1_shows_the_installed_help])


if __name__ == "__main__":
    sys.exit(main())
