/*
 * The shot's step count alone sets the stages of the flight: dropping bits, then losing damage,
 * then breaking up. The bits, dropped or thrown in the ring, go through _bit, which does nothing
 * when the record named no secondary spell. Puffs are shown on each tick, the last one included.
 */
#include "spells/cogs/MechanicalArrowBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/DrawingRandom.h"
#include "spells/SpellAngles.h"

namespace qel {

MechanicalArrowBehavior::MechanicalArrowBehavior() : _exhaust(DrawingRandom::make()) {}

void MechanicalArrowBehavior::setup(Projectile& p) {
    if (p.spell) _bit_record = p.spell->secondary_spell;
}

void MechanicalArrowBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Exhaust puffs are drawing only: two private draws, never shared.
    const uint32_t d1 = _exhaust.next_u32();
    const uint32_t d2 = _exhaust.next_u32();
    // Each part of the drift lies between -10/16 and 10/16 px.
    const Point2 drift{(static_cast<int>(d1 % 21) - 10) / 16.0, (static_cast<int>(d2 % 21) - 10) / 16.0};
    ShotEvents::puff(p, PuffShown::CLOCKWORK, p.position);
    for (int i = 0; i < 2; ++i) ShotEvents::puff(p, PuffShown::CLOCKWORK, p.position, drift);
    const int64_t age = p.tick_count;
    if (age >= FALLS_APART) {
        _fall_apart(p);
        return;
    }
    // Bits fall at ages 50, 100, 150 and 200 with half the arrow's velocity; the test for age
    // above 0 prevents one at launch.
    if (age > 0 && age <= LAST_DROP && age % DROP_EVERY == 0) _bit(p, {p.vel_x / 2.0, p.vel_y / 2.0});
    if (age > LAST_DROP && p.spell) {
        // The record is copied once before its damage is changed, so other shots using it are
        // unaffected. Damage is 24 to 49 at age 201 and 0 to 1 at age 249.
        if (!_own_copy) {
            p.spell = std::make_shared<Spell>(*p.spell);
            _own_copy = true;
        }
        const int left = FALLS_APART - static_cast<int>(age);
        p.spell->damage_max = left;
        p.spell->damage_min = left / 2;
    }
}

void MechanicalArrowBehavior::_bit(Projectile& p, Point2 velocity) {
    if (!_bit_record) return;
    ChildLaunch::Child c;
    c.record = _bit_record;
    c.at = p.position;
    c.velocity = velocity;
    c.direction = {0.0, 1.0};
    c.power = 0.0;
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    c.caster_kill_count = p.caster_kill_count;
    ChildLaunch::launch(p.game_ref, c, ChildLaunch::Register::ANNOUNCE, &p);
}

void MechanicalArrowBehavior::_fall_apart(Projectile& p) {
    // Set first, so a further tick returns early. The arrow is removed silently instead of calling
    // _explode, yet its record's explosion picture is still shown.
    p.has_exploded = true;
    for (int i = 0; i < RING; ++i) {
        const double a = SpellAngles::TWO_PI * i / RING;
        _bit(p, {DetMath::sin(a) * 4.0, DetMath::cos(a) * 2.0 - 4.0});
    }
    if (Combat* game = p.game_ref) {
        // One record for the life of the process: the blast may keep its address.
        static const Spell apart = [] {
            Spell s;
            s.damage_min = 0;
            s.damage_max = 0;
            s.knockback_force = APART_KNOCKBACK;
            s.terrain_damage = true;
            return s;
        }();
        game->_apply_explosion(p.position, APART_RADIUS, &apart, UnitRef(), {}, true);
        ShotEvents::add(p, SpellSoundPlayed{APART_SOUND});
        if (p.spell && p.spell->explosion_sprite_sheet) game->_spawn_explosion_at(p.position, *p.spell, false);
    }
    p.remove_silently();
}

}  // namespace qel
