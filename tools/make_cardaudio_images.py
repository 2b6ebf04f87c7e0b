#!/usr/bin/env python3
"""Draws the small images of the memory-card audio page as plain shapes: the
card audio entry icon (wv7.png), the memory card (sd.png) and the ".wv7" file
icon (tonewave.png), each 24 x 24.  Run once from the repository root; the
PNGs are committed under resources/transfergui/images."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_usertone_images import INK, PAPER, BLUE, canvas, frame, png, rect  # noqa: E402

GREEN = (46, 139, 87, 255)
GREY = (160, 160, 160, 255)


def wave(px, x0, x1, mid, amp, colour):
    last = None
    for x in range(x0, x1 + 1):
        y = int(round(mid - amp * math.sin((x - x0) * 2 * math.pi / (x1 - x0))))
        if last is not None:
            for yy in range(min(last, y), max(last, y) + 1):
                px[yy][x] = colour
        px[y][x] = colour
        last = y


def card_entry():
    # A sheet with a stereo wave on it.
    px = canvas(24, 24)
    rect(px, 3, 2, 20, 21, PAPER)
    frame(px, 3, 2, 20, 21, INK)
    wave(px, 5, 18, 8, 3, BLUE)
    wave(px, 5, 18, 15, 3, GREEN)
    return px


def sd_card():
    # A memory card with a cut corner and contacts.
    px = canvas(24, 24)
    rect(px, 5, 2, 19, 21, BLUE)
    for i in range(5):
        rect(px, 5, 2 + i, 5 + 4 - i, 2 + i, (0, 0, 0, 0))
    for x in range(9, 19):
        px[2][x] = INK
    for y in range(7, 22):
        px[y][5] = INK
    for i in range(5):
        px[6 - i][5 + i] = INK
    for y in range(2, 22):
        px[y][19] = INK
    for x in range(5, 20):
        px[21][x] = INK
    for x in (10, 13, 16):
        rect(px, x, 4, x + 1, 7, (230, 190, 60, 255))
    rect(px, 8, 12, 16, 17, PAPER)
    return px


def tone_wave():
    # A sheet with one mono wave.
    px = canvas(24, 24)
    rect(px, 3, 2, 20, 21, PAPER)
    frame(px, 3, 2, 20, 21, INK)
    rect(px, 5, 12, 18, 12, GREY)
    wave(px, 5, 18, 12, 6, INK)
    return px


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/transfergui/images"
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "wv7.png"), card_entry())
    png(os.path.join(out, "sd.png"), sd_card())
    png(os.path.join(out, "tonewave.png"), tone_wave())


if __name__ == "__main__":
    main()
