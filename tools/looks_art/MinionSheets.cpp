// The classic minion sheets, one row of square frames per kind, drawn in
// whole numbers only. Limb sheets ("parts") hold front hand, front foot,
// head, body, back foot, back hand and an undead head, in key colours (red
// shades take the owner's primary colour, green the secondary, blue the hair,
// greys the skin); every other colour stays. Dragon sheets hold four flying
// frames and three of breath, the pegasus four frames and the same undead,
// the swarm a loop of buzzing frames. All coordinates below are on a 64-unit
// frame and scaled to the sheet's side.

#include "MinionSheets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ArtPaint.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"

namespace qel::looks_art {

namespace {

namespace fs = std::filesystem;

// One frame being drawn: a 64-unit canvas mapped onto `side` pixels at column `x0`.
struct Frame {
    // Held by reference, so the const drawing methods can still write pixels, and a copied Frame
    // paints the same sheet. A Frame must not outlive its image.
    Image& img;
    int x0;
    int side;
    // Multiplies before dividing to keep precision: 7 units on a 32-pixel side give 7 * 32 / 64 =
    // 3. The result is cut toward zero, so a 1-unit length becomes 0 pixels on that side.
    int px(int u) const { return u * side / 64; }
    // Takes pixels inside the frame, not units. The bounds test keeps a shape that runs over the
    // edge out of the neighbouring frame, since all frames share one image row; callers may
    // therefore draw past the edge.
    void dot(int x, int y, Color8 c) const {
        if (x < 0 || y < 0 || x >= side || y >= side) return;
        img.set_pixel(x0 + x, y, c);
    }
    // Filled ellipse centred on (cx, cy) with half axes rx, ry, all in units.
    void ellipse(int cx, int cy, int rx, int ry, Color8 c) const {
        // Half axes are at least one pixel, so small details such as pupils survive on a 32-pixel
        // sheet, where px(1) is 0.
        const int X = px(cx), Y = px(cy), RX = std::max(1, px(rx)), RY = std::max(1, px(ry));
        for (int y = -RY; y <= RY; ++y)
            for (int x = -RX; x <= RX; ++x)
                if (x * x * RY * RY + y * y * RX * RX <= RX * RX * RY * RY) dot(X + x, Y + y, c);
    }
    void rect(int x, int y, int w, int h, Color8 c) const {
        // Width and height are at least one pixel; without that, a 1-unit strip would vanish on
        // sheets smaller than 64.
        const int X = px(x), Y = px(y), W = std::max(1, px(w)), H = std::max(1, px(h));
        for (int j = Y; j < Y + H; ++j)
            for (int i = X; i < X + W; ++i) dot(i, j, c);
    }
    // Rows from y0 to y1 whose half width goes from a to b around cx.
    void trapezoid(int cx, int y0, int y1, int a, int b, Color8 c) const {
        // Works in pixels after scaling. A helmet from 5 to 14 with half widths 7 and 10 becomes
        // rows 2 to 7 and half widths 3 and 5 on a 32-pixel side; row 5 gets 3 + 2 * 3 / 5 = 4.
        // Each row is 2 * half + 1 pixels wide, so a half width of 0 still draws a one-pixel tip.
        const int X = px(cx), Y0 = px(y0), Y1 = px(y1), A = px(a), B = px(b);
        for (int y = Y0; y <= Y1; ++y) {
            // The divisor falls back to 1 when both ends scale to the same row, which then takes
            // half width A.
            const int half = A + (B - A) * (y - Y0) / (Y1 > Y0 ? Y1 - Y0 : 1);
            for (int x = X - half; x <= X + half; ++x) dot(x, y, c);
        }
    }
    // A line of dots (2 units thick) from one point to another.
    void line(int xa, int ya, int xb, int yb, Color8 c) const {
        // Counts unit steps along the longer axis, so successive 2-unit squares overlap and leave
        // no gap. Both ends are drawn, and equal ends give zero steps, which the tests below keep
        // out of the division.
        const int steps = std::max(std::abs(xb - xa), std::abs(yb - ya));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps ? xa + (xb - xa) * i / steps : xa;
            const int y = steps ? ya + (yb - ya) * i / steps : ya;
            rect(x, y, 2, 2, c);
        }
    }
    // A one-pixel dark rim around every opaque pixel of the frame.
    void outline() const {
        // Neighbours are read from a copy taken before any rim pixel is set. Reading the live
        // image would count fresh rim pixels as opaque and let the rim spread across the frame.
        Image copy = img;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (copy.get_pixel(x0 + x, y).a) continue;
                auto at = [&](int i, int j) {
                    // Neighbours outside this frame count as empty, so a picture touching the edge
                    // of the next frame puts no rim in this one.
                    return i >= 0 && j >= 0 && i < side && j < side && copy.get_pixel(x0 + i, j).a;
                };
                if (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1)) img.set_pixel(x0 + x, y, grey(0));
            }
    }
};

