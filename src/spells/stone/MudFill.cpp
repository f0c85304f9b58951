/*
 * Packs copies of the mud sprites round a point, wherever their probes find no unit, tower or
 * solid land. fill takes each picture in turn, has prepare pick the pixels to test, and walks it
 * over the rings and angles; a free spot gets the sprite's pixels written straight into the
 * terrain image. Land is asked afresh at each spot, but bodies and broken towers are gathered once
 * at the start, so they must not change during the fill. At the end the changed chunks are marked
 * and flushed together, and footing is rechecked.
 */
#include "spells/stone/MudFill.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "spells/SpellAngles.h"
#include "spells/SpellPictures.h"
#include "spells/TerrainBite.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

constexpr uint8_t FAINT = 25;  // alpha 0.1 of 255: at or below it a pixel is not there

// Pixels to test, relative to the picture's top-left corner. Land gets the coarse grid only;
// bodies also get the outline, so one that touches the sprite's edge between grid points is still
// noticed. image points into the picture given to prepare, which must outlive it.
struct Sprite {
    const Image* image = nullptr;
    std::vector<Vec2i> terrain_probes;
    std::vector<Vec2i> body_probes;
};

Sprite prepare(const Image& img) {
    Sprite s;
    s.image = &img;
    const int w = img.width(), h = img.height();
    auto there = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && img.get_pixel(x, y).a > FAINT; };
    for (int y = 0; y < h; y += MudFill::SAMPLE)
        for (int x = 0; x < w; x += MudFill::SAMPLE)
            if (there(x, y)) s.terrain_probes.push_back({x, y});
    s.body_probes = s.terrain_probes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!there(x, y)) continue;
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // An outline pixel has an absent neighbour on at least one of its four sides. One that
            // is also on the grid is listed twice, which only repeats a test.
            if (border || !there(x - 1, y) || !there(x + 1, y) || !there(x, y - 1) || !there(x, y + 1))
                s.body_probes.push_back({x, y});
        }
    return s;
}

// The mud sprites in order; a missing or oversized one is left out.
std::vector<std::shared_ptr<const Image>> sprites() {
    std::vector<std::shared_ptr<const Image>> out;
    out.push_back(SpellPictures::get("Spells/Spell Texture/Mud Ball.png", MudFill::MAX_SPRITE_SIDE));
    const auto sheet = SpellPictures::get("Spells/Spell Sprite Sheet/16.png", 4096);
    for (int frame : {5, 0}) {
        // A narrow sheet loses just the frames it lacks: at 80 px wide, frame 5 needs 96 and is
        // dropped while frame 0 stays.
        if (sheet && sheet->width() >= 16 * (frame + 1) && sheet->height() >= 16)
            out.push_back(std::make_shared<Image>(sheet->sub_image(RectI{16 * frame, 0, 16, 16})));
    }
    return out;
}

}  // namespace

// Towers whose break was recorded on the current tick. fill treats them as still standing, so mud
// does not take their place within that tick; a tick later the record no longer counts.
std::vector<MudFill::Frozen> MudFill::broken_towers(Combat& game) {
    std::vector<Frozen> out;
    const int64_t tick = game.match().sim_frame();
    for (Player* p : game.players()) {
        if (!p || p->is_being_freed() || !p->broken_tower) continue;
        const Player::BrokenTower& b = *p->broken_tower;
        if (b.sim_frame == tick && b.shape) out.push_back({b.shape, b.corner});
    }
    return out;
}

