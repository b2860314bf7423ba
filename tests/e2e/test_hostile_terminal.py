#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of tarvo on a hostile terminal: tarvo runs on hostile_terminal.py's
terminal, drawn in a tmux pane at 80 x 25, and that terminal answers its questions slowly,
split, huge, twice, never, late or with absurd values.

Usage: test_hostile_terminal.py path/to/tarvo

Whatever the answers, none of their bytes is typed: the name entry stays empty until a name
is typed, and the name is what was typed; the game ends from the board with the terminal's
modes as before and nothing left over for the shell. The terminal's own keys in the kitty
keyboard protocol and in modifyOtherKeys end the game as Ctrl+C does (Ctrl+Z suspends it, the
terminal restored meanwhile), and a resize during
the start-up wait does not end the wait for the answers.
"""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from tmux_session import (Tmux, at, cases_main, check, make_runtime,  # noqa: E402
                          wait_until)

SETTLE = 1.5  # seconds: every answer of every mode has arrived


def start(tmux, work, tarvo, mode):
    """tarvo on the hostile terminal as a second start on this boot (straight to the board),
    the terminal's modes before and after in before.txt and after.txt, its exit status in
    status.txt and whatever the terminal sent after it ended in leftover.txt."""
    runtime = make_runtime(work, intro=False)
    inner = os.path.join(work, "inner.sh")
    with open(inner, "w") as f:
        f.write('stty -g > before.txt\n'
                '"$@"\n'
                'echo $? > status.txt\n'
                'stty -g > after.txt\n'
                'stty raw -echo\n'
                'timeout --foreground 1 cat > leftover.txt\n'
                'echo done > finished.txt\n')
    outer = os.path.join(work, "outer.sh")
    with open(outer, "w") as f:
        f.write(f'python3 {os.path.join(HERE, "hostile_terminal.py")} "$@"\n'
                'exec sleep 600\n')
    tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
             "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8", "-c", work,
             "sh", outer, mode, os.path.join(work, "log.bin"), "sh", inner,
             os.path.abspath(tarvo), "--mute")


def read(work, name):
    with open(os.path.join(work, name), "rb") as f:
        return f.read()


def finished(work):
    return lambda: os.path.exists(os.path.join(work, "finished.txt"))


def check_restored(tmux, work, expected_status):
    wait_until("the end of the program", finished(work), tmux, 20)
    status = read(work, "status.txt").decode().strip()
    check(status == str(expected_status), f"exit status {status}, not {expected_status}")
    before, after = read(work, "before.txt"), read(work, "after.txt")
    check(before == after, f"tty modes changed:\n before {before}\n after  {after}")
    leftover = read(work, "leftover.txt")
    check(leftover == b"", f"the shell got the terminal's answers: {leftover!r}")
    log = read(work, "log.bin")
    if b"\x1b[>1u" in log:
        check(log.rfind(b"\x1b[<u") > log.rfind(b"\x1b[>1u"), "the kitty keys were left on")


def on_board(tmux):
    wait_until("the name entry", lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: ", tmux)


def answers_never_typed(mode):
    def run(tmux, work, tarvo):
        start(tmux, work, tarvo, mode)
        on_board(tmux)
        time.sleep(SETTLE)
        check(at(tmux.lines(), 3, 16, 20).strip() == "",
              f"the answers were typed: {at(tmux.lines(), 3, 16, 20)!r}")
        tmux.keys("Ann", literal=True)
        tmux.keys("Enter")
        wait_until("the guess entry", lambda: at(tmux.lines(), 5, 3, 13) == " Your Input: ",
                   tmux)
        name = at(tmux.lines(), 3, 16, 20).rstrip()
        check(name == "Ann", f"the name is {name!r}")
        tmux.keys("Escape")
        wait_until("the quit confirmation",
                   lambda: at(tmux.lines(), 25, 21, 14) == "Are you sure ?", tmux)
        tmux.keys("y")
        check_restored(tmux, work, 0)
    return run


def terminal_key_ends(mode, sequence):
    def run(tmux, work, tarvo):
        start(tmux, work, tarvo, mode)
        on_board(tmux)
        time.sleep(SETTLE)
        tmux.run("send-keys", "-t", "game", "-H", *[f"{b:02x}" for b in sequence])
        check_restored(tmux, work, 128 + signal.SIGINT)
    return run


def kitty_ctrl_z_suspends(tmux, work, tarvo):
    # The game's process group has no parent in its session (the terminal's own session), so
    # the system drops the stop itself, as it does for every orphaned group: what shows is the
    # suspension's restoring of the terminal, then the game taking it back and playing on.
    start(tmux, work, tarvo, "kitty")
    on_board(tmux)
    time.sleep(SETTLE)
    check(read(work, "log.bin").count(b"\x1b[>1u") == 1, "the kitty keys were not turned on")
    tmux.run("send-keys", "-t", "game", "-H", *[f"{b:02x}" for b in b"\x1b[122;5u"])
    wait_until("the terminal restored and taken back after Ctrl+Z",
               lambda: read(work, "log.bin").count(b"\x1b[>1u") == 2, tmux)
    log = read(work, "log.bin")
    first_on, leave, second_on = (log.find(b"\x1b[>1u"), log.find(b"\x1b[<u"),
                                  log.rfind(b"\x1b[>1u"))
    check(first_on < leave < second_on, "Ctrl+Z did not give the terminal back first")
    check(b"\x1b[?1049l" in log[first_on:second_on], "the alternate screen stayed on")
    check(at(tmux.lines(), 3, 16, 20).strip() == "", "Ctrl+Z was typed")
    tmux.keys("C-c")
    check_restored(tmux, work, 128 + signal.SIGINT)


def resize_keeps_the_wait(tmux, work, tarvo):
    start(tmux, work, tarvo, "resize")
    on_board(tmux)
    time.sleep(SETTLE)
    check(b"\x1b[>1u" in read(work, "log.bin"),
          "the answers that came after the resize were not waited for")
    tmux.keys("C-c")  # the game's terminal is a row taller than the pane: no prompt is read
    check_restored(tmux, work, 128 + signal.SIGINT)


def case(name, run):
    def one(work, tarvo):
        folder = os.path.join(work, name)
        os.mkdir(folder)
        tmux = Tmux(f"tarvo-hostile-{os.getpid()}-{name}-{int(time.time() * 1000) % 100000}")
        try:
            run(tmux, folder, tarvo)
        except Exception as failure:
            raise type(failure)(f"{name}: {failure}") from failure
        finally:
            tmux.kill()
    return one


def main():
    cases = [case(mode, answers_never_typed(mode))
             for mode in ("slow", "split", "huge", "twice", "never", "absurd", "late")]
    cases += [case("kitty-ctrl-c", terminal_key_ends("kitty", b"\x1b[99;5u")),
              case("modify-other-keys-ctrl-c", terminal_key_ends("never", b"\x1b[27;5;99~")),
              case("kitty-ctrl-z", kitty_ctrl_z_suspends),
              case("resize", resize_keeps_the_wait)]
    return cases_main(__doc__, "tarvo-hostile-", cases)


if __name__ == "__main__":
    sys.exit(main())
