/*
 * Emits, moves and draws a column's leaves. emit_column appends to one list, advance turns display
 * time into fixed steps that age and drop leaves, and draw_leaves picks the sheet cell by each
 * leaf's frame. Once emitter_gone is set, the field frees itself when the list runs empty.
 */
#include "fields/LeafField.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "platform/gfx/CanvasCommandList.h"
#include "units/UnitMatch.h"

namespace qel {

LeafField::LeafField() : Node2D("LeafField") {
    add_to_group("hold_scenery");
    add_to_group("hold_emitters");
    set_z_index(6);
    set_process(true);
}

void LeafField::emit_column(Combat& combat, Point2 base, int64_t t, double arena_h) {
    UnitMatch& m = combat.match();
    const size_t before = leaves.size();
    // Rows start one arena height above y 0: with arena_h 960 and base.y 800 that makes 1760 / 32
    // = 55 leaves, plus the foot leaf below.
    for (double y = -arena_h; y < base.y; y += 32.0) {
        // The sine is close to 0 at the foot and at the top row, so the column swings widest
        // halfway up, by at most 64 px.
        const double sway = DetMath::sin((base.y - y) * 3.14 / (base.y + arena_h)) *
                            DetMath::cos(-0.1 * static_cast<double>(t) - y) * 64.0;
        // Two draws per row and one for the foot: changing their number or order shifts every
        // later draw from the shared sequence.
        const uint32_t w1 = m.shared_u32();
        const uint32_t w2 = m.shared_u32();
        Leaf leaf;
        leaf.pos = Point2{base.x + sway, y + static_cast<double>(w1 % 32) - 16.0};
        leaf.vel = Point2{(static_cast<double>(w2 % 5) - 2.0) / 16.0, -4.0};
        leaves.push_back(leaf);
    }
    // The foot leaf leaves at 64 / 16 = 4 px per step in an upward direction; max() keeps rounding
    // from putting a negative number under the root.
    const double vx = -64.0 + 128.0 * m.shared_randf();
    Leaf foot;
    foot.pos = base;
    foot.vel = Point2{vx / 16.0, -std::sqrt(std::max(0.0, 4096.0 - vx * vx)) / 16.0};
    leaves.push_back(foot);
    const size_t column = leaves.size() - before;
    _emitted += column;
    // Outside the tree nothing steps the field, so its list keeps only the
    // newest columns: more than a leaf's lifetime of them, so a stepped
    // field never loses a live leaf.
    const size_t kept = KEPT_COLUMNS * column;
    if (leaves.size() > kept) leaves.erase(leaves.begin(), leaves.end() - static_cast<std::ptrdiff_t>(kept));
}

void LeafField::step() { step_leaves(leaves); }

void LeafField::step_leaves(std::vector<Leaf>& leaves) {
    for (Leaf& l : leaves) {
        l.vel.y += GRAVITY;
        l.pos.x += l.vel.x;
        l.pos.y += l.vel.y;
        ++l.age;
        // Age restarts at 1, not 0: the first change comes at step 5, the next at step 9, and
        // frame 8 is reached at step 33, where the leaf is dropped.
        if (l.age > FRAME_AGE) {
            l.age -= FRAME_AGE;
            ++l.frame;
        }
    }
    std::erase_if(leaves, [](const Leaf& l) { return l.frame >= FRAMES; });
}

void LeafField::advance(double delta) {
    _accum += delta;
    while (_accum >= TICK) {
        _accum -= TICK;
        step();
    }
    if (emitter_gone && leaves.empty()) {
        if (parent()) queue_free();
        return;
    }
    queue_redraw();
}

void LeafField::hold_tick(double delta) {
    if (!emitter_gone && on_hold) on_hold(delta);
}

void LeafField::on_draw(CanvasCommandList& canvas) { draw_leaves(canvas, leaves); }

void LeafField::draw_leaves(CanvasCommandList& canvas, const std::vector<Leaf>& leaves) {
    if (!_sheet.valid()) return;
    TextureDrawOptions look;
    look.filter = TextureFilter::NEAREST;
    for (const Leaf& l : leaves) {
        const float x = static_cast<float>(l.pos.x) - 8.0f;
        const float y = static_cast<float>(l.pos.y) - 8.0f;
        canvas.draw_texture_rect_region(_sheet, Rect2{x, y, 16.0f, 16.0f},
                                        Rect2{static_cast<float>(l.frame * FRAME), 0.0f, 16.0f, 16.0f}, look);
    }
}

}  // namespace qel
