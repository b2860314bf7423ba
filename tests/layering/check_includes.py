#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when the machine model or the game includes what it has no business with.

The console is the machine as the game sees it: it may include its own headers and the C++
standard library, but nothing that reaches a device, a terminal, a window, the file system or
another operating-system service. The game's folders (rules, screens, flow) see the console and
the game folders below them, never a host. The build enforces the folder part through each
library's include root; this check also catches system headers, which every library can reach.

Usage: check_includes.py SRC_FOLDER   (exit status 1 with one line per offending include)
"""

import pathlib
import re
import sys

# Which of the project's folders each layer may include, lowest first.
ALLOWED_FOLDERS = {
    "console": {"console"},
    "rules": {"console", "rules"},
    "screens": {"console", "rules", "screens"},
    "flow": {"console", "rules", "screens", "flow"},
}

# The C++ standard library headers the model may use: everything but what reaches the system
# (files, threads of its own, signals, the environment of the process).
STANDARD_HEADERS = {
    "algorithm", "any", "array", "atomic", "bit", "bitset", "cassert", "cctype", "cerrno",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "cmath", "compare", "complex",
    "concepts", "condition_variable", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring",
    "deque", "exception", "forward_list", "functional", "initializer_list", "iomanip", "ios",
    "iosfwd", "iostream", "istream", "iterator", "limits", "list", "map", "memory", "mutex",
    "new", "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio",
    "set", "span", "sstream", "stack", "stdexcept", "string", "string_view", "system_error",
    "tuple", "type_traits", "typeinfo", "unordered_map", "unordered_set", "utility", "variant",
    "vector",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def offences(src: pathlib.Path):
    for layer, allowed in ALLOWED_FOLDERS.items():
        for path in sorted((src / layer).rglob("*")):
            if path.suffix not in {".h", ".cpp"}:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, name = match.groups()
                where = f"{path.relative_to(src.parent)}:{number}: {line.strip()}"
                if kind == '"':
                    folder = name.split("/", 1)[0] if "/" in name else None
                    if folder not in allowed:
                        yield f"{where}: {layer}/ may include only {sorted(allowed)}"
                elif name not in STANDARD_HEADERS:
                    yield f"{where}: {layer}/ may use only the C++ standard library here"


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
