#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the files the player names: --wav FILE and --screenshot FILE.

Usage: test_named_files.py path/to/tarvo

A FIFO nobody reads, a folder, a device or a path into a missing folder is refused with
status 1 and one line before the terminal is taken (without a terminal the refusal comes
before the terminal's own complaint; in tmux the game never starts and the tty modes stay),
and never waited on. A recording that fails in the middle, its file grown past the largest
size allowed (prlimit --fsize, as a full disk would), is told at the end, the game ends with
status 1 and the terminal restored, and the WAV header counts exactly the samples in the
file. A screenshot that cannot be written at the end is told likewise, and leaves no broken
picture behind. "--wav --mute" is refused, and "--wav=--mute" names that file on purpose.
"""

import os
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, start_on_board,  # noqa: E402
                          wait_until)

PRLIMIT = "/usr/bin/prlimit"


def run(tarvo, *args, cwd=None):
    """(status, standard error) without a terminal."""
    result = subprocess.run([os.path.abspath(tarvo), *args], capture_output=True, text=True, cwd=cwd,
                            stdin=subprocess.DEVNULL, timeout=10)
    return result.returncode, result.stderr


def targets(folder):
    """(name, what stands there, the reason given) for each thing that is no file to write."""
    os.mkfifo(os.path.join(folder, "fifo"))
    os.mkdir(os.path.join(folder, "folder"))
    return [("fifo", "it is a FIFO, not a file"),
            ("folder", "it is a folder"),
            ("/dev/null", "it is a device, not a file"),
            ("missing/file", "No such file or directory")]


def refused_before_the_terminal(work, tarvo):
    folder = os.path.join(work, "refused")
    os.mkdir(folder)
    for name, reason in targets(folder):
        for option in ("--wav", "--screenshot"):
            status, err = run(tarvo, "--mute", option, name, cwd=folder)
            expected = f"tarvo: {option}: cannot write {name}: {reason}\n"
            check(status == 1 and err == expected,
                  f"tarvo {option} {name}: status {status}, {err!r}, expected {expected!r}")
    check(sorted(os.listdir(folder)) == ["fifo", "folder"] and not os.listdir(
        os.path.join(folder, "folder")), f"files left behind: {os.listdir(folder)}")


class Pane:
    """A folder of its own and a private tmux server, where start() runs the program as
    start_on_board does."""

    def __init__(self, work, name):
        self.folder = os.path.join(work, name)
        os.mkdir(self.folder)
        self.tmux = Tmux(f"tarvo-files-{os.getpid()}-{name}-{int(time.time() * 1000) % 100000}")

    def start(self, program, *args):
        start_on_board(self.tmux, self.folder, program, *args)
        return self

    def file(self, name):
        return os.path.join(self.folder, name)

    def ended(self):
        wait_until("the end of the program", lambda: os.path.exists(self.file("after.txt"))
                   and os.path.getsize(self.file("after.txt")) > 0, self.tmux)
        with open(self.file("status.txt")) as f:
            return int(f.read().strip())

    def check_restored(self, status, expected):
        check(status == expected, f"exit status {status}, expected {expected}")
        with open(self.file("before.txt")) as f:
            before = f.read().strip()
        with open(self.file("after.txt")) as f:
            after = f.read().strip()
        check(before == after, f"tty modes changed:\n before {before}\n after  {after}")
        check(self.tmux.show("#{alternate_on}") == "0", "the alternate screen is still on")
        check(self.tmux.show("#{cursor_flag}") == "1", "the cursor is still hidden")

    def said(self):
        """The pane's text, what scrolled off included, as one string."""
        return self.tmux.run("capture-pane", "-p", "-J", "-t", "game", "-S", "-200")

    def on_board(self):
        wait_until("the name entry", lambda: at(self.tmux.lines(), 3, 4, 12) == " Your Name: ",
                   self.tmux)
        self.tmux.keys("Ann", literal=True)
        self.tmux.keys("Enter")
        wait_until("the guess entry", lambda: at(self.tmux.lines(), 5, 3, 13) == " Your Input: "
                   and self.tmux.show("#{cursor_y} #{cursor_x}") == "4 15", self.tmux)

    def confirm(self):
        wait_until("the confirmation",
                   lambda: at(self.tmux.lines(), 25, 21, 14) == "Are you sure ?", self.tmux)
        self.tmux.keys("y")

    def close(self):
        self.tmux.kill()


def wav_header(path):
    """(bytes in the file, the RIFF size, the data size) of a WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) >= 44 and data[:4] == b"RIFF" and data[36:40] == b"data",
          f"{path} is no WAV file: {data[:44]!r}")
    return len(data), struct.unpack("<I", data[4:8])[0], struct.unpack("<I", data[40:44])[0]


def a_fifo_is_refused_before_the_terminal_is_taken(work, tarvo):
    pane = Pane(work, "fifo-on-terminal")
    try:
        os.mkfifo(pane.file("nobody-reads"))
        pane.start(tarvo, "--mute", "--wav", "nobody-reads")
        pane.check_restored(pane.ended(), 1)
        said = pane.said()
        check("tarvo: --wav: cannot write nobody-reads: it is a FIFO, not a file" in said,
              f"no refusal on the terminal:\n{said}")
    finally:
        pane.close()


def a_recording_that_fails_midway(work, tarvo):
    # The largest file allowed holds the header, two chunks of samples (0.37 seconds) and half
    # of a third: the silence since the start and the tune of F3 take more.
    limit = 44 + 2 * 2 * 8192 + 1001
    pane = Pane(work, "recording-fails").start(PRLIMIT, f"--fsize={limit}",
                                               os.path.abspath(tarvo), "--mute", "--wav",
                                               "out.wav")
    try:
        pane.on_board()
        pane.tmux.keys("F3")  # Snitch the number: a tune is recorded
        pane.confirm()
        wait_until("the revealed secret", lambda: at(pane.tmux.lines(), 4, 16, 4).isdigit(),
                   pane.tmux)
        pane.tmux.keys("Escape")
        pane.confirm()
        pane.check_restored(pane.ended(), 1)
        said = pane.said()
        check("tarvo: recording to out.wav stopped after " in said and "File too large" in said,
              f"the failed recording is not told:\n{said}")
        size, riff, data = wav_header(pane.file("out.wav"))
        check(size <= limit and size % 2 == 0 and data == size - 44 and riff == size - 8,
              f"out.wav: {size} bytes, RIFF size {riff}, data size {data}")
    finally:
        pane.close()


def a_screenshot_that_cannot_be_written(work, tarvo):
    # The picture of the board takes more than 1000 bytes.
    pane = Pane(work, "screenshot-fails").start(PRLIMIT, "--fsize=1000", os.path.abspath(tarvo),
                                                "--mute", "--screenshot", "shot.png")
    try:
        pane.on_board()
        pane.tmux.keys("Escape")
        pane.confirm()
        pane.check_restored(pane.ended(), 1)
        said = pane.said()
        check("tarvo: cannot write the screenshot shot.png: File too large" in said,
              f"the failed screenshot is not told:\n{said}")
        check(not os.path.exists(pane.file("shot.png")), "a broken shot.png is left")
    finally:
        pane.close()


def a_value_with_an_equals_sign_is_taken_as_it_is(work, tarvo):
    status, err = run(tarvo, "--wav", "--mute", cwd=work)
    check(status == 2 and err == "tarvo: --wav needs a file name\nTry 'tarvo --help'.\n",
          f"tarvo --wav --mute: status {status}, {err!r}")
    check(not os.path.exists(os.path.join(work, "--mute")), "--wav took --mute as its file")
    pane = Pane(work, "equals").start(tarvo, "--mute", "--wav=--mute", "--screenshot",
                                      "shot.png")
    try:
        pane.on_board()
        pane.tmux.keys("Escape")
        pane.confirm()
        pane.check_restored(pane.ended(), 0)
        size, riff, data = wav_header(pane.file("--mute"))
        check(data == size - 44 and riff == size - 8 and data > 0,
              f"--mute: {size} bytes, data size {data}")
        with open(pane.file("shot.png"), "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "shot.png is no PNG file")
    finally:
        pane.close()


def main():
    return cases_main(__doc__, "tarvo-e2e-named-files-",
                      [refused_before_the_terminal,
                       a_fifo_is_refused_before_the_terminal_is_taken,
                       a_recording_that_fails_midway, a_screenshot_that_cannot_be_written,
                       a_value_with_an_equals_sign_is_taken_as_it_is])


if __name__ == "__main__":
    sys.exit(main())