int MudFill::fill(Combat* game, Point2 centre) {
    PixelTerrain* t = game ? game->terrain() : nullptr;
    if (!t || !t->terrain_image) return 0;
    UnitMatch& m = game->match();
    const UnitMask& mask = m.world().unit_mask();
    const UnitMask::Bodies bodies = UnitMask::discs(m.match_surface());
    const std::vector<Frozen> frozen = broken_towers(*game);
    // One list per disc, so a probe asks the mask about that body alone.
    std::vector<UnitMask::Bodies> singles;
    // The order must match bodies, since singles[bi] is used for bodies[bi].
    for (const UnitMask::Body& b : bodies) singles.push_back({b});
    Image& land = *t->terrain_image;
    int copies = 0;
    int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;

    // Each picture goes over all the rings before the next begins, so the later ones get only the
    // gaps left.
    for (const auto& picture : sprites()) {
        if (!picture) continue;
        const Sprite s = prepare(*picture);
        const double hx = picture->width() / 2.0, hy = picture->height() / 2.0;
        for (int ring = 0; ring < RINGS; ++ring) {
            const double r = RING_STEP * ring;
            for (int k = 0; k < ANGLES; ++k) {
                const double a = SpellAngles::TWO_PI * k / ANGLES;
                const Point2 pt{centre.x + DetMath::sin(a) * r, centre.y - DetMath::cos(a) * r};
                // pt is the sprite's centre and c its top-left corner: a 16 px sprite centred at
                // 100 has its corner at 92.
                const Point2 c{pt.x - hx, pt.y - hy};
                bool blocked = false;
                for (size_t bi = 0; bi < bodies.size() && !blocked; ++bi) {
                    const UnitMask::Body& b = bodies[bi];
                    if (b.tower) {
                        for (const Vec2i& p : s.body_probes)
                            if (b.tower->tower_holds(c.x + p.x, c.y + p.y)) {
                                blocked = true;
                                break;
                            }
                        continue;
                    }
                    // Skips discs too far off, with 1 px to spare, before the per-pixel tests; the
                    // towers above have no such shortcut.
                    if (std::fabs(pt.x - b.cx) >= b.r + hx + 1.0 || std::fabs(pt.y - b.cy) >= b.r + hx + 1.0) continue;
                    for (const Vec2i& p : s.body_probes)
                        if (UnitMask::in_disc(c.x + p.x - b.cx, c.y + p.y - b.cy, b.r) &&
                            mask.solid(singles[bi], c.x + p.x, c.y + p.y)) {
                            blocked = true;
                            break;
                        }
                }
                for (const Frozen& f : frozen) {
                    if (blocked) break;
                    const double side = f.shape->size;
                    // The tower's square, widened by the sprite's half width and 1 px. Only on
                    // overlap are the probes asked, in coordinates measured from the tower's
                    // corner.
                    if (!(pt.x + hx + 1.0 > f.corner.x && pt.x - hx - 1.0 < f.corner.x + side &&
                          pt.y + hx + 1.0 > f.corner.y && pt.y - hx - 1.0 < f.corner.y + side))
                        continue;
                    for (const Vec2i& p : s.body_probes)
                        if (f.shape->contains_local(c.x - f.corner.x + p.x, c.y - f.corner.y + p.y)) {
                            blocked = true;
                            break;
                        }
                }
                if (blocked) continue;
                for (const Vec2i& p : s.terrain_probes) {
                    if (t->is_solid(static_cast<int>(std::trunc(c.x + p.x)), static_cast<int>(std::trunc(c.y + p.y)))) {
                        blocked = true;
                        break;
                    }
                }
                if (blocked) continue;
                // The corner is cut to a whole pixel, so the sprite is copied pixel for pixel:
                // 92.7 becomes 92.
                const int64_t ox = static_cast<int64_t>(std::trunc(c.x)), oy = static_cast<int64_t>(std::trunc(c.y));
                for (int y = 0; y < picture->height(); ++y) {
                    const int64_t wy = oy + y;
                    if (wy < 0 || wy >= t->height) continue;
                    for (int x = 0; x < picture->width(); ++x) {
                        const int64_t wx = ox + x;
                        if (wx < 0 || wx >= t->width) continue;
                        const Color8 px = picture->get_pixel(x, y);
                        if (px.a <= FAINT) continue;
                        // Replaces the land pixel, alpha included, with no blending.
                        land.set_pixel(static_cast<int>(wx), static_cast<int>(wy), px);
                        min_x = std::min(min_x, wx);
                        min_y = std::min(min_y, wy);
                        max_x = std::max(max_x, wx);
                        max_y = std::max(max_y, wy);
                    }
                }
                // Can count a sprite whose pixels all fell outside the map. If nothing was
                // written, min stays above max and the loops below add no chunk.
                ++copies;
            }
        }
    }
    t->_mark_dirty_region(centre.narrow(), REDRAW_HALF);
    // A sprite reaching past the redraw square still has its chunks redrawn.
    if (copies > 0) {
        for (int64_t cy = min_y / PixelTerrain::CHUNK_SIZE; cy <= max_y / PixelTerrain::CHUNK_SIZE; ++cy)
            for (int64_t cx = min_x / PixelTerrain::CHUNK_SIZE; cx <= max_x / PixelTerrain::CHUNK_SIZE; ++cx)
                t->add_dirty_chunk(Vec2i{static_cast<int32_t>(cx), static_cast<int32_t>(cy)});
    }
    // One flush serves both kinds of marking, so chunks have to be added before it.
    t->_flush_dirty_chunks();
    TerrainBite::recheck_footing(*game);
    return copies;
}

}  // namespace qel
