/*
 * Runs a storm cloud that alternates between throwing flakes and waiting for the next burst. While
 * its age is below the current burst's limit, each tick throws a flake and ages the cloud. At the
 * limit the age stands still, and ticks release the turn, show frost and push shots until
 * begin_burst raises the limit. Flakes draw from the match's shared sequence, frost puffs from a
 * private generator, so drawing cannot disturb play.
 */
#include "spells/frost/BlizzardBehavior.h"

#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "match/ShotEvents.h"
#include "spells/CloudSpot.h"
#include "spells/DrawingRandom.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {

BlizzardBehavior::BlizzardBehavior() : _frost(DrawingRandom::make()) {}

void BlizzardBehavior::setup(Projectile& p) {
    hang(p, p.spell ? p.spell->secondary_spell : nullptr);
    auto cloud = std::make_unique<CloudSpot>(CloudSpot::Style::STORM);
    p.add(std::move(cloud));
}

void BlizzardBehavior::begin_burst(int burst) {
    (void)burst;
    ++_burst;
    _released = false;
}

// The cloud sinks in from -440 at age 0 to -240 at age 100, stays until 400, then rises again: age
// 450 gives -340.
double BlizzardBehavior::height(int age) {
    if (age < 100) return -240.0 - 2.0 * (100 - age);
    if (age > 400) return -240.0 - (2.0 * age - 800.0);
    return -240.0;
}

void BlizzardBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    p.position.y = height(_age);
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    if (_age >= FLAKES_PER_BURST * _burst) {
        // Checked at a burst's limit, so a cloud marked as last still finishes its current flakes
        // before it goes.
        if (_age >= FLAKES || _last) {
            p.remove_silently();
            return;
        }
        release(p);
        // A frost puff falling from the cloud (drawing only).
        const int dx = static_cast<int>(_frost.bounded(256)) - 128;
        const int dy = static_cast<int>(_frost.bounded(16));
        const double a = static_cast<int>(_frost.bounded(256)) * 3.14159265358979323846 / 128.0;
        ShotEvents::add(
            p, FrostPuffShown{Vec2{static_cast<float>(p.position.x + dx), static_cast<float>(p.position.y + 48 + dy)},
                              Vec2{static_cast<float>(static_cast<int>(std::sin(a) * 32.0)),
                                   static_cast<float>(static_cast<int>(32.0 + std::cos(a) * 32.0))},
                              true});
        if (p.game_ref) gust(*p.game_ref, p);
        return;
    }
    _flake(p);
    ++_age;
}

void BlizzardBehavior::_flake(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game) return;
    UnitMatch& m = game->match();
    // The shared draws run angle, x, y; reordering them would change the flakes.
    const double a = m.shared_randf() * SpellAngles::TWO_PI;
    // The cast comes before subtracting 128, as unsigned arithmetic would wrap for values below
    // it. Offsets run from -128 to 127.
    const double x = p.position.x + (static_cast<int64_t>(m.shared_u32() % 256) - 128);
    const double y = p.position.y + 48 + static_cast<int64_t>(m.shared_u32() % 16);
    throw_child(p, _child, {x, y}, {DetMath::sin(a) * 2.0, 2.0 + DetMath::cos(a) * 2.0});
}

// Pushes approaching shots sideways, away from the cloud's centre.
void BlizzardBehavior::gust(Combat& game, const Projectile& blizzard) {
    const UnitRef owner = blizzard.owner_player;
    for (Projectile* s : game.shots()) {
        if (s == &blizzard || s->has_exploded || !s->spell) continue;
        const Spell& r = *s->spell;
        if (r.original_particle_type == 30 || r.original_particle_type == 84 || r.deflection_immune) continue;
        // The owner's own shots are spared, except those of FROST_TYPE.
        if (r.original_particle_type != FROST_TYPE && !owner.empty() && s->owner_player == owner) continue;
        const double dx = s->position.x - blizzard.position.x;
        const double dy = s->position.y - blizzard.position.y;
        const double d2 = dx * dx + dy * dy;
        // Zero distance is skipped to avoid dividing by zero.
        if (d2 == 0.0 || d2 >= GUST_REACH2) continue;
        // A product of zero or more means the shot is not coming closer.
        if (s->vel_x * dx + s->vel_y * dy >= 0.0) continue;
        // At offset (30, 40) the push is 2 * 900 / 2500 = 0.72. It keeps the sign of dx and cannot
        // exceed 2 per tick.
        s->vel_x += 2.0 * dx * std::fabs(dx) / d2;
    }
}

}  // namespace qel
