#!/usr/bin/env python3
"""Writes the classic HUD's pictures and its blur shader into the content
folder: the spell bar ("game_bars", "cloud", "spellbook_button"), the stars
of the health bars, the thirteen familiar spellbooks, the spell icon strip
(40 px frames, frame 90 the padlock), the 32 px strip with the turn arrow
(frame 3) and the reticle bracket (the cell at 160, 0), the three touch
icons and "hud_blur".

    python3 tools/hud_content/make_hud_content.py [content folder]

Python 3 standard library only; the same bytes on every run. The build never
runs it: change it, run it, check `git diff` and commit the written files.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui_content"))

from png import Picture  # noqa: E402

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)

# The familiar books, by picture number (1..10 the familiars of the books in
# their order, 11 the Void Orb, 12 the Raven; 0 a plain book).
BOOK_COLOURS = [
    (150, 140, 120), (255, 128, 26), (153, 128, 102), (77, 178, 255), (153, 230, 255), (77, 26, 102),
    (255, 255, 204), (77, 204, 77), (51, 102, 204), (178, 153, 128), (178, 128, 255), (90, 40, 140),
    (40, 40, 50)]


def disc(p, cx, cy, r, c, squash=1.0):
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            dx, dy = x + 0.5 - cx, (y + 0.5 - cy) / squash
            if dx * dx + dy * dy <= r * r:
                p.over(x, y, c)


def line(p, x0, y0, x1, y1, w, c):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(n + 1):
        t = i / n
        disc(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w / 2.0, c)


def shade(c, k):
    return (min(255, int(c[0] * k)), min(255, int(c[1] * k)), min(255, int(c[2] * k)), c[3])


def game_bars():
    # Grey so that the seat colour tints it: a band with a lit top edge and
    # a notch on the left where the book stands.
    w, h = 512, 68
    p = Picture(w, h)
    for y in range(18, h):
        k = 0.55 + 0.45 * (1.0 - (y - 18) / (h - 18))
        for x in range(w):
            if x > w - 24 and y < 18 + (x - (w - 24)):
                continue
            p.set(x, y, (int(255 * k), int(255 * k), int(255 * k), 255))
    for x in range(w - 24):
        p.set(x, 18, WHITE)
        p.set(x, 19, (235, 235, 235, 255))
        p.set(x, 20, (90, 90, 90, 255))
    for y in range(21, h):
        for x in range(0, 80):
            g = 120 + (x * 7 + y * 3) % 9
            p.set(x, y, (g, g, g, 255))
    return p


def cloud():
    w, h = 150, 110
    p = Picture(w, h)
    for cx, cy, r in [(30, 80, 30), (62, 66, 34), (98, 84, 28), (24, 102, 24), (80, 100, 26), (120, 100, 20)]:
        disc(p, cx, cy, r, (255, 255, 255, 200))
    return p


def spellbook_button():
    w, h = 70, 96
    p = Picture(w, h)
    cover = (120, 60, 30, 255)
    for y in range(40, 92):
        for x in range(8, 60):
            edge = x < 11 or x > 56 or y < 43 or y > 88
            p.set(x, y, shade(cover, 0.7) if edge else cover)
    for y in range(44, 88):
        for x in range(56, 64):
            p.set(x, y, (235, 225, 200, 255) if (y % 3) else (200, 190, 170, 255))
    disc(p, 34, 64, 9, (240, 200, 80, 255))
    disc(p, 34, 64, 5, shade(cover, 0.8))
    return p


def stars():
    p = Picture(25, 25, (0, 0, 0, 255))
    for x, y, b in [(3, 4, 255), (15, 2, 200), (21, 11, 255), (8, 14, 180), (17, 19, 230), (2, 21, 160), (11, 8, 140)]:
        p.set(x, y, (b, b, b, 255))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            p.set(x + dx, y + dy, (b // 3, b // 3, b // 3, 255))
    return p


def spellbook(n):
    p = Picture(128, 128)
    c = BOOK_COLOURS[n] + (255,)
    for y in range(20, 116):
        for x in range(24, 104):
            edge = x < 28 or x > 99 or y < 24 or y > 111
            p.set(x, y, shade(c, 0.6) if edge else c)
    for y in range(26, 110):
        for x in range(100, 110):
            p.set(x, y, (240, 232, 210, 255) if y % 4 else (205, 195, 175, 255))
    disc(p, 64, 66, 18, (250, 215, 90, 255))
    disc(p, 64, 66, 11, shade(c, 0.75))
    return p


def padlock(p, ox):
    line(p, ox + 13, 20, ox + 13, 12, 4, BLACK)
    line(p, ox + 27, 20, ox + 27, 12, 4, BLACK)
    for i in range(25):
        a = math.pi + math.pi * i / 24
        disc(p, ox + 20 + 7 * math.cos(a), 12 + 7 * math.sin(a), 2.5, BLACK)
    line(p, ox + 13, 20, ox + 13, 12, 2, (230, 230, 230, 255))
    line(p, ox + 27, 20, ox + 27, 12, 2, (230, 230, 230, 255))
    for i in range(25):
        a = math.pi + math.pi * i / 24
        disc(p, ox + 20 + 7 * math.cos(a), 12 + 7 * math.sin(a), 1.2, (230, 230, 230, 255))
    for y in range(18, 34):
        for x in range(ox + 8, ox + 32):
            edge = x < ox + 10 or x > ox + 29 or y < 20 or y > 31
            p.set(x, y, BLACK if edge else (250, 200, 60, 255))
    disc(p, ox + 20, 25, 2.5, BLACK)


def spell_icons():
    p = Picture(91 * 40, 40)
    padlock(p, 90 * 40)
    return p


def bank32():
    p = Picture(192, 32)
    # Frame 3: the turn arrow, pointing down (the touch controls turn it).
    ox = 96
    for y in range(4, 30):
        half = 13 - (y - 4) // 2 if y >= 14 else 5
        for x in range(16 - half, 16 + half):
            edge = x == 16 - half or x == 16 + half - 1 or y == 4 or y == 29
            p.set(ox + x, y, (60, 60, 60, 255) if edge else WHITE)
    # The cell at (160, 0): a reticle bracket.
    ox = 160
    for i in range(2, 12):
        for t in range(3):
            p.set(ox + i, 2 + t, WHITE)
            p.set(ox + 2 + t, i, WHITE)
            p.set(ox + 29 - i, 2 + t, WHITE)
            p.set(ox + 27 + t, i, WHITE)
            p.set(ox + i, 27 + t, WHITE)
            p.set(ox + 2 + t, 29 - i, WHITE)
            p.set(ox + 29 - i, 27 + t, WHITE)
            p.set(ox + 27 + t, 29 - i, WHITE)
    return p


def touch_cross():
    p = Picture(32, 32)
    line(p, 7, 7, 25, 25, 5, WHITE)
    line(p, 25, 7, 7, 25, 5, WHITE)
    return p


def touch_loop():
    p = Picture(32, 32)
    for i in range(60):
        a = 0.5 + 5.0 * i / 60
        disc(p, 16 + 10 * math.cos(a), 16 + 10 * math.sin(a), 2.2, WHITE)
    a = 5.5
    tip = (16 + 10 * math.cos(a), 16 + 10 * math.sin(a))
    line(p, tip[0], tip[1], tip[0] - 7, tip[1] - 1, 3, WHITE)
    line(p, tip[0], tip[1], tip[0] - 1, tip[1] + 7, 3, WHITE)
    return p


def touch_menu():
    p = Picture(32, 32)
    for y in (8, 15, 22):
        p.rect(6, y, 26, y + 4, WHITE)
    return p


HUD_BLUR = """// What lies behind the turn timer, blurred and a little darkened.
void fragment() {
    ivec2 size = textureSize(SCREEN_TEXTURE, 0);
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            ivec2 q = clamp(p + ivec2(x, y) * 2, ivec2(0), size - 1);
            sum += texelFetch(SCREEN_TEXTURE, q, 0).rgb;
        }
    }
    COLOR = vec4(sum / 25.0 * 0.75, 1.0);
}
"""


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", rel)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content")
    hud = "UI/Classic HUD/"
    write(root, hud + "game_bars.png", game_bars().png())
    write(root, hud + "cloud.png", cloud().png())
    write(root, hud + "spellbook_button.png", spellbook_button().png())
    write(root, hud + "stars.png", stars().png())
    for n in range(13):
        write(root, hud + "spellbooks/%d.png" % n, spellbook(n).png())
    write(root, "Spells/Spell Sprite Sheet/spellicons.png", spell_icons().png())
    write(root, "Spells/Spell Sprite Sheet/32.png", bank32().png())
    write(root, "UI/Touch/cross.png", touch_cross().png())
    write(root, "UI/Touch/loop.png", touch_loop().png())
    write(root, "UI/Touch/menu.png", touch_menu().png())
    write(root, "shaders/hud_blur.glsl", HUD_BLUR)


if __name__ == "__main__":
    main()
