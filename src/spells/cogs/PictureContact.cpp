/*
 * Finds where a falling picture meets land or a body. silhouette reduces the picture to pixel
 * offsets from its centre, and test lays these over a position, asking the terrain and then the
 * bodies of nearby units about each point. The contact is an average, so it may itself lie on no
 * touching point. No state is kept between calls, so one offset list can serve many tests.
 */
#include "spells/cogs/PictureContact.h"

#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

// Halving is whole-number: a picture 5 wide gives x offsets -2 to 2, one 4 wide gives -2 to 1.
std::vector<Vec2i> PictureContact::silhouette(const Image& img) {
    std::vector<Vec2i> out;
    const int w = img.width(), h = img.height();
    auto there = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && img.get_pixel(x, y).a > 0; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!there(x, y)) continue;
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1 || !there(x - 1, y) || !there(x + 1, y) ||
                             !there(x, y - 1) || !there(x, y + 1);
            if (rim || (x % INTERIOR_STRIDE == 0 && y % INTERIOR_STRIDE == 0)) out.push_back({x - w / 2, y - h / 2});
        }
    return out;
}

PictureContact::Hit PictureContact::test(const std::vector<Vec2i>& offsets, const PixelTerrain* t, Combat* game,
                                         Point2 at, const UnitRef& skip) {
    Hit hit;
    std::vector<UnitRef> near;
    const UnitMask* mask = nullptr;
    if (game) {
        mask = &game->match().world().unit_mask();
        // Cheap distance filter, so the per-pixel mask test runs on few units. A tower shape
        // replaces the mask radius as the reach.
        auto consider = [&](const UnitRef& u) {
            if (u.empty() || u == skip || !u.surface()) return;
            const UnitSurface& s = *u.surface();
            const MoverSurface* m = s.mover();
            double reach = UnitMask::radius_of(s);
            if (Player* w = u.player(); w && m && m->has_tower_shape() && w->mover && w->mover->tower_shape)
                reach = w->mover->tower_shape->size;
            if (DetMath::dist(u.position(), at) <= NEAR_MARGIN + reach) near.push_back(u);
        };
        for (Player* w : game->players())
            if (w && !w->is_being_freed() && !game->match().player_dead(w->player_index())) consider(UnitRef(w));
        for (Creature* c : game->creatures())
            if (c && !c->is_being_freed()) consider(UnitRef(c));
    }
    double sx = 0.0, sy = 0.0;
    int n = 0;
    for (const Vec2i& o : offsets) {
        const Point2 q{at.x + o.x, at.y + o.y};
        // The check on q.y comes before truncation because -0.5 would truncate to row 0 and count
        // as land.
        bool solid =
            q.y >= 0.0 && t && t->is_solid(static_cast<int>(std::trunc(q.x)), static_cast<int>(std::trunc(q.y)));
        if (!solid && mask) {
            for (const UnitRef& u : near)
                if (mask->holds(*u.surface(), q.x, q.y)) {
                    solid = true;
                    // The first unit met is kept; players are listed before creatures. Points
                    // already in land skip this loop, so a contact with land alone leaves the unit
                    // empty.
                    if (hit.unit.empty()) hit.unit = u;
                    break;
                }
        }
        if (!solid) continue;
        sx += q.x;
        sy += q.y;
        ++n;
    }
    if (n == 0) return Hit{};
    hit.hit = true;
    // Points (10, 4) and (12, 8) give (11, 6).
    hit.at = {sx / n, sy / n};
    return hit;
}

bool PictureContact::out_of_arena(const PixelTerrain* t, Point2 p) {
    const double w = t ? t->width : 1920.0, h = t ? t->height : 960.0;
    return p.x < -640.0 || p.x > w + 640.0 || p.y > h;
}

}  // namespace qel
