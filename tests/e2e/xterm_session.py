# SPDX-License-Identifier: MIT
"""Driving tarvo in a real terminal emulator under Xvfb: the X server, one terminal window,
keys typed with xdotool (XTEST, as a keyboard types them), the screen read back through
xterm's own print action (its text with colors) and screenshots with ImageMagick's import.
Shared by the end-to-end tests of real terminals and by tools/terminal-gallery."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from screen_colors import screen_cells

DEADLINE = 60.0  # a loaded machine (a sanitizer build on two cores) starts windows slowly
TOOLS = ("Xvfb", "xdotool", "import")


class Failure(Exception):
    pass


def missing_tools(*more):
    return [tool for tool in (*TOOLS, *more) if shutil.which(tool) is None]


def xvfb_main(doc, prefix, tools, cases):
    """The command line of an end-to-end script under Xvfb: `script path/to/tarvo`. Exits 77
    (skipped) when one of `tools` (or of TOOLS) is missing; else calls each case as
    case(xvfb, work, tarvo) on one X server with one fresh folder, both gone afterwards."""
    if len(sys.argv) != 2:
        print(doc, file=sys.stderr)
        return 2
    missing = missing_tools(*tools)
    if missing:
        print(f"skipped: {' '.join(missing)} not installed")
        return 77
    tarvo = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix=prefix)
    xvfb = None
    try:
        xvfb = Xvfb()
        for case in cases:
            case(xvfb, work, tarvo)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if xvfb:
            xvfb.close()
        shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0


class Xvfb:
    """A private X server on a free display."""

    def __init__(self, size="1280x1024x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            if time.monotonic() > end:
                raise Failure("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()


def clean_environment(display, runtime):
    """The environment of a player's session: no hint of the terminal the tests run in."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("TMUX", "COLORTERM", "XTERM", "VTE", "KONSOLE", "KITTY", "NO_COLOR",
                                "TARVO", "TERM"))}
    env.update({"DISPLAY": display, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"})
    env.pop("LC_ALL", None)
    return env


def prepare_run(work, name, tarvo, intro, args=(), path_first=None):
    """A folder with its own once-per-boot marker (set unless `intro`) and the pane script that
    notes the tty modes before and after the game and its exit status."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    runtime = os.path.join(folder, "runtime")
    os.makedirs(os.path.join(runtime, "tarvo"), 0o700)
    os.chmod(runtime, 0o700)
    if not intro:
        with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
            marker.write(bytes([67]))
    build = os.path.dirname(os.path.abspath(tarvo))
    if path_first:
        build = f"{path_first}:{build}"
    script = os.path.join(folder, "pane.sh")
    with open(script, "w") as f:
        f.write(f'cd "{folder}"\n'
                f'export PATH="{build}:$PATH"\n'
                'stty -g > before.txt\n'
                f'"{os.path.abspath(tarvo)}" --mute {" ".join(args)}\n'
                'echo $? > status.txt\n'
                'stty -g > after.txt\n'
                'exec sleep 600\n')
    return folder, runtime, script


def press_until(press, done, deadline=DEADLINE, between=5.0):
    """Calls press() until done(), waiting up to `between` seconds after each press: a key the
    game takes only once it waits for it (between two tunes) is pressed again only after that.
    Whether done() came true within `deadline` seconds."""
    end = time.monotonic() + deadline
    while not done():
        if time.monotonic() > end:
            return False
        press()
        press_end = time.monotonic() + between
        while not done() and time.monotonic() < press_end:
            time.sleep(0.1)
    return True


def screen_keeper(path):
    """Writes at `path` a stand-in command interpreter (for COMSPEC) for the help's command:
    it keeps the screen file the game wrote in its own folder under the runtime folder as
    screen-copy.bin in the game's current folder."""
    with open(path, "w") as f:
        f.write('#!/bin/sh\ncp "$(find "$XDG_RUNTIME_DIR/tarvo" -name scr.tmp | head -n 1)" '
                'screen-copy.part && mv screen-copy.part screen-copy.bin\n')
    os.chmod(path, 0o755)
    return path


def screen_file_rows(path):
    """The 25 rows of text of the game's screen file (7-byte header, then character and color
    bytes)."""
    with open(path, "rb") as f:
        image = f.read()[7:]
    return ["".join(chr(image[(r * 80 + c) * 2]) for c in range(80)) for r in range(25)]


class Terminal:
    """One terminal window running tarvo at 80 x 25 (or `geometry`)."""

    def __init__(self, xvfb, work, name, tarvo, command, intro=False, args=(), path_first=None,
                 extra_env=None):
        self.folder, runtime, script = prepare_run(work, name, tarvo, intro, args, path_first)
        self.env = clean_environment(xvfb.display, runtime)
        self.env.update(extra_env or {})
        self.name = name
        self.process = subprocess.Popen(command(self, script), env=self.env, cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.window = None
        end = time.monotonic() + DEADLINE
        while self.window is None:
            found = self.xdotool("search", "--onlyvisible", "--pid", str(self.process.pid),
                                 check=False).split()
            # Some terminals (xfce4-terminal) map a tiny leader window beside the real one: the
            # largest is the terminal, once it is as large as a terminal.
            largest = max(found, key=self.area, default=None)
            if largest is not None and self.area(largest) >= 100 * 100:
                self.window = largest
            elif time.monotonic() > end:
                raise Failure(f"{name}: no window")
            else:
                time.sleep(0.1)
        self.xdotool("windowfocus", "--sync", self.window, check=False)

    def area(self, window):
        """A window's width times its height in pixels (0 when it is gone)."""
        shell = self.xdotool("getwindowgeometry", "--shell", window, check=False)
        size = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        return int(size.get("WIDTH", 0)) * int(size.get("HEIGHT", 0))

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=20)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def keys(self, *keys):
        """Keys as X names (F1, Escape, alt+y, KP_Enter), typed into the focused window."""
        self.xdotool("windowfocus", "--sync", self.window, check=False)
        for key in keys:
            self.xdotool("key", "--delay", "30", key)
            time.sleep(0.05)

    def type(self, text):
        self.xdotool("windowfocus", "--sync", self.window, check=False)
        self.xdotool("type", "--delay", "30", text)

    def screenshot(self, path):
        subprocess.run(["import", "-window", self.window, path], env=self.env, check=True,
                       capture_output=True, timeout=30)

    def file(self, name):
        return os.path.join(self.folder, name)

    def ended(self, deadline=DEADLINE):
        end = time.monotonic() + deadline
        while not (os.path.exists(self.file("after.txt"))
                   and os.path.getsize(self.file("after.txt")) > 0):
            if time.monotonic() > end:
                raise Failure(f"{self.name}: the game did not end")
            time.sleep(0.1)
        with open(self.file("status.txt")) as f:
            return int(f.read().strip())

    def modes_restored(self):
        with open(self.file("before.txt")) as f:
            before = f.read().strip()
        with open(self.file("after.txt")) as f:
            after = f.read().strip()
        return before == after

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except OSError:
            pass
        self.process.wait()


# --- xterm -----------------------------------------------------------------------------

PRINT_KEY = "ctrl+shift+alt+F12"


def xterm_command(*extra):
    """The xterm command line: its own print action writes the screen with its colors to
    print.txt in the run's folder when PRINT_KEY is typed."""
    def command(terminal, script):
        printed = terminal.file("print.txt")
        return ["xterm", "-geometry", "80x25+0+0", *extra,
                "-xrm", f"XTerm*printerCommand: cat > {printed}.part && mv {printed}.part {printed}",
                "-xrm", "XTerm*printAttributes: 2",
                "-xrm", "XTerm*VT100.translations: #override Ctrl Shift Alt <Key>F12: print()",
                "-e", "sh", script]
    return command


def parse_print(text):
    """xterm's printed screen as rows of (character, foreground, background), the colors as
    256-color numbers, 24-bit ones as "#rrggbb", or None for the defaults; each printed line starts from the defaults."""
    lines = [line.rstrip("\r") for line in text.split("\n")]
    return screen_cells(lines, carry_over=False)[:25]


def xterm_screen(terminal):
    """The rows of the xterm's screen as parse_print gives them."""
    printed = terminal.file("print.txt")
    if os.path.exists(printed):
        os.unlink(printed)
    terminal.keys(PRINT_KEY)
    end = time.monotonic() + DEADLINE
    while not os.path.exists(printed):
        if time.monotonic() > end:
            raise Failure(f"{terminal.name}: the screen was not printed")
        time.sleep(0.05)
    with open(printed, encoding="utf-8", errors="replace") as f:
        return parse_print(f.read())


def text_of(rows):
    return ["".join(cell[0] for cell in row).ljust(80) for row in rows]


def wait_for(terminal, what, check, deadline=DEADLINE):
    """Reads the screen until check(rows) is true."""
    end = time.monotonic() + deadline
    while True:
        rows = xterm_screen(terminal)
        if check(rows):
            return rows
        if time.monotonic() > end:
            raise Failure(f"{terminal.name}: timed out waiting for {what}; the screen:\n"
                          + "\n".join(text_of(rows)))
        time.sleep(0.2)
