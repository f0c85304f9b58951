/*
 * Each tick moves the cloud, counts the burst's steps and throws a child droplet whenever the
 * burst's interval has passed. After 100 steps the dropping stops, and the cloud either asks for
 * release on each tick until begin_burst zeroes the counters, or removes itself if this was the
 * final burst or finish was called. References to the projectile and the rain view are kept
 * because begin_burst is handed neither.
 */
#include "spells/seas/EnglishSummerBehavior.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "match/ShotEvents.h"
#include "spells/CloudSpot.h"
#include "spells/SpellAngles.h"
#include "spells/seas/RainView.h"
#include "units/UnitMatch.h"

namespace qel {

int EnglishSummerBehavior::interval(int burst) {
    if (burst <= 1) return 16;
    if (burst >= FINAL_BURST) return 1;
    // The guards leave shifts of 1 to 3 here: burst 3 gives 16 >> 2 = 4.
    return 16 >> (burst - 1);
}

void EnglishSummerBehavior::setup(Projectile& p) {
    hang(p, p.spell ? p.spell->secondary_spell : nullptr);
    _shot = ObjectRef<Projectile>(&p);
    ShotEvents::add(p, SpellSoundPlayed{RAIN_SOUND});
    _burst = 1;
    p.position.y = START_Y;
    auto cloud = std::make_unique<CloudSpot>(CloudSpot::Style::SUMMER);
    p.add(std::move(cloud));
    auto view = std::make_unique<RainView>();
    _view = ObjectRef<RainView>(view.get());
    p.add(std::move(view));
}

void EnglishSummerBehavior::_set_raining(bool on) {
    _raining = on;
    if (RainView* v = _view.get()) v->raining = on;
}

void EnglishSummerBehavior::begin_burst(int burst) {
    (void)burst;
    ++_burst;
    _since_burst = 0;
    // Burst 2 ends with 4 steps counted (100 = 12 × 8 + 4). Carried into burst 3, the count would
    // go to 5 and miss the equality test against that burst's interval of 4.
    _drops = 0;
    _released = false;
    _set_raining(false);
    if (Projectile* p = _shot.get()) ShotEvents::add(*p, SpellSoundPlayed{RAIN_SOUND});
}

void EnglishSummerBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!p.owner_player.alive() || p.owner_player.hp() <= 0) {
        p.remove_silently();
        return;
    }
    ++_since_cast;
    const bool final_burst = _burst >= FINAL_BURST;
    // Two pixels a step: −438 on the first tick, −242 on the 99th, −240 from the 100th.
    if (_since_cast < BURST_STEPS) p.position.y = -240.0 - 2.0 * (BURST_STEPS - _since_cast);
    else if (final_burst) p.position.y = -240.0 - 2.0 * _since_burst;
    else p.position.y = -240.0;
    if (++_since_burst > BURST_STEPS) {
        if (final_burst || _finished) {
            p.remove_silently();
            return;
        }
        _set_raining(true);
        release(p);
        return;
    }
    if (++_drops == interval(_burst)) {
        _drops = 0;
        _drop(p);
    }
}

void EnglishSummerBehavior::_drop(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game) return;
    UnitMatch& m = game->match();
    const double x = p.position.x - 128.0 + 256.0 * m.shared_randf();
    const double y = p.position.y + 48.0 + 16.0 * m.shared_randf();
    // The velocity lies on a circle of radius 2 around (0, 2), so the vertical part runs from 0 to
    // 4 and no drop starts upwards.
    const double a = m.shared_randf() * SpellAngles::TWO_PI;
    throw_child(p, _child, {x, y}, {DetMath::sin(a) * 2.0, DetMath::cos(a) * 2.0 + 2.0});
}

}  // namespace qel
