/*
 * Drives a bomb that strengthens its own record once, shows a small lens and later a growing one,
 * and on exploding launches a carrier that streams arrows toward the bomb's homing point.
 */
#include "spells/arcane/ArcaneBombBehavior.h"

#include <algorithm>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/LensSpot.h"
#include "spells/ChildLaunch.h"
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "spells/effects/Energiser.h"

namespace qel {

std::unique_ptr<LensSpot> ArcaneBombBehavior::_lens(double radius, double intensity) {
    auto lens = std::make_unique<LensSpot>();
    lens->set_radius(static_cast<float>(radius));
    lens->set_intensity(static_cast<float>(intensity));
    return lens;
}

void ArcaneBombBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Waits for a game, then boosts once; the flag keeps later ticks from boosting the boosted
    // record.
    if (!_boosted && p.game_ref) {
        _boosted = true;
        p.spell = Energiser::boosted(p.spell, p.game_ref, p.owner_player);
    }
    if (!small_lens) {
        small_lens = true;
        p.add(_lens(SMALL_LENS_RADIUS, 256.0));
    }
    ++_counter;
    if (_counter >= LARGE_LENS_FROM) {
        // The ramp is 0 at count 225, 122.88 at 237 and 256 from 250 on.
        large_lens_intensity = std::min(256.0, std::max(0.0, (256.0 * _counter - 57600.0) / 25.0));
        if (!large_lens) {
            large_lens = true;
            auto lens = _lens(LARGE_LENS_RADIUS, large_lens_intensity);
            // The reference is taken before the move, which leaves lens null.
            _large = ObjectRef<LensSpot>(lens.get());
            p.add(std::move(lens));
        }
        if (LensSpot* l = _large.get()) l->set_intensity(static_cast<float>(large_lens_intensity));
    }
}

void ArcaneBombBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (!game) return;
    ChildLaunch::Child c;
    c.record = ChildLaunch::record("Spells/Book of Arcane/Spells/arcane_arrow");
    c.at = position;
    c.velocity = {0.0, CARRIER_SPEED};
    c.direction = {0.0, -1.0};
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    c.caster_kill_count = p.caster_kill_count;
    Projectile* carrier = ChildLaunch::launch(game, c, ChildLaunch::Register::SELF);
    if (!carrier) return;
    // Set after launch but before the carrier's first tick, when the age is read.
    if (auto* b = dynamic_cast<ArcaneArrowCarrier*>(carrier->behavior_node.get())) b->start_age = CARRIER_START_AGE;
    // The carrier copies this point onto each arrow it launches.
    carrier->homing_target_pos = p.homing_target_pos;
    // Connected before the carrier ticks, so the game hears of its first arrow too.
    carrier->child_projectile_spawned.connect([game](Projectile* arrow) { game->_on_carpet_bomb_dropped(arrow); });
}

}  // namespace qel
