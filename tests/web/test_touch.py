#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Browser test: the web page on a phone, played by taps alone.

Usage: test_touch.py BUILD_WEB_FOLDER RENDER_SCREEN_TOOL

In headless Chromium's mobile emulation (390 x 844, touch events through the DevTools
protocol) the page shows its on-screen keys below the picture, which is as wide as the
screen at 4:3. A whole game is played by taps: F1 on the title, the name typed with the
device's keyboard into the page's text field, a guess, Help and its next page, F3 and Y,
the secret to win, F2 and Y to quit, where the last screen stays, and "Play again" to
another game without the title.
Turned to landscape (844 x 390), the keys stand beside the picture, every one of them in
sight; in a narrow window (600 x 800) without touch they show too.

Needs what test_page.py needs.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_screen import cells_not_text, read_rgb  # noqa: E402
from test_page import BLOCK, DEADLINE, board_is_up, check, play_in_browser  # noqa: E402

PORTRAIT = (390, 844)
LANDSCAPE = (844, 390)
NARROW = (600, 800)
SMALLEST_KEY = 40  # CSS pixels a side, about the width of a fingertip

BOX = """
const box = document.querySelector(arguments[0]).getBoundingClientRect();
return [box.left, box.top, box.right, box.bottom];
"""

LAYOUT = """
const box = element => {
  const r = element.getBoundingClientRect();
  return [r.left, r.top, r.right, r.bottom];
};
const stage = document.getElementById("stage");
return [window.innerWidth, window.innerHeight, stage.offsetWidth - stage.clientWidth,
        box(document.getElementById("screen")),
        Array.from(document.querySelectorAll("#touch-keys button, #touch-keys input"))
            .map(box)];
"""


def emulate(driver, size):
    width, height = size
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})


def tap(page, selector):
    """A finger's tap on the middle of the element."""
    left, top, right, bottom = page.driver.execute_script(BOX, selector)
    check(right > left and bottom > top, f"{selector} is not in sight")
    point = {"x": (left + right) / 2, "y": (top + bottom) / 2}
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchStart", "touchPoints": [point]})
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchEnd", "touchPoints": []})


def tap_keys(page, *keys):
    for key in keys:
        tap(page, f'#touch-keys button[data-key="{key}"]')


def check_layout(page, what, landscape):
    """The picture at 4:3 as large as the screen allows beside the keys; every key in sight,
    big enough for a finger, off the picture: below it, or beside it in landscape."""
    width, height, edge, (left, top, right, bottom), keys = page.driver.execute_script(LAYOUT)
    w, h = right - left, bottom - top
    check(abs(w * 3 - h * 4) <= 4, f"{what}: the picture is {w} x {h}, not 4:3")
    if landscape:
        check(h >= height * 0.85 - edge and bottom <= height + 0.5,
              f"{what}: the picture {w} x {h} does not fill the height {height}")
    else:
        # As wide as the screen, less the stage's border, where the focus is seen.
        check(abs(w - (width - edge)) <= 1,
              f"{what}: the picture is {w} wide, the screen {width}, the border {edge}")
    check(keys, f"{what}: no on-screen keys")
    for key_left, key_top, key_right, key_bottom in keys:
        where = f"{what}: a key at {key_left:.0f}, {key_top:.0f}"
        check(key_left >= -0.5 and key_top >= -0.5 and key_right <= width + 0.5 and
              key_bottom <= height + 0.5, f"{where} is out of sight")
        check(key_right - key_left >= SMALLEST_KEY and key_bottom - key_top >= SMALLEST_KEY,
              f"{where} is too small for a finger")
        if landscape:
            check(key_left >= right - 0.5, f"{where} lies over the picture")
        else:
            check(key_top >= bottom - 0.5, f"{where} lies over the picture")


def wait_for_title(page):
    end = time.monotonic() + DEADLINE * 2
    while cells_not_text(read_rgb(page.driver), page.reference.glyphs) <= 40:
        check(time.monotonic() < end, "the title does not show")
        time.sleep(0.1)


