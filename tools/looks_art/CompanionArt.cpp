#include "CompanionArt.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArtPaint.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"

namespace qel::looks_art {

namespace fs = std::filesystem;

namespace {

// Sine of i/64 of a turn, in hundredths.
int sin64(int i) {
    static const int QUARTER[17] = {0, 10, 20, 29, 38, 47, 56, 63, 71, 77, 83, 88, 92, 96, 98, 100, 100};
    i = ((i % 64) + 64) % 64;
    if (i <= 16) return QUARTER[i];
    if (i <= 32) return QUARTER[32 - i];
    if (i <= 48) return -QUARTER[i - 32];
    return -QUARTER[64 - i];
}
int cos64(int i) { return sin64(i + 16); }

void line(Image& img, int x0, int y0, int x1, int y1, Color8 c, int width = 1) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        rect(img, x - width / 2, y - width / 2, width, width, c);
    }
}
// A dark rim on the transparent pixels beside opaque ones, inside `area` only.
void outline(Image& img, RectI area, Color8 rim = c8(20, 16, 24)) {
    Image out = img;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (img.get_pixel(x, y).a) continue;
            auto at = [&](int px, int py) {
                const bool inside = px >= area.x && py >= area.y && px < area.x + area.w && py < area.y + area.h;
                return inside && img.get_pixel(px, py).a > 0;
            };
            if (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1)) out.set_pixel(x, y, rim);
        }
    img = out;
}

// --- the familiar sheet ---------------------------------------------------------------
// Each strip frame is drawn into its own cell, (x0 + f w, y0, w, h), and rimmed there.

struct Cell {
    Image& img;
    int x, y, w, h;
    Image scratch;
    Image& tmp() { return scratch; }
    void done() {
        outline(scratch, {0, 0, w, h});
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (Color8 c = scratch.get_pixel(px, py); c.a) img.set_pixel(x + px, y + py, c);
    }
};
Cell cell(Image& sheet, int x0, int y0, int w, int h, int f) { return Cell{sheet, x0 + f * w, y0, w, h, Image(w, h)}; }

// A small flame bird: a skin face, hair, wings of flame beating.
void harpy(Image& sheet, int f) {
    Cell c = cell(sheet, 0, 0, 24, 24, f);
    Image& g = c.tmp();
    const int beat = sin64(f * 8) / 25;  // -4..4
    for (int k = 0; k < 3; ++k) {
        line(g, 10, 12, 3 + k, 6 - beat + k * 2, red(150 + 30 * k), 2);
        line(g, 14, 12, 20 - k, 6 - beat + k * 2, red(150 + 30 * k), 2);
    }
    ellipse(g, 12, 14, 4, 5, red(220));
    ellipse(g, 12, 16, 2, 3, green(230));  // the hot core
    ellipse(g, 12, 8, 3, 3, grey(127));
    g.set_pixel(13, 7, grey(0));
    rect(g, 9, 4, 6, 2, blue(200));
    line(g, 12, 20, 10 + (f & 1), 23, red(255));
    line(g, 12, 20, 14 - (f & 1), 23, red(200));
    c.done();
}

// A plump winged child: skin, blue curls, a green sash, pale wings.
void cherub(Image& sheet, int f) {
    Cell c = cell(sheet, 0, 24, 32, 32, f);
    Image& g = c.tmp();
    const int beat = sin64(f * 64 / 6) / 30;  // -3..3
    const Color8 feather = c8(236, 236, 248);
    ellipse(g, 9, 13 - beat, 6, 4, feather);
    ellipse(g, 23, 13 - beat, 6, 4, feather);
    ellipse(g, 16, 20, 6, 7, grey(140));
    line(g, 11, 16, 21, 24, green(200), 2);
    ellipse(g, 16, 9, 5, 5, grey(127));
    ellipse(g, 16, 5, 5, 2, blue(210));
    g.set_pixel(18, 9, grey(0));
    g.set_pixel(15, 9, grey(0));
    rect(g, 13, 27, 2, 3, grey(120));
    rect(g, 18, 27, 2, 3, grey(120));
    c.done();
}

