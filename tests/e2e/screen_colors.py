# SPDX-License-Identifier: MIT
"""A terminal's screen read back with its colors: the select-graphic-rendition sequences of
a line turned into (character, foreground, background) cells. Shared by the tmux and the
xterm helpers of the end-to-end tests.

Colors are the numbers of the 256-color palette (the eight basic colors 0-7 and their bright
forms 8-15 included), "#rrggbb" for a direct (24-bit) color, or None for the terminal's
default."""

import re

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
# Other control sequences, which set no color: any other CSI sequence, and the DEC line
# attributes (ESC # and a digit).
OTHER_SEQUENCE = re.compile(r"\x1b(\[[0-9;:?>=!]*[ -/]*[@-~]|#[0-9])")


def _extended_color(params, i):
    """The color of 38 or 48 at params[i], and how many more parameters it took."""
    if i + 2 < len(params) and params[i + 1] == 5:
        return params[i + 2], 2
    if i + 4 < len(params) and params[i + 1] == 2:
        return "#%02x%02x%02x" % tuple(params[i + 2:i + 5]), 4
    return None, len(params)  # a broken one: the rest of the sequence is dropped


def _numbers(parameters):
    """The parameters of one SGR sequence as numbers; ";" and ":" both separate them. In the
    ":" form a direct color may name a color space first (38:2:space:r:g:b, often empty),
    which is dropped."""
    numbers = []
    for item in parameters.split(";"):
        sub = item.split(":")
        if len(sub) == 6 and sub[:2] in (["38", "2"], ["48", "2"]):
            del sub[2]
        numbers += [int(p) if p else 0 for p in sub]
    return numbers


def apply_sgr(parameters, fg, bg):
    """The colors after one SGR sequence with the text `parameters` (as between "ESC [" and
    "m"), starting from fg and bg."""
    params = _numbers(parameters)
    i = 0
    while i < len(params):
        p = params[i]
        if p == 0:
            fg, bg = None, None
        elif p in (38, 48):
            color, taken = _extended_color(params, i)
            if color is not None:
                fg, bg = (color, bg) if p == 38 else (fg, color)
            i += taken
        elif 30 <= p <= 37:
            fg = p - 30
        elif 40 <= p <= 47:
            bg = p - 40
        elif 90 <= p <= 97:
            fg = p - 90 + 8
        elif 100 <= p <= 107:
            bg = p - 100 + 8
        elif p == 39:
            fg = None
        elif p == 49:
            bg = None
        i += 1
    return fg, bg


def line_cells(line, fg=None, bg=None):
    """The cells of one line of text with escape sequences, starting from the colors fg and
    bg; returns (cells, fg, bg), the colors as the line leaves them."""
    cells = []
    pos = 0
    while pos < len(line):
        m = SGR.match(line, pos)
        if m:
            fg, bg = apply_sgr(m.group(1), fg, bg)
            pos = m.end()
            continue
        if line[pos] == "\x1b":  # some other sequence, or a lone escape: it shows nothing
            other = OTHER_SEQUENCE.match(line, pos)
            pos = other.end() if other else pos + 1
            continue
        cells.append((line[pos], fg, bg))
        pos += 1
    return cells, fg, bg


def screen_cells(lines, carry_over):
    """The cells of every line. With carry_over the colors a line leaves run on into the next
    (tmux's capture sets them only where they change); otherwise each line starts from the
    defaults."""
    rows = []
    fg, bg = None, None
    for line in lines:
        if not carry_over:
            fg, bg = None, None
        cells, fg, bg = line_cells(line, fg, bg)
        rows.append(cells)
    return rows