// What makes each limb kind read as itself.
struct Figure {
    int side = 32;
    // The defaults are key colours. A kind that overrides one with a c8 colour fixes it for every
    // owner.
    Color8 skin = grey(127);
    Color8 cloth = red(200);
    Color8 cloth_shade = red(150);
    Color8 trim = green(190);
    Color8 hair = blue(180);
    Color8 eye = grey(0);
    int head_r = 9;
    // The shoulders are drawn at body_half - 4, so this must stay above 4; the narrowest kind here
    // uses 7, giving shoulders of 3.
    int body_half = 11;  // half width of the body at its widest
    int body_top = 26;
    // Switches are independent and can be combined, but some reach several parts: ragged tears the
    // hem and removes both feet, halo marks head and body, and leafy replaces the hair and
    // recolours the feet.
    bool beard = false, one_eye = false, horns = false, helmet = false, hood = false, wings = false;
    bool ragged = false, cone_hat = false, big_fist = false, plume = false, leafy = false, gear = false;
    bool halo = false, ears = false, mask = false, tail = false, fins = false, crown = false;
    // Read only when helmet is set.
    Color8 metal = c8(170, 170, 184);
};

// Paints back to front, so each later shape covers the earlier ones: hood, hair or leaves, then
// the face, then what is worn over it. The undead variant keeps the shapes and changes only the
// colours of skin, cheek, eyes and beard.
void head(const Frame& f, const Figure& g, bool undead) {
    const Color8 skin = undead ? c8(130, 160, 110) : g.skin;
    const int hy = 16;
    // Wider than the face and shifted 2 units left. With head_r 9 the hood spans 18 to 42 and the
    // face 23 to 41, which leaves a thick edge behind the head and a thin one in front.
    if (g.hood) f.ellipse(30, hy, g.head_r + 3, g.head_r + 3, g.cloth);
    // Shifted left and up so that only a sliver shows behind the face, which is painted over it.
    if (!g.hood && !g.helmet && !g.leafy) f.ellipse(29, hy - 1, g.head_r, g.head_r, g.hair);
    if (g.leafy) {
        f.ellipse(32, hy - 2, g.head_r + 6, g.head_r + 4, c8(60, 140, 40));
        f.ellipse(26, hy - 6, 5, 4, c8(90, 170, 60));
    }
    f.ellipse(32, hy, g.head_r, g.head_r, skin);
    f.ellipse(35, hy + 3, g.head_r - 4, g.head_r - 5, undead ? c8(100, 130, 90) : grey(112));
    if (g.ears) f.trapezoid(24, hy - 6, hy, 0, 2, skin);
    if (g.one_eye) {
        f.ellipse(37, hy - 2, 3, 3, grey(250));
        f.ellipse(38, hy - 2, 1, 1, undead ? c8(200, 40, 40) : g.eye);
    } else {
        const Color8 e = undead ? c8(30, 10, 10) : g.eye;
        // One eye sits right of the face's centre at 32 and the other on it, which turns the gaze
        // to the right.
        f.rect(37, hy - 3, 2, 3, e);
        f.rect(32, hy - 3, 2, 3, e);
    }
    if (g.mask) f.rect(28, hy + 2, 14, 4, c8(40, 40, 48));
    if (g.beard) f.trapezoid(34, hy + 4, hy + 16, 6, 3, undead ? grey(180) : g.hair);
    if (g.helmet) {
        f.trapezoid(32, hy - g.head_r - 2, hy - 2, g.head_r - 2, g.head_r + 1, g.metal);
        f.rect(22, hy - 3, 20, 2, g.metal);
    }
    if (g.horns) {
        f.line(24, hy - 6, 18, hy - 14, c8(230, 220, 190));
        f.line(38, hy - 6, 44, hy - 14, c8(230, 220, 190));
    }
    if (g.plume) f.trapezoid(30, hy - g.head_r - 8, hy - g.head_r, 1, 3, red(230));
    // With head_r 9 the tip starts at -2, above the frame; dot drops what falls outside.
    if (g.cone_hat) f.trapezoid(31, hy - g.head_r - 9, hy - g.head_r + 1, 1, g.head_r, red(210));
    if (g.crown) {
        f.rect(25, hy - g.head_r - 3, 14, 3, c8(230, 200, 40));
        for (int k = 0; k < 3; ++k) f.rect(25 + 6 * k, hy - g.head_r - 6, 2, 3, c8(230, 200, 40));
    }
    if (g.halo) f.ellipse(32, hy - g.head_r - 4, 7, 2, c8(250, 240, 150));
    if (g.fins) f.trapezoid(24, hy - 8, hy + 2, 0, 4, green(200));
}