// A pocket clock whose hand goes round once over the strip.
void time_boost(Image& sheet, int f) {
    Cell c = cell(sheet, 0, 120, 32, 32, f);
    Image& g = c.tmp();
    ellipse(g, 16, 17, 12, 12, red(190));
    ellipse(g, 16, 17, 10, 10, c8(250, 244, 222));
    rect(g, 14, 2, 4, 3, green(200));
    for (int k = 0; k < 12; ++k)
        g.set_pixel(16 + 8 * cos64(k * 64 / 12) / 100, 17 + 8 * sin64(k * 64 / 12) / 100, grey(60));
    const int a = f * 64 / 17 - 16;
    line(g, 16, 17, 16 + 8 * cos64(a) / 100, 17 + 8 * sin64(a) / 100, blue(200), 2);
    line(g, 16, 17, 16 + 5 * cos64(a / 4 - 12) / 100, 17 + 5 * sin64(a / 4 - 12) / 100, grey(40));
    c.done();
}

// A toadstool that pushes up out of the ground and sways.
void fungus(Image& sheet, int f) {
    Cell c = cell(sheet, 0, 161, 32, 24, f);
    Image& g = c.tmp();
    const int rise = std::min(f, 4) * 3;  // frames 0..4 grow
    const int sway = f > 4 ? sin64((f - 5) * 8) / 50 : 0;
    const int top = 22 - rise - 8;
    rect(g, 14, top + 5, 4, 22 - top - 4, grey(210));
    ellipse(g, 16 + sway, top + 3, 10 - (4 - std::min(f, 4)), 5, red(200));
    ellipse(g, 12 + sway, top + 2, 1, 1, green(240));
    ellipse(g, 19 + sway, top + 1, 2, 1, green(240));
    ellipse(g, 16 + sway, top + 5, 1, 1, green(220));
    rect(g, 8, 22, 16, 2, c8(90, 70, 50));
    c.done();
}

// A small thundercloud drifting, lit by a bolt now and then.
void storm_cloud(Image& sheet, int f) {
    Cell c = cell(sheet, 0, 185, 32, 20, f);
    Image& g = c.tmp();
    const int drift = sin64(f * 4) / 50;
    const Color8 body = c8(96, 102, 120);
    ellipse(g, 11 + drift, 9, 7, 5, body);
    ellipse(g, 20 + drift, 7, 8, 6, body);
    ellipse(g, 16 + drift, 11, 10, 4, body);
    rect(g, 7 + drift, 13, 18, 2, blue(170));
    if (f == 3 || f == 4 || f == 11) {
        const Color8 bolt = c8(252, 232, 90);
        line(g, 17 + drift, 14, 14 + drift, 17, bolt);
        line(g, 14 + drift, 17, 17 + drift, 17, bolt);
        line(g, 17 + drift, 17, 15 + drift, 19, bolt);
    }
    rect(g, 12 + drift, 7, 2, 2, green(210));  // eyes in the cloud
    rect(g, 19 + drift, 7, 2, 2, green(210));
    c.done();
}

// A glass jar with a soul circling inside.
void soul_jar(Image& sheet, int f) {
    Cell c = cell(sheet, 0, 206, 32, 32, f);
    Image& g = c.tmp();
    const Color8 glass = c8(150, 196, 212);
    ellipse(g, 16, 20, 9, 9, glass);
    rect(g, 11, 6, 10, 5, glass);
    rect(g, 10, 3, 12, 4, red(170));
    const int a = f * 64 / 5;
    ellipse(g, 16 + 4 * cos64(a) / 100, 20 + 4 * sin64(a) / 100, 3, 3, green(230));
    ellipse(g, 16 + 4 * cos64(a) / 100, 20 + 4 * sin64(a) / 100, 1, 1, c8(240, 255, 240));
    rect(g, 19, 14, 2, 6, c8(225, 240, 248));  // the glint
    c.done();
}

