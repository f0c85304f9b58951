/*
 * Lays lasting fields into a two-seat match, sends shots through them and hashes the shots and the
 * field entries on every tenth tick. The spells are built in place, so no content folder is
 * needed. Within a tick the order is fixed: new fields, the fan shot, the timed events, turn
 * starts and the release, then the match step and last the hash. Fields and shots draw on one
 * shared random sequence, so moving a step can change what comes after it.
 */
#include "FieldsProbe.h"

#include <bit>
#include <memory>

#include "ProbeArena.h"
#include "support/CombatMatch.h"
#include "combat/LastingEntity.h"
#include "combat/Projectile.h"
#include "fields/BlackHoleField.h"
#include "fields/ChokeCloud.h"
#include "fields/HurricaneBehavior.h"
#include "fields/NaturesWrathBehavior.h"
#include "fields/QuakeBehavior.h"
#include "fields/LastingField.h"
#include "fields/SmokeCloud.h"
#include "fields/StaticField.h"
#include "fields/WellField.h"
#include "platform/det/DetHasher.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {

namespace {

nlohmann::json idle_sample() { return nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}); }

void turn_start(Combat& c, int seat) {
    // Entities that do not implement the listener give null in the cast and are passed over.
    for (LastingEntity* e : c.lasting_entities())
        if (auto* l = dynamic_cast<TurnStartListener*>(e)) l->on_turn_start(seat);
}

}  // namespace

uint64_t probe_fields() {
    DetHasher h;
    h.begin_list();
    auto bits = [&h](double v) { h.add_int(std::bit_cast<int64_t>(v)); };

    CombatMatch m(rolling_probe_arena(1000, 500, 2929, 60, Color8{80, 110, 60, 255}), 2929, probe_rules());
    Combat& c = m.combat();
    Player& a = m.add_player(Vec2{200, 300});
    Player& b = m.add_player(Vec2{780, 300});
    m.give_control(0);
    auto blast = std::make_shared<Spell>();
    blast->spell_name = "ProbeShot";
    blast->damage_max = 20;
    blast->explosion_radius = 30.0;

    for (int tick = 0; tick < 300; ++tick) {
        // A static field made on each phase of the six-tick pattern.
        if (tick < 6) {
            auto f = std::make_unique<StaticField>();
            // Even ticks belong to the first player and odd ones to the second, while the turn
            // count runs 0, 1, 2 and again 0, 1, 2. Only the field of tick 3 follows its owner.
            f->owner_player = UnitRef(tick % 2 ? &b : &a);
            f->follow_owner = tick == 3;
            f->turn_count = tick % 3;
            f->place(Point2{300.0 + 80.0 * tick, 120.0 + 9.0 * tick});
            LastingField::add_to(c, std::move(f));
        }
        // A fan of shots through them.
        if (tick % 5 == 0 && tick < 220) {
            // The start shifts by (tick * 13) % 40: tick 5 starts at x 145 and tick 10 at 130.
            // Shots come every fifth tick up to 215, 44 in all.
            Projectile* p = c._make_projectile(Point2{120.0 + (tick * 13) % 40, 60.0});
            if (p) {
                // The slope runs from -0.2 to 0.2 in nine steps. As 5 and 9 share no factor, nine
                // shots in a row use nine different slopes. The empty UnitRef means the shot has
                // no owner.
                p->setup_with_spell(blast, Point2{0.9, -0.2 + 0.05 * (tick % 9)}, 260.0 + tick, c.terrain(), UnitRef{});
                p->game_ref = &c;
                c.active_projectiles.emplace_back(p);
            }
        }
        if (tick == 20) {
            auto gas = std::make_unique<ChokeCloud>();
            // Owned by seat 0 but placed on the second player, so the cloud starts over the other
            // side.
            gas->owner_index = 0;
            gas->place(Point2::of(b.position));
            LastingField::add_to(c, std::move(gas));
            fields::SmokeCloud::make(c, Point2{500, 250}, 1, 96.0, 2);
        }
        if (tick == 30) {
            auto core = std::make_shared<Spell>();
            core->spell_name = "ProbeCore";
            core->damage_max = 12;
            core->damage_min = 4;
            core->explosion_radius = 40.0;
            // The core spell is static and not a member of one hole, so it is set before the hole
            // is made and reset to null at the end.
            BlackHoleField::set_core_spell(core);
            auto hole = std::make_unique<BlackHoleField>();
            hole->owner_player = UnitRef(&b);
            hole->place(Point2{640, 200});
            LastingField::add_to(c, std::move(hole));
            auto well = std::make_unique<WellField>();
            well->owner_player = UnitRef(&a);
            well->place(Point2{330, 230});
            LastingField::add_to(c, std::move(well));
        }
        // A quake, then a hurricane on the second seat: their pops, sweeps and
        // puff draws come from the shared sequence.
        if (tick == 60 || tick == 100 || tick == 140) {
            // A copy, because blast is shared by the fan's shots; setting the flag on it directly
            // would change the movement of those too.
            auto carrier_spell = std::make_shared<Spell>(*blast);
            carrier_spell->behavior_owns_movement = true;
            Projectile* p = c._make_projectile(Point2::of(tick == 60 ? a.position : b.position));
            if (p) {
                p->setup_with_spell(carrier_spell, Point2{1, 0}, 0.0, c.terrain(), UnitRef(tick == 60 ? &a : &b));
                p->game_ref = &c;
                if (tick == 60) p->behavior_node = std::make_unique<QuakeBehavior>();
                else p->behavior_node = std::make_unique<HurricaneBehavior>();
                // The behaviour is attached and set up after the shot has its spell, owner and
                // combat reference, and before the shot joins the active list.
                p->behavior_node->setup(*p);
                c.active_projectiles.emplace_back(p);
            }
        }
        // Fires at 39, 79, 119 and so on; the division gives 0, 1, 2, so the seats alternate,
        // starting with seat 0.
        if (tick % 40 == 39) turn_start(c, (tick / 40) % 2);
        // The reach is passed squared, 16384 for 128. The static fields of ticks 2 and 4, as
        // placed, are about 80 from this point and so within it.
        if (tick == 200) c._sanctuary_release_fields(Point2{540, 150}, 128.0 * 128.0);
        m.tick(idle_sample());
        if (tick % 10 == 9) {
            for (Projectile* p : c.shots()) {
                bits(p->position.x);
                bits(p->position.y);
                bits(p->vel_x);
                bits(p->vel_y);
                h.add_int(p->static_frozen ? 1 : 0);
            }
            for (int64_t v : c.field_hash_entries()) h.add_int(v);
        }
    }
    // One more draw from the shared sequence. If any step above drew once more or once less, this
    // value differs even when the positions agree.
    h.add_int(static_cast<int64_t>(m.shared_u32()));
    for (int s = 0; s < m.seat_count(); ++s) {
        h.add_int(m.player(s)->hp);
        bits(m.player(s)->position.x);
        bits(m.player(s)->position.y);
    }
    BlackHoleField::set_core_spell(nullptr);
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
