/*
 * Fills the land round a blast and leaves puffs on the way there. The mud ball and the disruption
 * fragment hand the whole fill to MudFill; the vine bomb does its own, cycling through three
 * pictures ring by ring. Trails are paced by TrailCount and stop once the shot has exploded, while
 * on_explode does the filling.
 */
#include "spells/stone/MudBallBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "platform/image/Image.h"
#include "spells/DrawingRandom.h"
#include "spells/SpellAngles.h"
#include "spells/SpellPictures.h"
#include "spells/TerrainBite.h"
#include "spells/stone/MudFill.h"
#include "units/UnitMatch.h"

namespace qel {

void MudBallBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    MudFill::fill(p.game_ref, position);
}

void DisruptionFragmentBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (!p.has_exploded && trail.step()) ShotEvents::puff(p, PuffShown::STONE, p.position);
}

void DisruptionFragmentBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    MudFill::fill(p.game_ref, position);
}

VineBombBehavior::VineBombBehavior() : _jitter(DrawingRandom::make()) {}

void VineBombBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    _trail(p);
}

void VineBombBehavior::stuck_tick(Projectile& p) { _trail(p); }

void VineBombBehavior::_trail(Projectile& p) {
    if (p.has_exploded) return;
    // The vine puff's offset: two private draws, x first; drawing only.
    if (trail.step() && p.game_ref) {
        // Each draw adds -2, -1, 0 or 1 to the whole pixel. The trail count advances even without
        // a game, because trail.step() is asked first.
        const double dx = static_cast<int>(_jitter.next_u32() % 4) - 2;
        const double dy = static_cast<int>(_jitter.next_u32() % 4) - 2;
        ShotEvents::puff(p, PuffShown::VINE, Point2{std::floor(p.position.x) + dx, std::floor(p.position.y) + dy});
    }
}

void VineBombBehavior::on_explode(Projectile& p, Point2 pos, double radius) {
    (void)radius;
    PixelTerrain* t = p.map_ref.get();
    if (!t || !t->terrain_image) return;
    struct Footprint {
        std::shared_ptr<const Image> image;
        std::vector<Point2> offsets;
    };
    // Offsets of the pixels with alpha above 25, measured from the picture's centre and gathered
    // once, so that blocked need not read the pictures on each of the 1024 tries.
    Footprint sprites[3];
    for (int k = 0; k < 3; ++k) {
        sprites[k].image = SpellPictures::get(SPRITES[k]);
        if (!sprites[k].image) continue;
        const Image& img = *sprites[k].image;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.get_pixel(x, y).a > 25)
                    sprites[k].offsets.push_back({x - img.width() / 2.0, y - img.height() / 2.0});
    }
    Combat* game = p.game_ref;
    const UnitMask::Bodies bodies = game ? UnitMask::discs(game->match().match_surface()) : UnitMask::Bodies{};
    const UnitMask* mask = game ? &game->match().world().unit_mask() : nullptr;
    // True when a kept pixel of sprite k, centred on the point, would land on a tower, a unit body
    // or solid land. mask is null only without a game, and bodies is then empty, so it is not
    // reached.
    auto blocked = [&](int k, Point2 at) {
        for (const UnitMask::Body& b : bodies) {
            const UnitMask::Bodies one{b};
            if (b.tower) {
                for (const Point2& o : sprites[k].offsets)
                    if (b.tower->tower_holds(at.x + o.x, at.y + o.y)) return true;
                continue;
            }
            // Quick skip for discs out of reach. BODY_MARGIN has to cover half the sprite's side,
            // since pixels farther out than that go untested here.
            if (std::fabs(at.x - b.cx) >= b.r + BODY_MARGIN || std::fabs(at.y - b.cy) >= b.r + BODY_MARGIN) continue;
            for (const Point2& o : sprites[k].offsets)
                if (mask->solid(one, at.x + o.x, at.y + o.y)) return true;
        }
        // Floor keeps cells even across zero: -0.5 belongs to cell -1, where a plain cast would
        // give 0.
        for (const Point2& o : sprites[k].offsets)
            if (t->is_solid(static_cast<int>(std::floor(at.x + o.x)), static_cast<int>(std::floor(at.y + o.y))))
                return true;
        return false;
    };
    int k = 0;
    for (int ring = 0; ring < RINGS; ++ring) {
        const double r = RING_STEP * ring;
        for (int i = 0; i < ANGLES; ++i) {
            const double a = SpellAngles::TWO_PI * i / ANGLES;
            // Angle 0 points up and the circle runs clockwise: i = 32 lies r px to the right.
            const Point2 at{pos.x + DetMath::sin(a) * r, pos.y - DetMath::cos(a) * r};
            if (!sprites[k].image) {
                // A missing picture places nothing but still takes its turn.
                k = (k + 1) % 3;
                continue;
            }
            // A blocked spot does not use up the turn: the same picture is tried again at the next
            // angle, and on into the next ring.
            if (blocked(k, at)) continue;
            t->stamp_image(sprites[k].image.get(), at.narrow(), 1.0);
            placed.push_back(k);
            k = (k + 1) % 3;
        }
    }
    if (game) TerrainBite::recheck_footing(*game);
}

}  // namespace qel