// Wings and tail come first so that the robe covers where they join. There is no undead variant:
// the same body frame serves both heads.
void body(const Frame& f, const Figure& g) {
    const int top = g.body_top, bottom = 54;
    if (g.wings) {
        f.ellipse(20, top + 6, 9, 12, c8(210, 235, 255));
        f.ellipse(17, top + 4, 5, 8, c8(240, 250, 255));
    }
    if (g.tail) f.line(22, bottom - 6, 10, bottom - 14, c8(200, 80, 40));
    f.trapezoid(32, top, bottom, g.body_half - 4, g.body_half, g.cloth);
    f.trapezoid(36, top + 2, bottom, 1, g.body_half / 3, g.cloth_shade);
    // The belt ends where the robe does at that height. With body_half 11 and body_top 26 it runs
    // from 23 to 41 on row 40, where the robe's half width is 7 + 4 * 14 / 28 = 9 around 32.
    f.rect(32 - g.body_half + 2, top + 14, 2 * g.body_half - 3, 3, g.trim);
    if (g.ragged)
        for (int k = 0; k < 4; ++k) f.trapezoid(24 + 6 * k, bottom, bottom + 6, 2, 0, g.cloth);
    if (g.gear) {
        f.ellipse(32, top + 8, 5, 5, c8(200, 160, 60));
        f.ellipse(32, top + 8, 2, 2, c8(90, 70, 30));
    }
    if (g.halo) f.rect(30, top + 2, 4, 12, c8(250, 240, 150));  // the cross on the tabard
}

// A big fist at 56 reaches 56 + 8 = 64, one pixel past a 64-pixel frame, and is clipped there.
void hand(const Frame& f, const Figure& g, int cx) {
    const int r = g.big_fist ? 8 : 4;
    f.ellipse(cx, 38, r, r, g.skin);
    f.ellipse(cx + 1, 39, r / 2, r / 2, grey(112));
}

void foot(const Frame& f, const Figure& g, int cx) {
    // The frame stays in the sheet, only empty, so the later frames keep their index.
    if (g.ragged) return;  // floats: no feet
    f.ellipse(cx, 60, 6, 3, g.leafy ? c8(110, 80, 40) : grey(40));
}

