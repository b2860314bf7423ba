#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test: every way out of the game gives the terminal back as it was found.

Usage: test_restore.py path/to/tarvo

tarvo runs inside tmux at 80 x 25, once for each way out: the three ends of the game
(F2 at the intro, Esc and Y on the board, F2 and Y on the win screen), Ctrl+C, SIGTERM,
SIGHUP and SIGINT sent with kill, each pair of them sent together, a fatal error at the
start (a WAV recording into a folder that does not exist, refused before the terminal is
taken; test_named_files.py ends a game whose recording failed on the way), and, while the
help viewer runs, SIGTERM, Ctrl+C, a viewer that ignores SIGTERM, a FIFO put in place of the
screen file, and a viewer that leaves mouse reporting, bracketed paste and the keypad
changed, or a scroll region, origin mode, insert mode, the line-drawing set and
attributes left on; every other signal whose default ends a process (QUIT, USR1, USR2, ALRM, VTALRM,
PROF, XCPU, XFSZ, PWR, STKFLT, PIPE, IO) sent with kill, after which the game ends by that
signal itself. Under `sh -c` in an interactive shell, Ctrl+Z and fg twice bring the game back
each time. After each, the tty modes (`stty -g`) are the ones from before the start, the
cursor is visible, the keypad is back in its numeric mode, no alternate screen is left on, no process the game started outlives
it, the game's own folder is gone and a "scr.tmp" of the player's in the current folder is
as it was. After SIGKILL during help the folder may stay behind; the test only cleans up. A
terminal that goes away during the intro, or while the viewer runs, with no SIGHUP passed
on, ends the game too (and the viewer within a second). The cases run side by side, each
on its own tmux server.
"""

import os
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (DEADLINE, Failure, Tmux, at, check, processes, run_folders,  # noqa: E402
                          run_together, verdict, wait_until)

INTRO_DEADLINE = 30.0  # seconds: a key at the intro is seen between two of its tunes
WIN_DEADLINE = 30.0  # the falling sweeps, then F2 is seen after the chunk of the tune playing


KAVRO = "kavro"  # the viewer built beside tarvo
PLAYERS_FILE = b"the player's own scr.tmp\n" + bytes(range(256))


def children(pid):
    """Process ids whose parent is pid."""
    return [child for child, _, parent in processes() if parent == pid]


def descendants(pid):
    found = children(pid)
    for child in list(found):
        found += descendants(child)
    return found


def state(pid):
    """The process's state letter (R, S, T for stopped, Z...), or "" when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return ""
    return stat[stat.rindex(")") + 2]


def gone(pid):
    return state(pid) in ("", "Z")


def program_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


