#include "spells/arcane/ArcaneBombBehavior.h"

#include <algorithm>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "spells/effects/Energiser.h"

namespace qel {

void ArcaneBombBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!_boosted && p.game_ref) {
        _boosted = true;
        p.spell = Energiser::boosted(p.spell, p.game_ref, p.owner_player);
    }
    small_lens = true;
    ++_counter;
    if (_counter >= LARGE_LENS_FROM) {
        large_lens = true;
        large_lens_intensity = std::min(256.0, std::max(0.0, (256.0 * _counter - 57600.0) / 25.0));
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
    if (auto* b = dynamic_cast<ArcaneArrowCarrier*>(carrier->behavior_node.get())) b->start_age = CARRIER_START_AGE;
    carrier->homing_target_pos = p.homing_target_pos;
    carrier->child_projectile_spawned.connect([game](Projectile* arrow) { game->_on_carpet_bomb_dropped(arrow); });
}

}  // namespace qel
