"""Driving tarvo on a real terminal: one private tmux server with one pane, its screen read
back as text and as colours. Shared by the end-to-end tests."""

import os
import re
import subprocess
import time

DEADLINE = 10.0  # seconds to wait for anything to show


class Failure(Exception):
    pass


class Tmux:
    """One private tmux server with one 80 x 25 pane."""

    def __init__(self, socket):
        self.socket = socket
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
        self.env["LANG"] = "C.UTF-8"
        self.env.pop("LC_ALL", None)

    def run(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                                env=self.env, capture_output=True, text=True, encoding="utf-8",
                                errors="replace", timeout=20)
        if check and result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def keys(self, *keys, literal=False):
        self.run("send-keys", "-t", "game", *(["-l"] if literal else []), *keys)

    def lines(self):
        """The 25 rows as 80-character texts."""
        text = self.run("capture-pane", "-p", "-N", "-t", "game")
        rows = text.split("\n")[:25]
        rows += [""] * (25 - len(rows))
        return [row.ljust(80) for row in rows]

    def coloured_rows(self):
        """(character, foreground, background) per cell of every row."""
        text = self.run("capture-pane", "-p", "-e", "-N", "-t", "game")
        return cell_colours(text.split("\n")[:25])

    def show(self, fmt):
        return self.run("display-message", "-p", "-t", "game", fmt).strip()

    def kill(self):
        self.run("kill-server", check=False)
        folder = os.path.join(self.env.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}")
        try:
            os.unlink(os.path.join(folder, self.socket))
        except OSError:
            pass


def at(lines, row, col, length):
    """The text of `length` cells from row, col (1-based)."""
    return lines[row - 1][col - 1:col - 1 + length]


def wait_until(what, check, tmux, deadline=DEADLINE):
    """Polls until check() is true; fails with the screen after `deadline` seconds."""
    end = time.monotonic() + deadline
    while True:
        if check():
            return
        if time.monotonic() > end:
            screen = "\n".join(tmux.lines())
            raise Failure(f"timed out waiting for {what}; the screen:\n{screen}")
        time.sleep(0.05)


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cell_colours(coloured_lines):
    """The cells of lines captured with -e; tmux carries colours over from line to line."""
    rows = []
    fg, bg = None, None
    for coloured_line in coloured_lines:
        cells, fg, bg = line_colours(coloured_line, fg, bg)
        rows.append(cells)
    return rows


def line_colours(coloured_line, fg, bg):
    cells = []
    pos = 0
    while pos < len(coloured_line):
        m = SGR.match(coloured_line, pos)
        if m:
            params = [int(p) if p else 0 for p in m.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg = None, None
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38:
                        fg = params[i + 2]
                    else:
                        bg = params[i + 2]
                    i += 2
                elif p == 39:
                    fg = None
                elif p == 49:
                    bg = None
                i += 1
            pos = m.end()
            continue
        if coloured_line[pos] == "\x1b":  # some other sequence: skip it
            end = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]").match(coloured_line, pos)
            pos = end.end() if end else pos + 1
            continue
        cells.append((coloured_line[pos], fg, bg))
        pos += 1
    return cells, fg, bg


def check(condition, message):
    if not condition:
        raise Failure(message)