class Run:
    """One start of tarvo in a private tmux server, wrapped in a shell that notes the tty
    modes before and after and the exit status, and then waits."""

    def __init__(self, work, tarvo, name, args=(), intro=False, viewer=None,
                 interactive=False, own_status=False):
        """`viewer`: None (no kavro on the PATH), KAVRO (the one built beside tarvo) or the
        text of a shell script that takes kavro's place. `interactive`: tarvo runs under
        `sh -c` started from an interactive shell with job control. `own_status`: a small
        waiter between the shell and the game notes in how.txt how the game ended ("signal N"
        or "exit N"), which the shell's status cannot tell apart."""
        self.folder = os.path.join(work, name)
        os.mkdir(self.folder)
        runtime = os.path.join(self.folder, "runtime")
        self.runtime = runtime
        os.makedirs(os.path.join(runtime, "tarvo"), 0o700)
        with open(self.file("scr.tmp"), "wb") as mine:  # the player's own, never touched
            mine.write(PLAYERS_FILE)
        if not intro:  # the intro has been shown on this boot already
            with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
                marker.write(bytes([67]))
        build = os.path.dirname(os.path.abspath(tarvo))
        path = "/usr/bin:/bin"
        if viewer == KAVRO:
            path = f"{build}:{path}"
        elif viewer is not None:
            fake = os.path.join(self.folder, "bin")
            os.mkdir(fake)
            with open(os.path.join(fake, "kavro"), "w") as f:
                f.write("#!/bin/sh\n" + viewer)
            os.chmod(os.path.join(fake, "kavro"), 0o755)
            path = f"{fake}:{path}"
            # The game looks for kavro beside itself first: a copy of it stands beside the
            # stand-in.
            shutil.copy2(tarvo, fake)
            tarvo = os.path.join(fake, os.path.basename(tarvo))
        self.tmux = Tmux(f"tarvo-restore-{os.getpid()}-{name}")
        if interactive:
            self.start_interactive(tarvo, runtime, path, args)
        else:
            self.start_in_script(tarvo, runtime, path, args, own_status)
        self.shell = int(self.tmux.show("#{pane_pid}"))
        self.left_behind = []  # processes to end when the case is over

    def start_in_script(self, tarvo, runtime, path, args, own_status=False):
        script = os.path.join(self.folder, "pane.sh")
        waiter = ""
        if own_status:
            waiter = f'"{sys.executable}" {self.file("waiter.py")} '
            with open(self.file("waiter.py"), "w") as f:
                f.write(WAITER)
        with open(script, "w") as f:
            # The shell outlives every signal the game gets (a trapped signal is reset to its
            # default for the game). An erase character other than the usual one shows that
            # the modes come back as they were found, not as some default.
            f.write('trap : INT TERM HUP\n'
                    'export TERM=xterm-256color\n'
                    f'export PATH="{path}"\n'
                    'stty erase ^H\n'
                    'stty -g > before.txt\n'
                    f'{waiter}"$@" --mute {" ".join(args)}\n'
                    'echo $? > status.txt\n'
                    'stty -g > after.txt\n'
                    'exec sleep 600\n')
        self.tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
                      "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8",
                      "-c", self.folder, "sh", script, os.path.abspath(tarvo))

    def start_interactive(self, tarvo, runtime, path, args):
        # bash with job control, as a player's terminal has it; the game is not its child but
        # the child of the sh that the command line starts, as under `make play`.
        self.tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
                      "-c", self.folder, "env", "-i", f"HOME={self.folder}",
                      "TERM=xterm-256color", f"XDG_RUNTIME_DIR={runtime}", "LANG=C.UTF-8",
                      f"PATH={path}", "PS1=PROMPT$ ", "bash", "--norc", "--noprofile", "-i")
        wait_until("the shell's prompt", lambda: "PROMPT$" in self.tmux.lines()[0], self.tmux)
        inner = ('stty erase ^H; stty -g > before.txt; "$0" --mute ' + " ".join(args) +
                 '; echo $? > status.txt; stty -g > after.txt')
        self.tmux.keys(f"sh -c '{inner}' {os.path.abspath(tarvo)}", literal=True)
        self.tmux.keys("Enter")

    def file(self, name):
        return os.path.join(self.folder, name)

    def game_pid(self):
        """The game's process id, once it runs."""
        found = []

        def running():
            found[:] = [p for p in descendants(self.shell) if program_name(p) == "tarvo"]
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
        self.check_nothing_left()
        self.check_files_kept()

    def check_nothing_left(self):
        """No process the game started runs on after it."""
        for pid in self.left_behind:
            check(gone(pid), f"{program_name(pid)} ({pid}) outlived the game")

    def check_files_kept(self):
        """The player's scr.tmp is as it was; the game's own folder went with it."""
        with open(self.file("scr.tmp"), "rb") as f:
            check(f.read() == PLAYERS_FILE, "the player's scr.tmp changed")
        check(run_folders(self.runtime) == [], f"left behind: {run_folders(self.runtime)}")

    def close(self):
        self.tmux.kill()
        for pid in [self.shell, *self.left_behind, *descendants(self.shell)]:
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


