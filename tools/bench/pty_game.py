# SPDX-License-Identifier: MIT
"""tarvo on a pseudo-terminal of 80 x 25, for the speed scripts of tools/bench: start it on
the board (the intro counts as shown), read what it writes with the time it arrived, type
keys, end it and read its resource use."""

import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time

ROWS, COLS = 25, 80


class Failure(Exception):
    pass


class PtyGame:
    def __init__(self, tarvo, args=(), env=None, intro=False):
        self.work = tempfile.mkdtemp(prefix="tarvo-bench-")
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(os.path.join(runtime, "tarvo"), 0o700)
        if not intro:
            with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
                marker.write(bytes([67]))
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        environment = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
        environment.update({"TERM": "xterm-256color", "LANG": "C.UTF-8",
                            "XDG_RUNTIME_DIR": runtime})
        environment.pop("LC_ALL", None)
        environment.update(env or {})
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            [os.path.abspath(tarvo), *args], stdin=slave, stdout=slave, stderr=slave,
            cwd=self.work, env=environment, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.master = master
        self.output = bytearray()
        self.chunks = []  # (monotonic seconds, bytes) as they arrived
        self.rusage = None
        self.exit_status = None  # as the shell gives it, once ended

    def read_for(self, seconds):
        """Reads what arrives for this long."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            self._read_once(left)

    def _read_once(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            raise Failure("the game closed its terminal")
        self.chunks.append((time.monotonic(), data))
        self.output += data
        if b"\x1b[c" in data:  # the device attributes, answered as a VT220 would at once
            os.write(self.master, b"\x1b[?62;22c")
        return data

    def wait_for(self, text, deadline=10.0):
        """Reads until `text` appears in what arrived after this call began."""
        start = len(self.output)
        end = time.monotonic() + deadline
        while text not in self.output[start:]:
            left = end - time.monotonic()
            if left <= 0:
                raise Failure(f"timed out waiting for {text!r}")
            self._read_once(left)

    def type(self, data):
        os.write(self.master, data)

    def on_board(self):
        """Enters a name and waits until the guess entry is up and the screen is quiet."""
        self.wait_for(b"Your Name")
        self.type(b"Ann\r")
        self.wait_for(b"Your Input")
        self.read_for(0.5)

    def end(self, how=signal.SIGTERM, keep_work=False):
        """Ends the game (by default with SIGTERM, or with None when it is ending by
        itself) and reads its resource use; its folder goes unless `keep_work`."""
        if how is not None:
            self.process.send_signal(how)
        end = time.monotonic() + 10
        while self.rusage is None:
            pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
            if pid != 0:
                self.rusage = usage
                self.exit_status = os.waitstatus_to_exitcode(status)
                break
            if time.monotonic() > end:
                self.process.kill()
                end = time.monotonic() + 10
            try:
                self._read_once(0.02)
            except Failure:
                pass
        self.process.returncode = 0  # reaped here
        os.close(self.master)
        if not keep_work:
            self.remove_work()

    def remove_work(self):
        shutil.rmtree(self.work, ignore_errors=True)


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    return ordered[n // 2] if n % 2 else (ordered[n // 2 - 1] + ordered[n // 2]) / 2


def percentile(values, p):
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, int(round(p / 100 * (len(ordered) - 1)))))
    return ordered[index]
