// Draws the pictures of the match's figures and sea in whole-number
// arithmetic only, so every machine writes the same bytes: the wendrel's
// classic pieces in key colours (red shades take the primary colour, green
// the secondary, blue the hair, greys the skin; every other colour stays),
// the eight rune glyphs, and the wave strips of the sea. Run by hand; its output is committed and a
// test regenerates it and compares the bytes.
//
//   qel-looks-art <content folder>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "ArtPaint.h"
#include "CompanionArt.h"
#include "MinionSheets.h"

using namespace qel;
using namespace qel::looks_art;
namespace fs = std::filesystem;

namespace {

constexpr int W = 64;

uint32_t mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}
// A whole number in 0..n-1 drawn from a piece number and a salt.
int pick(int index, int salt, int n) { return static_cast<int>(mix(static_cast<uint32_t>(index) * 131u + salt) % n); }

const Color8 OUTLINE = grey(0);

// Rows from y0 to y1 whose half width grows linearly from a to b around cx.
void trapezoid(Image& img, int cx, int y0, int y1, int a, int b, Color8 c) {
    for (int y = y0; y <= y1; ++y) {
        const int half = a + (b - a) * (y - y0) / (y1 > y0 ? y1 - y0 : 1);
        for (int x = cx - half; x <= cx + half; ++x) img.set_pixel(x, y, c);
    }
}
// A one-pixel dark rim around every opaque pixel, drawn on transparent neighbours.
void outline(Image& img) {
    Image out = img;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.get_pixel(x, y).a) continue;
            const bool near = img.get_pixel(x - 1, y).a || img.get_pixel(x + 1, y).a || img.get_pixel(x, y - 1).a ||
                              img.get_pixel(x, y + 1).a;
            if (near) out.set_pixel(x, y, OUTLINE);
        }
    img = out;
}

// Robe: a widening gown with a collar and a hem in the secondary colour.
Image robe(int i) {
    Image img(W, W);
    const int top = 46 - pick(i, 1, 4), flare = 20 + pick(i, 2, 5);
    trapezoid(img, 32, 24, 62, 9, flare, red(200));
    trapezoid(img, 36, 26, 62, 2, flare / 3, red(150));  // the fold in shade
    rect(img, 32 - flare, 59, 2 * flare + 1, 4, green(190));
    const int style = pick(i, 3, 4);
    if (style == 0) rect(img, 31, 25, 3, 36, green(160));           // a front stripe
    if (style == 1) rect(img, 22, top, 21, 3, green(210));          // a belt
    if (style == 2) trapezoid(img, 32, 24, 32, 4, 10, green(200));  // a cape collar
    if (style == 3)
        for (int k = 0; k < 4; ++k) ellipse(img, 26 + 4 * k, 40 + (k & 1) * 8, 1, 1, green(230));  // stars
    outline(img);
    return img;
}

// Head: the face in skin greys, hair in blue at the back, eyes looking right.
Image head(int i) {
    Image img(W, W);
    const int rx = 10 + pick(i, 4, 3), ry = 11 + pick(i, 5, 2);
    ellipse(img, 28, 24, rx, ry, blue(170 + pick(i, 6, 60)));  // hair behind
    ellipse(img, 32, 24, rx, ry, grey(127));
    ellipse(img, 35, 28, rx - 4, ry - 5, grey(112));  // cheek in shade
    ellipse(img, 38, 21, 1, 2, grey(0));
    ellipse(img, 32, 21, 1, 2, grey(0));
    ellipse(img, 42, 26, 2, 2, grey(140));  // nose
    outline(img);
    return img;
}

Image lich_head() {
    Image img(W, W);
    ellipse(img, 32, 22, 11, 12, {214, 214, 200, 255});
    ellipse(img, 36, 30, 6, 4, {180, 180, 168, 255});
    ellipse(img, 37, 20, 2, 2, {40, 255, 120, 255});
    ellipse(img, 30, 20, 2, 2, {40, 255, 120, 255});
    rect(img, 32, 32, 8, 1, {60, 50, 50, 255});
    outline(img);
    return img;
}

