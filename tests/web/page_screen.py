# SPDX-License-Identifier: MIT
"""The page's canvas read back as the PC's text screen, and the window host's picture of the
same text screen (tools/render_screen) to compare it with. Shared by the browser tests."""

import base64
import os
import struct
import subprocess
import tempfile
import zlib

ROWS, COLS = 25, 80
CELL_W, CELL_H = 8, 14
WIDTH, HEIGHT = COLS * CELL_W, ROWS * CELL_H

# The PC display's 16 colours, as the game's palette gives them.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
COLOR_OF = {rgb: index for index, rgb in enumerate(PALETTE)}

# The canvas's pixels as RGB bytes, read in the page.
READ_CANVAS = """
const canvas = document.getElementById("screen");
const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
const rgb = new Uint8Array(canvas.width * canvas.height * 3);
for (let i = 0, j = 0; i < rgba.length; i += 4) {
  rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2];
}
let text = "";
for (let i = 0; i < rgb.length; i += 0x8000) {
  text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
}
return [canvas.width, canvas.height, btoa(text)];
"""


class Cell:
    """One cell as the screen file holds it: character code and colour byte."""

    def __init__(self, code, fg, bg, blank=False):
        self.code, self.fg, self.bg = code, fg, bg
        self.blank = blank  # of one colour: its foreground is not seen

    @property
    def color(self):
        return self.bg * 16 + self.fg

    def __repr__(self):
        return f"Cell({self.code}, fg {self.fg}, bg {self.bg})"


class Screen:
    """A text screen read off the canvas: 25 rows of 80 cells, and the pixels themselves."""

    def __init__(self, cells, rgb):
        self.cells, self.rgb = cells, rgb

    def cell(self, row, col):
        return self.cells[(row - 1) * COLS + col - 1]

    def text(self, row, col=1, length=COLS):
        """The characters of `length` cells from row, col (1-based), in the PC's set."""
        codes = bytes(self.cell(row, c).code for c in range(col, col + length))
        return codes.decode("cp437")

    def rows(self):
        return [self.text(row) for row in range(1, ROWS + 1)]

    def screen_file(self):
        """The 4007 bytes of the screen file of these cells."""
        image = bytearray()
        for cell in self.cells:
            image += bytes([cell.code, cell.color])
        return bytes([253]) + struct.pack("<HHH", 0xB800, 0, len(image)) + bytes(image)


def read_rgb(driver):
    width, height, text = driver.execute_script(READ_CANVAS)
    if (width, height) != (WIDTH, HEIGHT):
        raise AssertionError(f"the canvas is {width} x {height}, not {WIDTH} x {HEIGHT}")
    return base64.b64decode(text)


def read_png(path):
    """The RGB bytes of a PNG as the window's writer makes it (8-bit RGB, filter 0)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, size = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height = size
    raw = zlib.decompress(idat)
    stride = width * 3 + 1
    rows = []
    for y in range(height):
        if raw[y * stride] != 0:
            raise AssertionError("the reference PNG uses a row filter")
        rows.append(raw[y * stride + 1:(y + 1) * stride])
    return b"".join(rows)


class Reference:
    """The window host's picture of a text screen, by the native render_screen tool."""

    def __init__(self, tool):
        self.tool = tool
        self.folder = tempfile.mkdtemp(prefix="tarvo-web-ref-")
        self.glyphs = self._glyphs()

    def render(self, screen_file, cursor=None, hide_blinking=False):
        source = os.path.join(self.folder, "screen.bin")
        target = os.path.join(self.folder, "screen.png")
        with open(source, "wb") as f:
            f.write(screen_file)
        command = [self.tool]
        if hide_blinking:
            command.append("--hide-blinking")
        if cursor:
            command += ["--cursor", ",".join(str(v) for v in cursor)]
        subprocess.run(command + [source, target], check=True, timeout=30)
        return read_png(target)

    def _glyphs(self):
        """Glyph rows -> character code, from the font as the window draws it (white on
        black); printable ASCII first, so that a glyph that several codes share reads as it."""
        cells = [Cell(code, 15, 0) for code in range(256)]
        cells += [Cell(32, 7, 0)] * (ROWS * COLS - len(cells))
        rgb = self.render(Screen(cells, b"").screen_file())
        glyphs = {}
        for code in list(range(32, 127)) + list(range(0, 32)) + list(range(127, 256)):
            row, col = divmod(code, COLS)
            glyphs.setdefault(cell_bits(rgb, row, col, PALETTE[15]), code)
        return glyphs

    def close(self):
        for name in os.listdir(self.folder):
            os.unlink(os.path.join(self.folder, name))
        os.rmdir(self.folder)


def cell_bits(rgb, row, col, color):
    """The cell's 14 pixel rows as bytes, a bit set where the pixel is `color`."""
    rows = []
    for line in range(CELL_H):
        start = ((row * CELL_H + line) * WIDTH + col * CELL_W) * 3
        bits = 0
        for dx in range(CELL_W):
            if tuple(rgb[start + dx * 3:start + dx * 3 + 3]) == color:
                bits |= 0x80 >> dx
        rows.append(bits)
    return bytes(rows)


def cell_colors(rgb, row, col):
    colors = set()
    for line in range(CELL_H):
        start = ((row * CELL_H + line) * WIDTH + col * CELL_W) * 3
        for dx in range(CELL_W):
            colors.add(tuple(rgb[start + dx * 3:start + dx * 3 + 3]))
    return colors


def decode_cell(rgb, glyphs, row, col):
    """The cell at row, col (0-based) as the pixels show it, or None when it is no glyph of
    the font in two of the 16 colours. A cell of one colour reads as a blank, or as the full
    block in a bright colour."""
    colors = cell_colors(rgb, row, col)
    if not colors <= COLOR_OF.keys() or len(colors) > 2:
        return None
    if len(colors) == 1:
        color = COLOR_OF[colors.pop()]
        return Cell(32, 7, color, True) if color < 8 else Cell(219, color, 0)
    a, b = (COLOR_OF[c] for c in colors)
    for fg, bg in ((a, b), (b, a)):
        code = glyphs.get(cell_bits(rgb, row, col, PALETTE[fg])) if bg < 8 else None
        if code is not None:
            return Cell(code, fg, bg)
    return None


def decode(rgb, glyphs):
    """The text screen the pixels show, or None when some cell is no glyph (the cursor over
    it, the graphics screen)."""
    cells = []
    for row in range(ROWS):
        for col in range(COLS):
            cell = decode_cell(rgb, glyphs, row, col)
            if cell is None:
                return None
            cells.append(cell)
    return Screen(cells, rgb)


def with_cell_of(rgb, other, row, col):
    """The pixels `rgb` with the cell at row, col (from 1) taken from `other`."""
    mixed = bytearray(rgb)
    for y in range((row - 1) * CELL_H, row * CELL_H):
        at = (y * WIDTH + (col - 1) * CELL_W) * 3
        mixed[at:at + CELL_W * 3] = other[at:at + CELL_W * 3]
    return bytes(mixed)


def cells_not_text(rgb, glyphs):
    """How many cells show no glyph: one at most on a text screen (the cursor's), many on
    the graphics screen."""
    return sum(1 for row in range(ROWS) for col in range(COLS)
               if decode_cell(rgb, glyphs, row, col) is None)


def differing_pixels(one, other):
    return sum(1 for i in range(0, len(one), 3) if one[i:i + 3] != other[i:i + 3])