# Runs the game as its child in the same process group and notes how it ended, then ends as
# the shell would report the game's end.
WAITER = """import os, subprocess, sys
status = subprocess.call(sys.argv[1:])
with open("how.txt", "w") as f:
    f.write(f"signal {-status}" if status < 0 else f"exit {status}")
sys.exit(128 - status if status < 0 else status)
"""


def sent_for_its_own_end(signal_number):
    # A signal whose default ends the process: the terminal is given back first, then the
    # game ends by the signal itself.
    def send(run):
        run.on_board()
        os.kill(run.game_pid(), signal_number)
        status = run.ended()
        with open(run.file("how.txt")) as f:
            how = f.read().strip()
        check(how == f"signal {signal_number}", f"the game ended with {how}")
        return status, 128 + signal_number

    return send


def fatal_error(run):
    # The recording's folder does not exist: refused before the terminal is taken.
    return run.ended(), 1


def into_help(run):
    """F1 on the board; returns the game's pid once the viewer shows the help text."""
    run.on_board()
    game = run.game_pid()
    run.tmux.keys("F1")
    wait_until("the help text in kavro",
               lambda: "Tarvolenquistramonde v(1.0)" in run.tmux.lines()[1], run.tmux)
    folders = run_folders(run.runtime)
    check(len(folders) == 1 and os.path.exists(os.path.join(folders[0], "scr.tmp")),
          f"no scr.tmp in the game's own folder while the viewer runs: {folders}")
    run.left_behind = descendants(game)
    return game


def term_during_help(run):
    os.kill(into_help(run), signal.SIGTERM)
    return run.ended(), 128 + signal.SIGTERM


def ctrl_c_during_help(run):
    # Ctrl+C ends the game at any time, as the manual says: while the viewer runs too.
    into_help(run)
    run.tmux.keys("C-c")
    return run.ended(), 128 + signal.SIGINT


def sent_together(*signals):
    # Which of them the game sees first is the system's choice when they are pending at once;
    # the game ends by that one, once.
    def send(run):
        run.on_board()
        game = run.game_pid()
        for signal_number in signals:
            try:
                os.kill(game, signal_number)
            except ProcessLookupError:
                break  # the game already ended by the ones before: together means at once

        status = run.ended()
        check(status in [128 + s for s in signals], f"exit status {status}")
        return status, status

    return send


def hang_up_at_intro(run):
    # The terminal goes away while the intro plays its tunes, and the shell keeps SIGHUP to
    # itself: the game has to notice by itself and end.
    wait_until("the intro's picture",
               lambda: "F1 = CONTINUE" in run.tmux.lines()[0], run.tmux)
    game = run.game_pid()
    run.tmux.kill()
    end = time.monotonic() + DEADLINE
    while not gone(game):
        check(time.monotonic() < end, "the game runs on after its terminal went away")
        time.sleep(0.05)
    return None, None  # no terminal left to look at


def hang_up_during_help(run):
    # The terminal goes away while the viewer shows the help, and nobody passes SIGHUP on:
    # the game notices, ends the viewer and itself within a second.
    game = into_help(run)
    run.tmux.kill()
    end = time.monotonic() + 1.5
    for pid in [game, *run.left_behind]:
        while not gone(pid):
            check(time.monotonic() < end, f"{program_name(pid)} runs on after the terminal "
                  "went away")
            time.sleep(0.02)
    with open(run.file("status.txt")) as f:
        status = int(f.read().strip())
    check(status == 128 + signal.SIGHUP, f"exit status {status}")
    run.check_files_kept()
    return None, None


def deaf_viewer(run):
    # A viewer that ignores SIGTERM is killed after a short grace.
    game = run.game_pid()
    run.on_board()
    run.tmux.keys("F1")
    wait_until("the viewer", lambda: "a viewer that ignores SIGTERM" in run.tmux.lines()[1],
               run.tmux)
    run.left_behind = descendants(game)
    os.kill(game, signal.SIGTERM)
    return run.ended(), 128 + signal.SIGTERM


