#!/usr/bin/env python3
"""The wendrel editor's three picture tab icons: necklace, earring, entrance.

Drawn in whole numbers on a 64 x 64 canvas, written as PNG with the standard
library only; every run writes the same bytes. Not run by the build:

    python3 tools/wardrobe_content/make_tab_icons.py [content folder]
"""

import os
import struct
import sys
import zlib

SIZE = 64
GOLD = (244, 189, 74, 255)
GOLD_DARK = (170, 112, 30, 255)
GEM = (90, 200, 255, 255)
GEM_DARK = (30, 110, 170, 255)
WHITE = (255, 248, 220, 255)
OUTLINE = (28, 14, 40, 255)


def canvas():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def put(img, x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        img[y][x] = c


def disc(img, cx, cy, r, c):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                put(img, x, y, c)


def ring(img, cx, cy, r_out, r_in, c):
    for y in range(cy - r_out, cy + r_out + 1):
        for x in range(cx - r_out, cx + r_out + 1):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if r_in * r_in <= d <= r_out * r_out:
                put(img, x, y, c)


def outline(img):
    """A one-pixel dark edge around every opaque pixel."""
    edge = []
    for y in range(SIZE):
        for x in range(SIZE):
            if img[y][x][3]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and img[ny][nx][3] and img[ny][nx] != OUTLINE:
                    edge.append((x, y))
                    break
    for x, y in edge:
        img[y][x] = OUTLINE


def necklace():
    img = canvas()
    # The chain: the lower half of a wide ring of beads.
    for i in range(13):
        # beads along a U from (12, 14) to (52, 14), lowest at y 40
        t = i / 12
        x = round(12 + 40 * t)
        y = round(14 + 26 * (1 - (2 * t - 1) ** 2))
        disc(img, x, y, 3, GOLD if i % 2 else GOLD_DARK)
    # The pendant: a gem hanging under the lowest bead.
    disc(img, 32, 50, 8, GEM_DARK)
    disc(img, 32, 49, 6, GEM)
    disc(img, 30, 47, 2, WHITE)
    outline(img)
    return img


def earring():
    img = canvas()
    ring(img, 32, 24, 14, 9, GOLD)
    ring(img, 32, 24, 9, 8, GOLD_DARK)
    for y in range(36, 44):
        put(img, 31, y, GOLD_DARK)
        put(img, 32, y, GOLD)
    disc(img, 32, 50, 7, GEM_DARK)
    disc(img, 32, 49, 5, GEM)
    disc(img, 30, 47, 1, WHITE)
    outline(img)
    return img


def entrance():
    img = canvas()
    # A bolt from the sky and a burst where it lands.
    bolt = [(38, 4), (26, 28), (34, 28), (22, 50)]
    for (x0, y0), (x1, y1) in zip(bolt, bolt[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for s in range(steps + 1):
            x = x0 + (x1 - x0) * s // steps
            y = y0 + (y1 - y0) * s // steps
            disc(img, x, y, 2, GOLD)
    for k in range(8):
        dx, dy = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)][k]
        for s in range(5, 11):
            put(img, 22 + dx * s, 52 + dy * s, WHITE if s < 8 else GOLD_DARK)
    disc(img, 22, 52, 4, WHITE)
    outline(img)
    return img


def png(img):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    folder = os.path.join(root, "UI", "Character Creation")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("necklace", necklace), ("earring", earring), ("entrance", entrance)):
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png(draw()))


if __name__ == "__main__":
    main()
