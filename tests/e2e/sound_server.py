# SPDX-License-Identifier: MIT
"""Private sound servers for the sound tests: PulseAudio in user mode, or PipeWire with its
session manager and its PulseAudio protocol server; on either a null sink whose monitor is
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


PIPEWIRE_PROGRAMS = ["dbus-daemon", "pipewire", "wireplumber", "pipewire-pulse", "pactl",
                     "parec"]


def pipewire_available():
    """True when PipeWire, its session manager, its PulseAudio server and D-Bus are
    installed."""
    return all(shutil.which(p) is not None for p in PIPEWIRE_PROGRAMS)


def stop_process(process, timeout=5):
    """SIGTERM to the process's group, SIGKILL if it lingers; waits for it."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            kill_process(process)


def kill_process(process):
    """SIGKILL to the process's group; waits for it."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait(timeout=5)


class PrivateServer:
    """A server of the tests' own, used in a with-statement: started at its beginning,
    stopped at its end whatever happens, and its folder removed when it made one."""

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def freeze(self, frozen):
        """Halts every process of the server (SIGSTOP), as a server that hangs or gets no
        time on a busy machine, or lets them go on again (SIGCONT)."""
        for process in self.running():
            try:
                os.killpg(process.pid, signal.SIGSTOP if frozen else signal.SIGCONT)
            except ProcessLookupError:
                pass


class PulseServer(PrivateServer):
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

    def running(self):
        return [self.process] if self.process is not None else []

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



class PipeWireServer(PrivateServer):
    """A private PipeWire as a desktop runs it, with nothing of the machine's own: a D-Bus
    session bus, pipewire, wireplumber (the session manager, which links streams to the
    sink) and pipewire-pulse (the PulseAudio protocol), each its own process, all in a
    private XDG_RUNTIME_DIR, and a null sink "tarvo" loaded with pactl as the default sink.
    Clients reach it through PIPEWIRE_RUNTIME_DIR (SDL's pipewire driver) or PULSE_SERVER
    (its pulseaudio driver). The same interface as PulseServer; kill() ends every process at
    once, as a crash of the sound system, and start() brings it back in the same folder."""

    def __init__(self, folder=None, verbose=False):
        self.verbose = verbose
        self.folder = folder or tempfile.mkdtemp(prefix="tarvo-pipewire-")
        self.own_folder = folder is None
        self.runtime = os.path.join(self.folder, "runtime")
        self.home = os.path.join(self.folder, "home")
        self.bus = os.path.join(self.runtime, "bus")
        self.socket = os.path.join(self.runtime, "pulse", "native")
        self.processes = []
        self.logs = []

    def running(self):
        return [process for _, process in self.processes]

    def environment(self):
        """What a client needs to reach this server and no other."""
        return {"PIPEWIRE_RUNTIME_DIR": self.runtime, "PIPEWIRE_REMOTE": "pipewire-0",
                "PULSE_SERVER": f"unix:{self.socket}", "PULSE_SINK": "tarvo",
                "PULSE_SOURCE": "tarvo.monitor",
                "PULSE_CLIENTCONFIG": os.path.join(self.folder, "client.conf"),
                "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.bus}"}

    def server_environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("PULSE_", "PIPEWIRE_", "DBUS_", "XDG_"))}
        env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_STATE_HOME": os.path.join(self.home, ".state"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".data"),
                    "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.bus}",
                    "PIPEWIRE_RUNTIME_DIR": self.runtime, "DISPLAY": ""})
        if self.verbose:
            env["PIPEWIRE_DEBUG"] = "3"
            env["WIREPLUMBER_DEBUG"] = "3"
        return env

    def spawn(self, name, argv):
        log = open(os.path.join(self.folder, f"{name}.log"), "ab")
        self.logs.append(log)
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   env=self.server_environment(), start_new_session=True)
        self.processes.append((name, process))
        return process

    def start(self):
        os.makedirs(self.runtime, 0o700, exist_ok=True)
        os.makedirs(self.home, 0o700, exist_ok=True)
        with open(os.path.join(self.folder, "client.conf"), "w") as f:
            f.write("autospawn = no\n")
        self.remove_sockets()
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            f"--address=unix:path={self.bus}"])
        self.wait_for("the session bus", lambda: os.path.exists(self.bus))
        self.spawn("pipewire", ["pipewire"])
        self.wait_for("pipewire", lambda: os.path.exists(os.path.join(self.runtime,
                                                                      "pipewire-0")))
        self.spawn("wireplumber", ["wireplumber"])
        self.spawn("pipewire-pulse", ["pipewire-pulse"])
        self.wait_for("pipewire-pulse", lambda: self.pactl("info") is not None)
        if self.pactl("load-module", "module-null-sink", "sink_name=tarvo", "rate=48000",
                      "channels=1", "format=s16le") is None:
            raise Failure(f"no null sink on pipewire:\n{self.log_text()}")
        self.pactl("set-default-sink", "tarvo")
        # The session manager has taken the sink as the default: new streams go to it.
        self.wait_for("the null sink as the default",
                      lambda: "Default Sink: tarvo\n" in (self.pactl("info") or ""))

    def pactl(self, *args):
        """pactl's output, or None when it failed."""
        env = dict(os.environ)
        env.update(self.environment())
        try:
            result = subprocess.run(["pactl", *args], env=env, capture_output=True, text=True,
                                    timeout=10)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout if result.returncode == 0 else None

    def wait_for(self, what, ready, timeout=15):
        end = time.monotonic() + timeout
        while not ready():
            for name, process in self.processes:
                if process.poll() is not None:
                    raise Failure(f"{name} ended at once:\n{self.log_text()}")
            if time.monotonic() > end:
                raise Failure(f"{what} did not start:\n{self.log_text()}")
            time.sleep(0.05)

    def log_text(self):
        text = []
        for name, _ in self.processes:
            try:
                with open(os.path.join(self.folder, f"{name}.log"), errors="replace") as f:
                    text.append(f"--- {name}\n{f.read()[-3000:]}")
            except OSError:
                pass
        return "\n".join(text)

    def remove_sockets(self):
        for path in [self.bus, self.socket, os.path.join(self.runtime, "pipewire-0"),
                     os.path.join(self.runtime, "pipewire-0-manager")]:
            try:
                os.unlink(path)
            except OSError:
                pass

    def end(self, how):
        # The clients of pipewire first, so that none of them starts it again.
        for _, process in reversed(self.processes):
            how(process)
        self.processes = []
        for log in self.logs:
            log.close()
        self.logs = []
        self.remove_sockets()

    def stop(self):
        """Ends every process (SIGTERM, then SIGKILL) and waits for them."""
        self.end(stop_process)

    def kill(self):
        """Ends the sound system at once, as a crash would: pipewire first, then the rest."""
        for name, process in self.processes:
            if name == "pipewire":
                kill_process(process)
        self.end(kill_process)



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
