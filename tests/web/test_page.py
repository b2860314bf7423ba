#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Browser test: the web page in headless Chromium, served from 127.0.0.1.

Usage: test_page.py PAGE_FOLDER RENDER_SCREEN_TOOL

PAGE_FOLDER is the folder `make web` publishes (build-web/page): it must hold the page's
files and nothing else.

Plays a game in the page: the intro once (said in the accessibility tree), the name (asked
for there too), the browser's Ctrl+L and Ctrl+F kept from the game, leaving in mid-game that
asks first (not on the title, not after the end), Tab out of the game to the page's button
and back, a guess (its line with the answer in the tree's text of the screen, and said
politely), F2 Pause (said) and a key, Help's viewer and back, F3 (its prompt said) and Y,
the secret to win, the greeting and the key row, Quit with the last screen kept and "Play
again" beside it, and another game, where the intro no longer shows, in that tab and in a
new one. On the way it reads the canvas back, decodes it into the text screen's cells,
checks their texts and colours against the game's own, and checks that the canvas is pixel
for pixel the window host's picture of that text screen (tools/render_screen). Any error in
the page's console fails the test. It prints what the page loaded, the time to its first
picture, and the CPU the tab takes while the board waits, in sight and out of sight.

Needs Debian's chromium, chromium-driver, python3-selenium and brotli (tools/install-deps web).
"""

import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_screen import (Reference, cells_not_text, decode, differing_pixels,  # noqa: E402
                         read_rgb, with_cell_of)

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

DEADLINE = 15.0
# All the page's files together, as they are and compressed with brotli (as a server would
# send them).
MOST_BYTES = 300 * 1024
MOST_BROTLI_BYTES = 100 * 1024
# What the page folder holds: the page's files, nothing of the build.
PAGE_FILES = {"index.html", "tarvo.js", "tarvo.wasm", "readme.hlp", "tarvo.webmanifest",
              "service-worker.js", "tarvo-256.png", "tarvo.svg", "loudspeaker-worklet.js"}
BOARD_BG = 14 % 8  # the board's background 14 shows as 6 (bits 4-6 of the colour byte)
BLOCK = "\u25a0"
# The entry field's cursor: scan lines 0 to 13 as the line editor sets it, 1 to 14 as the
# clock's tick leaves it.
CURSOR_LINES = ((0, 13), (1, 14))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class PageServer:
    """A static server for the build folder on 127.0.0.1, counting the bytes it sends."""

    def __init__(self, folder):
        self.sent = {}
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def copyfile(self, source, output):
                start = source.tell()
                super().copyfile(source, output)
                path = self.path.split("?")[0]
                server.sent[path] = server.sent.get(path, 0) + source.tell() - start

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        """Stops serving and closes the port, so that a request is refused at once."""
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


def start_browser(profile):
    """Headless Chromium with a fresh profile inside the folder `profile`."""
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    # Now and then a headless Chromium dies while it starts; another start is the cure.
    for attempt in range(3):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={profile}/{attempt}",
                     "--window-size=1024,800"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        try:
            return webdriver.Chrome(service=Service(driver_path), options=options)
        except WebDriverException as error:
            if attempt == 2:
                raise
            print(f"Chromium did not start ({error.msg.splitlines()[0]}); again",
                  file=sys.stderr)
            time.sleep(1)


# Put before the page's own script: an analyser beside the first node that plays into the
# browser's output, so that the test hears what the page plays, and a count of the writes to
# the canvas.
LISTEN = """
(function() {
  window.testCanvasWrites = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function() {
    window.testCanvasWrites++;
    return put.apply(this, arguments);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target) {
    if (target instanceof AudioDestinationNode && !window.testListener) {
      window.testListener = this.context.createAnalyser();
      window.testListener.fftSize = 2048;
      connect.call(this, window.testListener);
    }
    return connect.apply(this, arguments);
  };
})();
"""

# Put before the page's own script too: every key press as it leaves the page (its key, Ctrl,
# and whether the page held it back from the browser).
RECORD_KEYS = """
window.testKeys = [];
window.addEventListener("keydown", function(event) {
  window.testKeys.push([event.key, event.ctrlKey, event.defaultPrevented]);
});
"""

# Whether leaving the page now (a reload, the tab closed) would ask first.
LEAVING_ASKS = """
const leaving = new Event("beforeunload", {cancelable: true});
window.dispatchEvent(leaving);
return leaving.defaultPrevented;
"""

# The loudest sample of what the page plays, over `ms` milliseconds (-1 when the page's
# audio did not play into the browser's output in that time).
LOUDEST = """
const done = arguments[arguments.length - 1];
let loudest = -1;
const end = performance.now() + arguments[0];
(function listen() {
  const listener = window.testListener;
  if (listener) {
    const samples = new Float32Array(listener.fftSize);
    listener.getFloatTimeDomainData(samples);
    for (const sample of samples) loudest = Math.max(loudest, Math.abs(sample));
  }
  if (performance.now() < end) setTimeout(listen, 20); else done(loudest);
})();
"""


class Page:
    """The game's page in the browser, read as text screens."""

    def __init__(self, driver, reference):
        self.driver, self.reference = driver, reference
        self.errors = []

    def keys(self, *keys):
        for key in keys:
            ActionChains(self.driver).send_keys(key).perform()

    def screen(self):
        return decode(read_rgb(self.driver), self.reference.glyphs)

    def wait(self, what, test, deadline=DEADLINE, every=None):
        """Polls the canvas until test(screen) holds; `every` runs between polls."""
        end = time.monotonic() + deadline
        screen = None
        while time.monotonic() < end:
            screen = self.screen() or screen
            if screen and test(screen):
                return screen
            if every:
                every()
            time.sleep(0.05)
        shown = "\n".join(screen.rows()) if screen else "(no text screen)"
        raise Failure(f"timed out waiting for {what}; the screen:\n{shown}")

    def first_picture_ms(self):
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            marks = self.driver.execute_script(
                "return performance.getEntriesByName('tarvo-first-picture')"
                ".map(function(m) { return m.startTime; })")
            if marks:
                return marks[0]
            time.sleep(0.05)
        raise Failure("the page showed no picture")

    def script(self, code):
        return self.driver.execute_script(code)

    def loudest(self, ms):
        return self.driver.execute_async_script(LOUDEST, ms)

    def collect_errors(self):
        for entry in self.driver.get_log("browser"):
            if entry["level"] == "SEVERE":
                self.errors.append(entry["message"])

    def check_no_errors(self, where=""):
        """Fails when the page's console has had errors so far (`where` says when)."""
        self.collect_errors()
        check(not self.errors, f"the page's console has errors{where}:\n" + "\n".join(self.errors))

    def matches_reference(self, screen, what, cursor=None):
        picture = self.reference.render(screen.screen_file(), cursor=cursor)
        wrong = differing_pixels(picture, screen.rgb)
        check(wrong == 0, f"{what}: {wrong} pixels differ from the window host's picture")