DEAF_VIEWER = ("trap '' TERM HUP\n"
               "printf '\\033[H\\033[2J\\nTarvolenquistramonde v(1.0): "
               "a viewer that ignores SIGTERM\\n'\n"
               "exec sleep 600\n")


def fifo_as_screen_file(run):
    # While the viewer runs, a FIFO takes the screen file's place: the game neither waits
    # on it nor stops; the board comes back from memory and the game goes on.
    into_help(run)
    screen_file = os.path.join(run_folders(run.runtime)[0], "scr.tmp")
    os.remove(screen_file)
    os.mkfifo(screen_file)
    run.tmux.keys("q")
    wait_until("the board back", lambda: at(run.tmux.lines(), 3, 16, 3) == "Ann"
               and run.tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15",
               run.tmux)
    run.tmux.keys("Escape")
    run.confirm()
    return run.ended(), 0


def viewer_leaves_modes_on(run):
    # Mouse reporting, bracketed paste and the keypad as a viewer may leave them: the game
    # sets them back to its own.
    run.on_board()
    run.tmux.keys("F1")
    wait_until("the board back after the viewer",
               lambda: os.path.exists(run.file("viewer-ran"))
               and run.tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15",
               run.tmux)
    flags = run.tmux.show("#{mouse_any_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} "
                          "#{keypad_flag}")
    check(flags == "0 0 1 1", f"mouse, SGR mouse, cursor keys, keypad flags: {flags}")
    # Pasted text arrives as it was typed, with no bracketing sequences around it.
    run.tmux.run("set-buffer", "-b", "pasted", "12")
    run.tmux.run("paste-buffer", "-p", "-b", "pasted", "-t", "game")
    wait_until("the pasted digits", lambda: at(run.tmux.lines(), 5, 16, 4) == "12  ", run.tmux)
    check(at(run.tmux.lines(), 25, 21, 14) != "Are you sure ?", "the paste brought an Esc")
    run.tmux.keys("Escape")
    run.confirm()
    return run.ended(), 0


def viewer_leaves_placement_changed(run):
    # A scroll region, origin mode, insert mode, the line-drawing set, attributes and no
    # autowrap as a viewer may leave them: the board comes back where and as it was.
    run.on_board()
    before = run.tmux.lines()
    run.tmux.keys("F1")
    wait_until("the board back after the viewer",
               lambda: os.path.exists(run.file("viewer-ran"))
               and run.tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 4 15"
               and run.tmux.lines()[1:24] == before[1:24], run.tmux)
    flags = run.tmux.show("#{insert_flag} #{origin_flag} #{wrap_flag} #{scroll_region_upper} "
                          "#{scroll_region_lower}")
    check(flags == "0 0 1 0 24", f"insert, origin, wrap flags, scroll region: {flags}")
    run.tmux.keys("Escape")
    run.confirm()
    return run.ended(), 0


PLACEMENT_VIEWER = ("printf '\\033[5;10r\\033[?6h\\033[4h\\033(0\\033[1;5;7m\\033[?7l'\n"
                    ": > viewer-ran\n")


MODES_VIEWER = ("printf '\\033[?1000h\\033[?1002h\\033[?1006h\\033[?2004h\\033[?1l\\033>'\n"
                ": > viewer-ran\n")


