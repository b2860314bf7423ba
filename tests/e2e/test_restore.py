#!/usr/bin/env python3
"""End-to-end test: every way out of the game gives the terminal back as it was found.

Usage: test_restore.py path/to/tarvo

tarvo runs inside tmux at 80 x 25, once for each way out: the three ends of the game
(F2 at the intro, Esc and Y on the board, F2 and Y on the win screen), Ctrl+C, SIGTERM,
SIGHUP and SIGINT sent with kill, a fatal error after the terminal was taken over (a WAV
recording into a folder that does not exist), and SIGTERM while the help viewer runs. After
each, the tty modes (`stty -g`) are the ones from before the start, the cursor is visible,
the keypad is back in its numeric mode, no alternate screen is left on and "scr.tmp" is
gone. After SIGKILL during help the file may stay behind; the test only cleans up. A
terminal that goes away during the intro, with no SIGHUP passed on, ends the game too. The cases run side by side, each on its own tmux server.
"""

import os
import shutil
import signal
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import DEADLINE, Failure, Tmux, at, check, wait_until  # noqa: E402

INTRO_DEADLINE = 30.0  # seconds: a key at the intro is seen between two of its tunes
WIN_DEADLINE = 30.0  # the falling sweeps, then F2 is seen after the chunk of the tune playing


def children(pid):
    """Process ids whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The name in parentheses may hold blanks; the parent's id is the second field after.
        if int(stat[stat.rindex(")") + 2:].split()[1]) == pid:
            found.append(int(entry))
    return found


def descendants(pid):
    found = children(pid)
    for child in list(found):
        found += descendants(child)
    return found


def program_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


class Run:
    """One start of tarvo in a private tmux server, wrapped in a shell that notes the tty
    modes before and after and the exit status, and then waits."""

    def __init__(self, work, tarvo, name, args=(), intro=False, viewer=False):
        self.folder = os.path.join(work, name)
        os.mkdir(self.folder)
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(os.path.join(runtime, "tarvo"), 0o700)
        if not intro:  # the intro has been shown on this boot already
            with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
                marker.write(bytes([67]))
        build = os.path.dirname(os.path.abspath(tarvo))
        path = f"{build}:/usr/bin:/bin" if viewer else "/usr/bin:/bin"
        script = os.path.join(self.folder, "pane.sh")
        with open(script, "w") as f:
            # The shell outlives every signal the game gets (a trapped signal is reset to its
            # default for the game). An erase character other than the usual one shows that
            # the modes come back as they were found, not as some default.
            f.write('trap : INT TERM HUP\n'
                    'export TERM=xterm-256color\n'
                    f'export PATH="{path}"\n'
                    'stty erase ^H\n'
                    'stty -g > before.txt\n'
                    f'"$@" --mute {" ".join(args)}\n'
                    'echo $? > status.txt\n'
                    'stty -g > after.txt\n'
                    'exec sleep 600\n')
        self.tmux = Tmux(f"tarvo-restore-{os.getpid()}-{name}")
        self.tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
                      "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8",
                      "-c", self.folder, "sh", script, os.path.abspath(tarvo))
        self.shell = int(self.tmux.show("#{pane_pid}"))
        self.left_behind = []  # processes to end when the case is over

    def file(self, name):
        return os.path.join(self.folder, name)

    def game_pid(self):
        """The game's process id, once it runs."""
        found = []

        def running():
            found[:] = [p for p in children(self.shell) if program_name(p) == "tarvo"]
            return bool(found)

        wait_until("the game's process", running, self.tmux)
        return found[0]

    def on_board(self):
        wait_until("the name entry", lambda: at(self.tmux.lines(), 3, 4, 12) == " Your Name: "
                   and self.tmux.show("#{cursor_flag}") == "1", self.tmux)
        self.tmux.keys("Ann", literal=True)
        self.tmux.keys("Enter")
        wait_until("the guess entry",
                   lambda: at(self.tmux.lines(), 5, 3, 13) == " Your Input: "
                   and self.tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15",
                   self.tmux)

    def confirm(self):
        wait_until("the confirmation",
                   lambda: at(self.tmux.lines(), 25, 21, 14) == "Are you sure ?", self.tmux)
        self.tmux.keys("y")

    def ended(self, deadline=DEADLINE):
        wait_until("the end of the program",
                   lambda: os.path.exists(self.file("after.txt"))
                   and os.path.getsize(self.file("after.txt")) > 0, self.tmux, deadline)
        with open(self.file("status.txt")) as f:
            return int(f.read().strip())

    def check_restored(self, status, expected_status):
        check(status == expected_status, f"exit status {status}, expected {expected_status}")
        with open(self.file("before.txt")) as f:
            before = f.read().strip()
        with open(self.file("after.txt")) as f:
            after = f.read().strip()
        check(before == after, f"tty modes changed:\n before {before}\n after  {after}")
        check(self.tmux.show("#{cursor_flag}") == "1", "the cursor is hidden")
        check(self.tmux.show("#{alternate_on}") == "0", "the alternate screen is still on")
        check(self.tmux.show("#{keypad_flag} #{keypad_cursor_flag}") == "0 0",
              "the keypad is still in its application mode")
        check(not os.path.lexists(self.file("scr.tmp")), "scr.tmp is still there")

    def close(self):
        self.tmux.kill()
        for pid in [self.shell, *self.left_behind]:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass


def quit_at_intro(run):
    # F2 counts once the picture is drawn and the intro waits; it is seen between two of its
    # tunes. Pressed again each second until then, so that an early press does not matter.
    wait_until("the intro's picture",
               lambda: "F1 = CONTINUE" in run.tmux.lines()[0], run.tmux)
    pressed = [0.0]

    def ended_after_f2():
        if os.path.exists(run.file("after.txt")) and os.path.getsize(run.file("after.txt")) > 0:
            return True
        if time.monotonic() - pressed[0] > 1.0:
            run.tmux.keys("F2")
            pressed[0] = time.monotonic()
        return False

    wait_until("the end after F2", ended_after_f2, run.tmux, INTRO_DEADLINE)
    return run.ended(), 0


def quit_on_board(run):
    run.on_board()
    run.tmux.keys("Escape")
    run.confirm()
    return run.ended(), 0


def quit_after_win(run):
    run.on_board()
    run.tmux.keys("F3")  # Snitch: the secret shows at row 4, column 16
    run.confirm()
    secret = []

    def revealed():
        secret[:] = [at(run.tmux.lines(), 4, 16, 4)]
        return secret[0].isdigit()

    wait_until("the revealed secret", revealed, run.tmux)
    run.tmux.keys(secret[0], literal=True)
    run.tmux.keys("Enter")
    wait_until("the win greeting", lambda: at(run.tmux.lines(), 6, 26, 7) == "Bravooo",
               run.tmux, WIN_DEADLINE)
    run.tmux.keys("F2")
    wait_until("the confirmation", lambda: at(run.tmux.lines(), 25, 21, 14) == "Are you sure ?",
               run.tmux, WIN_DEADLINE)
    run.tmux.keys("y")
    return run.ended(), 0


def ctrl_c(run):
    run.on_board()
    run.tmux.keys("C-c")
    return run.ended(), 128 + signal.SIGINT


def sent(signal_number):
    def send(run):
        run.on_board()
        os.kill(run.game_pid(), signal_number)
        return run.ended(), 128 + signal_number

    return send


def fatal_error(run):
    # The recording is opened after the terminal is taken over; its folder does not exist.
    return run.ended(), 1


def into_help(run):
    """F1 on the board; returns the game's pid once the viewer shows the help text."""
    run.on_board()
    game = run.game_pid()
    run.tmux.keys("F1")
    wait_until("the help text in kavro",
               lambda: "Tarvolenquistramonde v(1.0)" in run.tmux.lines()[1], run.tmux)
    check(os.path.exists(run.file("scr.tmp")), "no scr.tmp while the viewer runs")
    run.left_behind = descendants(game)
    return game


def term_during_help(run):
    os.kill(into_help(run), signal.SIGTERM)
    return run.ended(), 128 + signal.SIGTERM


def hang_up_at_intro(run):
    # The terminal goes away while the intro plays its tunes, and the shell keeps SIGHUP to
    # itself: the game has to notice by itself and end.
    wait_until("the intro's picture",
               lambda: "F1 = CONTINUE" in run.tmux.lines()[0], run.tmux)
    game = run.game_pid()
    run.tmux.kill()
    end = time.monotonic() + DEADLINE
    while os.path.exists(f"/proc/{game}") and program_name(game) == "tarvo":
        check(time.monotonic() < end, "the game runs on after its terminal went away")
        time.sleep(0.05)
    return None, None  # no terminal left to look at


def kill_during_help(run):
    os.kill(into_help(run), signal.SIGKILL)
    return run.ended(), None  # the terminal cannot be put back; scr.tmp may stay


CASES = [
    # name, what leads out, arguments, intro shown, kavro on the PATH
    ("intro-f2", quit_at_intro, (), True, False),
    ("board-esc-y", quit_on_board, (), False, False),
    ("win-f2-y", quit_after_win, (), False, False),
    ("ctrl-c", ctrl_c, (), False, False),
    ("sigterm", sent(signal.SIGTERM), (), False, False),
    ("sighup", sent(signal.SIGHUP), (), False, False),
    ("sigint", sent(signal.SIGINT), (), False, False),
    ("fatal-error", fatal_error, ("--wav", "/nonexistent/dir/x.wav"), False, False),
    ("help-sigterm", term_during_help, (), False, True),
    ("help-sigkill", kill_during_help, (), False, True),
    ("intro-hang-up", hang_up_at_intro, (), True, False),
]


def run_case(work, tarvo, case, failures):
    name, way_out, args, intro, viewer = case
    run = None
    try:
        run = Run(work, tarvo, name, args, intro, viewer)
        status, expected = way_out(run)
        if expected is not None:
            run.check_restored(status, expected)
    except Failure as failure:
        failures.append(f"{name}: {failure}")
    except Exception as error:  # noqa: BLE001 - a broken case must not pass silently
        failures.append(f"{name}: {type(error).__name__}: {error}")
    finally:
        if run is not None:
            run.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tarvo = sys.argv[1]
    if not os.access(tarvo, os.X_OK):
        print(f"FAIL: no program {tarvo}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="tarvo-e2e-restore-")
    failures = []
    try:
        threads = [threading.Thread(target=run_case, args=(work, tarvo, case, failures))
                   for case in CASES]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        for failure in sorted(failures):
            print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
