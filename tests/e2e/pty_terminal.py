# SPDX-License-Identifier: MIT
"""A terminal of the test's own making: a pty whose size in cells and pixels the test sets to
any value, the game on it as the pty's session leader with the pty as its controlling
terminal, every byte it writes kept, and answers sent to the questions it asks, as a
terminal would (or would not) send them."""

import fcntl
import os
import struct
import subprocess
import tempfile
import termios
import threading
import time

F2 = b"\x1bOQ"  # xterm's F2 in the keypad's application mode


def set_size(fd, rows, cols, xpixel=0, ypixel=0):
    """The pty's size; the game gets SIGWINCH when it changes while it runs."""
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, xpixel, ypixel))


class PtyGame:
    """tarvo on a fresh pty. `answers` maps a question the game sends to the bytes the
    terminal answers it with."""

    def __init__(self, tarvo, size, args=(), answers=None, intro=True, env=None,
                 controlling=True, wrapper=()):
        """`controlling`: the pty is the game's controlling terminal. `wrapper`: a command
        that runs the game (its path and arguments follow) in its place."""
        self.master, self.slave = os.openpty()
        set_size(self.slave, *size)
        self.answers = dict(answers or {})
        self.folder = tempfile.mkdtemp(prefix="tarvo-e2e-pty-")
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(os.path.join(runtime, "tarvo"), 0o700)
        if not intro:
            with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
                marker.write(bytes([67]))
        self.modes_before = termios.tcgetattr(self.slave)
        self.output = bytearray()
        self.lock = threading.Lock()
        game_env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": "/usr/bin:/bin",
                    "HOME": self.folder, "XDG_RUNTIME_DIR": runtime}
        game_env.update(env or {})
        slave = self.slave

        def take_terminal():
            if controlling:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "w+b")
        self.process = subprocess.Popen(
            [*wrapper, os.path.abspath(tarvo), "--mute", *args], stdin=slave, stdout=slave,
            stderr=self.stderr, cwd=self.folder, env=game_env, start_new_session=True,
            preexec_fn=take_terminal)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        answered = 0  # questions are looked for in what came after the last answered one
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.output += chunk
                for question, answer in self.answers.items():
                    at = self.output.find(question, answered)
                    if at >= 0:
                        os.write(self.master, answer)
                        answered = max(answered, at + len(question))

    def written(self):
        with self.lock:
            return bytes(self.output)

    def wait_for(self, what, condition, deadline=30.0):
        end = time.monotonic() + deadline
        while not condition():
            if self.process.poll() is not None:
                raise AssertionError(f"{what}: the game ended with {self.process.returncode}; "
                                     f"{self.errors()}")
            if time.monotonic() > end:
                raise AssertionError(f"{what}: not seen in {deadline} s")
            time.sleep(0.05)

    def type(self, data):
        os.write(self.master, data)

    def quit_at_intro(self, deadline=60.0):
        """F2 again each second until the game ends; its exit status."""
        end = time.monotonic() + deadline
        while self.process.poll() is None:
            if time.monotonic() > end:
                raise AssertionError("the game did not end on F2 at the intro")
            self.type(F2)
            try:
                self.process.wait(1.0)
            except subprocess.TimeoutExpired:
                pass
        return self.process.returncode

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace").strip()

    def modes_restored(self):
        return termios.tcgetattr(self.slave) == self.modes_before

    def peak_memory_kib(self):
        """The game's largest resident size so far (VmHWM), while it runs."""
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
        self.stderr.close()
        subprocess.run(["rm", "-rf", self.folder], check=False)