// Each part is drawn where it sits on the whole figure, so frames laid over one another line up.
// The frame order is the sheet's layout; changing it moves parts to other indices.
Image parts_sheet(const Figure& g, bool undead_head) {
    const int s = g.side;
    Image img((undead_head ? 7 : 6) * s, s);
    auto frame = [&](int i) { return Frame{img, i * s, s}; };
    hand(frame(0), g, 56);
    foot(frame(1), g, 38);
    head(frame(2), g, false);
    body(frame(3), g);
    foot(frame(4), g, 26);
    hand(frame(5), g, 8);
    if (undead_head) head(frame(6), g, true);
    // Rims come last, once each part is complete; a shape painted afterwards would cover its rim
    // or have none.
    for (int i = 0; i < (undead_head ? 7 : 6); ++i) frame(i).outline();
    return img;
}

// Dragons: a long body, a head to the right, a tail to the left, wings that
// beat over four frames; three breath frames with the jaw open and a plume.
struct Dragon {
    int side = 64;
    // The Dragon values below are filled by position and these five share one type, so reordering
    // them would swap colours without a compile error.
    Color8 hide, belly, wing, breath, eye;
    bool bones = false;
    bool orb = false;  // a wisp: a glowing orb with a tail
};

Image dragon_sheet(const Dragon& d) {
    const int s = d.side;
    Image img(7 * s, s);
    for (int i = 0; i < 7; ++i) {
        const Frame f{img, i * s, s};
        // Breath frames hold the pose of beat 1, so only the breath changes between them.
        const int beat = i < 4 ? i : 1;
        if (d.orb) {
            // The centre moves left as the half width shrinks, so the tail's far end stays at 30 -
            // 14 = 29 - 13 = 16.
            f.ellipse(30 - beat, 40, 14 - beat, 6, d.wing);
            f.ellipse(36, 40, 11, 11, d.hide);
            f.ellipse(38, 38, 6, 6, d.belly);
            // Grows and drifts right over frames 4 to 6: centres 52, 54, 56 with half widths 4, 6,
            // 8.
            if (i >= 4) f.ellipse(52 + 2 * (i - 4), 40, 4 + 2 * (i - 4), 4 + (i - 4), d.breath);
            // Skips the outline call too, so a wisp has no dark rim.
            continue;
        }
        const int wing_tip[4] = {14, 26, 40, 26};
        f.trapezoid(26, wing_tip[beat], 38, 1, 10, d.wing);  // the wing
        f.line(12, 46, 2, 40 + (beat & 1) * 4, d.hide);      // the tail
        f.ellipse(28, 44, 16, 8, d.hide);                    // the body
        f.ellipse(30, 48, 11, 4, d.belly);
        f.rect(24, 50, 3, 8, d.hide);  // the legs
        f.rect(34, 50, 3, 8, d.hide);
        f.line(40, 40, 48, 30, d.hide);   // the neck
        f.ellipse(52, 28, 7, 5, d.hide);  // the head
        f.rect(53, 25, 2, 2, d.eye);
        if (d.bones)
            for (int k = 0; k < 3; ++k) f.rect(20 + 6 * k, 41, 2, 6, grey(230));
        if (i >= 4) {
            const int k = i - 4;
            f.rect(54, 31, 6, 2, grey(20));  // the open jaw
            // Half widths 3, 5 and 7 around 60: the first plume ends at 63, the later two are cut
            // off by the frame edge.
            f.ellipse(60 - 0, 32, 3 + 2 * k, 2 + k, d.breath);
        } else {
            f.rect(56, 30, 3, 1, grey(30));
        }
        f.outline();
    }
    return img;
}

