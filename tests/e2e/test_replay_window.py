#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of replays across the hosts: a game recorded in the window (SDL under
Xvfb, keys typed with xdotool) replays on the terminal in tmux to the same last picture, and
a game recorded on the terminal replays in the window to the same last picture. Each game
is ended by SIGTERM on the board, so that the last picture is the board with its guesses.

Usage: test_replay_window.py path/to/tarvo
"""

import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import Tmux, processes, start_on_board  # noqa: E402
from xterm_session import (DEADLINE, Failure, clean_environment, xvfb_main)  # noqa: E402

GUESSES = ["1234", "5678", "9012"]


def check(condition, message):
    if not condition:
        raise Failure(message)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def keys_recorded(path):
    try:
        return read(path).count(b"\nkey ")
    except OSError:
        return 0


def wait_for(what, done, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not done():
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.1)


def runtime_of(folder):
    """A runtime folder whose once-per-boot marker says the title screen was shown."""
    runtime = os.path.join(folder, "runtime")
    os.makedirs(os.path.join(runtime, "tarvo"), 0o700, exist_ok=True)
    os.chmod(runtime, 0o700)
    with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
        marker.write(bytes([67]))
    return runtime


def window_of(env, pid):
    end = time.monotonic() + DEADLINE
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                               capture_output=True, text=True, timeout=20).stdout.split()
        if found:
            return found[0]
        if time.monotonic() > end:
            raise Failure("the game's window did not show")
        time.sleep(0.1)


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, capture_output=True, timeout=20)


def in_the_window(xvfb, folder, tarvo, *args):
    env = clean_environment(xvfb.display, runtime_of(folder))
    env["SDL_AUDIODRIVER"] = "dummy"
    # Under AddressSanitizer: the X server's client libraries that SDL loads and unloads leave
    # a few bytes behind, in frames of no module by then; the game's own are checked elsewhere.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    game = subprocess.Popen([tarvo, "--window", "--mute", *args], cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return game, env


def window_game_replays_on_the_terminal(xvfb, work, tarvo):
    folder = os.path.join(work, "window")
    os.makedirs(folder)
    game, env = in_the_window(xvfb, folder, tarvo, "--record", "window.rpl", "--screenshot",
                              "window.png")
    try:
        window = window_of(env, game.pid)
        record = os.path.join(folder, "window.rpl")
        expected = 0
        for text in ["Ann", *GUESSES]:
            xdotool(env, "windowfocus", "--sync", window)
            xdotool(env, "type", "--delay", "30", text)
            xdotool(env, "key", "--delay", "30", "Return")
            expected += len(text) + 1
            wait_for(f"{text} in the recording", lambda: keys_recorded(record) >= expected)
        game.send_signal(signal.SIGTERM)
        game.wait(DEADLINE)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    check(b"\nend " in read(record), "the window's recording has no end")

    tmux = Tmux(f"rpl-window-{os.getpid()}-{int(time.time() * 1000) % 100000}")
    try:
        start_on_board(tmux, folder, tarvo, "--replay", "window.rpl", "--screenshot",
                       "terminal.png", "--mute")
        status = os.path.join(folder, "status.txt")
        wait_for("the end of the replay on the terminal",
                 lambda: os.path.exists(status) and os.path.getsize(status) > 0)
    finally:
        tmux.kill()
    check(read(os.path.join(folder, "terminal.png")) == read(os.path.join(folder, "window.png")),
          "the window's game replays on the terminal to another picture")


def terminal_game_replays_in_the_window(xvfb, work, tarvo):
    folder = os.path.join(work, "terminal")
    os.makedirs(folder)
    tmux = Tmux(f"rpl-term-{os.getpid()}-{int(time.time() * 1000) % 100000}")
    record = os.path.join(folder, "terminal.rpl")
    try:
        start_on_board(tmux, folder, tarvo, "--record", "terminal.rpl", "--screenshot",
                       "terminal.png", "--mute")
        expected = 0
        for text in ["Bo", *GUESSES]:
            tmux.keys(text, literal=True)
            tmux.keys("Enter")
            expected += len(text) + 1
            wait_for(f"{text} in the recording", lambda: keys_recorded(record) >= expected)
        pane = int(tmux.show("#{pane_pid}"))
        games = [pid for pid, name, parent in processes() if parent == pane and name == "tarvo"]
        check(len(games) == 1, f"the game under the pane: {games}")
        os.kill(games[0], signal.SIGTERM)
        status = os.path.join(folder, "status.txt")
        wait_for("the end of the game on the terminal",
                 lambda: os.path.exists(status) and os.path.getsize(status) > 0)
    finally:
        tmux.kill()
    check(b"\nend " in read(record), "the terminal's recording has no end")

    game, _ = in_the_window(xvfb, folder, tarvo, "--replay", "terminal.rpl", "--screenshot",
                            "window.png")
    try:
        _, errors = game.communicate(timeout=DEADLINE)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    check(game.returncode == 0, f"the replay in the window: status {game.returncode}, {errors!r}")
    check(read(os.path.join(folder, "window.png")) == read(os.path.join(folder, "terminal.png")),
          "the terminal's game replays in the window to another picture")


if __name__ == "__main__":
    sys.exit(xvfb_main(__doc__, "tarvo-replay-window-", ("tmux",),
                       [window_game_replays_on_the_terminal,
                        terminal_game_replays_in_the_window]))
