#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of recording and replaying: --record, --replay, taking over.

Usage: test_replay.py path/to/tarvo

A game played on the real terminal host in tmux with a random key stream (guesses, wrong
entries, Help with the viewer, Pause, Snitch, Reset, a win and the end) and --record is
replayed without a terminal, in virtual time: its last picture (--screenshot) and its sound
(--wav) are byte for byte the live game's, and the replay recorded again is the same file.
A replay on the terminal, taken over with Tab, goes on live with the player's keys, and
that game, recorded again, replays to the same last picture. A broken replay file is one
line naming the file and the line, status 1; --record refuses a FIFO as --wav does.
"""

import os
import random
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (Tmux, at, cases_main, check, start_on_board,  # noqa: E402
                          wait_until)

SEED = int(os.environ.get("TARVO_REPLAY_SEED", "25"))
LONG = 30.0  # seconds for anything under a busy machine


def read(path):
    with open(path, "rb") as f:
        return f.read()


def ready(tmux):
    """The board waits for a guess: the cursor in the entry field."""
    return (at(tmux.lines(), 5, 3, 13) == " Your Input: "
            and tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15")


def prompt(tmux):
    return at(tmux.lines(), 25, 21, 14) == "Are you sure ?"


def ended(work):
    status = os.path.join(work, "status.txt")
    return os.path.exists(status) and os.path.getsize(status) > 0


def status_of(work):
    with open(os.path.join(work, "status.txt")) as f:
        return f.read().strip()


def replay_headless(tarvo, work, *args):
    """tarvo without a terminal: (status, standard error, seconds taken)."""
    started = time.monotonic()
    result = subprocess.run([os.path.abspath(tarvo), *args], cwd=work, capture_output=True,
                            text=True, stdin=subprocess.DEVNULL, timeout=60)
    return result.returncode, result.stderr, time.monotonic() - started


def snitch(tmux):
    """F3 and yes: the secret, as the board then shows it."""
    tmux.keys("F3")
    wait_until("the question", lambda: prompt(tmux), tmux, LONG)
    tmux.keys("y")
    wait_until("the secret shown", lambda: at(tmux.lines(), 4, 16, 4).isdigit(), tmux, LONG)
    return at(tmux.lines(), 4, 16, 4)


def play_randomly(tmux, rng):
    """Guesses, wrong entries, Help, Pause, Snitch and Reset in a random order, then a win.
    A random guess is never the secret (snitched first where it is not known), so that the
    win comes where the stream puts it."""
    actions = ["guess", "guess", "wrong", "help", "pause", "snitch", "reset"] * 2
    rng.shuffle(actions)
    secret = None
    for action in actions:
        wait_until("the guess entry", lambda: ready(tmux), tmux, LONG)
        if action == "guess":
            if secret is None:
                secret = snitch(tmux)
                wait_until("the guess entry", lambda: ready(tmux), tmux, LONG)
            guess = secret
            while guess == secret:
                guess = "".join(rng.sample("0123456789", 4))
            tmux.keys(guess, literal=True)
            tmux.keys("Enter")
        elif action == "wrong":
            tmux.keys(rng.choice(["12", "abcd", "11223", "x"]), literal=True)
            tmux.keys(rng.choice(["BSpace", "Enter"]))
            tmux.keys("Enter")
        elif action == "help":
            tmux.keys("F1")
            wait_until("the help viewer", lambda: "readme.hlp" in tmux.lines()[24], tmux, LONG)
            tmux.keys("q")
        elif action == "pause":
            tmux.keys("F2")
            wait_until("the pause", lambda: "PAUSED" in tmux.lines()[24], tmux, LONG)
            tmux.keys(rng.choice(["a", "Space", "Enter"]))
        else:  # Snitch or Reset, answered at random
            tmux.keys("F3" if action == "snitch" else "F4")
            wait_until("the question", lambda: prompt(tmux), tmux, LONG)
            answer = rng.choice(["y", "n", "Escape"])
            tmux.keys(answer)
            if action == "reset" and answer == "y":
                secret = None  # a new game, a new secret
    # The win: the secret snitched, then guessed.
    wait_until("the guess entry", lambda: ready(tmux), tmux, LONG)
    secret = snitch(tmux)
    wait_until("the guess entry", lambda: ready(tmux), tmux, LONG)
    tmux.keys(secret, literal=True)
    tmux.keys("Enter")
    wait_until("the win screen", lambda: "F2 Quit" in tmux.lines()[24], tmux, LONG)
    tmux.keys("F2")
    wait_until("the question", lambda: prompt(tmux), tmux, LONG)
    tmux.keys("y")


def terminal_game_replays_exactly(work, tarvo):
    tmux = Tmux(f"rpl-live-{os.getpid()}-{int(time.time() * 1000) % 100000}")
    try:
        start_on_board(tmux, work, tarvo, "--record", "game.rpl", "--wav", "live.wav",
                       "--screenshot", "live.png", "--mute")
        wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)
        tmux.keys("Ann", literal=True)
        tmux.keys("Enter")
        play_randomly(tmux, random.Random(SEED))
        wait_until("the end of the game", lambda: ended(work), tmux, LONG)
        check(status_of(work) == "0", f"the live game ended with status {status_of(work)}")
    finally:
        tmux.kill()
    recorded = read(os.path.join(work, "game.rpl")).decode("ascii")
    check(recorded.startswith("tarvo-replay 1\nstart ") and "\nend " in recorded,
          f"the recording:\n{recorded}")
    check("\nprogram " in recorded, "no run of the help viewer in the recording")

    status, errors, seconds = replay_headless(tarvo, work, "--replay", "game.rpl", "--wav",
                                              "replay.wav", "--screenshot", "replay.png",
                                              "--record", "again.rpl")
    check(status == 0 and errors == "", f"the replay: status {status}, {errors!r}")
    check(read(os.path.join(work, "replay.png")) == read(os.path.join(work, "live.png")),
          "the replay's last picture is not the live game's")
    live_wav = read(os.path.join(work, "live.wav"))
    replay_wav = read(os.path.join(work, "replay.wav"))
    check(len(live_wav) > 44 and replay_wav == live_wav,
          f"the replay's sound differs: {len(replay_wav)} bytes, live {len(live_wav)}")
    check(read(os.path.join(work, "again.rpl")).decode("ascii") == recorded,
          "the replay recorded again is another file")
    print(f"seed {SEED}: {recorded.count(chr(10))} lines replayed in {seconds:.2f} s")


def take_over_goes_on_live(work, tarvo):
    folder = os.path.join(work, "takeover")
    os.mkdir(folder)
    with open(os.path.join(folder, "short.rpl"), "w") as f:
        # The board, a name typed and a guess: then the player's.
        f.write("tarvo-replay 1\nstart 11:00:00.000000\nintro no\n"
                "marker 0.000001000 67\n"
                "key 1.000001000 B\nkey 1.200001000 o\nkey 1.400001000 \\x0d\n"
                "key 2.000001000 1\nkey 2.100001000 2\nkey 2.200001000 3\n"
                "key 2.300001000 4\nkey 2.400001000 \\x0d\nend 30.000000000\n")
    tmux = Tmux(f"rpl-take-{os.getpid()}-{int(time.time() * 1000) % 100000}")
    try:
        start_on_board(tmux, folder, tarvo, "--replay", "short.rpl", "--record", "taken.rpl",
                       "--screenshot", "taken.png", "--mute")
        wait_until("the replayed guess", lambda: at(tmux.lines(), 8, 15, 4) == "1234", tmux, LONG)
        check(at(tmux.lines(), 3, 16, 2) == "Bo", "the replayed name")
        tmux.keys("5678", literal=True)  # nothing to the replay
        tmux.keys("Enter")
        tmux.keys("Tab")
        wait_until("the guess entry", lambda: ready(tmux), tmux, LONG)
        tmux.keys("5678", literal=True)
        tmux.keys("Enter")
        wait_until("the player's guess", lambda: "5678" in tmux.lines()[8], tmux, LONG)
        tmux.keys("Escape")
        wait_until("the question", lambda: prompt(tmux), tmux, LONG)
        tmux.keys("y")
        wait_until("the end of the game", lambda: ended(folder), tmux, LONG)
        check(status_of(folder) == "0", f"the taken game ended with status {status_of(folder)}")
    finally:
        tmux.kill()
    taken = read(os.path.join(folder, "taken.rpl")).decode("ascii")
    check(taken.startswith("tarvo-replay 1\nstart 11:00:00.000000\nintro no\n"), taken)
    check(taken.count("\nkey ") == 8 + 5 + 2, f"the keys of the taken game:\n{taken}")
    status, errors, _ = replay_headless(tarvo, folder, "--replay", "taken.rpl", "--screenshot",
                                        "again.png")
    check(status == 0 and errors == "", f"the replay: status {status}, {errors!r}")
    check(read(os.path.join(folder, "again.png")) == read(os.path.join(folder, "taken.png")),
          "the taken game replays to another picture")


def broken_files_are_one_line(work, tarvo):
    folder = os.path.join(work, "broken")
    os.mkdir(folder)
    cases = [
        ("noise.rpl", bytes(range(256)), "noise.rpl:1: not a tarvo replay"),
        ("v9.rpl", b"tarvo-replay 9\n", "v9.rpl:1: replay format version 9"),
        ("order.rpl", b"tarvo-replay 1\nstart 10:00:00.000000\nintro no\n"
         b"key 2.000000000 A\nkey 1.000000000 B\n", "order.rpl:5: moments out of order"),
        ("cut.rpl", b"tarvo-replay 1\nstart 10:00:00.000000\nintro no\nkey 2.00",
         "cut.rpl:4: the file stops in the middle"),
    ]
    for name, content, words in cases:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)
        status, errors, _ = replay_headless(tarvo, folder, "--replay", name)
        check(status == 1 and errors.startswith(f"tarvo: {words}") and errors.count("\n") == 1,
              f"{name}: status {status}, {errors!r}")
    status, errors, _ = replay_headless(tarvo, folder, "--replay", "missing.rpl")
    check(status == 1 and errors.startswith("tarvo: cannot read missing.rpl"), errors)
    os.mkfifo(os.path.join(folder, "fifo"))
    status, errors, seconds = replay_headless(tarvo, folder, "--record", "fifo")
    check(status == 1 and errors == "tarvo: cannot write fifo: it is a FIFO, not a file\n",
          f"--record to a FIFO: status {status}, {errors!r}")


if __name__ == "__main__":
    sys.exit(cases_main(__doc__, "tarvo-replay-",
                        [broken_files_are_one_line, terminal_game_replays_exactly,
                         take_over_goes_on_live]))
