#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a folder of the program includes what it has no business with.

The console is the machine as the game sees it: it may include its own headers and the C++
standard library, but nothing that reaches a device, a terminal, a window, the file system or
another operating-system service, nor the standard library's own ways to the files, the
terminal and the process (<cstdio>, <cstdlib>, <iostream>). The game's folders (rules,
screens, flow) see the console and the game folders below them, never a host. The command
line sees the game and, of the hosts, only their options; it prints its help, so it may use
the standard library's output. A host (the terminal, the window, the page, the headless test
host) sees the console and the parts the real hosts share (the POSIX system half, the PC's
picture, the sound), never another host; the page's own main starts the game as main.cpp does,
and its help viewer scrolls with kavro's viewer core. The shared parts see the console and
each other in their order.

The build enforces the folder part through each library's include root; this check also
catches system headers, which every library can reach, and a folder that it does not know,
so that no new folder goes unchecked. The files of src/ itself (main.cpp, which picks the
host) are the one place that sees everything.

Usage: check_includes.py SRC_FOLDER   (exit status 1 with one line per offending include)
"""

import pathlib
import re
import sys

# The C++ standard library headers the model and the game may use: everything but what
# reaches the system (files, the terminal, threads of their own, signals, the environment of
# the process).
MODEL_HEADERS = {
    "algorithm", "any", "array", "atomic", "bit", "bitset", "cassert", "cctype", "cerrno",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "cmath", "compare", "complex",
    "concepts", "condition_variable", "cstddef", "cstdint", "cstring", "deque", "exception",
    "forward_list", "functional", "initializer_list", "iomanip", "ios", "iosfwd", "istream",
    "iterator", "limits", "list", "map", "memory", "mutex", "new", "numbers", "numeric",
    "optional", "ostream", "queue", "random", "ranges", "ratio", "set", "span", "sstream",
    "stack", "stdexcept", "string", "string_view", "system_error", "tuple", "type_traits",
    "typeinfo", "unordered_map", "unordered_set", "utility", "variant", "vector",
}
# The command line prints its help and its errors.
PRINTING_HEADERS = MODEL_HEADERS | {"cstdio", "cstdlib", "iostream"}
ANY_HEADER = None  # a host may use any system header

# The hosts and the parts they share.
HOSTS = ["hosts/terminal", "hosts/window", "hosts/web", "hosts/headless"]
SHARED = {
    "hosts/posix": {"console", "hosts/posix"},
    "hosts/pc_display": {"console", "hosts/pc_display"},
    "hosts/audio": {"console", "hosts/audio", "hosts/posix"},
}
HOST_SEES = {"console", "hosts/posix", "hosts/pc_display", "hosts/audio"}
GAME = {"console", "rules", "screens", "flow"}

# Per folder of src/: the project's folders it may include, and the system headers it may
# use (ANY_HEADER: any).
RULES = {
    "console": ({"console"}, MODEL_HEADERS),
    "rules": ({"console", "rules"}, MODEL_HEADERS),
    "screens": ({"console", "rules", "screens"}, MODEL_HEADERS),
    "flow": (GAME, MODEL_HEADERS),
    "command_line": (GAME | {"command_line", "replay", "about.h"}, PRINTING_HEADERS),
    "replay": ({"console", "replay"}, MODEL_HEADERS),
    "kavro": ({"kavro", "about.h"}, ANY_HEADER),
    **{host: (HOST_SEES | {host}, ANY_HEADER) for host in HOSTS},
    **{part: (allowed, ANY_HEADER) for part, allowed in SHARED.items()},
}
# What single files may include beyond their folder's rule.
FILE_EXTRAS = {
    "hosts/web/web_main.cpp": GAME | {"replay"},  # the page's main: it runs the game
    "hosts/web/help_viewer.h": {"kavro"},  # the page's help viewer scrolls as kavro does
    "hosts/web/help_viewer.cpp": {"kavro"},
}
# The command line names the options of the hosts it picks from.
OPTIONS_HEADER = re.compile(r"^hosts/[a-z_]+/[a-z_]+_options\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(name: str):
    """The project folder an include names ("hosts/terminal", "console"), or the name itself
    for a file of no folder ("about.h")."""
    parts = name.split("/")
    if parts[0] == "hosts" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0] if len(parts) > 1 else name


def project_folders(src: pathlib.Path):
    folders = {p.name for p in src.iterdir() if p.is_dir() and p.name != "hosts"}
    return folders | {f"hosts/{p.name}" for p in (src / "hosts").iterdir() if p.is_dir()}


def offences(src: pathlib.Path):
    known = project_folders(src)
    for folder in sorted(known - RULES.keys()):
        yield f"src/{folder}/: a folder the layering check has no rule for"
    for folder, (allowed, headers) in sorted(RULES.items()):
        for path in sorted((src / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp"}:
                continue
            relative = path.relative_to(src).as_posix()
            may = allowed | FILE_EXTRAS.get(relative, set())
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, name = match.groups()
                where = f"src/{relative}:{number}: {line.strip()}"
                target = folder_of(name)
                if kind == '"' or target in known:
                    if target in may:
                        continue
                    if folder == "command_line" and OPTIONS_HEADER.match(name):
                        continue
                    if target in HOSTS and folder in HOSTS:
                        yield f"{where}: a host includes another host ({target})"
                    else:
                        yield f"{where}: {folder}/ may include only {sorted(may)}"
                elif headers is not ANY_HEADER and name not in headers:
                    yield f"{where}: {folder}/ may use only the C++ standard library here"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = list(offences(pathlib.Path(sys.argv[1])))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