def ctrl_z_twice_under_sh_c(run):
    run.on_board()
    game = run.game_pid()
    job = [pid for pid in children(run.shell)]
    check(game not in job, "the game is the shell's own child")
    for turn in range(2):
        run.tmux.keys("C-z")
        wait_until(f"the job stopped ({turn + 1})",
                   lambda: state(game) == "T" and all(state(p) == "T" for p in job), run.tmux)
        # The pane is wiped, so that the board shows again only once the game has drawn it:
        # it has the terminal back then, and the next key is its own.
        run.tmux.run("send-keys", "-R", "-t", "game")
        run.tmux.run("clear-history", "-t", "game")
        wait_until("the pane wiped", lambda: at(run.tmux.lines(), 3, 16, 3) != "Ann", run.tmux)
        run.tmux.keys("fg", literal=True)
        run.tmux.keys("Enter")
        wait_until(f"the game back after fg ({turn + 1})",
                   lambda: state(game) not in ("T", "")
                   and at(run.tmux.lines(), 3, 16, 3) == "Ann"
                   and at(run.tmux.lines(), 5, 16, turn) == "12"[:turn]
                   and run.tmux.show("#{alternate_on}") == "1", run.tmux)
        digit = str(turn + 1)
        run.tmux.keys(digit, literal=True)
        wait_until(f"the game answering after fg ({turn + 1})",
                   lambda: at(run.tmux.lines(), 5, 16 + turn, 1) == digit, run.tmux)
    run.tmux.keys("Escape")
    run.confirm()
    return run.ended(), 0


def kill_during_help(run):
    os.kill(into_help(run), signal.SIGKILL)
    return run.ended(), None  # the terminal cannot be put back; scr.tmp may stay


CASES = [
    # name, what leads out, arguments, intro shown, viewer, under sh -c from a shell, and
    # (where given) whether a waiter notes how the game ended
    ("intro-f2", quit_at_intro, (), True, None, False),
    ("board-esc-y", quit_on_board, (), False, None, False),
    ("win-f2-y", quit_after_win, (), False, None, False),
    ("ctrl-c", ctrl_c, (), False, None, False),
    ("sigterm", sent(signal.SIGTERM), (), False, None, False),
    ("sighup", sent(signal.SIGHUP), (), False, None, False),
    ("sigint", sent(signal.SIGINT), (), False, None, False),
    ("sigterm-sighup", sent_together(signal.SIGTERM, signal.SIGHUP), (), False, None, False),
    ("sighup-sigterm", sent_together(signal.SIGHUP, signal.SIGTERM), (), False, None, False),
    ("sigint-sigterm", sent_together(signal.SIGINT, signal.SIGTERM), (), False, None, False),
    ("sigterm-sigint", sent_together(signal.SIGTERM, signal.SIGINT), (), False, None, False),
    ("sighup-sigint", sent_together(signal.SIGHUP, signal.SIGINT), (), False, None, False),
    ("sigint-sighup-sigterm",
     sent_together(signal.SIGINT, signal.SIGHUP, signal.SIGTERM), (), False, None, False),
    ("fatal-error", fatal_error, ("--wav", "/nonexistent/dir/x.wav"), False, None, False),
    ("help-sigterm", term_during_help, (), False, KAVRO, False),
    ("help-ctrl-c", ctrl_c_during_help, (), False, KAVRO, False),
    ("help-deaf-viewer", deaf_viewer, (), False, DEAF_VIEWER, False),
    ("help-fifo", fifo_as_screen_file, (), False, KAVRO, False),
    ("help-modes", viewer_leaves_modes_on, (), False, MODES_VIEWER, False),
    ("help-placement", viewer_leaves_placement_changed, (), False, PLACEMENT_VIEWER, False),
    ("help-sigkill", kill_during_help, (), False, KAVRO, False),
    ("help-hang-up", hang_up_during_help, (), False, KAVRO, False),
    ("intro-hang-up", hang_up_at_intro, (), True, None, False),
    ("sh-c-ctrl-z-twice", ctrl_z_twice_under_sh_c, (), False, None, True),
] + [
    (f"sig{signal.Signals(n).name[3:].lower()}", sent_for_its_own_end(n), (), False, None, False,
     True)
    for n in (signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
              signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGPWR, signal.SIGSTKFLT,
              signal.SIGPIPE, signal.SIGIO)
]


def run_case(work, tarvo, case, failures):
    name, way_out, args, intro, viewer, interactive, *own_status = case
    run = None
    try:
        run = Run(work, tarvo, name, args, intro, viewer, interactive, bool(own_status))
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
        run_together([lambda case=case: run_case(work, tarvo, case, failures) for case in CASES])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
