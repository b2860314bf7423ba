#!/usr/bin/env python3
"""CPU use of tarvo while the board waits for a key, as a share of one core.

Usage: idle_cpu.py path/to/tarvo [--seconds S] [--runs N]

The game runs on a pseudo-terminal at 80 x 25 with the name entered, the clock ticking and
nothing typed. Three set-ups, each measured N times for S seconds (the median is given):
  mute    --mute: no audio device at all
  dummy   the audio device open on SDL's "dummy" driver (SDL_AUDIODRIVER=dummy)
  disk    the audio device open on SDL's "disk" driver, writing to /dev/null
The device's own share is the difference to "mute". Machines without a sound card have no
other driver; a real one (ALSA, PulseAudio, PipeWire) adds the work of its server.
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

SETUPS = {
    "mute": (["--mute"], {}),
    "dummy": ([], {"SDL_AUDIODRIVER": "dummy"}),
    "disk": ([], {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}),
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


def measure(tarvo, setup, seconds):
    args, env = SETUPS[setup]
    game = PtyGame(tarvo, args, env)
    try:
        game.on_board()
        game.read_for(1.0)  # settle: the first ticks, the device started
        start_cpu, start = cpu_ns(game.process.pid), time.monotonic()
        game.read_for(seconds)
        used, span = cpu_ns(game.process.pid) - start_cpu, time.monotonic() - start
        threads = len(os.listdir(f"/proc/{game.process.pid}/task"))
    finally:
        game.end()
    return 100.0 * used / 1e9 / span, threads


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarvo")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    results = {}
    for setup in SETUPS:
        shares = []
        for _ in range(options.runs):
            share, threads = measure(options.tarvo, setup, options.seconds)
            shares.append(share)
        results[setup] = median(shares)
        print(f"idle_cpu {setup:6s} median {results[setup]:.3f} % of a core  "
              f"runs {' '.join(f'{s:.3f}' for s in shares)}  threads {threads}")
    for setup in ("dummy", "disk"):
        print(f"idle_cpu device {setup:6s} {results[setup] - results['mute']:+.3f} % of a core")
    return 0


if __name__ == "__main__":
    sys.exit(main())
