#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the command lines of tarvo and kavro, as GNU programs have them.

Usage: test_command_line.py path/to/tarvo

--help fits 79 columns and names every option; --version names the version and the
licence; either answer to a full device (/dev/full) ends with status 1 and a line that says
so; "--" ends the options; a wrong option or argument, an option of the window without
--window, and an option that takes a value followed by another option instead, are refused
with status 2 and a line that says why. kavro is the one built beside tarvo.
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import cases_main, check  # noqa: E402

WIDEST = 79
TARVO_OPTIONS = ["--intro", "--window", "--scale=MODE", "--screenshot FILE", "--wav FILE",
                 "--mute", "--record FILE", "--replay FILE", "--replay-speed=N",
                 "--replay-viewer", "--help", "--version"]


def run(program, *args, cwd=None):
    """(status, standard output, standard error), with no terminal."""
    result = subprocess.run([program, *args], capture_output=True, text=True, cwd=cwd,
                            stdin=subprocess.DEVNULL, timeout=20)
    return result.returncode, result.stdout, result.stderr


def check_help(program, text, options):
    for line in text.splitlines():
        check(len(line) <= WIDEST, f"{program} --help: {len(line)} columns: {line!r}")
    for option in options:
        check(re.search(rf"^ +{re.escape(option)} ", text, re.M),
              f"{program} --help does not describe {option}")


def check_version(program, status, text):
    check(status == 0, f"{program} --version: status {status}")
    lines = text.splitlines()
    check(re.fullmatch(rf"{os.path.basename(program)} \d+\.\d+\.\d+", lines[0]),
          f"{program} --version first line {lines[0]!r}")
    check(any("Licence: MIT" in line for line in lines), f"{program} --version names no licence")
    check(any("Copyright the Tarvolenquistramonde authors" in line for line in lines),
          f"{program} --version names no copyright")


def to_a_full_device(program, *args):
    """--help or --version written to /dev/full: status 1 and one line on the standard error."""
    with open("/dev/full", "w") as full:
        result = subprocess.run([program, *args], stdout=full, stderr=subprocess.PIPE,
                                text=True, stdin=subprocess.DEVNULL, timeout=20)
    name = os.path.basename(program)
    expected = f"{name}: cannot write to the standard output: No space left on device\n"
    check(result.returncode == 1 and result.stderr == expected,
          f"{name} {' '.join(args)} > /dev/full: status {result.returncode}, {result.stderr!r}")


def refused(program, args, words):
    status, out, err = run(program, *args)
    check(status == 2 and out == "" and words in err and err.count("\n") == 2,
          f"{program} {' '.join(args)}: status {status}, {err!r}")


def tarvo_command_line(work, tarvo):
    status, out, err = run(tarvo, "--help")
    check(status == 0 and err == "", f"tarvo --help: status {status}, {err!r}")
    check(out.startswith("Usage: tarvo "), "tarvo --help starts with no usage line")
    check_help("tarvo", out, TARVO_OPTIONS)
    check_version(tarvo, *run(tarvo, "--version")[:2])
    to_a_full_device(tarvo, "--help")
    to_a_full_device(tarvo, "--version")

    refused(tarvo, ["--scale=integer"], "--window")
    refused(tarvo, ["--scale", "aspect", "--mute"], "--window")
    refused(tarvo, ["--bogus"], "unknown option '--bogus'")
    refused(tarvo, ["board"], "unexpected argument 'board'")
    refused(tarvo, ["--", "--help"], "unexpected argument '--help'")
    # An option's value is never the next option: "--wav=--mute" would name that file.
    refused(tarvo, ["--wav", "--mute"], "--wav needs a file name")
    refused(tarvo, ["--screenshot", "--", "x"], "--screenshot needs a file name")
    refused(tarvo, ["--window", "--scale", "--mute"], "--scale needs aspect or integer")
    # "--" alone ends the options and the game starts: here without a terminal, which the
    # terminal host refuses in its own words.
    status, _, err = run(tarvo, "--mute", "--")
    check(status == 1 and "terminal" in err, f"tarvo --mute --: status {status}, {err!r}")


def kavro_command_line(work, tarvo):
    kavro = os.path.join(os.path.dirname(os.path.abspath(tarvo)), "kavro")
    status, out, err = run(kavro, "--help")
    check(status == 0 and err == "", f"kavro --help: status {status}, {err!r}")
    check_help("kavro", out, ["--help", "--version", "--"])
    check_version(kavro, *run(kavro, "--version")[:2])
    to_a_full_device(kavro, "--help")
    to_a_full_device(kavro, "--version")
    refused(kavro, [], "no file to show")
    refused(kavro, ["a", "b"], "one file at a time")
    refused(kavro, [""], "'' is an empty file name")
    refused(kavro, ["-x"], "unknown option '-x'")
    # After "--", a name with a leading "-" is a file's.
    with open(os.path.join(work, "-notes"), "w") as f:
        f.write("the notes\n")
    status, out, err = run(kavro, "--", "-notes", cwd=work)
    check(status == 0 and out == "the notes\n", f"kavro -- -notes: {status}, {out!r} {err!r}")


def main():
    return cases_main(__doc__, "tarvo-e2e-command-line-", [tarvo_command_line,
                                                           kavro_command_line])


if __name__ == "__main__":
    sys.exit(main())
