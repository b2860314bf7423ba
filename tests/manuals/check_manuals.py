#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The manual pages as man shows them, and as the programs' --help tells the same.

  check_manuals.py DATA_FOLDER TARVO KAVRO

Each page in DATA_FOLDER (*.6.in), its folders filled in as an installation fills them, is
formatted by man at 80 columns with every warning on: no warning, and no word of it broken
across two lines (an option, a path or a variable must be found whole). Then every option of
each page's OPTIONS is in its program's --help, and kavro's --help lists exactly the keys of
its page's KEYS."""
import os
import re
import shlex
import subprocess
import sys

# Long paths, as an installation under a deep prefix has them, so that lines have to break.
FOLDERS = {
    "@TARVO_PROGRAMS@": "/usr/local/games/tarvolenquistramonde",
    "@TARVO_DATA@": "/usr/local/share/games/tarvolenquistramonde/tarvo",
    "@TARVO_DOCS@": "/usr/local/share/doc/tarvolenquistramonde/tarvo",
    "@PROJECT_VERSION@": "1.0.0",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def filled(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for placeholder, value in FOLDERS.items():
        text = text.replace(placeholder, value)
    return text


def formatted(source, scratch):
    with open(scratch, "w", encoding="utf-8") as f:
        f.write(source)
    env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="", LC_ALL="C.UTF-8")
    run = subprocess.run(["man", "--warnings", "-l", scratch], env=env, capture_output=True,
                         text=True, check=False)
    return run.returncode, run.stdout, run.stderr


def section(source, name):
    """The lines of the section .SH NAME, up to the next .SH."""
    match = re.search(r"^\.SH " + name + r"\n(.*?)(?=^\.SH |\Z)", source, re.S | re.M)
    return match.group(1).splitlines() if match else []


def roff_text(line):
    """The text a font macro line (.B, .BR, .BI ...) shows, its arguments joined."""
    words = shlex.split(line.split(None, 1)[1]) if " " in line else []
    return "".join(words).replace("\\-", "-").replace("\\ ", " ")


def tags(lines):
    """The tag lines of the .TP paragraphs, as shown."""
    return [roff_text(lines[i + 1]) for i, line in enumerate(lines[:-1]) if line == ".TP"]


def help_of(program):
    run = subprocess.run([program, "--help"], capture_output=True, text=True, check=False)
    check(run.returncode == 0, f"{program} --help exits with {run.returncode}")
    return run.stdout


def normal(key):
    return re.sub(r"\s+", "", key)


def main():
    data, tarvo, kavro = sys.argv[1:4]
    scratch = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"check_manuals_{os.getpid()}.6")
    pages = {}
    try:
        for name in sorted(os.listdir(data)):
            if not name.endswith(".6.in"):
                continue
            source = filled(os.path.join(data, name))
            pages[name[:-len(".6.in")]] = source
            status, shown, warnings = formatted(source, scratch)
            check(status == 0, f"{name}: man exits with {status}")
            check(warnings == "", f"{name}: man warns:\n{warnings}")
            for number, line in enumerate(shown.splitlines(), 1):
                check(not re.search(r"[A-Za-z_]-$", line), f"{name}: a word broken at line {number}: {line!r}")
            # Every option and path of the page is found whole in what man shows.
            words = set(re.findall(r"(?:\\-\\-|/|\$)[A-Za-z_][\w\\/.-]*", source))
            flat = " ".join(shown.split())
            for word in words:
                whole = word.replace("\\-", "-").rstrip(".\\")
                check(whole in flat, f"{name}: {whole} is not shown whole")
    finally:
        if os.path.exists(scratch):
            os.remove(scratch)

    check(set(pages) == {"tarvo", "kavro"}, f"the pages are {sorted(pages)}, in section 6")
    for program, path in (("tarvo", tarvo), ("kavro", kavro)):
        text = help_of(path)
        for tag in tags(section(pages.get(program, ""), "OPTIONS")):
            option = re.match(r"-[-\w]*", tag)
            if option:
                check(option.group(0).split("=")[0] in text, f"{program} --help lacks {tag}")

    # kavro's keys: the key lists of its --help (the columns before each description).
    listed = set()
    for line in help_of(kavro).splitlines():
        if not line.startswith("  ") or line.lstrip().startswith("--"):
            continue
        columns = re.split(r"\s{2,}", line.strip())
        for keys in columns[0::2]:
            listed.update(normal(key) for key in keys.split(", "))
    in_manual = set()
    for tag in tags(section(pages.get("kavro", ""), "KEYS")):
        in_manual.update(normal(key) for key in tag.split(", "))
    check(in_manual, "kavro.6 lists no keys")
    check(in_manual <= listed, f"kavro --help lacks the keys {sorted(in_manual - listed)}")
    check(listed <= in_manual, f"kavro.6 lacks the keys {sorted(listed - in_manual)}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
