#!/usr/bin/env python3
"""Draws Kova's icon, the ordered cross of the game in the PC colours, as kova.svg and a
64 x 64 kova.png beside this script. Run it again after changing the drawing; both files
are kept in the tree, so the build needs no image tools."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The VGA colours of the pieces' groups (PC colours 1, 6, 4, 2), the hole (black) and the
# pieces' frames (light grey, 7).
BLUE, BROWN, RED, GREEN = (0x00, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00)
HOLE, FRAME = (0x00, 0x00, 0x00), (0xAA, 0xAA, 0xAA)

# The ordered cross, four cells a side: each numbered piece in the colour of the quadrant
# that is its home (1, 3, 4 blue; 2, 5, 6 brown; 7, 8, 11 red; 9, 10, 12 green).
CROSS = [
    [None, BLUE, BROWN, None],
    [BLUE, BLUE, BROWN, BROWN],
    [RED, RED, GREEN, GREEN],
    [None, RED, GREEN, None],
]
CELL = 16  # pixels a cell at 64 x 64; the SVG uses the same units

def rectangles():
    """(x, y, width, height, colour) in drawing order: the hole, then each piece and its frame."""
    shapes = []
    for row, cells in enumerate(CROSS):
        for column, colour in enumerate(cells):
            if colour is not None:
                shapes.append((column * CELL, row * CELL, CELL, CELL, HOLE))
    for row, cells in enumerate(CROSS):
        for column, colour in enumerate(cells):
            if colour is None:
                continue
            x, y = column * CELL, row * CELL
            shapes.append((x + 1, y + 1, CELL - 2, CELL - 2, FRAME))
            shapes.append((x + 3, y + 3, CELL - 6, CELL - 6, colour))
    return shapes

def hex_colour(colour):
    return "#%02X%02X%02X" % colour

def write_svg(path):
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
             '  <title>Kova</title>']
    for x, y, w, h, colour in rectangles():
        lines.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, w, h, hex_colour(colour)))
    lines.append('</svg>')
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")

def write_png(path, size=4 * CELL):
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for x, y, w, h, colour in rectangles():
        for py in range(y, y + h):
            for px in range(x, x + w):
                pixels[py][px] = colour + (255,)
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)

if __name__ == "__main__":
    write_svg(os.path.join(HERE, "kova.svg"))
    write_png(os.path.join(HERE, "kova.png"))
