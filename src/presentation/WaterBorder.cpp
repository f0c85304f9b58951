/*
 * Draws a dashed border that crawls along the top and sides of the arena, computed afresh from
 * elapsed time at each draw. advance() moves the clock and runs down the flash, colour() turns red
 * while flash time is left, and pieces() yields the rectangles for on_draw().
 */
#include "presentation/WaterBorder.h"

#include <algorithm>
#include <cmath>

#include "core/MapTiles.h"
#include "core/PixelTerrain.h"
#include "platform/gfx/CanvasCommandList.h"
#include "world/MapGenerator.h"

namespace qel {

namespace {

// The part of `r` inside `box`; no area when they do not meet.
Rect2 cut(Rect2 r, Rect2 box) {
    const float x0 = std::max(r.position.x, box.position.x), y0 = std::max(r.position.y, box.position.y);
    const float x1 = std::min(r.position.x + r.size.x, box.position.x + box.size.x);
    const float y1 = std::min(r.position.y + r.size.y, box.position.y + box.size.y);
    return Rect2{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

WaterBorder::WaterBorder() : Node2D("WaterBorder") {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

void WaterBorder::update_dimensions() {
    Node* p = parent();
    Node* map = p ? p->find_child("Map") : nullptr;
    if (!map) return;
    if (const auto* tiles = dynamic_cast<const MapTiles*>(map)) {
        map_width = static_cast<float>(tiles->map_width_tiles() * MapTiles::TILE_PX);
        map_height = static_cast<float>(tiles->map_height_tiles() * MapTiles::TILE_PX);
    }
    // Tested after the tiles, so the terrain's pixel size wins when a map offers both.
    if (const auto* gen = dynamic_cast<const MapGenerator*>(map);
        gen && gen->pixel_terrain && gen->pixel_terrain->width > 0) {
        map_width = static_cast<float>(gen->pixel_terrain->width);
        map_height = static_cast<float>(gen->pixel_terrain->height);
    }
    queue_redraw();
}

void WaterBorder::flash(int ticks) {
    // Replaces the time left rather than adding to it: 25 ticks give 0.5 seconds, and zero or
    // fewer end the flash.
    _flash_left = std::max(0, ticks) * TICK;
    queue_redraw();
}

void WaterBorder::advance(double dt) {
    // The negated comparison also turns away NaN.
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    _elapsed += dt;
    _flash_left = std::max(0.0, _flash_left - dt);
    queue_redraw();
}

Color WaterBorder::colour() const { return _flash_left > 0 ? Color(1, 0, 0, STRENGTH) : Color(1, 1, 1, STRENGTH); }

std::vector<Rect2> WaterBorder::pieces(float w, float h, double elapsed) {
    std::vector<Rect2> out{Rect2{-THICK, -THICK, THICK, THICK}, Rect2{w, -THICK, THICK, THICK}};
    // An infinite side would keep the loops below from ending, so only the two corner squares are
    // returned.
    if (!(w >= 0) || !(h >= 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(elapsed)) return out;
    const int64_t f = static_cast<int64_t>(elapsed / TICK);
    // The pattern shifts one pixel every 4 ticks, from 0 to 63, and wraps after a full STEP, so no
    // jump shows. At 1.01 seconds f is 50 and p is 12.
    const float p = static_cast<float>((f & 255) >> 2);
    auto keep = [&](Rect2 r, Rect2 box) {
        const Rect2 c = cut(r, box);
        if (c.size.x > 0 && c.size.y > 0) out.push_back(c);
    };
    const Rect2 top_box{0, -THICK, w, THICK};
    for (float x = p - STEP; x <= w + THICK; x += STEP) keep(Rect2{x, -THICK, DASH, THICK}, top_box);
    // One box serves both sides. It starts at 0 so that dashes do not overlap the corner squares,
    // whose colour is translucent.
    const Rect2 side_box{-THICK, 0, w + 2 * THICK, h + STEP};
    // Subtracting p moves the left dashes up while the right ones move down and the top ones move
    // right, so the line runs clockwise.
    for (float y = -STEP - p; y <= h; y += STEP) keep(Rect2{-THICK, y - 4, THICK, DASH}, side_box);
    for (float y = -STEP + p; y <= h; y += STEP) keep(Rect2{w, y - 4, THICK, DASH}, side_box);
    return out;
}

void WaterBorder::on_draw(CanvasCommandList& c) {
    const Color col = colour();
    for (const Rect2& r : pieces(map_width, map_height, _elapsed)) c.draw_rect(r, col);
}

}  // namespace qel
