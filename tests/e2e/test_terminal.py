#!/usr/bin/env python3
"""End-to-end test of the game on a real terminal: tarvo runs inside tmux at 80 x 25.

Usage: test_terminal.py path/to/tarvo

Types a name and a guess, asks to quit and confirms, then checks that the terminal is left as
it was found: the same tty modes, no alternate screen, and the last screen still in view.
"""

import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import Failure, Tmux, at, check, wait_until  # noqa: E402

def run(tarvo):
    work = tempfile.mkdtemp(prefix="tarvo-e2e-")
    tmux = Tmux(f"tarvo-e2e-{os.getpid()}-{int(time.time() * 1000) % 100000}")
    try:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        # The intro has been shown on this boot already: the game starts on the board.
        os.mkdir(os.path.join(runtime, "tarvo"), 0o700)
        with open(os.path.join(runtime, "tarvo", "intro-shown"), "wb") as marker:
            marker.write(bytes([67]))

        script = os.path.join(work, "pane.sh")
        with open(script, "w") as f:
            # tmux sets TERM itself; the game gets a terminal type every system has.
            f.write('export TERM=xterm-256color\n'
                    'stty -g > before.txt\n'
                    '"$1"\n'
                    'echo $? > status.txt\n'
                    'stty -g > after.txt\n'
                    'exec sleep 600\n')
        tmux.run("new-session", "-d", "-s", "game", "-x", "80", "-y", "25",
                 "-e", f"XDG_RUNTIME_DIR={runtime}", "-e", "LANG=C.UTF-8", "-c", work,
                 "sh", script, os.path.abspath(tarvo))

        # The board asks for the name: the label at row 3, column 4, the entry cursor after it.
        wait_until("the name entry",
                   lambda: at(tmux.lines(), 3, 4, 12) == " Your Name: "
                   and tmux.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "1 2 15", tmux)

        # The board's colours: 7 on 14 for the label (grey on brown: 14 keeps its low three
        # bits), 14 on 1 for the title, as the nearest colours of the 256-colour palette.
        rows = tmux.coloured_rows()
        check(all(c[1:] == (248, 130) for c in rows[2][3:15]),
              f"row 3 label colours: {rows[2][3:15]}")
        check(rows[0][26][1:] == (227, 19), f"title colours: {rows[0][26]}")

        tmux.keys("Ann", literal=True)
        tmux.keys("Enter")
        wait_until("the name on the board and the guess entry",
                   lambda: at(tmux.lines(), 3, 16, 3) == "Ann"
                   and at(tmux.lines(), 5, 3, 13) == " Your Input: "
                   and tmux.show("#{cursor_y} #{cursor_x}") == "4 15", tmux)
        # The number field shows the PC's solid block (character 254) for every digit.
        wait_until("the hidden number", lambda: at(tmux.lines(), 4, 16, 4) == "\u25a0" * 4, tmux)

        tmux.keys("1234", literal=True)
        wait_until("the digits in the entry field",
                   lambda: at(tmux.lines(), 5, 16, 4) == "1234", tmux)
        tmux.keys("Enter")
        wait_until("the guess in the history",
                   lambda: any("1234" in row for row in tmux.lines()[6:24])
                   and at(tmux.lines(), 5, 16, 4) == "    ",
                   tmux)

        tmux.keys("Escape")
        wait_until("the quit confirmation",
                   lambda: at(tmux.lines(), 25, 21, 30) == "Are you sure ?,  <Y>es   <N>o ",
                   tmux)
        tmux.keys("y")
        status_file = os.path.join(work, "after.txt")
        wait_until("the end of the program", lambda: os.path.exists(status_file)
                   and os.path.getsize(status_file) > 0, tmux)

        with open(os.path.join(work, "status.txt")) as f:
            status = f.read().strip()
        check(status == "0", f"exit status {status}")
        with open(os.path.join(work, "before.txt")) as f:
            before = f.read().strip()
        with open(status_file) as f:
            after = f.read().strip()
        check(before == after, f"tty modes changed:\n before {before}\n after  {after}")
        check(tmux.show("#{alternate_on}") == "0", "the alternate screen is still on")
        check(tmux.show("#{cursor_flag}") == "1", "the cursor is still hidden")
        # The last screen stays in view on the terminal's own screen.
        shown = tmux.run("capture-pane", "-p", "-t", "game", "-S", "-100")
        check("Your Name: Ann" in shown and "1234" in shown,
              f"the last screen is not in view:\n{shown}")
    finally:
        tmux.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(sys.argv[1])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
