"""The classic bitmap fonts: the menu font's glyph design rasterised in white
at a fixed pixel size and packed into one page, described in the BMFont text
format."""

import math

import glyphs
import raster
from png import Picture


def build(face, size, base, unit, page_w, page_h, page_file):
    """(description text, page picture) of one bitmap font."""
    hw = glyphs.STROKE * unit / 2.0
    page = Picture(page_w, page_h)
    lines = [
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=1,1' % (face, size),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (size, base, page_w, page_h),
        'page id=0 file="%s"' % page_file,
        "chars count=%d" % len(glyphs.characters()),
    ]
    x = y = 0
    for ch in glyphs.characters():
        w, strokes = glyphs.glyph(ch)
        advance = int(round((w + glyphs.STROKE) * unit + unit))
        if not strokes:
            lines.append("char id=%d x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                         % (ord(ch), advance))
            continue
        cw = int(math.ceil((w + glyphs.STROKE) * unit)) + 2
        ch_h = size
        if x + cw > page_w:
            x = 0
            y += ch_h + 1
        if y + ch_h > page_h:
            raise ValueError("page too small for " + face)
        polys = glyphs.stroke_polygons(strokes, unit, 1 + hw, base, flip_y=True)
        cov = raster.coverage(polys, cw, ch_h)
        for yy in range(ch_h):
            for xx in range(cw):
                if cov[yy][xx]:
                    page.set(x + xx, y + yy, (255, 255, 255, cov[yy][xx]))
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=-1 yoffset=0 xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, cw, ch_h, advance))
        x += cw + 1
    return "\n".join(lines) + "\n", page
