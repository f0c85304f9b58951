"""Writes the menu font's glyph design as a TrueType file: straight-edged
contours only (every point on the curve), one simple glyph per printable
ASCII character plus .notdef, a format 4 character map, horizontal metrics
and the naming the font loaders ask for."""

import struct

import glyphs

UPM = 1000
UNIT = 100          # font units per grid unit
SIDE = 70           # clear space left and right of the strokes
ASCENT = 820
DESCENT = 220
FAMILY = "Qel Menu"
STYLE = "Regular"


def _area(pts):
    s = 0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        s += x0 * y1 - x1 * y0
    return s


def _glyph_outline(ch):
    w, lines = glyphs.glyph(ch)
    hw = glyphs.STROKE * UNIT / 2.0
    ox = SIDE + hw
    contours = []
    for quad in glyphs.stroke_polygons(lines, UNIT, ox, 0, flip_y=False):
        pts = [(int(round(x)), int(round(y))) for x, y in quad]
        if _area(pts) > 0:          # TrueType fills clockwise contours
            pts.reverse()
        contours.append(pts)
    advance = int(round(ox + w * UNIT + hw + SIDE))
    return advance, contours


def _notdef():
    o, i = [(60, 0), (60, 660), (440, 660), (440, 0)], [(140, 80), (360, 80), (360, 580), (140, 580)]
    if _area(o) > 0:
        o.reverse()
    if _area(i) < 0:
        i.reverse()
    return 500, [o, i]


def _glyf_entry(contours):
    if not contours:
        return b"", (0, 0, 0, 0), 0, 0
    pts = [p for c in contours for p in c]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    bbox = (min(xs), min(ys), max(xs), max(ys))
    out = struct.pack(">hhhhh", len(contours), *bbox)
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)                      # no instructions
    out += bytes([0x01]) * len(pts)                  # on-curve, 16-bit deltas
    px = py = 0
    xd = yd = b""
    for x, y in pts:
        xd += struct.pack(">h", x - px)
        yd += struct.pack(">h", y - py)
        px, py = x, y
    out += xd + yd
    if len(out) % 4:
        out += b"\0" * (4 - len(out) % 4)
    return out, bbox, len(pts), len(contours)


def _checksum(data):
    data += b"\0" * ((4 - len(data) % 4) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def _name_table():
    names = {1: FAMILY, 2: STYLE, 3: FAMILY + " " + STYLE + " 1.0", 4: FAMILY + " " + STYLE,
             5: "Version 1.0", 6: "QelMenu-Regular"}
    records = b""
    strings = b""
    for nid in sorted(names):
        s = names[nid].encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, nid, len(s), len(strings))
        strings += s
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings


def build():
    chars = glyphs.characters()
    metrics = [_notdef()] + [_glyph_outline(c) for c in chars]
    glyf = b""
    loca = [0]
    hmtx = b""
    bboxes = []
    max_pts = max_contours = 0
    for advance, contours in metrics:
        data, bbox, npts, ncont = _glyf_entry(contours)
        glyf += data
        loca.append(len(glyf))
        hmtx += struct.pack(">Hh", advance, bbox[0])
        if contours:
            bboxes.append(bbox)
        max_pts = max(max_pts, npts)
        max_contours = max(max_contours, ncont)
    n = len(metrics)
    x_min = min(b[0] for b in bboxes)
    y_min = min(b[1] for b in bboxes)
    x_max = max(b[2] for b in bboxes)
    y_max = max(b[3] for b in bboxes)
    adv_max = max(m[0] for m in metrics)
    rsbs = []
    for (advance, contours) in metrics:
        if contours:
            rsbs.append(advance - max(p[0] for c in contours for p in c))
    min_rsb = min(rsbs)
    min_lsb = min(b[0] for b in bboxes)

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UPM, 0, 0,
                       x_min, y_min, x_max, y_max, 0, 8, 2, 1, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, -DESCENT, 0, adv_max, min_lsb, min_rsb, x_max,
                       1, 0, 0, 0, 0, 0, 0, 0, n)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n, max_pts, max_contours, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    avg = sum(m[0] for m in metrics) // n
    os2 = struct.pack(">HhHHHhhhhhhhhhhh", 3, avg, 400, 5, 0, 650, 700, 0, 140, 650, 700, 0, 480, 50, 300, 0)
    os2 += bytes(10)                                  # panose
    os2 += struct.pack(">IIII", 1, 0, 0, 0)           # unicode ranges: Basic Latin
    os2 += b"QEL "
    os2 += struct.pack(">HHHhhhHH", 0x0040, 32, 126, ASCENT, -DESCENT, 0, ASCENT, DESCENT)
    os2 += struct.pack(">II", 1, 0)                   # code pages: Latin 1
    os2 += struct.pack(">hhHHH", 480, 660, 0, 32, 0)
    # cmap: format 4, one segment 32..126 onto glyphs 1..95, then the end mark.
    seg_count = 2
    ends = [126, 0xFFFF]
    starts = [32, 0xFFFF]
    deltas = [(1 - 32) & 0xFFFF, 1]
    sub = struct.pack(">HHHH", seg_count * 2, 4, 1, 0)
    sub += struct.pack(">%dH" % seg_count, *ends) + b"\0\0"
    sub += struct.pack(">%dH" % seg_count, *starts)
    sub += struct.pack(">%dH" % seg_count, *deltas)
    sub += struct.pack(">%dH" % seg_count, 0, 0)
    fmt4 = struct.pack(">HHH", 4, 6 + len(sub), 0) + sub
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + fmt4
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    loca_data = struct.pack(">%dI" % len(loca), *loca)

    tables = {
        b"OS/2": os2, b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea,
        b"hmtx": hmtx, b"loca": loca_data, b"maxp": maxp, b"name": _name_table(), b"post": post,
    }
    tags = sorted(tables)
    num = len(tags)
    entry_selector = num.bit_length() - 1
    search_range = (1 << entry_selector) * 16
    header = struct.pack(">IHHHH", 0x00010000, num, search_range, entry_selector, num * 16 - search_range)
    offset = 12 + 16 * num
    directory = b""
    body = b""
    head_offset = 0
    for tag in tags:
        data = tables[tag]
        if tag == b"head":
            head_offset = offset + len(body)
        directory += struct.pack(">4sIII", tag, _checksum(data), offset + len(body), len(data))
        body += data + b"\0" * ((4 - len(data) % 4) % 4)
    font = bytearray(header + directory + body)
    adjust = (0xB1B0AFBA - _checksum(bytes(font))) & 0xFFFFFFFF
    font[head_offset + 8:head_offset + 12] = struct.pack(">I", adjust)
    return bytes(font)
