/*
 * Moves the ball by its own integer state and copies the result to the projectile through _commit.
 * tick builds the contact mask, moves, and then takes one of three roads: a unit is struck and
 * passed through, land is struck and bounced off, or nothing is met. counter has two uses: at zero
 * and below it is the crackle clock, above zero the wait between unit strikes.
 */
#include "spells/storm/ChainLightningBehavior.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/Water.h"
#include "spells/DrawingRandom.h"
#include "spells/storm/ChainBallGlow.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

ChainLightningBehavior::ChainLightningBehavior() : _crackle(DrawingRandom::make()) { static_freezable = true; }

void ChainLightningBehavior::setup(Projectile& p) {
    auto glow = std::make_unique<ChainBallGlow>();
    glow->set_position(Vector2{static_cast<float>(p.position.x), static_cast<float>(p.position.y)});
    _glow = p.add(std::move(glow));
}

// Only whole pixels reach the projectile's position; the fraction stays in fx and fy, so 1607
// shows as 100 and its 7 sixteenths are not lost.
void ChainLightningBehavior::_commit(Projectile& p) const {
    p.position = Point2{static_cast<double>(fx >> 4), static_cast<double>(fy >> 4)};
    p.vel_x = static_cast<double>(vel_x) / 16.0;
    p.vel_y = static_cast<double>(vel_y) / 16.0;
    if (_glow) _glow->set_position(Vector2{static_cast<float>(p.position.x), static_cast<float>(p.position.y)});
}

void ChainLightningBehavior::_expire(Projectile& p, Combat* game) {
    p.has_exploded = true;
    if (game) {
        std::erase_if(game->active_projectiles, [&p](const ObjectRef<Projectile>& r) { return r.get() == &p; });
        if (game->active_projectile.get() == &p) game->active_projectile = nullptr;
    }
    p.remove_silently();
}

void ChainLightningBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    // 1.
    if (p.has_exploded || !p.spell) return;
    if (!p.game_ref) p.game_ref = p._find_game_node();
    Combat* game = p.game_ref;
    PixelTerrain* terrain = p.map_ref.get();
    if (!game || !terrain || !terrain->terrain_image) {
        _expire(p, game);
        return;
    }
    // 2.
    if (!_started) {
        // The projectile's position and speed are read only this once, so later changes to them
        // from outside are overwritten by _commit.
        _started = true;
        fx = static_cast<int64_t>(std::round(p.position.x * 16.0));
        fy = static_cast<int64_t>(std::round(p.position.y * 16.0));
        vel_x = static_cast<int64_t>(std::round(p.vel_x * 16.0));
        vel_y = static_cast<int64_t>(std::round(p.vel_y * 16.0));
    }
    // 3, 4.
    int64_t pos_x = fx >> 4, pos_y = fy >> 4;
    p._tick_whoosh();
    // 5. crackle clock; the crackle's jitter is drawing only.
    if (counter <= 0) {
        // Runs -1, -2, -3, -4 and back to -1; only -4 passes the mask below, so a ball meeting
        // nothing crackles every fourth tick.
        --counter;
        if (counter < -4) counter += 4;
    }
    if ((counter & 3) == 0) {
        const double r1 = _crackle.next_real(), r2 = _crackle.next_real();
        const double r3 = _crackle.next_real(), r4 = _crackle.next_real();
        const Point2 at{static_cast<double>(pos_x + _jint(-2.0 + 4.0 * r1)),
                        static_cast<double>(pos_y + _jint(4.0 * r2 - 2.0))};
        const Point2 v16{static_cast<double>(4 * vel_x + _jint(-8.0 + 16.0 * r3)),
                         static_cast<double>(4 * vel_y + _jint(16.0 * r4 - 8.0))};
        game->_lightning_crackle(at, v16);
    }
    // 6.
    UnitMatch& m = game->match();
    // Age grows here only by strikes, so a ball starting at 0 leaves its owner out until its first
    // strike.
    const UnitRef skip = age < OWNER_SAFE_AGE ? p.owner_player : UnitRef{};
    const ChainContactMask::Stamps stamps =
        ChainContactMask::stamps(UnitMask::discs(m.match_surface(), skip.surface()));
    const ChainContactMask mask(*terrain, m.world().unit_mask(), stamps);
    // 7.
    const int64_t arena_w = terrain->width;
    const Water* water = m.water();
    const int64_t arena_bottom =
        water ? static_cast<int64_t>(std::trunc(water->floor_y_position)) : static_cast<int64_t>(terrain->height);
    // 8, 9.
    vel_y += 4;
    const int64_t old_fx = fx, old_fy = fy;
    // Gravity counts twice in the step: from rest vel_y becomes 4 and fy moves 8, half a pixel.
    fy += 4 + vel_y;
    fx += vel_x;
    pos_x = fx >> 4;
    pos_y = fy >> 4;
    // 10.
    const ChainContactMask::Contact c = mask.sprite_test(pos_y - RADIUS, pos_x - RADIUS, arena_w, arena_bottom);
    if (c.hit && c.unit) {
        // 11.
        if (counter > 0) {
            --counter;
            _commit(p);
            return;
        }
        // Must be set before _strike, which may put it back to 0.
        counter = HIT_REFRACTORY;
        age += AGE_PER_HIT;
        _commit(p);
        _strike(p, *game, c.x, c.y);
        // From age 0 the 21st strike, at 1050, is the last.
        if (age > AGE_LIMIT) _expire(p, game);
        return;
    }
    if (c.hit) {
        // 12.
        int64_t nx = pos_x - c.x, ny = pos_y - c.y;
        int64_t dist = DetMath::hypot16(ny * 16, nx * 16);
        if (dist < 1) {
            dist = 16;
            nx = 0;
            ny = -1;
        }
        // Example with the fallback normal (0, -1), dist 16, and velocity (32, 64): v_n is -1024
        // and v_t -512; the flip makes them 1024 and 512, halving and the extra 256 make v_n -768,
        // and the new velocity is (32, -48).
        int64_t v_n = _jdiv(256 * vel_y * ny + 256 * vel_x * nx, dist);
        int64_t v_t = _jdiv(256 * vel_x * ny - 256 * vel_y * nx, dist);
        if (v_n < 0) {
            v_t = -v_t;
            nx = -nx;
            ny = -ny;
            v_n = -v_n;
        }
        v_n = -_asr(v_n, 1);
        counter = 0;
        age += AGE_PER_HIT;
        _strike(p, *game, c.x, c.y);
        if (age > AGE_LIMIT) {
            _commit(p);
            _expire(p, game);
            return;
        }
        v_t = std::clamp<int64_t>(v_t, -1000, 1000);
        v_n -= 256;
        game->_bank_sound(BOUNCE_SOUND);
        vel_x = _jdiv(v_n * nx + v_t * ny, dist);
        vel_y = _jdiv(v_n * ny - v_t * nx, dist);
        // Goes back to the place before the move, so the step into the land is undone; the new
        // velocity first acts on the next tick.
        fx = old_fx;
        fy = old_fy;
        pos_x = fx >> 4;
        pos_y = fy >> 4;
    }
    // 13, 14.
    _commit(p);
    if (pos_x < -SIDE_MARGIN || pos_x > arena_w + SIDE_MARGIN || pos_y > arena_bottom) _expire(p, game);
}

void ChainLightningBehavior::_strike(Projectile& p, Combat& game, int64_t x, int64_t y) {
    const Point2 at{static_cast<double>(x), static_cast<double>(y)};
    strikes.push_back(Vec2i{static_cast<int32_t>(x), static_cast<int32_t>(y)});
    game._dig_circle(at, BLAST_DIG);
    if (p.spell->explosion_sprite_sheet) game._spawn_explosion_at(at, *p.spell, true);
    bool tower_hit = false;
    for (Player* w : game.players()) {
        if (!w || !w->is_in_tower || w->tower_hp <= 0) continue;
        const double size = w->tower_shape ? static_cast<double>(w->tower_shape->size) : 32.0;
        // The tower's foot is taken 16 px below the player, so a 64-px tower is centred 16 px
        // above that position and is in reach under 96 px. The test runs before the blast, so it
        // sees the tower as it stood.
        const Point2 centre{w->position.x, w->position.y + 16.0 - size / 2.0};
        if (DetMath::dist(at, centre) < BLAST_RADIUS + size / 2.0) tower_hit = true;
    }
    game._apply_explosion(at, BLAST_RADIUS, p.spell.get(), UnitRef(), Point2{}, true, 0.0);
    // With no wait left, a ball still touching a unit strikes again on the next tick.
    if (tower_hit) counter = 0;
}

}  // namespace qel
