#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A long real-time run of tarvo on a pseudo-terminal: random keys, resizes, help, pauses
and wins, with the resident size, the open descriptors and the CPU time at the start and at
the end. A benchmark for docs/performance.md, not a test (CTest never runs it).

Usage: soak.py path/to/tarvo [--minutes M] [--seed S]

The game starts on the board (the intro counted as shown) at 80 x 25 with the sound device
on SDL's dummy driver and kavro (built beside tarvo) on the PATH, and a player types at
random for M minutes (10 by default): guesses (now and then the secret, read off the screen
after F3 and Y, and so a win; F1 on the win screen plays again), editing keys, F1 with a
page or two of help and q, F2 and a pause of a few seconds, F3 and F4 answered either way,
Esc and N, thinking time, and the terminal resized larger and back, or for a moment below
80 x 25, where the keys typed meanwhile go unseen. Each minute a line of figures; at the end Esc and Y, and the exit
status. "start" is taken once the board is up, "end" just before Esc.
"""

import argparse
import fcntl
import os
import random
import re
import struct
import sys
import termios
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_game import COLS, ROWS, Failure, PtyGame  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
F = {n: seq for n, seq in zip(range(1, 5), (b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1bOS"))}
SECRET = re.compile(rb"\x1b\[4;16H(?:\x1b\[[0-9;]*m)*([0-9]{4})")


def figures(pid):
    """Resident size (KiB), its peak (KiB), open descriptors, CPU seconds, threads."""
    status = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            status[key] = value.strip()
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime
    return {
        "rss_kib": int(status["VmRSS"].split()[0]),
        "peak_kib": int(status["VmHWM"].split()[0]),
        "fds": len(os.listdir(f"/proc/{pid}/fd")),
        "cpu_s": cpu,
        "threads": int(status["Threads"]),
    }


def show(label, f, elapsed):
    print(f"{label:>6} {elapsed / 60:6.1f} min  resident {f['rss_kib'] / 1024:6.2f} MiB "
          f"(peak {f['peak_kib'] / 1024:6.2f})  descriptors {f['fds']:3d}  "
          f"CPU {f['cpu_s']:7.2f} s  threads {f['threads']}", flush=True)


class Player:
    def __init__(self, game, rng):
        self.game = game
        self.rng = rng
        self.size = (ROWS, COLS)
        self.counts = {}

    def note(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    def keys(self, data, gap=(0.05, 0.3)):
        for byte in data:
            self.game.type(bytes([byte]) if isinstance(byte, int) else byte)
            self.game.read_for(self.rng.uniform(*gap))

    def resize(self, rows, cols):
        fcntl.ioctl(self.game.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.size = (rows, cols)

    def guess(self):
        digits = self.rng.sample("0123456789", 4)
        self.keys("".join(digits).encode() + b"\r")
        self.note("guesses")

    def win(self):
        start = len(self.game.output)
        self.keys([F[3]])
        self.game.read_for(0.3)
        self.keys(b"y")
        self.game.read_for(0.5)
        found = SECRET.findall(bytes(self.game.output[start:]))
        if not found:
            return
        self.keys(found[-1] + b"\r")
        self.game.read_for(self.rng.uniform(6, 12))  # the sweeps, then the win screen's tune
        self.keys([F[1]])  # another game
        self.game.read_for(2.0)
        self.note("wins")

    def shows(self, text, since, deadline=5.0):
        """Whether `text` arrives (or arrived) after the output's length `since`."""
        end = time.monotonic() + deadline
        while text not in self.game.output[since:]:
            if time.monotonic() > end:
                return False
            self.game.read_for(0.05)
        return True

    def help(self):
        start = len(self.game.output)
        self.keys([F[1]])
        if not self.shows(b"readme.hlp", start):
            return
        for _ in range(self.rng.randrange(3)):
            self.keys([b"\x1b[6~"], gap=(0.3, 1.0))
        self.keys(b"q")
        self.game.read_for(0.3)
        self.note("help")

    def step(self):
        roll = self.rng.randrange(100)
        if roll < 40:
            self.guess()
        elif roll < 50:
            self.keys(self.rng.choice([b"12\x7f3", b"\x1b[D\x1b[C", b"ab\t", b"5\x7f\x7f"]))
            self.note("edits")
        elif roll < 55:
            self.help()
        elif roll < 60:
            self.keys([F[2]])
            self.game.read_for(self.rng.uniform(1, 5))
            self.keys(b" ")
            self.note("pauses")
        elif roll < 64:
            self.win()
        elif roll < 68:
            self.keys([F[3]])
            self.game.read_for(0.3)
            self.keys(b"n")
            self.note("snitch no")
        elif roll < 72:
            self.keys([F[4]])
            self.game.read_for(0.3)
            self.keys(self.rng.choice([b"n", b"y"]))
            self.game.read_for(1.0)
            self.note("resets")
        elif roll < 75:
            self.keys(b"\x1b")
            self.game.read_for(0.3)
            self.keys(b"n")
            self.note("esc no")
        elif roll < 82:
            if self.rng.randrange(4) == 0:  # too small for a moment: the notice, keys unseen
                self.resize(self.rng.randrange(10, 25), self.rng.randrange(40, 80))
                self.keys(b"12\r", gap=(0.1, 0.4))
                self.resize(ROWS, COLS)
                self.game.read_for(0.5)
                self.note("too small")
            elif self.size == (ROWS, COLS):
                self.resize(self.rng.randrange(25, 50), self.rng.randrange(80, 160))
            else:
                self.resize(ROWS, COLS)
            self.note("resizes")
        else:
            self.game.read_for(self.rng.uniform(0.5, 4))
            self.note("thinking")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tarvo")
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--seed", type=int, default=20240607)
    options = parser.parse_args()
    build = os.path.dirname(os.path.abspath(options.tarvo))
    env = {"SDL_AUDIODRIVER": "dummy", "PATH": f"{build}:/usr/bin:/bin"}
    game = PtyGame(options.tarvo, (), env)
    player = Player(game, random.Random(options.seed))
    try:
        game.on_board()
        pid = game.process.pid
        begun = time.monotonic()
        first = figures(pid)
        show("start", first, 0)
        next_report = 60.0
        while time.monotonic() - begun < options.minutes * 60:
            player.step()
            if game.process.poll() is not None:
                raise Failure(f"the game ended by itself with status {game.process.returncode}")
            if time.monotonic() - begun >= next_report:
                show("", figures(pid), time.monotonic() - begun)
                next_report += 60.0
        player.resize(ROWS, COLS)
        game.read_for(1.0)
        last = figures(pid)
        show("end", last, time.monotonic() - begun)
        span = time.monotonic() - begun
        print(f"CPU over the run: {100 * (last['cpu_s'] - first['cpu_s']) / span:.2f} % of a "
              f"core; resident size {last['rss_kib'] - first['rss_kib']:+d} KiB, descriptors "
              f"{last['fds'] - first['fds']:+d}")
        print("done:", ", ".join(f"{n} {w}" for w, n in sorted(player.counts.items())))
        game.type(b"\x1b")
        game.read_for(0.5)
        game.type(b"y")
        runtime = os.path.join(game.work, "runtime", "tarvo")
        game.end(how=None, keep_work=True)
        left = [name for name in os.listdir(runtime) if name.startswith("run-")]
        print(f"ended with Esc and Y, exit status {game.exit_status}; peak resident size "
              f"{game.rusage.ru_maxrss / 1024:.2f} MiB; the game's own folder "
              f"{'left behind' if left else 'gone'}")
        game.remove_work()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        game.end()
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
