#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up time and peak memory of tarvo on a pseudo-terminal at 80 x 25.

Usage: startup.py path/to/tarvo [--runs N]

Start-up: from starting the program until the board is on the terminal (the first frame
that holds the name entry's label), with the intro already shown on this boot; and until the
intro's first picture cells arrive on a first start. Peak memory: the largest resident set
of the game (getrusage of the child) over a whole session with the audio device open on
SDL's dummy driver: the intro, F1, the name, twenty guesses, Esc and Y. Medians of N runs.
"""

import argparse
import itertools
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_game import PtyGame, median  # noqa: E402

HALF_BLOCK = "\u2580".encode()
AUDIO = {"SDL_AUDIODRIVER": "dummy"}


def to_board(tarvo):
    started = time.monotonic()
    game = PtyGame(tarvo, [], AUDIO)
    try:
        game.wait_for(b"Your Name")
        return (game.chunks[-1][0] - started) * 1000, (game.chunks[0][0] - started) * 1000
    finally:
        game.end()


def to_intro(tarvo):
    started = time.monotonic()
    game = PtyGame(tarvo, [], AUDIO, intro=True)
    try:
        game.wait_for(HALF_BLOCK)
        return (game.chunks[-1][0] - started) * 1000
    finally:
        game.end()


def session_peak(tarvo):
    game = PtyGame(tarvo, [], AUDIO, intro=True)
    game.wait_for(HALF_BLOCK)
    game.read_for(1.0)
    game.type(b"\x1bOP")  # F1: go on to the board
    game.wait_for(b"Your Name", 30)
    game.type(b"Ann\r")
    game.wait_for(b"Your Input")
    for guess in list(itertools.permutations(b"0123456789", 4))[::250][:20]:
        game.type(bytes(guess) + b"\r")
        game.read_for(0.3)
    if b"Bravooo" in game.output:  # found by chance: quit from the win screen
        game.type(b"\x1bOQ")
    else:
        game.type(b"\x1b")
    game.wait_for(b"Are you sure", 30)
    game.type(b"y")
    game.end(how=None)
    return game.rusage.ru_maxrss  # KiB


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarvo")
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()
    boards, firsts, intros, peaks = [], [], [], []
    for _ in range(options.runs):
        board, first = to_board(options.tarvo)
        boards.append(board)
        firsts.append(first)
        intros.append(to_intro(options.tarvo))
    for _ in range(max(1, options.runs // 2)):
        peaks.append(session_peak(options.tarvo))
    print(f"startup board  median {median(boards):.1f} ms (first bytes {median(firsts):.1f} ms)"
          f"  runs {' '.join(f'{b:.1f}' for b in boards)}")
    print(f"startup intro  median {median(intros):.1f} ms  runs "
          f"{' '.join(f'{b:.1f}' for b in intros)}")
    print(f"peak_memory    median {median(peaks) / 1024:.1f} MiB  runs "
          f"{' '.join(f'{p / 1024:.1f}' for p in peaks)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
