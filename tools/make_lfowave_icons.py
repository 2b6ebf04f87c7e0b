#!/usr/bin/env python3
"""Draws the seven 40 x 30 LFO waveform icons (one period of each wave as a
plain line on a transparent ground) and writes them as PNG files.
Run once; the PNGs are committed under resources/lfowave."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_usertone_images import png  # noqa: E402

W, H = 40, 30
INK = (32, 32, 32, 255)
AXIS = (160, 160, 160, 255)
LEFT, RIGHT, TOP, BOTTOM = 3, 36, 5, 24


def draw(wave):
    """wave(t) for t in [0, 1] gives -1..1; vertical jumps are joined."""
    px = [[(0, 0, 0, 0) for _ in range(W)] for _ in range(H)]
    mid = (TOP + BOTTOM) // 2
    for x in range(LEFT, RIGHT + 1):
        px[mid][x] = AXIS
    prev = None
    for x in range(LEFT, RIGHT + 1):
        t = (x - LEFT) / (RIGHT - LEFT)
        y = int(round(mid - wave(t) * (BOTTOM - TOP) / 2))
        lo, hi = (y, y) if prev is None else (min(prev, y), max(prev, y))
        for yy in range(lo, hi + 1):
            px[yy][x] = INK
        # a 2-pixel pen keeps the line visible at the list's icon size
        for yy in range(lo, hi + 1):
            if yy + 1 <= BOTTOM:
                px[yy + 1][x] = INK
        prev = y
    return px


def pulse(duty):
    return lambda t: 1.0 if t < duty else -1.0


WAVES = [
    ("sin_4030.png", lambda t: math.sin(2 * math.pi * t)),
    ("tri_4030.png", lambda t: 4 * t if t < 0.25 else (2 - 4 * t if t < 0.75 else 4 * t - 4)),
    ("sawup_4030.png", lambda t: 2 * t - 1),
    ("sawdown_4030.png", lambda t: 1 - 2 * t),
    ("puls13_4030.png", pulse(0.25)),
    ("puls22_4030.png", pulse(0.5)),
    ("puls31_4030.png", pulse(0.75)),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "resources", "lfowave")
    os.makedirs(out, exist_ok=True)
    for name, wave in WAVES:
        png(os.path.join(out, name), draw(wave))


if __name__ == "__main__":
    main()