// Hat: a cone from the top of the canvas to a brim over the brow.
Image hat(int i) {
    Image img(W, W);
    const int brim = 12 + pick(i, 7, 3), lean = pick(i, 8, 5) - 2;
    for (int y = 0; y <= brim; ++y) {
        const int half = 1 + 10 * y / brim;
        const int cx = 30 + lean * (brim - y) / brim;
        for (int x = cx - half; x <= cx + half; ++x) img.set_pixel(x, y, red(120 + pick(i, 9, 100)));
    }
    rect(img, 16, brim, 32, 3, red(230));
    if (pick(i, 10, 2)) rect(img, 21, brim - 3, 20, 2, green(200));  // a band
    outline(img);
    return img;
}

// Beard: hair below the mouth (drawn 16 px lower than the head).
Image beard(int i) {
    Image img(W, W);
    const int len = 8 + pick(i, 11, 12);
    trapezoid(img, 33, 10, 10 + len, 9, 3 + pick(i, 12, 4), blue(140 + pick(i, 13, 100)));
    outline(img);
    return img;
}

Image mouth(int i) {
    Image img(W, W);
    const int shapes[6][3] = {{4, 1, 0}, {3, 2, 1}, {5, 1, 1}, {2, 2, 0}, {4, 2, 2}, {3, 1, 2}};
    const int* s = shapes[i % 6];
    ellipse(img, 38, 14, s[0], s[1], grey(30));
    if (s[2] == 1) rect(img, 36, 13, 4, 1, grey(250));  // teeth
    if (s[2] == 2) ellipse(img, 38, 15, 1, 1, {200, 60, 60, 255});
    return img;
}

Image necklace(int i) {
    Image img(W, W);
    for (int k = -8; k <= 8; k += 2) img.set_pixel(32 + k, 22 + (k * k) / 24, green(200));
    ellipse(img, 32, 26, 2, 2 + pick(i, 14, 2), {230, 200, 40, 255});
    return img;
}

Image earring(int i) {
    Image img(W, W);
    ellipse(img, 27, 29, 1, 1 + pick(i, 15, 2), {230, 200, 40, 255});
    return img;
}

// Staff: a pole the height of the figure with a head of the secondary colour.
Image staff(int i) {
    Image img(W, W);
    const Color8 wood = c8(110 + pick(i, 16, 40), 70 + pick(i, 17, 20), 30);
    rect(img, 31, 4, 3, 58, wood);
    const int top = pick(i, 18, 3);
    if (top == 0) ellipse(img, 32, 5, 5, 5, green(220));
    if (top == 1) trapezoid(img, 32, 0, 9, 0, 5, green(200));
    if (top == 2) {
        rect(img, 28, 2, 8, 3, wood);
        ellipse(img, 28, 6, 2, 2, green(240));
    }
    ellipse(img, 32, 34, 4, 3, grey(127));  // the hand holding it
    outline(img);
    return img;
}

Image glove(int i) {
    Image img(W, W);
    const int kind = pick(i, 19, 3);
    ellipse(img, 32, 34, 4, 4, kind == 0 ? grey(127) : kind == 1 ? red(180) : green(180));
    rect(img, 29, 30, 7, 2, kind == 0 ? grey(112) : red(120));
    outline(img);
    return img;
}

Image foot(bool front) {
    Image img(W, W);
    ellipse(img, front ? 38 : 27, 61, 5, 2, grey(40));
    outline(img);
    return img;
}

// One wave strip: a crest line moving by a whole step per frame, foam on top.
Image wave(int frame) {
    constexpr int WW = 128, WH = 32;
    Image img(WW, WH);
    for (int x = 0; x < WW; ++x) {
        // A triangle wave of period 64 and height 6, shifted per frame.
        const int p = (x + frame * 4) % 64;
        const int t = p < 32 ? p : 64 - p;
        const int crest = 8 + (t * 6) / 32 + ((x * 3 + frame) % 7 == 0 ? 1 : 0);
        for (int y = crest; y < WH; ++y) {
            const int light = y == crest ? 255 : 230 - (y - crest) * 6;
            img.set_pixel(x, y,
                          Color8{static_cast<uint8_t>(light), static_cast<uint8_t>(light), static_cast<uint8_t>(light),
                                 static_cast<uint8_t>(y == crest ? 255 : 200)});
        }
    }
    return img;
}

