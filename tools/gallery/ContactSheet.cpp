/*
 * Paints the sheet from top to bottom: a head with the title and the moment names, then for each
 * added row its thumbnails with a caption beneath, all spaced by the text's line height.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "SheetText.h"

namespace qel {

namespace {

constexpr int GAP = 4;
constexpr int TEXT_SIZE = 15;
const Color8 PAPER{24, 26, 32, 255};
const Color8 EMPTY{48, 50, 58, 255};
const Color8 INK{236, 236, 236, 255};
const Color8 FAULT{255, 140, 120, 255};

}  // namespace

ContactSheet::ContactSheet(std::string title, int thumb_w, int thumb_h)
    : _title(std::move(title)), _thumb_w(thumb_w), _thumb_h(thumb_h) {}

Image ContactSheet::render() const {
    const SheetText text(TEXT_SIZE);
    const int line = text.line_height();
    // One gap on the left and one after each thumbnail: 100 px thumbnails give 4 + 5 * 104 = 524.
    const int width = GAP + MOMENTS * (_thumb_w + GAP);
    const int row_h = _thumb_h + line + 2 * GAP;
    const int head = 2 * line + 2 * GAP;
    Image sheet(width, head + static_cast<int>(_rows.size()) * row_h, PAPER);
    text.draw(sheet, GAP, GAP, _title, INK, width - 2 * GAP);
    for (int m = 0; m < MOMENTS; ++m)
        text.draw(sheet, GAP + m * (_thumb_w + GAP), GAP + line, MOMENT_NAMES[static_cast<size_t>(m)], INK, _thumb_w);
    int y = head;
    for (const Row& r : _rows) {
        for (int m = 0; m < MOMENTS; ++m) {
            const int x = GAP + m * (_thumb_w + GAP);
            const Image& f = r.frames[static_cast<size_t>(m)];
            // Frames are not scaled: a larger one is cropped to its top left part, and a smaller
            // one leaves paper showing around it.
            if (f.empty()) sheet.fill_rect({x, y, _thumb_w, _thumb_h}, EMPTY);
            else sheet.blit_rect(f, {0, 0, std::min(f.width(), _thumb_w), std::min(f.height(), _thumb_h)}, x, y);
        }
        text.draw(sheet, GAP, y + _thumb_h + GAP / 2, r.caption, r.failed ? FAULT : INK, width - 2 * GAP);
        y += row_h;
    }
    return sheet;
}

}  // namespace qel