Image familiar_sheet() {
    Image sheet(544, 238);
    for (int f = 0; f < 8; ++f) harpy(sheet, f);
    for (int f = 0; f < 6; ++f) cherub(sheet, f);
    for (int f = 0; f < 17; ++f) time_boost(sheet, f);
    for (int f = 0; f < 13; ++f) fungus(sheet, f);
    for (int f = 0; f < 16; ++f) storm_cloud(sheet, f);
    for (int f = 0; f < 5; ++f) soul_jar(sheet, f);
    return sheet;
}

// --- familiars from parts -----------------------------------------------------------
// Six 24 x 24 pictures, back to front 5 4 3 2 1 0: back hand, back foot, body,
// head (drawn 9 px higher), front foot, front hand. The figure faces right
// around x = 12.

struct PartColours {
    Color8 body, shade, head, limb, eye;
};

Image part_picture(const PartColours& k, int which, int kind) {
    Image img(24, 24);
    switch (which) {
        case 5:  // back hand
            ellipse(img, 6, 15, 2, 2, k.shade);
            break;
        case 4:  // back foot
            ellipse(img, 9, 22, 3, 1, k.shade);
            break;
        case 3:               // body
            if (kind == 1) {  // a seahorse's curled body and tail
                ellipse(img, 12, 16, 5, 6, k.body);
                ellipse(img, 10, 21, 3, 2, k.shade);
                for (int y = 12; y < 21; y += 2) img.set_pixel(7, y, k.shade);
            } else if (kind == 2) {  // the sprite's frozen shard of a body
                for (int y = 10; y <= 22; ++y) {
                    const int half = y < 16 ? (y - 10) / 2 + 1 : (22 - y) / 2 + 1;
                    for (int x = 12 - half; x <= 12 + half; ++x) img.set_pixel(x, y, k.body);
                }
                line(img, 12, 11, 12, 21, k.shade);
            } else {
                ellipse(img, 12, 17, 7, 5, k.body);
                ellipse(img, 14, 19, 3, 2, k.shade);
            }
            break;
        case 2:  // head, moved 9 px up by the drawing
            if (kind == 1) {
                ellipse(img, 13, 14, 4, 3, k.head);
                rect(img, 16, 14, 5, 2, k.head);  // the snout
                rect(img, 9, 10, 2, 3, k.shade);  // the crest
            } else if (kind == 2) {
                ellipse(img, 12, 14, 4, 4, k.head);
                for (int s = -1; s <= 1; ++s) line(img, 12 + 3 * s, 11, 12 + 5 * s, 6, c8(240, 250, 255));
            } else {
                ellipse(img, 12, 15, 5, 4, k.head);
            }
            img.set_pixel(14, 13, k.eye);
            img.set_pixel(11, 13, k.eye);
            break;
        case 1:  // front foot
            ellipse(img, 15, 22, 3, 1, k.limb);
            break;
        case 0:  // front hand
            ellipse(img, 18, 15, 2, 2, k.limb);
            break;
    }
    outline(img, {0, 0, 24, 24});
    return img;
}

// --- the wings, the clock puff, the layered pieces ------------------------------------

// A wing picture of 96 x 64: the body's centre sits at (48, 48 - size / 2), so
// at (48, 32) for a wendrel of 32; the feathers fan out up and back from the
// shoulder. Frames: raised, level, lowered, level.
Image wing(int frame) {
    Image img(96, 64);
    static const int TIP[4] = {-20, -6, 8, -6};
    const Color8 feather = c8(236, 232, 246), shade = c8(196, 190, 214);
    const int sx = 42, sy = 26;
    for (int k = 0; k < 6; ++k) {
        const int tx = sx - 14 - k * 5;
        const int ty = sy + TIP[frame] + k * (4 + (TIP[frame] < 0 ? 2 : 0)) - k;
        line(img, sx, sy + k / 2, tx, ty, k % 2 ? shade : feather, 3);
    }
    ellipse(img, sx - 2, sy + 1, 4, 3, feather);
    outline(img, {0, 0, 96, 64}, c8(70, 64, 90));
    return img;
}

