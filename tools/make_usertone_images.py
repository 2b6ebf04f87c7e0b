#!/usr/bin/env python3
"""Draws the small images of the user tone editor page (file-bar icons and the
spin-box / combo-box arrows) as plain shapes and writes them as PNG files.
Run once; the PNGs are committed under resources/usertone/images."""
import os
import struct
import sys
import zlib


def png(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def canvas(w, h):
    return [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = colour


def frame(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        px[y0][x] = colour
        px[y1][x] = colour
    for y in range(y0, y1 + 1):
        px[y][x0] = colour
        px[y][x1] = colour


INK = (40, 40, 40, 255)
PAPER = (250, 250, 250, 255)
BLUE = (32, 103, 179, 255)
TAN = (214, 170, 96, 255)


def new_page():
    px = canvas(16, 16)
    rect(px, 3, 1, 12, 14, PAPER)
    frame(px, 3, 1, 12, 14, INK)
    for y in (5, 8, 11):
        rect(px, 5, y, 10, y, (150, 150, 150, 255))
    return px


def package_open():
    px = canvas(16, 16)
    rect(px, 1, 6, 14, 14, TAN)
    frame(px, 1, 6, 14, 14, INK)
    # open flaps
    for i in range(4):
        px[5 - i][1 + i] = INK
        px[5 - i][14 - i] = INK
    rect(px, 6, 8, 9, 9, INK)
    return px


def save_disk():
    px = canvas(16, 16)
    rect(px, 1, 1, 14, 14, BLUE)
    frame(px, 1, 1, 14, 14, INK)
    rect(px, 4, 2, 11, 6, PAPER)
    rect(px, 4, 10, 11, 14, (200, 200, 200, 255))
    rect(px, 9, 3, 10, 5, INK)
    return px


def arrow(up):
    px = canvas(7, 4)
    for row in range(4):
        y = 3 - row if up else row
        rect(px, row, y, 6 - row, y, INK)
    return px


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/usertone/images"
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "new.png"), new_page())
    png(os.path.join(out, "package_open.png"), package_open())
    png(os.path.join(out, "save.png"), save_disk())
    png(os.path.join(out, "QPN_arrow_up.png"), arrow(True))
    png(os.path.join(out, "QPN_arrow_down.png"), arrow(False))


if __name__ == "__main__":
    main()