def colors_of(screen, row, col, length):
    """The foreground and background colours of the cells that show a glyph (a blank's
    foreground is not seen), and the background of the blanks with None."""
    cells = [screen.cell(row, c) for c in range(col, col + length)]
    return {(None if cell.blank else cell.fg, cell.bg) for cell in cells}


def ink_of(screen, row, col, length):
    """The colours of the cells that show a glyph."""
    return colors_of(screen, row, col, length) - {(None, c) for c in range(16)}


def score(guess, secret):
    plus = sum(1 for g, s in zip(guess, secret) if g == s)
    minus = sum(1 for g, s in zip(guess, secret) if g != s and g in secret)
    if plus == 0 and minus == 0:
        return "0"
    return (f"+ {plus}  " if plus else "") + (f"- {minus} " if minus else "")


def board_is_up(screen):
    return screen.text(3, 4, 12) == " Your Name: " and screen.text(1, 27, 27) == (
        "Tarvolenquistramonde v(1.0)")


def wait_for_intro(page):
    """Waits until the intro's picture is drawn (unchanged for a second), when its music
    plays and F1 continues; gives its pixels."""
    intro, since = read_rgb(page.driver), time.monotonic()
    started = since
    while time.monotonic() - since < 1.0:
        check(time.monotonic() - started < DEADLINE, "the intro's picture does not settle")
        time.sleep(0.1)
        now = read_rgb(page.driver)
        if now != intro:
            intro, since = now, time.monotonic()
    return intro


def check_board(page, screen, name):
    check({bg for _, bg in colors_of(screen, 1, 1, 80)} == {1}, "the title bar is not blue")
    check(ink_of(screen, 1, 27, 27) == {(14, 1)}, "the title is not yellow on blue")
    check({bg for _, bg in colors_of(screen, 2, 1, 80)} == {BOARD_BG}, "the board is not brown")
    check(ink_of(screen, 3, 4, 12) == {(7, BOARD_BG)}, "the name's label is not grey")
    check(screen.text(3, 16, len(name)) == name, f"no name {name} on the board")
    check(ink_of(screen, 3, 16, len(name)) == {(15, BOARD_BG)}, "the name is not white")
    check(ink_of(screen, 4, 16, 4) == {(15, BOARD_BG)}, "the masked secret is not white")
    check(screen.text(25, 3, 8) == "F1 Help ", f"no key row: {screen.text(25)}")
    check(ink_of(screen, 25, 3, 2) == {(15, 1)}, "F1 is not white on blue")
    check(ink_of(screen, 25, 5, 10) == {(7, 1)}, "Help is not grey on blue")
    page.matches_reference(screen, "the board")


