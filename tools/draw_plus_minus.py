#!/usr/bin/env python3
"""Draws the envelope panel icons :/images/plus.png and :/images/minus.png:
16x16, a dark bar (and for plus a cross bar) on a transparent ground.
Run from the repository root; writes resources/layertone/images/."""
import os
import struct
import zlib

SIZE = 16
INK = (40, 40, 48, 255)
CLEAR = (0, 0, 0, 0)


def png(pixels):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(vertical):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            horizontal_bar = 3 <= x <= 12 and 7 <= y <= 8
            vertical_bar = vertical and 3 <= y <= 12 and 7 <= x <= 8
            row.append(INK if horizontal_bar or vertical_bar else CLEAR)
        rows.append(row)
    return png(rows)


def main():
    folder = os.path.join("resources", "layertone", "images")
    os.makedirs(folder, exist_ok=True)
    for name, vertical in (("plus.png", True), ("minus.png", False)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(icon(vertical))


if __name__ == "__main__":
    main()
