#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Browser test: a replay as a link. The page opened with a recorded game after "#replay="
plays it back to the end picture that the headless host gives for the same file (every cell
the same, but the running clock and the cursor's cell), and then says that the game ended.

Usage: test_replay_link.py BUILD_WEB_FOLDER TARVO RENDER_SCREEN_TOOL

Needs what test_page.py needs (tools/install-deps web).
"""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_screen import COLS, ROWS, Reference, decode_cell, read_png, read_rgb  # noqa: E402
from test_page import Failure, PageServer, check, start_browser  # noqa: E402

GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replay", "games",
                    "snitched.rpl")
CLOCK = (4, 52, 8)  # the running clock, hh:mm:ss
DEADLINE = 40.0     # the game lasts seven seconds; a busy machine starts the page slowly


def cells(rgb, glyphs):
    """(code, fg, bg) per cell, None where no glyph shows (the cursor's cell)."""
    found = []
    for row in range(ROWS):
        for col in range(COLS):
            cell = decode_cell(rgb, glyphs, row, col)
            found.append(None if cell is None else (cell.code, cell.fg, cell.bg))
    return found


def same_picture(page, expected):
    """Every cell both show is the same, but the clock's; one cell at most is the cursor."""
    row, col, length = CLOCK
    clock = {(row - 1) * COLS + c - 1 for c in range(col, col + length)}
    unread = 0
    for at, (shown, wanted) in enumerate(zip(page, expected)):
        if at in clock:
            continue
        if shown is None or wanted is None:
            unread += 1
        elif shown != wanted:
            return False
    return unread <= 2


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    build_web, tarvo, tool = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="tarvo-web-replay-")
    reference = Reference(tool)
    server = PageServer(build_web)
    driver = start_browser(work)
    try:
        end_png = os.path.join(work, "end.png")
        subprocess.run([os.path.abspath(tarvo), "--replay", GAME, "--screenshot", end_png],
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=True, timeout=60)
        expected = cells(read_png(end_png), reference.glyphs)
        with open(GAME, "rb") as f:
            link = base64.urlsafe_b64encode(f.read()).decode("ascii").rstrip("=")
        driver.get(server.url + "#replay=" + link)
        end = time.monotonic() + DEADLINE
        while not same_picture(cells(read_rgb(driver), reference.glyphs), expected):
            check(time.monotonic() < end, "the page never showed the replay's end picture")
            time.sleep(0.05)
        while not driver.execute_script("return document.getElementById('ended').textContent")\
                .startswith("The game has ended."):
            check(time.monotonic() < end, "the page does not say that the replay ended")
            time.sleep(0.05)
        errors = [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        check(not errors, "the page's console has errors:\n" + "\n".join(errors))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        driver.quit()
        server.close()
        reference.close()
        shutil.rmtree(work, ignore_errors=True)
    print("replay link: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
