#!/usr/bin/env python3
"""Draws the small search icon of the developer editor form's name-filter row
(a magnifying glass: a ring with a lighter lens and a handle to the lower
right) and writes it as a 16 x 16 PNG.  Run once; the PNG is committed as
resources/form/glass.png."""
import math
import os
import sys

from make_usertone_images import png


def glass(size=16):
    ring = (70, 70, 80, 255)
    lens = (200, 225, 245, 255)
    handle = (90, 60, 40, 255)
    cx, cy, r = 6.5, 6.5, 4.6
    px = [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r - 1.3:
                px[y][x] = lens
            elif d <= r + 0.4:
                px[y][x] = ring
    # The handle: a thick diagonal from the ring to the corner.
    for t in range(0, 60):
        p = 10.0 + t * 5.0 / 60
        for dx, dy in ((0, 0), (1, 0), (0, 1)):
            x, y = int(p) + dx, int(p) + dy
            if x < size and y < size:
                px[y][x] = handle
    return px


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "resources", "form")
    if len(sys.argv) > 1:
        out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "glass.png"), glass())


if __name__ == "__main__":
    main()
