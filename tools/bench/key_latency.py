#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Key-to-echo latency of tarvo on a pseudo-terminal: from writing a key to the terminal
until the game's echo of it arrives.

Usage: key_latency.py path/to/tarvo [--keys N] [--mute]

The game runs at 80 x 25 with the audio device open on SDL's dummy driver (or --mute), on
the board with the name entered. A digit and a Backspace are typed in turn, so the entry
field never fills, each after a pause of 5 to 10 ms in which the game goes back to waiting;
the time until the first bytes of the echo arrive is taken for each. A key whose echo came
together with a clock tick is left out (the tick's bytes are told by the move to row 4).
"""

import argparse
import os
import random
import select
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_game import PtyGame, median, percentile  # noqa: E402

TICK_MOVE = b"\x1b[4;"  # every clock tick moves the cursor to row 4


def echo_time(game, key, expect):
    """Seconds from writing `key` until bytes holding `expect` arrived; None when a clock
    tick came in between."""
    sent = time.perf_counter()
    os.write(game.master, key)
    got = bytearray()
    deadline = sent + 2.0
    while expect not in got:
        left = deadline - time.perf_counter()
        if left <= 0:
            raise RuntimeError(f"no echo of {key!r}")
        ready, _, _ = select.select([game.master], [], [], left)
        if ready:
            got += os.read(game.master, 65536)
            if expect in got:
                arrived = time.perf_counter()
                break
    # Whatever else belongs to this frame comes within a moment.
    while select.select([game.master], [], [], 0.002)[0]:
        got += os.read(game.master, 65536)
    return None if TICK_MOVE in got else arrived - sent


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarvo")
    parser.add_argument("--keys", type=int, default=2000)
    parser.add_argument("--mute", action="store_true")
    options = parser.parse_args()
    args, env = (["--mute"], {}) if options.mute else ([], {"SDL_AUDIODRIVER": "dummy"})
    game = PtyGame(options.tarvo, args, env)
    digits, backspaces, dropped = [], [], 0
    try:
        game.on_board()
        rng = random.Random(1)
        for i in range(options.keys):
            time.sleep(rng.uniform(0.005, 0.010))
            if i % 2 == 0:
                digit = str(rng.randrange(10)).encode()
                latency = echo_time(game, digit, digit)
                target = digits
            else:
                latency = echo_time(game, b"\x7f", b" ")  # the digit is blanked
                target = backspaces
            if latency is None:
                dropped += 1
            else:
                target.append(latency * 1000)
    finally:
        game.end()
    for name, values in (("digit", digits), ("backspace", backspaces)):
        print(f"key_latency {name:9s} median {median(values):.3f} ms  p99 "
              f"{percentile(values, 99):.3f} ms  max {max(values):.3f} ms  ({len(values)} keys)")
    both = digits + backspaces
    print(f"key_latency all       median {median(both):.3f} ms  p99 {percentile(both, 99):.3f} ms"
          f"  ({len(both)} keys, {dropped} left out for a clock tick)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