// One rune glyph, 24 x 24 and drawn from its centre (the glyph is placed at
// -12, -12): strokes between the points of a 5 x 5 grid, 2 px wide, pale
// violet with a darker rim, each index its own set of strokes.
Image rune(int k) {
    constexpr int RW = 24;
    // Strokes as pairs of grid points (0..4, 0..4), four per rune.
    static const int STROKES[8][4][4] = {
        {{2, 0, 2, 4}, {0, 1, 2, 2}, {4, 1, 2, 2}, {1, 4, 3, 4}},
        {{1, 0, 1, 4}, {1, 0, 3, 1}, {3, 1, 1, 2}, {1, 2, 4, 4}},
        {{0, 0, 4, 4}, {4, 0, 0, 4}, {2, 0, 2, 1}, {2, 3, 2, 4}},
        {{2, 0, 0, 2}, {0, 2, 2, 4}, {2, 4, 4, 2}, {4, 2, 2, 0}},
        {{0, 0, 0, 4}, {4, 0, 4, 4}, {0, 2, 4, 2}, {2, 2, 2, 4}},
        {{1, 0, 3, 0}, {2, 0, 2, 4}, {0, 4, 4, 4}, {0, 2, 2, 1}},
        {{0, 4, 2, 0}, {2, 0, 4, 4}, {1, 2, 3, 2}, {2, 2, 2, 3}},
        {{0, 1, 4, 1}, {0, 3, 4, 3}, {1, 0, 3, 4}, {3, 0, 1, 4}},
    };
    Image img(RW, RW);
    const Color8 core = c8(225, 200, 255);
    const Color8 rim = c8(110, 60, 170);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& st : STROKES[k & 7]) {
            const int x0 = 3 + st[0] * 9 / 2, y0 = 3 + st[1] * 9 / 2;
            const int x1 = 3 + st[2] * 9 / 2, y1 = 3 + st[3] * 9 / 2;
            const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            for (int i = 0; i <= steps; ++i) {
                const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
                const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
                const int r = pass == 0 ? 2 : 1;
                for (int dy = -r; dy <= r - (pass == 0 ? 0 : 1); ++dy)
                    for (int dx = -r; dx <= r - (pass == 0 ? 0 : 1); ++dx)
                        img.set_pixel(x + dx, y + dy, pass == 0 ? rim : core);
            }
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qel-looks-art <content folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::string dir = "Character Sprites/Original/";
    bool ok = true;
    auto piece = [&](const char* part, int n, Image (*draw)(int)) {
        for (int i = 0; i < n; ++i) ok = save(root, dir + part + "/" + std::to_string(i) + ".png", draw(i)) && ok;
    };
    piece("robe", 72, robe);
    piece("head", 12, head);
    piece("staff", 73, staff);
    piece("glove", 70, glove);
    piece("hat", 88, hat);
    piece("beard", 66, beard);
    piece("mouth", 6, mouth);
    piece("necklace", 17, necklace);
    piece("earring", 16, earring);
    ok = save(root, dir + "foot_front/0.png", foot(true)) && ok;
    ok = save(root, dir + "foot_back/0.png", foot(false)) && ok;
    ok = save(root, dir + "lich_head/0.png", lich_head()) && ok;
    piece("runes", 8, rune);
    // A blinking head and a flickering staff: frames beside their base pictures.
    {
        Image blink = head(0);
        rect(blink, 31, 20, 9, 3, grey(127));
        rect(blink, 31, 21, 9, 1, grey(0));
        ok = save(root, dir + "head/0_f1.png", blink) && ok;
        Image glow = staff(1);
        ellipse(glow, 32, 5, 3, 3, green(255));
        ok = save(root, dir + "staff/1_f1.png", glow) && ok;
    }
    for (int f = 1; f <= 17; ++f)
        ok = save(root, "Map Assets/Water/water_" + std::to_string(f) + ".png", wave(f - 1)) && ok;
    ok = looks_art::draw_companions(root) && ok;
    ok = looks_art::draw_minion_sheets(root) && ok;
    return ok ? 0 : 1;
}
