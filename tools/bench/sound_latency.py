#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""From a tone being queued to its first sample at the sound server's output, on a private
sound server with a null sink: PulseAudio (user mode) through SDL's pulseaudio driver, and
PipeWire (a session bus, pipewire, wireplumber, pipewire-pulse) through SDL's pulseaudio
driver and through its pipewire driver.

Usage: sound_latency.py BUILD [--tones N] [--gap MS] [--setup NAME]...

Each --setup (pulseaudio, pipewire-pulse, pipewire; all three by default) is measured in
turn in the same run, so that their figures are comparable.

BUILD holds benchmarks/sound_latency (a -DTARVO_BENCHMARKS=ON build). The program queues
N short tones MS apart and prints when; parec reads the sink's monitor in 1 ms fragments and
each block is stamped as it arrives, so a sample's time at the monitor is taken as its
block's arrival less the samples after it in the block: an upper bound (parec's own delivery
is counted in). With a gap above 3 s the device is closed between tones and each tone opens
it again.
"""

import argparse
import os
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
sys.path.insert(0, here)
from pty_game import median, percentile  # noqa: E402
from sound_server import RATE, PipeWireServer, PulseServer  # noqa: E402

SETUPS = {"pulseaudio": (PulseServer, "pulseaudio"),
          "pipewire-pulse": (PipeWireServer, "pulseaudio"),
          "pipewire": (PipeWireServer, "pipewire")}


def read_monitor(process, onsets, stop):
    """Onsets (monotonic seconds) of sound after silence, as the blocks arrive."""
    silent_for = RATE  # samples of silence before the present one
    while not stop.is_set():
        block = process.stdout.read1(4096)
        arrived = time.monotonic()
        if not block:
            return
        n = len(block) // 2
        for i in range(n):
            s = int.from_bytes(block[2 * i:2 * i + 2], "little", signed=True)
            if abs(s) > 300:
                if silent_for > RATE // 10:
                    onsets.append(arrived - (n - i) / RATE)
                silent_for = 0
            else:
                silent_for += 1


def measure(build, tones, gap_ms, setup):
    server_class, driver = SETUPS[setup]
    with server_class() as server:
        env = dict(os.environ)
        env.update(server.environment())
        env["SDL_AUDIODRIVER"] = driver
        monitor = subprocess.Popen(
            ["parec", "--device=tarvo.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=1"], stdout=subprocess.PIPE, env=env)
        onsets, stop = [], threading.Event()
        reader = threading.Thread(target=read_monitor, args=(monitor, onsets, stop))
        reader.start()
        time.sleep(0.5)
        result = subprocess.run([os.path.join(build, "benchmarks", "sound_latency"), str(tones),
                                 str(gap_ms)], env=env, capture_output=True, text=True)
        time.sleep(0.5)
        stop.set()
        monitor.terminate()
        reader.join()
        monitor.wait()
    if result.returncode != 0:
        raise SystemExit(f"sound_latency failed: {result.stderr.strip()}")
    queued = [int(line.split()[1]) / 1e9 for line in result.stdout.splitlines()
              if line.startswith("queued ")]
    latencies = []
    for q in queued:
        after = [o for o in onsets if o >= q - 0.001]
        if after and after[0] - q < 0.5:
            latencies.append(after[0] - q)
    return latencies, len(queued)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--tones", type=int, default=20)
    parser.add_argument("--gap", type=int, default=300, help="milliseconds between tones")
    parser.add_argument("--setup", action="append", choices=sorted(SETUPS),
                        help="the server and driver (repeatable; all by default)")
    options = parser.parse_args()
    failed = 0
    for setup in options.setup or ["pulseaudio", "pipewire-pulse", "pipewire"]:
        latencies, count = measure(options.build, options.tones, options.gap, setup)
        ms = [1000 * x for x in latencies]
        if not ms:
            print(f"sound_latency {setup}: no tone reached the monitor")
            failed = 1
            continue
        print(f"sound_latency {setup} gap {options.gap} ms: {len(ms)} of {count} tones, "
              f"median {median(ms):.1f} ms, 90th percentile {percentile(ms, 90):.1f} ms, "
              f"most {max(ms):.1f} ms, least {min(ms):.1f} ms", flush=True)
    return failed


if __name__ == "__main__":
    sys.exit(main())