// Eight 16 x 16 frames of a puff of sooty steam growing and thinning out.
Image clockwork_puff() {
    Image img(128, 16);
    for (int f = 0; f < 8; ++f) {
        const int r = 3 + f * 4 / 7 + (f > 3 ? 1 : 0);
        const int a = 235 - f * 24;
        const int x = f * 16 + 8, y = 9 - f / 3;
        ellipse(img, x, y, r + 1, r, c8(120, 110, 100, a));
        ellipse(img, x - 2, y - 1, r - 1, r - 1, c8(150, 140, 128, a));
        if (f < 4) img.set_pixel(x + 2, y + 1, c8(200, 160, 70, a));  // a spark from the works
    }
    return img;
}

// A layered-look mouth, 16 x 8, drawn at half size.
Image layered_mouth(int i) {
    Image img(16, 8);
    const Color8 lip = c8(120, 40, 40);
    if (i == 0) rect(img, 3, 4, 10, 2, lip);
    if (i == 1) {
        ellipse(img, 8, 4, 5, 2, lip);
        rect(img, 5, 3, 6, 1, c8(250, 250, 250));
    }
    if (i == 2) {
        line(img, 2, 3, 6, 5, lip, 2);
        line(img, 6, 5, 13, 3, lip, 2);
    }
    if (i == 3) ellipse(img, 8, 4, 2, 2, lip);
    return img;
}

Image layered_foot(bool left) {
    Image img(16, 8);
    ellipse(img, left ? 7 : 8, 4, 6, 3, c8(70, 46, 30));
    ellipse(img, left ? 9 : 10, 3, 2, 1, c8(110, 80, 56));
    outline(img, {0, 0, 16, 8});
    return img;
}

}  // namespace

bool draw_companions(const fs::path& root) {
    bool ok = save(root, FAMILIAR_SHEET, familiar_sheet());
    const PartColours rock{c8(128, 118, 104), c8(96, 88, 78), c8(140, 130, 116), c8(110, 100, 90), c8(20, 20, 20)};
    const PartColours seahorse{c8(236, 150, 60), c8(190, 104, 40), c8(244, 170, 80), c8(60, 180, 170), c8(20, 20, 40)};
    const PartColours sprite{c8(150, 210, 240), c8(100, 160, 210), c8(200, 236, 250), c8(170, 220, 246),
                             c8(20, 40, 90)};
    const std::pair<const char*, const PartColours*> kinds[3] = {{"pet_rock", &rock},
                                                                 {"seahorse", &seahorse},
                                                                 {"frost_sprite", &sprite}};
    for (int kind = 0; kind < 3; ++kind)
        for (int which = 0; which < 6; ++which)
            ok = save(root,
                      std::string("Spells/Familiars/Original/") + kinds[kind].first + "/" + std::to_string(which) +
                          ".png",
                      part_picture(*kinds[kind].second, which, kind)) &&
                 ok;
    for (int f = 0; f < 4; ++f)
        ok = save(root, "Character Sprites/Original/wings/" + std::to_string(f) + ".png", wing(f)) && ok;
    ok = save(root, "Spells/Puff sprite sheets/clockworkpuff.png", clockwork_puff()) && ok;
    for (int i = 0; i < 4; ++i)
        ok = save(root, "Character Sprites/Characters/Player Mouths/mouth_" + std::to_string(i + 1) + ".png",
                  layered_mouth(i)) &&
             ok;
    ok = save(root, "Character Sprites/Characters/Player Feet/Left Foot.png", layered_foot(true)) && ok;
    ok = save(root, "Character Sprites/Characters/Player Feet/Right Foot.png", layered_foot(false)) && ok;
    return ok;
}

}  // namespace qel::looks_art
