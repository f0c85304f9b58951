#!/usr/bin/env python3
"""Writes the match stages' title pictures into content/:

- "UI/Classic Menu/title_get_ready.png" and "UI/Classic Menu/title_results.png":
  640 x 72 pictures, drawn at the top-left of the stages' 640 x 480 space, the
  title centred in the menu font's strokes, a warm gold band on a dark edge.

    python3 tools/stage_content/make_stage_content.py [content folder]

Python 3 standard library only, the same bytes on every run; the build never
runs it. It reuses the UI kit tool's glyph design and rasteriser.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_content"))

import glyphs  # noqa: E402
import raster  # noqa: E402
from png import Picture, mix  # noqa: E402

W, H = 640, 72
EDGE = (24, 14, 6)
TOP = (255, 236, 150)
BOTTOM = (214, 128, 34)
UNIT = 6.0


def title(text):
    p = Picture(W, H)
    hw = glyphs.STROKE * UNIT / 2.0
    widths = [glyphs.glyph(c)[0] for c in text]
    total = sum((wd + glyphs.STROKE) * UNIT for wd in widths) + UNIT * (len(text) - 1)
    x = (W - total) / 2.0
    base = 56.0
    edge_polys, fill_polys = [], []
    for c, wd in zip(text, widths):
        strokes = glyphs.glyph(c)[1]
        edge_polys += glyphs.stroke_polygons(strokes, UNIT, x + hw, base, True, glyphs.STROKE + 0.9)
        fill_polys += glyphs.stroke_polygons(strokes, UNIT, x + hw, base, True)
        x += (wd + glyphs.STROKE) * UNIT + UNIT
    edge = raster.coverage(edge_polys, W, H)
    fill = raster.coverage(fill_polys, W, H)
    for y in range(H):
        shade = mix(TOP + (255,), BOTTOM + (255,), y / (H - 1))
        for xx in range(W):
            if edge[y][xx]:
                p.set(xx, y, EDGE + (edge[y][xx],))
            if fill[y][xx]:
                p.over(xx, y, shade[:3] + (fill[y][xx],))
    return p


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    folder = os.path.join(root, "UI", "Classic Menu")
    os.makedirs(folder, exist_ok=True)
    for name, text in (("title_get_ready.png", "GET READY"), ("title_results.png", "RESULTS")):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(title(text).png())


if __name__ == "__main__":
    main()
