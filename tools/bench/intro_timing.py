#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""When the intro's picture is finished on a terminal, and what each frame of it costs.

Usage: intro_timing.py path/to/tarvo [runs]

tarvo starts on a pseudo-terminal with the intro not yet shown, in three set-ups: symbols at
80 x 25, symbols at 200 x 75, and sixels at 80 x 25 with cells of 10 x 20 pixels (the
terminal's answers are not needed: --graphics=sixel). Everything written is read with its
arrival time; writes closer than 5 ms together are one frame. Printed per set-up: the
moment the last frame of the picture arrived after the first byte of the game (the title is
then finished and the tunes play), the frames and their bytes. The game's own work for the
title is BM_IntroTitleHeadless of benchmarks/redraw_benchmark (about 1.2 ms)."""

import fcntl
import os
import struct
import sys
import termios

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_game import PtyGame, median  # noqa: E402

SETUPS = [
    ("symbols 80 x 25", 25, 80, 0, 0, ()),
    ("symbols 200 x 75", 75, 200, 0, 0, ()),
    ("sixel 80 x 25, 800 x 500 pixels", 25, 80, 800, 500, ("--graphics=sixel",)),
]


def frames_of(chunks, gap=0.005):
    frames = []
    for when, data in chunks:
        if frames and when - frames[-1][1] < gap:
            frames[-1][1] = when
            frames[-1][2] += len(data)
        else:
            frames.append([when, when, len(data)])
    return frames


def run(tarvo, rows, cols, xpixels, ypixels, args):
    game = PtyGame(tarvo, ("--mute", *args), intro=True)
    fcntl.ioctl(game.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, xpixels, ypixels))
    game.read_for(1.5)
    game.end()
    frames = frames_of(game.chunks)
    start = frames[0][0]
    # The picture's frames: all but the last ones of the end (leaving the screen).
    picture = [f for f in frames if f[2] > 200]
    return (picture[-1][1] - start) * 1000, len(picture), sum(f[2] for f in picture)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for name, rows, cols, xp, yp, args in SETUPS:
        results = [run(sys.argv[1], rows, cols, xp, yp, args) for _ in range(runs)]
        finished = [r[0] for r in results]
        print(f"{name}: picture finished {median(finished):.1f} ms after the first byte "
              f"({min(finished):.1f} to {max(finished):.1f}), {results[0][1]} frames, "
              f"{results[0][2]} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