Image pegasus_sheet() {
    const int s = 64;
    Image img(8 * s, s);
    for (int i = 0; i < 8; ++i) {
        const Frame f{img, i * s, s};
        const bool undead = i >= 4;
        // Frames 4 to 7 repeat the poses of 0 to 3, so a living frame plus 4 is its undead twin.
        const int beat = i % 4;
        const Color8 coat = undead ? c8(150, 170, 140) : c8(245, 245, 250);
        const Color8 wing = undead ? c8(120, 130, 110) : c8(220, 235, 255);
        // At beat 2 the tip meets the wing's root at 36, which leaves a single row that the body
        // then covers.
        const int wing_tip[4] = {12, 24, 36, 24};
        f.trapezoid(28, wing_tip[beat], 36, 1, 11, wing);
        f.ellipse(30, 42, 15, 8, coat);
        // Top and bottom of a leg shift in opposite directions, and the two legs mirror each
        // other. At -3 they run from 17 to 21 and from 43 to 39, drawn together; at 3 from 23 to
        // 15 and from 37 to 45, spread apart.
        const int stride[4] = {-3, 0, 3, 0};
        f.line(20 + stride[beat], 48, 18 - stride[beat], 60, coat);  // the legs
        f.line(40 - stride[beat], 48, 42 + stride[beat], 60, coat);
        f.line(42, 38, 48, 26, coat);  // the neck
        f.ellipse(52, 24, 6, 4, coat);
        f.trapezoid(44, 22, 34, 1, 3, undead ? grey(60) : c8(250, 220, 120));  // the mane
        f.line(14, 40, 8, 48, undead ? grey(60) : c8(250, 220, 120));          // the tail
        f.rect(53, 22, 2, 2, undead ? c8(200, 40, 40) : grey(20));
        if (undead)
            for (int k = 0; k < 3; ++k) f.rect(24 + 6 * k, 39, 2, 6, grey(230));
        f.outline();
    }
    return img;
}

Image swarm_sheet() {
    const int s = 48, frames = 9;
    Image img(frames * s, s);
    for (int i = 0; i < frames; ++i) {
        const Frame f{img, i * s, s};
        // Twenty insects, each circling its own point a step further each frame.
        for (int k = 0; k < 20; ++k) {
            // Multiplying and wrapping scatters the insects without random numbers, so each run
            // gives the same picture: k = 1 lands on (47, 35), k = 2 on (40, 18). Centres stay
            // within 10 to 53 and 12 to 51, which leaves room for the 3-unit circling, the wings
            // and the rim.
            const int cx = 10 + (k * 37) % 44, cy = 12 + (k * 23) % 40;
            // Adding k puts neighbouring insects out of phase. The path repeats every four frames,
            // so frame 8 matches frame 0.
            const int step = (i + k) % 4;
            const int dx[4] = {0, 3, 0, -3}, dy[4] = {-3, 0, 3, 0};
            f.ellipse(cx + dx[step], cy + dy[step] - 3, 3, 2, c8(200, 210, 230));  // the wings
            f.ellipse(cx + dx[step], cy + dy[step], 3, 2, c8(40, 30, 50));
            f.rect(cx + dx[step] + 2, cy + dy[step] - 1, 2, 2, c8(230, 60, 40));  // the eye
        }
        f.outline();
    }
    return img;
}

bool save_sheet(const fs::path& root, const std::string& name, const Image& img) {
    return save(root, "Character Sprites/Original/minions/" + name + ".png", img);
}

}  // namespace