LAYOUT = """
const canvas = document.getElementById("screen").getBoundingClientRect();
const element = document.getElementById("stage");
const box = element.getBoundingClientRect();
// The stage inside its border, where the focus is seen.
const stage = {left: box.left + element.clientLeft, top: box.top + element.clientTop,
               width: element.clientWidth, height: element.clientHeight};
return [canvas.left, canvas.top, canvas.width, canvas.height, stage.left, stage.top,
        stage.width, stage.height,
        getComputedStyle(document.getElementById("screen")).imageRendering,
        document.fullscreenElement ? document.fullscreenElement.id : ""];
"""


def check_layout(page, what):
    """The canvas at 4:3, as large as the stage allows, centred in it, scaled crisply."""
    x, y, w, h, sx, sy, sw, sh, rendering, _ = page.script(LAYOUT)
    check(abs(w * 3 - h * 4) <= 4, f"{what}: the canvas is {w} x {h}, not 4:3")
    check(abs(w - sw) <= 1 or abs(h - sh) <= 1, f"{what}: {w} x {h} does not fill {sw} x {sh}")
    check(abs((x - sx) * 2 + w - sw) <= 2 and abs((y - sy) * 2 + h - sh) <= 2,
          f"{what}: the canvas is not centred")
    check(rendering == "pixelated", f"{what}: the canvas is scaled with {rendering}")


