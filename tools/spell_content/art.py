"""Draws the spell pictures from their shape descriptions: projectile pictures
(their opaque pixels are the shots' footprints), tower silhouettes, terrain
stamps, the planted tree, the ring piece, the rock slab, the 16-pixel spell
sheet (frame 9 is the ice patch), the volcano and the spell icons (book colour
and a glyph per spell)."""

from canvas import Canvas, mix, shade, text_digits

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def _darker(c, n=5):
    return shade(c, n, 8)


def _lighter(c, n=4):
    return mix(c, WHITE, n, 8)


# ---- projectile pictures ----

def draw_texture(shape):
    kind = shape["kind"]
    w, h = shape["size"]
    col = shape["colour"]
    cv = Canvas(w, h)
    if kind == "orb":
        cv.disc2(w, h, min(w, h), _darker(col, 6))
        cv.disc2(w, h, min(w, h) - 2, col)
        core = shape.get("core", _lighter(col))
        cv.disc2(w - max(1, w // 4), h - max(1, h // 4), max(1, min(w, h) // 3), core)
    elif kind == "bomb":
        r = min(w, h) - 2
        cv.disc2(w, h + 2, r, _darker(col, 4))
        cv.disc2(w - 2, h, r // 2, _lighter(col, 3))
        cv.rect(w // 2 - 1, 0, w // 2 + 1, 2, (90, 70, 50))
        cv.put(w // 2, 0, (255, 220, 80))
    elif kind in ("arrow", "bolt"):
        # Points right, the flight direction of a picture that turns with its velocity.
        if kind == "arrow":
            cv.rect(0, h // 2 - max(1, h // 5), w - h, h // 2 + max(1, h // 5) + (h % 2), _darker(col, 6))
            cv.poly([(w - h - 1, 0), (w, h // 2), (w - h - 1, h)], col)
            cv.poly([(0, 0), (3, h // 2), (0, h)], _lighter(col))
        else:
            cv.poly([(0, h // 2), (w // 3, 0), (w // 2, h // 2), (2 * w // 3, 0), (w, h // 2),
                     (2 * w // 3, h), (w // 2, h // 2 + 1), (w // 3, h)], col)
            cv.rect(0, h // 2 - (1 if h > 4 else 0), w, h // 2 + 1, _lighter(col, 5))
    elif kind in ("rock", "chunk"):
        seed = shape.get("seed", w)
        pts = []
        n = 9
        for k in range(n):
            # a lumpy outline from a fixed integer table
            ang = [(2, 0), (4, 1), (4, 3), (3, 4), (2, 4), (0, 4), (0, 2), (0, 1), (1, 0)][k]
            jitter = ((seed * 7 + k * 5) % 3) - 1
            x = ang[0] * (w - 1) // 4 + (jitter if 0 < ang[0] < 4 else 0)
            y = ang[1] * (h - 1) // 4 + (jitter if 0 < ang[1] < 4 else 0)
            pts.append((x, y))
        if kind == "chunk":
            # A terrain stamp: flat bottom so it sits on the ground it makes.
            pts = [(0, h), (0, h // 2), (w // 5, h // 5), (w // 2, 0), (4 * w // 5, h // 4), (w, h // 2), (w, h)]
        cv.poly(pts, _darker(col, 6))
        cv.disc2(w - w // 3, h - h // 3, max(1, min(w, h) // 3), col)
    elif kind == "shard":
        cv.poly([(0, h // 2), (w // 3, 0), (w, h // 2), (w // 3, h)], col)
        cv.put(w // 3, h // 2, _lighter(col, 6))
    elif kind == "drop":
        cv.disc2(w, h + h // 3, w, col)
        cv.poly([(w // 2, 0), (w, h // 2 + 1), (0, h // 2 + 1)], col)
        cv.put(w // 2 - 1, h // 2 + 1, _lighter(col, 6))
    elif kind == "thorn":
        cv.disc2(w, h, min(w, h) - 4, _darker(col, 6))
        for x, y in ((w // 2, 0), (w - 1, h // 2), (w // 2, h - 1), (0, h // 2), (1, 1), (w - 2, 1), (1, h - 2),
                     (w - 2, h - 2)):
            cv.line(w // 2, h // 2, x, y, (220, 230, 170))
        cv.disc2(w, h, min(w, h) // 2, col)
    elif kind == "vine":
        cv.disc2(w, h, min(w, h) - 2, _darker(col, 5))
        cv.line(1, h // 2, w - 2, h // 2, col, 2)
        cv.line(w // 2, 1, w // 2, h - 2, col, 2)
    elif kind == "flower":
        for dx, dy in ((0, -3), (3, 0), (0, 3), (-3, 0)):
            cv.disc(w // 2 + dx, h // 2 + dy, 2, col)
        cv.disc(w // 2, h // 2, 2, (255, 240, 120))
    elif kind == "slab":
        cv.rect(0, 4, w, h, _darker(col, 6))
        cv.poly([(0, 4), (6, 0), (w - 6, 0), (w, 4)], col)
        for x in range(5, w, 11):
            cv.line(x, 6, x + 3, h - 3, _darker(col, 4))
    elif kind == "ice":
        cv.rect(1, 1, w - 1, h - 1, _lighter(col, 2))
        cv.rect(2, 2, w - 2, h - 2, col)
        cv.line(3, 3, w - 5, h // 2, WHITE)
    elif kind == "rod":
        cv.rect(w // 2 - 1, 2, w // 2 + 1, h, (150, 150, 160))
        cv.disc2(w, 5, 5, col)
    elif kind == "cog":
        cv.disc2(w, h, min(w, h) - 2, col)
        for x, y in ((w // 2, 0), (w - 1, h // 2), (w // 2, h - 1), (0, h // 2)):
            cv.rect(x - 1, y - 1, x + 2, y + 2, col)
        _hole(cv, w, h, max(1, min(w, h) // 5))
    elif kind == "bell":
        cv.poly([(2, h - 2), (w // 2 - 2, 1), (w // 2 + 2, 1), (w - 2, h - 2)], col)
        cv.rect(1, h - 3, w - 1, h - 1, _darker(col, 6))
        cv.disc(w // 2, h - 1, 1, (230, 200, 80))
    elif kind == "clock":
        cv.poly([(0, 4), (w // 2, 0), (w, 4), (w, h), (0, h)], (120, 80, 50))
        cv.disc2(w, 2 * (h // 2 + 2), w - 4, (240, 235, 220))
        cv.line(w // 2, h // 2 + 2, w // 2, h // 2 - 1, BLACK)
    elif kind == "hook":
        cv.ring(w // 2, h // 2, h // 2, h // 2 - 2, col)
        cv.rect(0, h // 2 - 1, w // 2, h // 2 + 1, col)
    elif kind == "dagger":
        cv.poly([(4, 0), (w, h // 2), (4, h)], col)
        cv.rect(0, h // 2 - 1, 4, h // 2 + 1, (90, 60, 40))
        cv.rect(3, 0, 5, h, (160, 140, 60))
    elif kind == "star":
        cv.poly([(w // 2, 0), (w // 2 + 1, h // 2 - 1), (w, h // 2), (w // 2 + 1, h // 2 + 1), (w // 2, h),
                 (w // 2 - 1, h // 2 + 1), (0, h // 2), (w // 2 - 1, h // 2 - 1)], col)
    elif kind == "wave":
        cv.poly([(0, h), (w // 4, h // 3), (w // 2, 0), (3 * w // 4, h // 4), (w, h)], col)
        cv.line(w // 4, h // 3 + 1, w // 2, 1, WHITE)
    else:
        raise ValueError("unknown texture kind " + kind)
    return cv


def _hole(cv, w, h, r):
    for y in range(h):
        for x in range(w):
            dx, dy = 2 * x + 1 - w, 2 * y + 1 - h
            if dx * dx + dy * dy <= 4 * r * r:
                cv.clear_px(x, y)


# ---- towers: the opaque pixels are the tower's silhouette ----

def draw_tower(shape):
    w, h = shape["size"]
    col = shape["colour"]
    dark, light = _darker(col, 5), _lighter(col, 3)
    cv = Canvas(w, h)
    kind = shape["shape"]
    if kind == "spire":
        cv.poly([(w // 2, 0), (w - 4, h // 3), (w - 2, h), (2, h), (4, h // 3)], col)
        cv.rect(w // 2 - 4, h // 3, w // 2 + 4, h // 3 + 10, dark)
        cv.line(w // 2, 2, w // 2, h // 3, light)
    elif kind == "keep":
        cv.rect(0, 12, w, h, col)
        for x in range(0, w, 12):
            cv.rect(x, 4, min(w, x + 7), 12, col)
        cv.rect(w // 2 - 6, h // 3, w // 2 + 6, h // 3 + 12, dark)
        cv.rect(0, h - 6, w, h, dark)
    elif kind == "castle":
        cv.rect(0, 20, w, h, col)
        cv.rect(0, 6, 14, 20, col)
        cv.rect(w - 14, 6, w, 20, col)
        cv.poly([(w // 2 - 10, 20), (w // 2, 0), (w // 2 + 10, 20)], light)
        cv.rect(w // 2 - 5, h // 2, w // 2 + 5, h // 2 + 12, dark)
    elif kind == "flower":
        # The sanctuary: a great flower on its stalk. The game sets it on a
        # pedestal of its own (the tower shape's composite), so the picture
        # only needs the flower and a foot to stand on.
        cv.rect(w // 2 - 4, h // 2, w // 2 + 4, h, dark)
        cv.ellipse(w // 2 - 14, h // 2 + 14, 12, 5, col)
        cv.ellipse(w // 2 + 14, h // 2 + 8, 12, 5, col)
        for dx, dy in ((0, -18), (18, -4), (11, 16), (-11, 16), (-18, -4)):
            cv.disc(w // 2 + dx, 28 + dy, 12, (250, 170, 200))
        cv.disc(w // 2, 28, 10, (255, 230, 120))
        cv.rect(w // 2 - 16, h - 6, w // 2 + 16, h, dark)
    elif kind == "clock":
        cv.rect(4, 16, w - 4, h - 8, col)
        cv.poly([(2, 16), (w // 2, 0), (w - 2, 16)], dark)
        cv.disc(w // 2, 30, 10, (240, 235, 220))
        cv.line(w // 2, 30, w // 2, 23, BLACK)
        cv.line(w // 2, 30, w // 2 + 5, 30, BLACK)
        cv.rect(4, h - 8, 12, h, dark)
        cv.rect(w - 12, h - 8, w - 4, h, dark)
    else:
        raise ValueError("unknown tower shape " + kind)
    return cv


def draw_tree(shape):
    w, h = shape["size"]
    col = shape["colour"]
    cv = Canvas(w, h)
    cv.rect(w // 2 - 3, h // 2, w // 2 + 3, h, (110, 75, 40))
    cv.disc(w // 2, h // 3, w // 2 - 2, _darker(col, 6))
    cv.disc(w // 2 - 5, h // 3 + 4, w // 4, col)
    cv.disc(w // 2 + 5, h // 3 - 2, w // 4, _lighter(col, 2))
    return cv


def draw_storm_sprite(shape):
    """The storm sprite's still look: a small cloud with a spark below."""
    w, h = shape["size"]
    col = shape["colour"]
    cv = Canvas(w, h)
    cv.disc(w // 2, h // 3, w // 4, _lighter(col, 2))
    cv.disc(w // 3, h // 2 - 2, w // 5, col)
    cv.disc(2 * w // 3, h // 2 - 2, w // 5, col)
    cv.disc(w // 2 - 3, h // 3 - 1, 1, BLACK)
    cv.disc(w // 2 + 3, h // 3 - 1, 1, BLACK)
    cv.poly([(w // 2 + 2, h // 2 + 2), (w // 2 - 4, 3 * h // 4), (w // 2, 3 * h // 4),
             (w // 2 - 3, h - 1), (w // 2 + 5, 2 * h // 3), (w // 2 + 1, 2 * h // 3)], WHITE)
    return cv


def draw_picture(shape):
    kind = shape["kind"]
    if kind == "tower":
        return draw_tower(shape)
    if kind == "tree":
        return draw_tree(shape)
    if kind == "storm_sprite":
        return draw_storm_sprite(shape)
    return draw_texture(shape)


# ---- the 16-pixel spell sheet ----

def draw_sheet16():
    """Sixteen 16 x 16 frames side by side. Frame 9 (x 144) is the ice patch
    that skidding freezes under itself: its top rows are clear so the first
    visible row of ice can be laid on the water line."""
    cv = Canvas(256, 16)
    colours = [(217, 91, 240), (255, 90, 42), (200, 162, 122), (255, 217, 59), (102, 224, 255), (63, 163, 77),
               (255, 246, 214), (123, 224, 58), (32, 201, 168), (168, 168, 180), (122, 82, 232), (124, 140, 166),
               (255, 255, 255), (255, 160, 60), (120, 200, 255), (200, 200, 200)]
    for i, col in enumerate(colours):
        if i == 9:
            continue
        cv.disc2(32 * i + 16, 16, 10 - (i % 3) * 2, col)
    # The ice patch: six clear rows, then a slab of ice that tapers at its ends.
    ice, rim = (180, 230, 250), (235, 250, 255)
    x0 = 144
    cv.rect(x0, 6, x0 + 16, 16, ice)
    cv.rect(x0, 6, x0 + 16, 7, rim)
    for y in range(12, 16):
        cv.clear_px(x0, y)
        cv.clear_px(x0 + 15, y)
    cv.line(x0 + 3, 9, x0 + 9, 9, rim)
    return cv


# ---- the volcano ----

def draw_volcano():
    """The mountain the volcano spell raises; its crater is the notch at the
    top centre."""
    w, h = 160, 128
    cv = Canvas(w, h)
    rock, dark, lava = (110, 70, 55), (70, 45, 40), (255, 110, 30)
    cv.poly([(0, h), (60, 12), (70, 0), (90, 0), (100, 12), (w, h)], rock)
    for y in range(0, 8):
        for x in range(72 - y // 2, 88 + y // 2):
            cv.clear_px(x, y)
    cv.rect(70, 8, 90, 12, lava)
    for k, (x0, y0, x1, y1) in enumerate(((80, 12, 62, 70), (80, 12, 104, 90), (66, 40, 40, 110))):
        cv.line(x0, y0, x1, y1, lava if k < 2 else dark, 2)
    cv.poly([(0, h), (40, 80), (60, 96), (30, h)], dark)
    return cv


RAVEN_FRAME = 28
RAVEN_FRAMES = 4


def draw_raven_sheet():
    """The raven's flight: four 28 x 28 frames side by side, facing right,
    the wings up, level, down and level again; a dark body with a lighter
    beak and a pale eye."""
    f = RAVEN_FRAME
    cv = Canvas(f * RAVEN_FRAMES, f)
    body, wing, beak, eye = (28, 24, 34), (44, 38, 54), (120, 110, 100), (220, 210, 160)
    # Wing tip heights (y) per frame, around the shoulder at y 14.
    tips = (3, 13, 23, 13)
    for k, tip in enumerate(tips):
        ox = k * f
        # Tail: a wedge behind the body.
        cv.poly([(ox + 2, 12), (ox + 9, 14), (ox + 2, 18)], body)
        # Body and head.
        cv.ellipse(ox + 13, 15, 9, 5, body)
        cv.ellipse(ox + 20, 13, 4, 4, body)
        cv.poly([(ox + 23, 12), (ox + 27, 14), (ox + 23, 15)], beak)
        cv.put(ox + 21, 12, eye)
        # The far wing behind, the near wing in front, both from the shoulder.
        cv.poly([(ox + 10, 14), (ox + 6, tip), (ox + 15, 14)], wing)
        cv.poly([(ox + 12, 15), (ox + 9, min(27, tip + 2)), (ox + 18, 15)], wing)
    return cv


# ---- burst sheets ----

BURST_FRAME = 100
BURST_FRAMES = 8

# Core, ring and smoke colours of each burst kind.
BURST_KINDS = {
    "arcane": ((235, 220, 255), (170, 110, 240), (90, 60, 150)),
    "flame": ((255, 240, 170), (255, 130, 30), (120, 50, 30)),
    "darksmoke": ((120, 110, 130), (60, 50, 70), (30, 25, 35)),
}


# Eight whole-pixel directions scaled by 64, where a burst throws its sparks.
BURST_RAYS = [(64, 0), (45, 45), (0, 64), (-45, 45), (-64, 0), (-45, -45), (0, -64), (45, -45)]


def draw_burst_sheet(kind):
    """Eight 100 x 100 frames in a row: a bright core that swells and fades
    while a ring runs outward and thins."""
    return draw_burst(*BURST_KINDS[kind])


def draw_burst(core, ring, smoke, sparks=False):
    """The burst of draw_burst_sheet in the given colours; with sparks, eight
    of them thrown out just beyond the ring."""
    f = BURST_FRAME
    cv = Canvas(f * BURST_FRAMES, f)
    for i in range(BURST_FRAMES):
        x0 = i * f
        r_ring = 10 + 5 * i
        width = max(2, 9 - i)
        r_core = max(0, 18 - 2 * i) + (6 if i < 2 else 0)
        alpha = 255 - 28 * i
        r_smoke = r_ring - width
        for y in range(f):
            for x in range(f):
                dx = 2 * x + 1 - f
                dy = 2 * y + 1 - f
                d = dx * dx + dy * dy
                if d <= 4 * r_core * r_core:
                    cv.put(x0 + x, y, (core[0], core[1], core[2], alpha))
                elif 4 * (r_ring - width) * (r_ring - width) < d <= 4 * r_ring * r_ring:
                    cv.put(x0 + x, y, (ring[0], ring[1], ring[2], alpha))
                elif d <= 4 * r_smoke * r_smoke and (x + y + i) % 3 == 0:
                    cv.put(x0 + x, y, (smoke[0], smoke[1], smoke[2], alpha // 2))
        if sparks:
            reach = r_ring + 3
            for rx, ry in BURST_RAYS:
                sx, sy = f // 2 + rx * reach // 64, f // 2 + ry * reach // 64
                cv.rect(x0 + sx - 1, sy - 1, x0 + sx + 1, sy + 1, (core[0], core[1], core[2], alpha))
    return cv


SPLASH_FRAME = 128
SPLASH_FRAMES = 8


def draw_splash_sheet():
    """Eight 128 x 128 frames in a row: drops that rise from a flat pool and
    fall back while the pool spreads and thins."""
    f = SPLASH_FRAME
    cv = Canvas(f * SPLASH_FRAMES, f)
    blue, pale = (0, 136, 255), (136, 255, 255)
    for i in range(SPLASH_FRAMES):
        x0 = i * f
        alpha = 255 - 26 * i
        pool_w = 40 + 8 * i
        for y in range(f - 20, f - 8):
            for x in range(f // 2 - pool_w // 2, f // 2 + pool_w // 2):
                if (x + y) % 2 == 0 or i < 4:
                    cv.put(x0 + x, y, (blue[0], blue[1], blue[2], alpha))
        rise = [0, 18, 30, 36, 34, 26, 14, 4][i]
        for k in range(5):
            dx = (k - 2) * (10 + 4 * i)
            cx, cy = f // 2 + dx, f - 22 - rise + abs(k - 2) * 6
            for y in range(cy - 5, cy + 5):
                for x in range(cx - 5, cx + 5):
                    if (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 20:
                        cv.put(x0 + x, y, (pale[0], pale[1], pale[2], alpha))
    return cv


def draw_mud_ball():
    """The mud fill's stamp: an opaque lump of 36 px, no faint edge."""
    cv = Canvas(36, 36)
    cv.disc2(36, 36, 34, (96, 70, 44))
    cv.disc2(30, 30, 16, (118, 88, 56))
    return cv


# ---- icons ----

ICON = 32


def draw_icon(spell_id, glyph, level, book, colours, fallback):
    col = colours[book] if book >= 0 else fallback
    cv = Canvas(ICON, ICON)
    cv.disc2(ICON, ICON, ICON, _darker(col, 3))
    cv.disc2(ICON, ICON, ICON - 4, col)
    ink = (40, 30, 30) if sum(col) > 540 else WHITE
    GLYPHS[glyph](cv, ink, col)
    for k in range(level):
        cv.disc2(2 * (11 + 5 * k) , 2 * 28, 3, ink)
    # The id, so every icon differs even where two spells share a glyph;
    # records without an id (abilities of a minion's bar, map events) have none.
    if 0 <= spell_id < 1000:
        digits = str(spell_id)
        text_digits(cv, digits, ICON - 2 - 4 * len(digits), 2, _darker(col, 2))
    return cv


def _g_arrow(cv, ink, col):
    cv.line(8, 24, 22, 10, ink, 2)
    cv.poly([(24, 7), (16, 9), (22, 15)], ink)


def _g_bomb(cv, ink, col):
    cv.disc(15, 18, 7, ink)
    cv.line(18, 11, 22, 7, ink)
    cv.put(23, 6, (255, 220, 80))


def _g_ball(cv, ink, col):
    cv.disc(16, 16, 7, ink)
    cv.disc(14, 14, 2, col)


def _g_tower(cv, ink, col):
    cv.rect(11, 10, 21, 25, ink)
    for x in (11, 15, 19):
        cv.rect(x, 7, x + 2, 10, ink)
    cv.rect(15, 18, 17, 25, col)


def _g_star(cv, ink, col):
    cv.poly([(16, 5), (19, 13), (27, 14), (20, 19), (22, 27), (16, 22), (10, 27), (12, 19), (5, 14), (13, 13)], ink)


def _g_gate(cv, ink, col):
    cv.ring(16, 17, 9, 6, ink)
    cv.rect(7, 17, 25, 26, col)
    cv.rect(7, 17, 10, 26, ink)
    cv.rect(22, 17, 25, 26, ink)


def _g_portal(cv, ink, col):
    cv.ring(16, 16, 9, 6, ink)
    cv.ring(16, 16, 4, 2, ink)


def _g_minion(cv, ink, col):
    cv.disc(16, 10, 4, ink)
    cv.poly([(9, 25), (12, 15), (20, 15), (23, 25)], ink)


def _g_burst(cv, ink, col):
    for x, y in ((16, 4), (27, 16), (16, 27), (5, 16), (8, 8), (24, 8), (8, 24), (24, 24)):
        cv.line(16, 16, x, y, ink)
    cv.disc(16, 16, 4, ink)


def _g_glyph(cv, ink, col):
    cv.ring(16, 16, 10, 8, ink)
    cv.poly([(16, 9), (22, 20), (10, 20)], ink)


def _g_flash(cv, ink, col):
    cv.ellipse(16, 16, 11, 5, ink)
    cv.disc(16, 16, 3, col)


def _g_shield(cv, ink, col):
    cv.poly([(9, 8), (23, 8), (23, 17), (16, 25), (9, 17)], ink)
    cv.poly([(12, 11), (20, 11), (20, 16), (16, 21), (12, 16)], col)


def _g_wall(cv, ink, col):
    for y in (9, 15, 21):
        off = 3 if y == 15 else 0
        for x in range(6 + off, 26, 7):
            cv.rect(x, y, min(26, x + 6), y + 5, ink)


def _g_spray(cv, ink, col):
    for x, y in ((24, 8), (26, 14), (24, 20), (20, 24)):
        cv.line(8, 16, x, y, ink)
        cv.disc(x, y, 1, ink)


def _g_rain(cv, ink, col):
    for x in (9, 15, 21):
        cv.line(x + 3, 7, x, 15, ink, 2)
        cv.line(x + 3, 17, x, 25, ink, 2)


def _g_volcano(cv, ink, col):
    cv.poly([(5, 26), (13, 11), (19, 11), (27, 26)], ink)
    cv.rect(14, 6, 16, 10, (255, 120, 40))
    cv.rect(17, 4, 19, 9, (255, 120, 40))


def _g_dragon(cv, ink, col):
    cv.poly([(6, 22), (14, 14), (20, 16), (26, 8), (24, 18), (18, 24)], ink)
    cv.poly([(12, 16), (8, 6), (18, 14)], ink)


def _g_breath(cv, ink, col):
    cv.poly([(6, 14), (12, 10), (12, 22), (6, 18)], ink)
    for r, x in ((2, 16), (3, 21), (4, 26)):
        cv.disc(x, 16, r, ink)


def _g_quake(cv, ink, col):
    cv.rect(5, 20, 27, 26, ink)
    cv.line(6, 14, 10, 10, ink)
    cv.line(10, 10, 14, 16, ink)
    cv.line(14, 16, 18, 9, ink)
    cv.line(18, 9, 22, 15, ink)
    cv.line(22, 15, 26, 11, ink)


def _g_boulder(cv, ink, col):
    cv.poly([(7, 24), (6, 14), (12, 7), (21, 7), (26, 14), (25, 24)], ink)
    cv.line(12, 12, 18, 20, col)


def _g_fist(cv, ink, col):
    cv.rect(9, 10, 23, 22, ink)
    for x in (9, 13, 17, 21):
        cv.rect(x, 8, x + 3, 11, ink)
    cv.rect(12, 22, 20, 26, ink)


def _g_meteor(cv, ink, col):
    cv.disc(20, 20, 6, ink)
    cv.line(6, 6, 16, 16, ink, 3)


def _g_bolt(cv, ink, col):
    cv.poly([(18, 4), (9, 18), (15, 18), (12, 28), (23, 13), (17, 13)], ink)


def _g_wind(cv, ink, col):
    cv.ring(16, 16, 10, 8, ink)
    cv.ring(16, 16, 5, 3, ink)
    cv.rect(16, 6, 27, 9, col)


def _g_aura(cv, ink, col):
    cv.ring(16, 16, 11, 9, ink)
    cv.ring(16, 16, 6, 4, ink)
    cv.disc(16, 16, 1, ink)


def _g_rod(cv, ink, col):
    cv.rect(15, 10, 17, 27, ink)
    _g_bolt_small(cv, ink)


def _g_bolt_small(cv, ink):
    cv.poly([(16, 3), (12, 9), (15, 9), (14, 13), (19, 7), (16, 7)], ink)


def _g_wing(cv, ink, col):
    cv.poly([(6, 12), (26, 8), (22, 14), (24, 16), (18, 20), (19, 23), (10, 22)], ink)


def _g_cloud(cv, ink, col):
    cv.disc(11, 16, 5, ink)
    cv.disc(17, 13, 6, ink)
    cv.disc(22, 17, 4, ink)
    cv.rect(11, 17, 23, 22, ink)


def _g_ring(cv, ink, col):
    for a, b in ((16, 6), (25, 12), (25, 21), (16, 26), (7, 21), (7, 12)):
        cv.disc(a, b, 3, ink)


def _g_drain(cv, ink, col):
    cv.poly([(16, 5), (23, 17), (16, 26), (9, 17)], ink)
    cv.disc(16, 18, 3, col)


def _g_pit(cv, ink, col):
    cv.ellipse(16, 19, 11, 6, ink)
    cv.ellipse(16, 18, 7, 3, col)


def _g_skull(cv, ink, col):
    cv.disc(16, 14, 8, ink)
    cv.rect(12, 20, 21, 26, ink)
    cv.disc(13, 14, 2, col)
    cv.disc(19, 14, 2, col)


def _g_sun(cv, ink, col):
    cv.disc(16, 16, 6, ink)
    for x, y in ((16, 4), (27, 16), (16, 27), (5, 16)):
        cv.line(16, 16, x, y, ink, 2)


def _g_ray(cv, ink, col):
    for x in (10, 16, 22):
        cv.rect(x - 1, 5, x + 1, 26, ink)
    cv.rect(6, 24, 26, 27, ink)


def _g_cross(cv, ink, col):
    cv.rect(13, 7, 19, 25, ink)
    cv.rect(7, 13, 25, 19, ink)


def _g_whip(cv, ink, col):
    pts = [(6, 24), (10, 18), (15, 16), (20, 12), (22, 7), (26, 6)]
    for a, b in zip(pts, pts[1:]):
        cv.line(a[0], a[1], b[0], b[1], ink, 2)


def _g_bridge(cv, ink, col):
    cv.rect(5, 18, 27, 21, ink)
    for x in (8, 14, 20, 26):
        cv.line(x - 2, 18, x, 13, ink)


def _g_vine(cv, ink, col):
    _g_whip(cv, ink, col)
    for x, y in ((9, 20), (17, 14), (23, 8)):
        cv.disc(x + 2, y + 2, 2, ink)


def _g_flower(cv, ink, col):
    for dx, dy in ((0, -5), (5, 0), (0, 5), (-5, 0)):
        cv.disc(16 + dx, 15 + dy, 3, ink)
    cv.disc(16, 15, 2, col)


def _g_tree(cv, ink, col):
    cv.rect(15, 16, 18, 26, ink)
    cv.disc(16, 12, 7, ink)


def _g_whirl(cv, ink, col):
    cv.ring(16, 16, 10, 8, ink)
    cv.ring(17, 15, 6, 4, ink)
    cv.disc(18, 14, 1, ink)


def _g_drop(cv, ink, col):
    cv.disc(16, 19, 6, ink)
    cv.poly([(16, 5), (22, 17), (10, 17)], ink)


def _g_wave(cv, ink, col):
    cv.poly([(4, 24), (10, 14), (16, 8), (22, 10), (19, 14), (24, 16), (28, 24)], ink)


def _g_cog(cv, ink, col):
    cv.disc(16, 16, 8, ink)
    for x, y in ((16, 6), (26, 16), (16, 26), (6, 16), (9, 9), (23, 9), (9, 23), (23, 23)):
        cv.disc(x, y, 2, ink)
    cv.disc(16, 16, 3, col)


def _g_bell(cv, ink, col):
    cv.poly([(8, 23), (11, 10), (16, 7), (21, 10), (24, 23)], ink)
    cv.disc(16, 25, 2, ink)


def _g_clock(cv, ink, col):
    cv.ring(16, 16, 10, 8, ink)
    cv.line(16, 16, 16, 9, ink)
    cv.line(16, 16, 21, 16, ink)


def _g_vortex(cv, ink, col):
    cv.disc(16, 16, 10, ink)
    cv.disc(16, 16, 6, col)
    cv.disc(16, 16, 3, ink)


def _g_ghost(cv, ink, col):
    cv.disc(16, 13, 7, ink)
    cv.poly([(9, 13), (23, 13), (23, 26), (19, 23), (16, 26), (13, 23), (9, 26)], ink)
    cv.disc(13, 12, 1, col)
    cv.disc(19, 12, 1, col)


def _g_hook(cv, ink, col):
    cv.rect(19, 5, 22, 18, ink)
    cv.ring(15, 18, 7, 4, ink)
    cv.rect(8, 10, 15, 18, col)


def _g_dagger(cv, ink, col):
    cv.poly([(23, 5), (26, 8), (13, 21), (10, 18)], ink)
    cv.line(8, 16, 15, 23, ink, 2)
    cv.line(7, 25, 10, 22, ink, 2)


def _g_target(cv, ink, col):
    cv.ring(16, 16, 10, 8, ink)
    cv.ring(16, 16, 5, 3, ink)
    cv.rect(15, 3, 17, 29, ink)
    cv.rect(3, 15, 29, 17, ink)


def _g_moon(cv, ink, col):
    cv.disc(16, 16, 9, ink)
    cv.disc(20, 13, 8, col)


GLYPHS = {
    "arrow": _g_arrow, "bomb": _g_bomb, "ball": _g_ball, "tower": _g_tower, "star": _g_star, "gate": _g_gate,
    "portal": _g_portal, "minion": _g_minion, "burst": _g_burst, "glyph": _g_glyph, "flash": _g_flash,
    "shield": _g_shield, "wall": _g_wall, "spray": _g_spray, "rain": _g_rain, "volcano": _g_volcano,
    "dragon": _g_dragon, "breath": _g_breath, "quake": _g_quake, "boulder": _g_boulder, "fist": _g_fist,
    "meteor": _g_meteor, "bolt": _g_bolt, "wind": _g_wind, "aura": _g_aura, "rod": _g_rod, "wing": _g_wing,
    "cloud": _g_cloud, "ring": _g_ring, "drain": _g_drain, "pit": _g_pit, "skull": _g_skull, "sun": _g_sun,
    "ray": _g_ray, "cross": _g_cross, "whip": _g_whip, "bridge": _g_bridge, "vine": _g_vine, "flower": _g_flower,
    "tree": _g_tree, "whirl": _g_whirl, "drop": _g_drop, "wave": _g_wave, "cog": _g_cog, "bell": _g_bell,
    "clock": _g_clock, "vortex": _g_vortex, "ghost": _g_ghost, "hook": _g_hook, "dagger": _g_dagger,
    "target": _g_target, "moon": _g_moon,
}


def _flame_cells(cell_w, cell_h, cells, base_w):
    """Flame cells in a row: tongues of fire standing on the cells' bottom
    edge, each cell's tongues risen a little further, bright at the root."""
    cv = Canvas(cell_w * cells, cell_h)
    deep, mid, hot = (200, 40, 0), (255, 120, 10), (255, 230, 120)
    for i in range(cells):
        x0 = i * cell_w
        for x in range(cell_w):
            dx = 2 * x + 1 - cell_w
            if dx * dx > base_w * base_w:
                continue
            # Tongue height: three waves of whole-number steps, shifted per cell.
            wave = (x * 7 + i * 11) % 24
            tongue = 12 + (wave if wave < 12 else 24 - wave) * 2
            height = cell_h - 4 - (abs(dx) * (cell_h // 3)) // base_w
            top = cell_h - min(height, tongue + cell_h // 3)
            for y in range(max(0, top), cell_h):
                depth = cell_h - y
                if depth * 4 < (cell_h - top):
                    colour = hot
                elif depth * 2 < (cell_h - top):
                    colour = mid
                else:
                    colour = deep
                alpha = 255 if y > top + 2 else 140
                cv.put(x0 + x, y, (colour[0], colour[1], colour[2], alpha))
    return cv


def draw_flame_shield_sheet():
    """The flame shield: four 50 x 64 cells of a roof of flame."""
    return _flame_cells(50, 64, 4, 46)


def draw_flame_wall_sheet():
    """The flame wall: eight 50 x 65 cells of a standing wall of flame."""
    return _flame_cells(50, 65, 8, 30)


def draw_targeted_reticle():
    """The marker of a clicked cast: a thin white ring with four inward ticks
    and a centre dot, outlined dark so it reads on sky and land alike. The
    match turns and breathes it, so it is symmetric under a quarter turn."""
    s = 48
    cv = Canvas(s, s)
    white, dark = (255, 255, 255), (20, 20, 30, 200)
    cv.ring(24, 24, 20, 17, white)
    for x0, y0, x1, y1 in ((24, 6, 24, 14), (24, 33, 24, 41), (6, 24, 14, 24), (33, 24, 41, 24)):
        cv.line(x0, y0, x1, y1, white, 2)
    cv.disc(24, 24, 2, white)
    cv.outline(dark)
    return cv


def draw_bolt_star():
    """One of the three stars along a bolt's aim: a four-pointed spark, white
    at the core and pale gold at the tips, drawn at 1, 1/2 and 1/4 scale."""
    s = 32
    cv = Canvas(s, s)
    gold, white = (255, 225, 120), (255, 255, 255)
    cv.poly([(16, 0), (19, 13), (32, 16), (19, 19), (16, 32), (13, 19), (0, 16), (13, 13)], gold)
    cv.disc(16, 16, 5, white)
    return cv