// A failed save does not stop the run: the remaining sheets are still drawn, and the result is
// false if any of them failed.
bool draw_minion_sheets(const fs::path& root) {
    bool ok = true;
    auto parts = [&](const char* name, const Figure& g, bool undead_head = true) {
        // The save stands before `&& ok`; the other way round, one failure would short-circuit
        // every later save.
        ok = save_sheet(root, name, parts_sheet(g, undead_head)) && ok;
    };
    Figure dwarf;
    dwarf.side = 32, dwarf.beard = true, dwarf.helmet = true, dwarf.body_half = 14, dwarf.body_top = 30;
    parts("dwarf", dwarf);
    Figure golem;
    golem.side = 64, golem.skin = c8(128, 118, 104), golem.cloth = c8(112, 104, 92), golem.cloth_shade = c8(90, 84, 74);
    // With cloth, skin and hair fixed to stone colours, the belt is the one piece that takes the
    // owner's primary colour.
    golem.trim = red(200), golem.big_fist = true, golem.body_half = 17, golem.head_r = 8, golem.eye = c8(255, 180, 40);
    golem.helmet = false, golem.hair = c8(112, 104, 92);
    parts("golem", golem);
    Figure cyclops;
    cyclops.side = 64, cyclops.one_eye = true, cyclops.head_r = 11, cyclops.body_half = 15, cyclops.hair = blue(120);
    parts("cyclopstest", cyclops);
    Figure sylph;
    // Cloth in green and trim in red swap the usual roles: the robe takes the secondary colour and
    // the belt the primary.
    sylph.side = 32, sylph.skin = c8(200, 230, 255), sylph.wings = true, sylph.body_half = 8, sylph.cloth = green(200);
    sylph.cloth_shade = green(150), sylph.trim = red(200);
    parts("sylph", sylph);
    Figure giant;
    giant.side = 64, giant.skin = c8(170, 210, 240), giant.beard = true, giant.hair = c8(235, 245, 255);
    giant.body_half = 16, giant.big_fist = true;
    parts("frostgiant", giant);
    ok = save_sheet(root, "swarm", swarm_sheet()) && ok;
    Figure knight;
    // The armour cloth is fixed, so the owner's primary colour shows in the belt and the plume.
    knight.side = 64, knight.cloth = c8(44, 44, 60), knight.cloth_shade = c8(30, 30, 40), knight.trim = red(200);
    knight.helmet = true, knight.horns = true, knight.plume = true, knight.metal = c8(60, 60, 76),
    knight.body_half = 14;
    parts("darkknight", knight);
    Figure wraith;
    wraith.side = 48, wraith.hood = true, wraith.ragged = true, wraith.cloth = c8(50, 40, 70);
    wraith.cloth_shade = c8(36, 28, 52), wraith.skin = c8(190, 200, 220), wraith.eye = c8(120, 255, 200);
    parts("wraith", wraith);
    Figure paladin;
    paladin.side = 64, paladin.helmet = true, paladin.halo = true, paladin.metal = c8(200, 200, 215);
    paladin.body_half = 14;
    parts("paladin", paladin);
    Figure pixie;
    pixie.side = 32, pixie.wings = true, pixie.body_half = 7, pixie.head_r = 8, pixie.cloth = green(210);
    pixie.cloth_shade = green(160), pixie.trim = red(220), pixie.ears = true;
    parts("pixies", pixie);
    Figure imp;
    imp.side = 32, imp.skin = c8(200, 80, 40), imp.horns = true, imp.tail = true, imp.body_half = 9;
    parts("imp", imp);
    Figure troll;
    // One Figure serves three sheets. Each later step changes only what differs, so fists, fins,
    // hair and body width carry over.
    troll.skin = c8(80, 150, 130), troll.big_fist = true, troll.fins = true, troll.body_half = 14,
    troll.hair = c8(40, 90, 80);
    troll.side = 40;
    parts("watertroll", troll);
    troll.side = 48, troll.skin = c8(90, 170, 200);
    parts("freshwatertroll", troll);
    // The helmet stays set from here on; a further troll added below would wear it unless it is
    // cleared.
    troll.side = 56, troll.skin = c8(70, 110, 140), troll.helmet = true, troll.metal = c8(150, 160, 170);
    parts("hardwatertroll", troll);
    Figure ent;
    ent.side = 64, ent.leafy = true, ent.skin = c8(120, 90, 50), ent.cloth = c8(110, 80, 44),
    ent.cloth_shade = c8(90, 64, 34);
    // Cloth and trim are both fixed and the leaves replace the hair, so neither of the owner's two
    // colours shows on this kind.
    ent.trim = c8(60, 140, 40), ent.body_half = 13, ent.eye = c8(250, 230, 90);
    parts("ent", ent);
    Figure lord;
    lord.side = 64, lord.skin = c8(80, 140, 190), lord.crown = true, lord.fins = true, lord.beard = true;
    lord.hair = c8(200, 230, 250), lord.body_half = 16;
    parts("waterlord", lord);
    Figure elf;
    elf.side = 32, elf.ears = true, elf.cone_hat = true, elf.cloth = green(190), elf.cloth_shade = green(140);
    elf.trim = red(200), elf.body_half = 8;
    parts("elf", elf);
    Figure goblin;
    goblin.side = 32, goblin.skin = c8(110, 160, 90), goblin.ears = true, goblin.fins = true, goblin.body_half = 10;
    parts("brinegoblin", goblin);
    Figure monkey;
    monkey.side = 32, monkey.skin = c8(200, 160, 120), monkey.hair = c8(120, 80, 40), monkey.tail = true;
    monkey.cloth = c8(120, 80, 40), monkey.cloth_shade = c8(100, 64, 30), monkey.body_half = 9, monkey.ears = true;
    parts("monkey", monkey);
    Figure recall;
    recall.side = 32, recall.gear = true, recall.helmet = true, recall.metal = c8(200, 160, 60), recall.body_half = 10;
    parts("clockworkrecallsoldier", recall);
    Figure shade;
    shade.side = 32, shade.hood = true, shade.cloth = c8(70, 30, 110), shade.cloth_shade = c8(50, 20, 80);
    shade.skin = c8(40, 20, 60), shade.eye = c8(230, 120, 255), shade.ragged = true;
    parts("shade", shade);
    Figure stalker;
    stalker.side = 32, stalker.mask = true, stalker.horns = true, stalker.cloth = c8(60, 30, 90),
    stalker.cloth_shade = c8(40, 20, 60);
    stalker.skin = c8(120, 90, 150), stalker.eye = c8(250, 80, 200);
    parts("stalker", stalker);
    Figure assassin;
    assassin.side = 32, assassin.hood = true, assassin.mask = true, assassin.cloth = grey(60),
    assassin.cloth_shade = grey(40);
    parts("assassin", assassin);

    // The values are side, hide, belly, wing, breath and eye; the switches left out stay false and
    // are set by name afterwards.
    Dragon flame{64, c8(200, 60, 30), c8(240, 170, 60), c8(150, 40, 20), c8(255, 150, 30), c8(255, 240, 80)};
    ok = save_sheet(root, "flamedragon", dragon_sheet(flame)) && ok;
    Dragon storm{64, c8(70, 80, 150), c8(180, 190, 240), c8(50, 60, 120), c8(250, 250, 140), c8(250, 250, 255)};
    ok = save_sheet(root, "stormdragon", dragon_sheet(storm)) && ok;
    Dragon frost{64, c8(150, 210, 240), c8(230, 245, 255), c8(110, 170, 220), c8(200, 250, 255), c8(20, 60, 140)};
    ok = save_sheet(root, "frostdragon", dragon_sheet(frost)) && ok;
    Dragon zombie{64, c8(110, 130, 100), c8(160, 170, 140), c8(80, 90, 70), c8(150, 220, 90), c8(220, 40, 40)};
    zombie.bones = true;
    ok = save_sheet(root, "zombiedragon", dragon_sheet(zombie)) && ok;
    Dragon steam{64, c8(160, 120, 60), c8(210, 180, 110), c8(120, 90, 50), c8(235, 235, 235), c8(250, 120, 40)};
    ok = save_sheet(root, "clockworkdragon", dragon_sheet(steam)) && ok;
    Dragon wisp{32, c8(180, 140, 255), c8(240, 230, 255), c8(120, 80, 200), c8(220, 200, 255), c8(255, 255, 255)};
    wisp.orb = true;
    ok = save_sheet(root, "wisp", dragon_sheet(wisp)) && ok;
    ok = save_sheet(root, "pegasus", pegasus_sheet()) && ok;
    return ok;
}

}  // namespace qel::looks_art
