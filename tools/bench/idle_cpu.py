#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""CPU use of tarvo while the board waits for a key, as a share of one core.

Usage: idle_cpu.py path/to/tarvo [--seconds S] [--runs N] [--settle S] [--setups A,B]

The game runs on a pseudo-terminal at 80 x 25 with the name entered, the clock ticking and
nothing typed. Four set-ups, each measured N times for S seconds (the median is given):
  mute        --mute: no audio device at all
  dummy       the audio device on SDL's "dummy" driver (SDL_AUDIODRIVER=dummy)
  disk        the audio device on SDL's "disk" driver, writing to /dev/null
  pulseaudio  the audio device on SDL's "pulseaudio" driver, on a private PulseAudio server
              with a null sink (started here; pulseaudio must be installed)
The game closes the device after a few seconds of silence, so the measurement starts after
--settle seconds on the board (default 5). The device's own share is the difference to
"mute"; for pulseaudio the server's own share is given too.
CPU time is read from /proc in nanoseconds (every thread's schedstat), so short runs do.
"""

import argparse
import glob
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_game import PtyGame, median  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
from sound_server import PulseServer, available  # noqa: E402

SETUPS = {
    "mute": (["--mute"], {}),
    "dummy": ([], {"SDL_AUDIODRIVER": "dummy"}),
    "disk": ([], {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}),
    "pulseaudio": ([], {"SDL_AUDIODRIVER": "pulseaudio"}),
}


def cpu_ns(pid):
    """Nanoseconds on a CPU so far, all threads of the process (ended ones are lost, but the
    game's threads live as long as it does)."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def measure(tarvo, setup, seconds, settle):
    args, env = SETUPS[setup]
    server = None
    if setup == "pulseaudio":
        server = PulseServer()
        server.start()
        env = dict(env, **server.environment())
    try:
        game = PtyGame(tarvo, args, env)
        try:
            game.on_board()
            game.read_for(settle)  # the first ticks; the device closed after the silence
            server_cpu = cpu_ns(server.process.pid) if server else 0
            start_cpu, start = cpu_ns(game.process.pid), time.monotonic()
            game.read_for(seconds)
            used, span = cpu_ns(game.process.pid) - start_cpu, time.monotonic() - start
            server_used = cpu_ns(server.process.pid) - server_cpu if server else 0
            threads = len(os.listdir(f"/proc/{game.process.pid}/task"))
        finally:
            game.end()
    finally:
        if server:
            server.stop()
    return 100.0 * used / 1e9 / span, threads, 100.0 * server_used / 1e9 / span


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarvo")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--settle", type=float, default=5.0)
    parser.add_argument("--setups", default=",".join(SETUPS),
                        help="which to measure, by name, comma-separated")
    options = parser.parse_args()
    results = {}
    for setup in options.setups.split(","):
        if setup == "pulseaudio" and not available():
            print("idle_cpu pulseaudio: not installed")
            continue
        shares, server_shares = [], []
        for _ in range(options.runs):
            share, threads, server_share = measure(options.tarvo, setup, options.seconds,
                                                   options.settle)
            shares.append(share)
            server_shares.append(server_share)
        results[setup] = median(shares)
        server_words = (f"  server {median(server_shares):.3f} %" if setup == "pulseaudio"
                        else "")
        print(f"idle_cpu {setup:10s} median {results[setup]:.3f} % of a core  "
              f"runs {' '.join(f'{s:.3f}' for s in shares)}  threads {threads}{server_words}")
    for setup in ("dummy", "disk", "pulseaudio"):
        if setup in results and "mute" in results:
            print(f"idle_cpu device {setup:10s} {results[setup] - results['mute']:+.3f} "
                  "% of a core")
    return 0


if __name__ == "__main__":
    sys.exit(main())