def check_full_screen(page):
    """The button and Alt+Enter switch full screen; the stage keeps the keys."""
    page.driver.find_element(By.ID, "full-screen").click()
    end = time.monotonic() + DEADLINE
    while page.script(LAYOUT)[9] != "stage":
        check(time.monotonic() < end, "the full screen button does not fill the screen")
        time.sleep(0.05)
    time.sleep(0.2)  # the page lays the canvas out anew
    check_layout(page, "full screen")
    check(page.script("return document.activeElement.id") == "stage",
          "the game lost the keys to the button")
    ActionChains(page.driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
    while page.script(LAYOUT)[9] != "":
        check(time.monotonic() < end, "Alt+Enter does not leave full screen")
        time.sleep(0.05)
    time.sleep(0.2)
    check_layout(page, "back from full screen")


def check_browser_keys(page):
    """Ctrl+L and Ctrl+F stay the browser's: neither held back from it nor given to the game,
    so a digit typed after them stands first in the entry field of an unchanged board."""
    page.script("window.testKeys = []")
    for letter in ("l", "f"):
        ActionChains(page.driver).key_down(Keys.CONTROL).send_keys(letter)\
            .key_up(Keys.CONTROL).perform()
    page.keys("5")
    page.wait("the digit typed after Ctrl+L and Ctrl+F",
              lambda s: board_is_up(s) and s.text(5, 16, 2) == "5 " and s.text(8, 1, 3) == "   ")
    pressed = page.script("return window.testKeys")
    check(["l", True, False] in pressed and ["f", True, False] in pressed,
          f"the page holds Ctrl+L or Ctrl+F back from the browser: {pressed}")
    check(["5", False, True] in pressed, f"the page does not hold the digit back: {pressed}")
    page.keys(Keys.BACKSPACE)
    page.wait("the entry field empty again", lambda s: s.text(5, 16, 5) == " " * 5)


def spoken(text):
    """A text as assistive technology reads it: its words, one blank between them."""
    return " ".join(text.split())


class AxTree:
    """The page's accessibility tree, as the browser gives it to assistive technology."""

    def __init__(self, page):
        nodes = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        self.nodes = {node["nodeId"]: node for node in nodes}

    @staticmethod
    def value(node, key):
        return (node.get(key) or {}).get("value", "")

    def find(self, role, name=None):
        return [n for n in self.nodes.values() if self.value(n, "role") == role and
                (name is None or name in self.value(n, "name"))]

    def texts_under(self, node):
        """The names of the texts inside a node, as spoken."""
        texts, todo = [], list(node.get("childIds", []))
        while todo:
            child = self.nodes.get(todo.pop(0))
            if child is None:
                continue
            if self.value(child, "role") == "StaticText":
                texts.append(spoken(self.value(child, "name")))
            todo += child.get("childIds", [])
        return texts

    def said(self):
        """What the log of changes holds, the newest last."""
        logs = self.find("log", "What changed")
        return self.texts_under(logs[0]) if logs else []

    def mirror(self):
        regions = self.find("region", "screen as text")
        return self.texts_under(regions[0]) if regions else []


def wait_for_tree(page, what, test):
    """Polls the accessibility tree until test(tree) holds. Reading the tree keeps it up to
    date in the renderer from then on, at a cost of its own; it is switched off after."""
    end = time.monotonic() + DEADLINE
    while True:
        tree = AxTree(page)
        if test(tree):
            page.driver.execute_cdp_cmd("Accessibility.disable", {})
            return tree
        if time.monotonic() > end:
            raise Failure(f"the accessibility tree does not show {what}: the log says "
                          f"{tree.said()}, the mirror {tree.mirror()}")
        time.sleep(0.1)


def check_focus_leaves(page):
    """The stage is an application named with its keys; Tab leaves it for the page's button
    (the game's keys are no trap), Shift+Tab comes back, and the focus is seen both ways."""
    tree = AxTree(page)
    check(tree.find("application", "Tab leaves the game"),
          "the stage is no application named with its keys")
    # The focus ring: an outline, or the stage's border, around what has the focus.
    ring = """const style = getComputedStyle(document.activeElement);
              return style.outlineStyle != "none" ||
                     style.borderTopColor == "rgb(255, 255, 85)";"""
    for shift, target, name in ((False, "full-screen", "Full screen"),
                                (True, "stage", "Tarvolenquistramonde")):
        chain = ActionChains(page.driver)
        if shift:
            chain.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        else:
            chain.send_keys(Keys.TAB).perform()
        end = time.monotonic() + DEADLINE
        while page.script("return document.activeElement.id") != target:
            check(time.monotonic() < end, f"the keyboard does not move the focus to {target}")
            time.sleep(0.05)
        check(page.script(ring), f"the focus on {target} is not seen")
        wait_for_tree(page, f"the focus on {name}",
                      lambda t: any(p["name"] == "focused" and p["value"]["value"]
                                    for n in t.nodes.values()
                                    if name in AxTree.value(n, "name")
                                    for p in n.get("properties", [])))


def check_pause_said(page):
    """F2 pauses: the banner on the bottom row is said; any key goes on, and the key row that
    comes back is not said."""
    page.keys(Keys.F2)
    paused = page.wait("the pause", lambda s: s.text(25, 37, 10) == "PAUSED....")
    words = spoken(paused.text(25))
    wait_for_tree(page, f"the pause {words!r} said", lambda t: t.said()[-1:] == [words])
    page.keys(" ")
    page.wait("the key row after the pause", lambda s: s.text(25, 3, 8) == "F1 Help ")
    check(AxTree(page).said()[-1:] == [words], "the key row is said after the pause")
    page.driver.execute_cdp_cmd("Accessibility.disable", {})


def check_cursor_blinks(page):
    """The entry field's cursor (at row 5, column 16) shows and hides:
    a frame without it is a text screen, and one with it is the window host's picture of
    that frame's text screen with the cursor drawn (its cell read from the last frame
    without it, so that the clock's tick in between does not count)."""
    seen = set()
    last = None
    end = time.monotonic() + DEADLINE
    reads = 0
    while time.monotonic() < end and len(seen) < 2:
        rgb = read_rgb(page.driver)
        screen = decode(rgb, page.reference.glyphs)
        if screen:
            if "hidden" not in seen:  # once: the window host's picture takes a while
                page.matches_reference(screen, "the board without the cursor")
            seen.add("hidden")
            last = screen
        elif last:
            under = decode(with_cell_of(rgb, last.rgb, 5, 16), page.reference.glyphs)
            if under:
                # The cursor takes the colour of the blank under it, the entry field's white.
                under.cell(5, 16).fg = 15
                if any(rgb == page.reference.render(under.screen_file(), cursor=(5, 16) + lines)
                       for lines in CURSOR_LINES):
                    seen.add("shown")
        # A read takes about as long as a blink phase on a busy machine: pauses of three lengths
        # keep the reads from falling into the same phase again and again.
        reads += 1
        time.sleep((0.03, 0.08, 0.13)[reads % 3])
    check(seen == {"hidden", "shown"}, f"the cursor does not blink as drawn (seen {seen})")


def check_help(page, board, help_lines):
    page.keys(Keys.F1)
    viewer = page.wait("the help viewer", lambda s: s.text(25, 1, 14) == " readme.hlp   ")
    count = len(help_lines)
    for top in (0, 24):
        if top:
            page.keys(Keys.PAGE_DOWN)
            viewer = page.wait("the next page",
                               lambda s: s.text(25, 1, 23) == f" readme.hlp   25-48 of ")
        for row in range(1, 25):
            line = help_lines[top + row - 1] if top + row - 1 < count else ""
            check(viewer.text(row) == line[:80].ljust(80),
                  f"help row {row}: {viewer.text(row)!r} is not {line!r}")
        status = f" readme.hlp   {top + 1}-{top + 24} of {count}   Arrows PgUp PgDn"
        check(viewer.text(25, 1, len(status)) == status, f"help status {viewer.text(25)!r}")
        check({bg for _, bg in colors_of(viewer, 25, 1, 80)} == {7} and
              ink_of(viewer, 25, 1, 80) == {(0, 7)}, "the help status is not black on grey")
        page.matches_reference(viewer, "the help viewer")
    page.keys(Keys.ESCAPE)
    back = page.wait("the board after Help", board_is_up)
    for row in range(1, 26):
        before, after = board.text(row), back.text(row)
        if row == 4:  # the clock ran on
            before, after = before[:50], after[:50]
        if row == 5:  # the cursor's cell, which a full-cell cursor may cover
            before, after = before[:15] + before[16:], after[:15] + after[16:]
        check(before == after, f"row {row} after Help: {after!r}, before: {before!r}")
    check([c.color for c in back.cells[:3 * 80]] == [c.color for c in board.cells[:3 * 80]],
          "the board's colours are not back after Help")


def check_win(page, name, first_guess):
    page.keys(Keys.F3)
    prompt = page.wait("the snitch prompt", lambda s: s.text(25, 21, 14) == "Are you sure ?")
    check(ink_of(prompt, 25, 21, 14) == {(15, 4)}, "the prompt is not white on red")
    words = spoken(prompt.text(25))
    wait_for_tree(page, f"the prompt {words!r} said", lambda t: t.said()[-1:] == [words])
    page.keys("y")
    shown = page.wait("the revealed secret", lambda s: s.text(4, 16, 4).isdigit())
    secret = shown.text(4, 16, 4)
    check(len(set(secret)) == 4, f"the secret repeats a digit: {secret}")
    answer = score(first_guess, secret)
    check(shown.text(8, 29, 20).rstrip() == answer.rstrip(),
          f"the answer to {first_guess} against {secret} is {shown.text(8, 29, 20)!r}, "
          f"not {answer!r}")

    page.keys(secret, Keys.ENTER)
    page.wait("the winning line",
              lambda s: s.text(9, 1, 31) == f" 2            {secret}          + 4")
    greeting = f"Bravooo..... {name}"
    seen = set()

    def blink(s):
        shown_now = s.text(6, 26, len(greeting)) == greeting
        blank_now = s.text(6, 26, len(greeting)) == " " * len(greeting)
        if shown_now:
            check(len(ink_of(s, 6, 26, len(greeting))) == 1 and
                  s.cell(6, 26).fg >= 9 and s.cell(6, 26).bg == BOARD_BG,
                  "the greeting is not in one bright colour on the board")
            page.matches_reference(s, "the win screen")
        seen.add("shown" if shown_now else "hidden" if blank_now else "other")
        return {"shown", "hidden"} <= seen

    page.wait("the blinking greeting", blink)
    legend = " F1 Again..        F2 Quit "
    keys_row = page.wait("the win screen's key row",
                         lambda s: s.text(25, 26, len(legend)) == legend, deadline=25)
    check(ink_of(keys_row, 25, 26, len(legend)) == {(15, 4)},
          "the key row is not white on red")
    state = page.script("return Module.tarvoAudio ? Module.tarvoAudio.state : 'none'")
    check(state == "running", f"the page's audio is {state} while the tune plays")
    loudest = page.loudest(1500)
    check(loudest > 0.1, f"the win tune is not heard: its loudest sample is {loudest:.3f}")
    return secret


OVERLAP = """
const a = document.getElementById("screen").getBoundingClientRect();
const b = arguments[0].getBoundingClientRect();
return [b.width > 0 && b.height > 0 && b.right <= window.innerWidth &&
        b.bottom <= window.innerHeight,
        a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom];
"""


def check_end(page, name, secret):
    """After a quit from the win screen the last screen stays on the canvas, the greeting
    shown, the cursor not; "Play again" stands beside it, in sight, over none of it."""
    end = time.monotonic() + DEADLINE
    while not page.script("return document.getElementById('ended').textContent")\
            .startswith("The game has ended."):
        check(time.monotonic() < end, "the page does not say that the game has ended")
        time.sleep(0.05)
    screen = page.screen()
    check(screen is not None, "the canvas shows no text screen after the end")
    greeting = f"Bravooo..... {name}"
    check(screen.text(9, 1, 31) == f" 2            {secret}          + 4" and
          screen.text(6, 26, len(greeting)) == greeting,
          "the win screen is not on the canvas after the end:\n" + "\n".join(screen.rows()))
    page.matches_reference(screen, "the last screen")
    check(not page.script(LEAVING_ASKS), "leaving the page after the end asks first")
    again = page.driver.find_element(By.XPATH, "//button[text()='Play again']")
    in_sight, over_canvas = page.driver.execute_script(OVERLAP, again)
    check(in_sight and not over_canvas, "Play again is not in sight beside the last screen")


def process_cpu(profile):
    """The CPU seconds so far of every process of this browser: pid -> (kind, seconds)."""
    found = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read()
            if profile.encode() not in command:
                continue
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        kind = re.search(rb"--type=([a-z-]+)", command)
        seconds = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        found[pid] = (kind.group(1).decode() if kind else "browser", seconds)
    return found


def cpu_shares(profile, seconds):
    """Each process's share of a core over the next `seconds`: pid -> (kind, share)."""
    before, start = process_cpu(profile), time.monotonic()
    time.sleep(seconds)
    after, span = process_cpu(profile), time.monotonic() - start
    return {pid: (kind, (used - before.get(pid, (kind, 0))[1]) / span)
            for pid, (kind, used) in after.items()}


# While the board waits, the picture changes only at the cursor's toggles (every 133.5 ms)
# and the clock's tick (once a second); out of sight only at the tick. A little more for the
# edges of the span measured, and out of sight for the switches between the tabs.
CURSOR_TOGGLES_A_SECOND = 1000 / 133.5
MOST_WRITES_A_SECOND = {"in sight": CURSOR_TOGGLES_A_SECOND + 1 + 0.5, "hidden": 1 + 1.0}


def canvas_writes(driver):
    return driver.execute_script("return window.testCanvasWrites")


def measure_idle(page, profile, seconds=10):
    """While the board waits, in sight and then with the game's tab in the background: the
    share of a core that the whole browser and the game's renderer take, the share of
    time the page's main thread is busy in sight, and how often the canvas is written."""
    driver = page.driver
    # Measured without the accessibility tree, as for a player without assistive technology.
    driver.execute_cdp_cmd("Accessibility.disable", {})
    driver.execute_cdp_cmd("Performance.enable", {})

    def busy():
        metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return {m["name"]: m["value"] for m in metrics}["TaskDuration"]

    writes = {}
    busy0, writes0, start = busy(), canvas_writes(driver), time.monotonic()
    in_sight = cpu_shares(profile, seconds)
    span = time.monotonic() - start
    main_thread = (busy() - busy0) / span
    writes["in sight"] = (canvas_writes(driver) - writes0) / span
    renderer = max((pid for pid, (kind, _) in in_sight.items() if kind == "renderer"),
                   key=lambda pid: in_sight[pid][1])
    game_tab = driver.current_window_handle
    writes0, start = canvas_writes(driver), time.monotonic()
    driver.switch_to.new_window("tab")
    hidden = cpu_shares(profile, seconds)
    driver.close()
    driver.switch_to.window(game_tab)
    writes["hidden"] = (canvas_writes(driver) - writes0) / (time.monotonic() - start)
    for where, most in MOST_WRITES_A_SECOND.items():
        check(writes[where] <= most, f"the waiting board, {where}, writes the canvas "
              f"{writes[where]:.1f} times a second, more than its changes ({most:.1f})")

    def total(shares):
        return sum(share for _, share in shares.values())

    return {"in sight": (total(in_sight), in_sight[renderer][1]),
            "hidden": (total(hidden), hidden.get(renderer, ("", 0))[1]),
            "main thread": main_thread, "writes": writes}


def check_page_folder(folder):
    """The folder to publish holds exactly the page's files."""
    found = set()
    for root, dirs, files in os.walk(folder):
        found.update(os.path.relpath(os.path.join(root, f), folder) for f in files)
    check(found == PAGE_FILES, f"the page folder holds {sorted(found - PAGE_FILES)} beside the "
          f"page's files and lacks {sorted(PAGE_FILES - found)}")


# Resolves once the page is controlled by its service worker.
CONTROLLED = """
const done = arguments[arguments.length - 1];
if (!navigator.serviceWorker) { done("no service worker"); return; }
navigator.serviceWorker.ready.then(function() {
  (function poll() {
    if (navigator.serviceWorker.controller) done("");
    else setTimeout(poll, 50);
  })();
}, function(error) { done(String(error)); });
"""


SOUND_HINT = """
const hint = document.getElementById("sound-hint");
return hint && !hint.hidden && hint.getBoundingClientRect().height > 0 ? hint.textContent : "";
"""


def check_sound_starts(page):
    """Until the first key or click a line beside the picture says how the sound starts; a
    click on the picture during the title's music starts it, and the music is heard at once
    (the tune goes on from the note it has reached), and the line goes."""
    hint = page.script(SOUND_HINT)
    check("key or a click" in hint, f"no line says how the sound starts ({hint!r})")
    page.driver.find_element(By.ID, "screen").click()
    loudest = page.loudest(1000)
    check(loudest > 0.1, f"the title music is not heard in the second after the click: its "
          f"loudest sample is {loudest:.3f}")
    check(page.script(SOUND_HINT) == "", "the line about the sound stays after it started")


def check_installable(page):
    """The browser finds nothing that keeps the page from being installed as an app."""
    errors = page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    check(not errors.get("installabilityErrors"),
          f"the page cannot be installed: {errors['installabilityErrors']}")
    manifest = page.driver.execute_cdp_cmd("Page.getAppManifest", {})
    check(not manifest.get("errors"), f"the manifest has errors: {manifest.get('errors')}")


def check_offline(page, server):
    """Loaded once, the page plays with the network gone: its service worker controls it,
    the network is switched off and the server stopped, the page reloads and takes a guess."""
    driver = page.driver
    driver.set_script_timeout(DEADLINE)
    problem = driver.execute_async_script(CONTROLLED)
    check(problem == "", f"no service worker controls the page: {problem}")
    check_installable(page)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    server.close()
    driver.refresh()
    page.wait("the name entry offline", lambda s: s.text(3, 4, 12) == " Your Name: ",
              deadline=2 * DEADLINE)
    page.keys("Bo", Keys.ENTER)
    page.wait("the guess field offline", lambda s: s.text(5, 3, 13) == " Your Input: ")
    guess = "5678"
    page.keys(guess, Keys.ENTER)
    page.wait("the guess in the history offline",
              lambda s: s.text(8, 1, 18) == f" 1            {guess}" and s.text(8, 29, 1) != " ")
    page.keys(Keys.F1)
    page.wait("the help viewer offline", lambda s: s.text(25, 1, 14) == " readme.hlp   ")


def page_sizes(folder):
    """The size of all the page's files, raw and compressed by brotli at its best."""
    raw = packed = 0
    for name in sorted(PAGE_FILES):
        path = os.path.join(folder, name)
        raw += os.path.getsize(path)
        packed += len(subprocess.run(["brotli", "-c", "-q", "11", path], check=True,
                                     stdout=subprocess.PIPE).stdout)
    return raw, packed


def run(page, server, profile, build_web):
    check_page_folder(build_web)
    raw, packed = page_sizes(build_web)
    check(raw <= MOST_BYTES, f"the page's files are {raw} bytes, above {MOST_BYTES}")
    check(packed <= MOST_BROTLI_BYTES,
          f"the page's files are {packed} bytes with brotli, above {MOST_BROTLI_BYTES}")
    with open(os.path.join(build_web, "readme.hlp"), encoding="utf-8") as f:
        help_lines = f.read().split("\n")
    if help_lines and help_lines[-1] == "":
        help_lines.pop()

    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": LISTEN + RECORD_KEYS})
    page.driver.get(server.url)
    first_ms = page.first_picture_ms()
    check(page.script("return Module.tarvoAudio === undefined"),
          "the page opened its audio before a key was pressed")
    loaded = sum(server.sent.values())

    intro = wait_for_intro(page)
    check(cells_not_text(intro, page.reference.glyphs) > 40, "the intro is no graphics screen")
    check(not page.script(LEAVING_ASKS), "leaving the page on the title asks first")
    wait_for_tree(page, "the title", lambda t: any("the title: F1 plays" in s for s in t.said()))
    check_sound_starts(page)
    page.keys(Keys.F1)
    page.wait("the board after the intro", lambda s: s.text(3, 4, 12) == " Your Name: ",
              deadline=30)
    wait_for_tree(page, "the name asked for", lambda t: t.said()[-1:] == ["Your Name:"])
    name = "Ann"
    page.keys(name, Keys.ENTER)
    board = page.wait("the board with the masked secret",
                      lambda s: s.text(3, 16, 3) == name and s.text(4, 16, 4) == BLOCK * 4 and
                      s.text(5, 3, 13) == " Your Input: ")
    check_board(page, board, name)
    check_layout(page, "the page")
    check(page.script("return getComputedStyle(document.getElementById('touch-keys')).display")
          == "none", "the on-screen keys show in a wide window without touch")
    check_full_screen(page)
    check_browser_keys(page)
    check(page.script(LEAVING_ASKS), "leaving the page in mid-game does not ask first")
    check_focus_leaves(page)

    guess = "1234"
    page.keys(guess, Keys.ENTER)
    board = page.wait("the first guess in the history",
                      lambda s: s.text(8, 1, 18) == f" 1            {guess}" and
                      s.text(8, 29, 1) != " ")
    check(ink_of(board, 8, 15, 4) == {(15, BOARD_BG)}, "the guess is not white")
    page.matches_reference(board, "the board with a guess")
    line = spoken(board.text(8))
    wait_for_tree(page, f"the guess and its answer {line!r}",
                  lambda t: line in t.mirror() and line in t.said())
    check_cursor_blinks(page)
    time.sleep(1.5)  # a second and more without sound: the page's audio rests
    state = page.script("return Module.tarvoAudio ? Module.tarvoAudio.state : 'none'")
    check(state == "suspended", f"the page's audio is {state} on the silent board")
    check(page.loudest(300) == 0, "the page plays sound on the silent board")

    check_pause_said(page)
    idle = measure_idle(page, profile)
    board = page.wait("the board in sight again", board_is_up)

    check_help(page, board, help_lines)
    secret = check_win(page, name, guess)

    page.keys(Keys.F2)
    page.wait("the quit prompt", lambda s: s.text(25, 21, 14) == "Are you sure ?")
    page.keys("y")
    check_end(page, name, secret)
    page.collect_errors()

    # Another game: the intro showed in this browser session already.
    page.driver.find_element(By.XPATH, "//button[text()='Play again']").click()
    page.wait("the name entry without the intro", lambda s: s.text(3, 4, 12) == " Your Name: ",
              deadline=8)
    # The marker is a session cookie, so every tab of this browser session skips the intro too,
    # and the browser drops it when it closes.
    marker = {c["name"]: c for c in page.driver.get_cookies()}.get("tarvo-run-marker")
    check(marker is not None and marker["value"] == "67" and "expiry" not in marker,
          f"the intro's marker is no session cookie holding 67: {marker}")
    page.driver.switch_to.new_window("tab")
    page.driver.get(server.url)
    page.wait("the name entry without the intro in a new tab",
              lambda s: s.text(3, 4, 12) == " Your Name: ", deadline=8)
    page.check_no_errors()
    check_offline(page, server)
    page.check_no_errors(" offline")

    print(f"page loaded: {loaded} bytes "
          + ", ".join(f"{path} {size}" for path, size in sorted(server.sent.items())))
    print(f"the page's files: {raw} bytes, {packed} with brotli")
    print(f"first picture: {first_ms:.0f} ms after the page was opened")
    for where in ("in sight", "hidden"):
        browser, renderer = idle[where]
        print(f"board waiting, {where}: the browser {browser * 100:.1f} % of a core, "
              f"the game's renderer {renderer * 100:.1f} %, "
              f"the canvas written {idle['writes'][where]:.1f} times a second")
    print(f"board waiting, in sight: the page's main thread busy {idle['main thread'] * 100:.1f} %"
          " of the time")
    check(loaded <= MOST_BYTES, f"the page loads {loaded} bytes, above {MOST_BYTES}")


def play_in_browser(doc, label, prefix, run):
    """The main of a page test: with the page's folder and the render tool from the command
    line, runs run(page, server, profile, folder) in a fresh browser profile, says
    "`label`: 1 passed, 0 failed" or why it failed, and gives the exit status; the browser,
    the server and the profile are gone afterwards whatever happens."""
    if len(sys.argv) != 3:
        print(doc, file=sys.stderr)
        return 2
    folder, tool = sys.argv[1], sys.argv[2]
    reference = Reference(tool)
    server = PageServer(folder)
    profile = tempfile.mkdtemp(prefix=prefix)
    driver = start_browser(profile)
    page = Page(driver, reference)
    try:
        run(page, server, profile, folder)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"{label}: 0 passed, 1 failed")
        return 1
    finally:
        driver.quit()
        server.close()
        reference.close()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{label}: 1 passed, 0 failed")
    return 0


def main():
    return play_in_browser(__doc__, "web page", "tarvo-web-profile-", run)


if __name__ == "__main__":
    sys.exit(main())
