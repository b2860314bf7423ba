#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Bytes tarvo writes to the terminal for each tick of the clock while the board waits.

Usage: tick_bytes.py path/to/tarvo [--seconds S] [--runs N]

The game runs on a pseudo-terminal at 80 x 25 (TERM=xterm-256color) with the name entered
and nothing typed; what it writes is read with the time it arrived. Writes closer together
than 100 ms belong to one tick. Gives the median and the largest tick of each run, the
median of all, and one tick as it was written.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_game import PtyGame, median  # noqa: E402

GAP = 0.1  # seconds between two ticks' writes at the least


def ticks(chunks):
    """The writes grouped into ticks, as byte strings."""
    grouped = []
    last = None
    for at, data in chunks:
        if last is None or at - last > GAP:
            grouped.append(bytearray())
        grouped[-1] += data
        last = at
    return [bytes(g) for g in grouped]


def measure(tarvo, seconds):
    game = PtyGame(tarvo, ["--mute"])
    try:
        game.on_board()
        game.read_for(1.2)  # the first tick writes the whole time
        first = len(game.chunks)
        game.read_for(seconds)
        return ticks(game.chunks[first:])
    finally:
        game.end()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarvo")
    parser.add_argument("--seconds", type=float, default=15.0)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    every = []
    sample = b""
    for run in range(options.runs):
        sizes = [len(t) for t in measure(options.tarvo, options.seconds) if t]
        every += sizes
        print(f"tick_bytes run {run + 1}: {len(sizes)} ticks, median {median(sizes)}, "
              f"largest {max(sizes)}, smallest {min(sizes)}")
    game = PtyGame(options.tarvo, ["--mute"])
    try:
        game.on_board()
        game.read_for(1.2)
        first = len(game.chunks)
        game.read_for(1.5)
        sample = ticks(game.chunks[first:])[0]
    finally:
        game.end()
    print(f"tick_bytes median {median(every)} bytes a tick over {len(every)} ticks "
          f"(largest {max(every)})")
    print(f"tick_bytes sample {sample!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
