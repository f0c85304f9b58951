#!/usr/bin/env python3
"""Writes the start-up splash picture into the content folder: a night sky
over two rocky ridges with a rising moon, drawn from fixed tables and a fixed
generator so that every run writes the same bytes. The splash screen draws
its title and loading line over it.

    python3 tools/splash_art/make_splash.py [content folder]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui_content"))

from art import Lcg  # noqa: E402
from png import Picture, mix  # noqa: E402

PATH = "Main Menu Assets/Splash/splash.png"
W, H = 640, 360

SKY_TOP = (10, 12, 34, 255)
SKY_LOW = (58, 34, 82, 255)
GLOW = (240, 170, 96, 255)
MOON = (250, 236, 200, 255)
FAR_RIDGE = (34, 28, 58, 255)
NEAR_RIDGE = (14, 10, 24, 255)
RIDGE_EDGE = (96, 70, 120, 255)

MOON_AT = (452, 132)
MOON_R = 30
STARS = 140

# Each ridge: (base height above the bottom, [(amplitude, wavelength, phase)]).
FAR = (150, [(26, 230.0, 0.7), (12, 97.0, 2.1), (5, 31.0, 0.3)])
NEAR = (88, [(20, 310.0, 2.6), (9, 71.0, 1.2), (4, 23.0, 4.0)])


def ridge_top(ridge, x):
    base, waves = ridge
    y = H - base
    for amp, length, phase in waves:
        y -= amp * math.sin(x * 2.0 * math.pi / length + phase)
    return int(round(y))


def sky(p):
    mx, my = MOON_AT
    for y in range(H):
        row = mix(SKY_TOP, SKY_LOW, (y / (H - 1)) ** 1.6)
        for x in range(W):
            # A warm glow round the moon, fading with the square of the distance.
            d = math.hypot(x - mx, y - my)
            g = max(0.0, 1.0 - d / 220.0) ** 2 * 0.45
            p.set(x, y, mix(row, GLOW, g))


def stars(p):
    rng = Lcg(1871)
    for _ in range(STARS):
        x = rng.next(W)
        y = rng.next(H * 2 // 3)
        a = 90 + rng.next(166)
        p.over(x, y, (255, 255, 240, a))
        if a > 220:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                p.over(x + dx, y + dy, (255, 255, 240, a // 3))


def moon(p):
    mx, my = MOON_AT
    for y in range(my - MOON_R - 1, my + MOON_R + 2):
        for x in range(mx - MOON_R - 1, mx + MOON_R + 2):
            # Four samples a pixel for a soft rim; a darker bite makes a crescent.
            cover = 0
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                px, py = x + sx, y + sy
                lit = math.hypot(px - mx, py - my) <= MOON_R
                bite = math.hypot(px - mx - 13, py - my + 8) <= MOON_R - 3
                cover += 1 if lit and not bite else 0
            if cover:
                p.over(x, y, MOON[:3] + (cover * 255 // 4,))


def ridge(p, r, colour, edge):
    for x in range(W):
        top = ridge_top(r, x)
        for y in range(max(0, top), H):
            p.set(x, y, colour)
        p.set(x, top, edge)


def build():
    p = Picture(W, H)
    sky(p)
    stars(p)
    moon(p)
    ridge(p, FAR, FAR_RIDGE, RIDGE_EDGE)
    ridge(p, NEAR, NEAR_RIDGE, FAR_RIDGE)
    return p


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content")
    path = os.path.join(root, PATH)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(build().png())
    print("wrote", PATH)


if __name__ == "__main__":
    main()