def play_by_taps(page):
    wait_for_title(page)
    tap_keys(page, "F1")
    page.wait("the name entry", lambda s: s.text(3, 4, 12) == " Your Name: ", deadline=30)
    tap(page, "#type-here")
    end = time.monotonic() + DEADLINE
    while page.script("return document.activeElement.id") != "type-here":
        check(time.monotonic() < end, "a tap does not put the device's keyboard to the name")
        time.sleep(0.05)
    name = "Ann"
    page.driver.execute_cdp_cmd("Input.insertText", {"text": name})
    page.wait("the name typed", lambda s: s.text(3, 16, len(name)) == name)
    tap_keys(page, "Enter")
    page.wait("the board with the masked secret",
              lambda s: s.text(4, 16, 4) == BLOCK * 4 and s.text(5, 3, 13) == " Your Input: ")

    guess = "1234"
    tap_keys(page, *guess)
    page.wait("the guess typed", lambda s: s.text(5, 16, 4) == guess)
    tap_keys(page, "Enter")
    page.wait("the first guess in the history",
              lambda s: s.text(8, 1, 18) == f" 1            {guess}" and s.text(8, 29, 1) != " ")
    tap_keys(page, "F1")
    page.wait("the help viewer", lambda s: s.text(25, 1, 14) == " readme.hlp   ")
    tap_keys(page, "PageDown")
    page.wait("the help's next page", lambda s: s.text(25, 1, 23) == " readme.hlp   25-48 of ")
    tap_keys(page, "Escape")
    page.wait("the board after Help", lambda s: board_is_up(s) and s.text(8, 15, 4) == guess)
    tap_keys(page, "F3")
    page.wait("the snitch prompt", lambda s: s.text(25, 21, 14) == "Are you sure ?")
    tap_keys(page, "y")
    secret = page.wait("the revealed secret", lambda s: s.text(4, 16, 4).isdigit()).text(4, 16, 4)
    tap_keys(page, *secret)
    page.wait("the secret typed", lambda s: s.text(5, 16, 4) == secret)
    tap_keys(page, "Enter")
    winning = f" 2            {secret}          + 4"
    page.wait("the winning line", lambda s: s.text(9, 1, 31) == winning)
    legend = " F1 Again..        F2 Quit "
    page.wait("the win screen's key row", lambda s: s.text(25, 26, len(legend)) == legend,
              deadline=25)
    tap_keys(page, "F2")
    page.wait("the quit prompt", lambda s: s.text(25, 21, 14) == "Are you sure ?")
    tap_keys(page, "y")
    end = time.monotonic() + DEADLINE
    while not page.script("return document.getElementById('ended').textContent")\
            .startswith("The game has ended."):
        check(time.monotonic() < end, "the page does not say that the game has ended")
        time.sleep(0.05)
    last = page.screen()
    check(last is not None and last.text(9, 1, 31) == winning and board_is_up(last),
          "the win screen does not stay after the end")
    tap(page, "#ended button")
    page.wait("another game, without the title", lambda s: s.text(3, 4, 12) == " Your Name: ",
              deadline=30)


def run(page, server):
    emulate(page.driver, PORTRAIT)
    page.driver.get(server.url)
    page.first_picture_ms()
    check_layout(page, "portrait", landscape=False)
    play_by_taps(page)
    emulate(page.driver, LANDSCAPE)
    end = time.monotonic() + DEADLINE
    while page.script("return window.innerWidth") != LANDSCAPE[0]:
        check(time.monotonic() < end, "the page does not turn to landscape")
        time.sleep(0.05)
    time.sleep(0.2)  # the page lays the picture out anew
    check_layout(page, "landscape", landscape=True)
    # A narrow window without touch shows the keys too.
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": NARROW[0], "height": NARROW[1], "deviceScaleFactor": 1, "mobile": False})
    while page.script("return window.innerWidth") != NARROW[0]:
        check(time.monotonic() < end, "the window does not narrow")
        time.sleep(0.05)
    time.sleep(0.2)
    check_layout(page, "a narrow window", landscape=False)
    page.check_no_errors()


def main():
    return play_in_browser(__doc__, "web page by touch", "tarvo-web-touch-",
                           lambda page, server, profile, folder: run(page, server))


if __name__ == "__main__":
    sys.exit(main())
