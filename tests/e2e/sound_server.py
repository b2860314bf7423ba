# SPDX-License-Identifier: MIT
"""A private PulseAudio server for the sound tests: user mode, a null sink whose monitor is
recorded with parec, and the sounds of a recording found and compared. Shared by the
real-time sound test and tools/bench."""

import array
import os
import shutil
import signal
import subprocess
import tempfile
import time
import wave

RATE = 48000  # the null sink's and the game's device rate


class Failure(Exception):
    pass


def available():
    """True when pulseaudio and parec are installed."""
    return shutil.which("pulseaudio") is not None and shutil.which("parec") is not None


class PulseServer:
    """pulseaudio in user mode with one null sink "tarvo" (48 kHz mono) and the native
    protocol on a socket in a private folder, so that it needs no session, no D-Bus and no
    sound card, and works as root. Use it in a with-statement: it is stopped at the end
    whatever happens."""

    def __init__(self, folder=None, verbose=False):
        self.verbose = verbose
        self.folder = folder or tempfile.mkdtemp(prefix="tarvo-pulse-")
        self.own_folder = folder is None
        self.runtime = os.path.join(self.folder, "runtime")
        self.home = os.path.join(self.folder, "home")
        self.socket = os.path.join(self.runtime, "native")
        self.process = None
        self.log = None

    def environment(self):
        """What a client needs to reach this server and no other."""
        return {"PULSE_SERVER": f"unix:{self.socket}", "PULSE_SINK": "tarvo",
                "PULSE_SOURCE": "tarvo.monitor",
                "PULSE_CLIENTCONFIG": os.path.join(self.folder, "client.conf")}

    def start(self):
        os.makedirs(self.runtime, 0o700, exist_ok=True)
        os.makedirs(self.home, 0o700, exist_ok=True)
        script = os.path.join(self.folder, "server.pa")
        with open(script, "w") as f:
            # norewinds: without it the idle null sink renders up to 2 s ahead and a stream
            # that starts waits for that; with it the sink keeps within 50 ms, as a sound
            # card does.
            f.write("load-module module-null-sink sink_name=tarvo rate=48000 channels=1 "
                    "format=s16le norewinds=1\n"
                    f"load-module module-native-protocol-unix auth-anonymous=1 "
                    f"socket={self.socket}\n"
                    "set-default-sink tarvo\n")
        with open(os.path.join(self.folder, "client.conf"), "w") as f:
            f.write("autospawn = no\n")
        env = dict(os.environ)
        env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
                    "PULSE_RUNTIME_PATH": self.runtime, "PULSE_STATE_PATH": self.home,
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config")})
        env.update(self.environment())
        self.log = open(os.path.join(self.folder, "server.log"), "wb")
        # As root pulseaudio warns that it is meant for a user, and runs.
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "-F", script, "--daemonize=no", "--system=no",
             "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=no",
             "--log-target=stderr"] + (["-vvvv"] if self.verbose else []),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, env=env,
            start_new_session=True)
        end = time.monotonic() + 10
        while not self.ready():
            if self.process.poll() is not None:
                raise Failure(f"pulseaudio ended at once:\n{self.log_text()}")
            if time.monotonic() > end:
                raise Failure(f"pulseaudio did not start:\n{self.log_text()}")
            time.sleep(0.05)

    def ready(self):
        if not os.path.exists(self.socket):
            return False
        env = dict(os.environ)
        env.update(self.environment())
        result = subprocess.run(["pactl", "info"], env=env, capture_output=True, timeout=10)
        return result.returncode == 0

    def log_text(self):
        try:
            with open(os.path.join(self.folder, "server.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        """Ends the server (SIGTERM, then SIGKILL) and waits for it."""
        if self.process is None:
            return
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=5)
        self.process = None
        if self.log:
            self.log.close()
            self.log = None
        try:
            os.unlink(self.socket)
        except OSError:
            pass

    def kill(self):
        """Ends the server at once, as a crash would."""
        if self.process is not None and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=5)
        self.process = None
        try:
            os.unlink(self.socket)
        except OSError:
            pass

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False


class MonitorRecording:
    """parec on the null sink's monitor, raw 16-bit mono at 48 kHz, into a file."""

    def __init__(self, server, path):
        env = dict(os.environ)
        env.update(server.environment())
        self.path = path
        self.file = open(path, "wb")
        self.process = subprocess.Popen(
            ["parec", "--device=tarvo.monitor", "--raw", "--format=s16le", "--rate=48000",
             "--channels=1", "--latency-msec=5"],
            stdout=self.file, stderr=subprocess.DEVNULL, env=env)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        self.file.close()

    def samples(self):
        data = array.array("h")
        with open(self.path, "rb") as f:
            data.frombytes(f.read())
        return data, RATE


def read_wav(path):
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    return data, rate


def sounds(samples, rate, threshold, min_gap_ms=0.5):
    """The stretches of sound as (start, end) in seconds: samples above `threshold` in size,
    stretches closer than min_gap_ms joined."""
    min_gap = max(1, int(rate * min_gap_ms / 1000))
    found = []
    start = None
    last = None
    for i, s in enumerate(samples):
        if s > threshold or s < -threshold:
            if start is None:
                start = i
            elif i - last > min_gap:
                found.append((start, last + 1))
                start = i
            last = i
    if start is not None:
        found.append((start, last + 1))
    return [(a / rate, b / rate) for a, b in found]


def crossings(samples, rate, start, end):
    """Sign changes between two times in seconds."""
    a, b = int(start * rate), min(len(samples), int(end * rate))
    count = 0
    previous = 0
    for i in range(a, b):
        s = samples[i]
        sign = 1 if s > 0 else (-1 if s < 0 else 0)
        if sign != 0:
            if previous != 0 and sign != previous:
                count += 1
            previous = sign
    return count
