#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layering check finds each kind of offending include, one planted at a time, in a
small tree of the program's folders, and passes the same tree without it."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_includes.py")

# A tree that keeps every rule: each folder includes what it may.
CLEAN_TREE = {
    "console/console.cpp": '#include "console/console.h"\n#include <string>\n',
    "rules/turn.cpp": '#include "console/console.h"\n#include "rules/turn.h"\n',
    "screens/board.cpp": '#include "rules/turn.h"\n#include "screens/board.h"\n',
    "flow/game.cpp": '#include "screens/board.h"\n#include "flow/game.h"\n',
    "command_line/command_line.cpp": (
        '#include <cstdio>\n#include "about.h"\n#include "flow/game.h"\n'
        '#include "hosts/terminal/terminal_options.h"\n'),
    "kavro/main.cpp": '#include <curses.h>\n#include "about.h"\n#include "kavro/view.h"\n',
    "hosts/posix/posix_host.cpp": '#include <unistd.h>\n#include "console/host.h"\n',
    "hosts/pc_display/pc_picture.cpp": '#include "console/text_screen.h"\n',
    "hosts/audio/output.cpp": '#include <SDL.h>\n#include "hosts/posix/output_file.h"\n',
    "hosts/terminal/terminal_host.cpp": (
        '#include <termios.h>\n#include "hosts/posix/posix_host.h"\n'
        '#include "hosts/pc_display/pc_palette.h"\n#include "hosts/audio/output.h"\n'),
    "hosts/window/window_host.cpp": '#include <SDL.h>\n#include "hosts/pc_display/pc_picture.h"\n',
    "hosts/web/web_host.cpp": '#include "hosts/pc_display/pc_picture.h"\n',
    "hosts/web/web_main.cpp": '#include "flow/game.h"\n#include "rules/game_state.h"\n',
    "hosts/web/help_viewer.h": '#include "kavro/view_position.h"\n',
    "hosts/headless/headless_host.cpp": '#include "console/host.h"\n',
    "main.cpp": '#include "hosts/terminal/terminal_host.h"\n#include <cstdlib>\n',
}

# One offending include per rule: the file it goes into, the line, and what the report says.
OFFENCES = [
    ("console/console.cpp", '#include "hosts/posix/write_all.h"', "console/ may include only"),
    ("console/console.cpp", "#include <cstdio>", "may use only the C++ standard library"),
    ("console/console.cpp", "#include <cstdlib>", "may use only the C++ standard library"),
    ("console/console.cpp", "#include <iostream>", "may use only the C++ standard library"),
    ("console/console.cpp", "#include <unistd.h>", "may use only the C++ standard library"),
    ("console/console.cpp", '#include "rules/turn.h"', "console/ may include only"),
    ("rules/turn.cpp", '#include "screens/board.h"', "rules/ may include only"),
    ("screens/board.cpp", "#include <curses.h>", "may use only the C++ standard library"),
    ("flow/game.cpp", '#include "hosts/pc_display/pc_palette.h"', "flow/ may include only"),
    ("command_line/command_line.cpp", '#include "hosts/terminal/terminal_host.h"',
     "command_line/ may include only"),
    ("command_line/command_line.cpp", "#include <unistd.h>",
     "may use only the C++ standard library"),
    ("hosts/window/window_host.cpp", '#include "hosts/terminal/input_decoder.h"',
     "a host includes another host (hosts/terminal)"),
    ("hosts/web/web_host.cpp", "#include <hosts/window/key_mapping.h>",
     "a host includes another host (hosts/window)"),
    ("hosts/headless/headless_host.cpp", '#include "flow/game.h"',
     "hosts/headless/ may include only"),
    ("hosts/web/web_host.cpp", '#include "kavro/view_position.h"', "hosts/web/ may include only"),
    ("hosts/pc_display/pc_picture.cpp", '#include "hosts/posix/write_all.h"',
     "hosts/pc_display/ may include only"),
    ("hosts/posix/posix_host.cpp", '#include "hosts/audio/output.h"',
     "hosts/posix/ may include only"),
    ("kavro/main.cpp", '#include "console/console.h"', "kavro/ may include only"),
    ("hosts/gamepad/gamepad_host.cpp", '#include "console/host.h"',
     "src/hosts/gamepad/: a folder the layering check has no rule for"),
]


def write_tree(root: pathlib.Path, extra=None):
    files = dict(CLEAN_TREE)
    if extra:
        path, line = extra
        files[path] = files.get(path, "") + line + "\n"
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def run_check(root: pathlib.Path):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True,
                          text=True, check=False)


class CheckIncludesTest(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            write_tree(pathlib.Path(folder))
            result = run_check(pathlib.Path(folder))
            self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_each_offence_is_found_and_named(self):
        for path, line, report in OFFENCES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as folder:
                write_tree(pathlib.Path(folder), (path, line))
                result = run_check(pathlib.Path(folder))
                self.assertEqual(result.returncode, 1)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)
                self.assertIn(report, result.stdout)
                if "has no rule" not in report:
                    self.assertIn(f"src/{path}:", result.stdout)
                    self.assertIn(line, result.stdout)


if __name__ == "__main__":
    unittest.main()
