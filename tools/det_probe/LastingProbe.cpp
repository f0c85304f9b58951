/*
 * Starts lasting combat effects on a flat three-seat arena, runs them for 360 ticks and folds the
 * results into one number. The effects are planted by calling the combat subsystems directly, with
 * hand-made spell records instead of loaded ones. Turn changes are imitated too: the loop calls
 * the turn hooks itself at fixed ticks, closing one seat and opening the next. The hash depends on
 * the order of values, so moving a call or an add_int changes the result even when the simulation
 * behaves the same.
 */
#include "LastingProbe.h"

#include <bit>
#include <memory>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {

namespace {

// Fills the rows from ground down to the bottom edge, so a ground of 400 in a 500-row picture
// gives 100 solid rows.
std::shared_ptr<Image> flat_arena(int w, int h, int ground) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = ground; y < h; ++y)
        for (int x = 0; x < w; ++x) img->set_pixel(x, y, Color8{90, 120, 70, 255});
    return img;
}

SpellPtr spell(const char* name, int id) {
    auto s = std::make_shared<Spell>();
    s->spell_name = name;
    s->spell_id = id;
    s->resource_path = std::string("Spells/Probe/") + name + ".json";
    return s;
}

nlohmann::json idle_sample() { return nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}); }

}  // namespace

uint64_t probe_lasting() {
    CombatMatch m(flat_arena(1000, 500, 400), 4242, probe_rules());
    Combat& c = m.combat();
    Player& a = m.add_player(Vec2{300, 400});
    Player& b = m.add_player(Vec2{340, 400});
    Player& d = m.add_player(Vec2{700, 400});
    m.give_control(0);
    auto minion = spell("Minion", 60);
    minion->summon_creature = true;
    minion->creature_type_id = 3;
    minion->creature_hp = 30;
    minion->creature_size = 32;
    // The side follows from the position: 380 and 420 go to seat 1, while 640 and 760 go to seat
    // 0.
    for (float x : {380.f, 420.f, 640.f, 760.f}) m.summon(minion, x < 500 ? 1 : 0, Vec2{x, 380});

    auto storm = spell("Storm", 40);
    storm->is_damage_aura = true;
    storm->aura_damage_per_turn = 1;
    c.damage_auras._spawn_damage_aura(0, UnitRef(&a), storm, Point2{});
    auto decay = spell("Decay", 65);
    decay->is_damage_aura = true;
    decay->aura_is_decay = true;
    decay->aura_damage_per_turn = 3;
    decay->aura_radius = 50.0;
    decay->aura_duration_turns = 3;
    c.damage_auras._plant_damage_aura(2, Point2{700, 385}, decay);

    // Taken by value, because the shared record behind the temporary pointer is gone at the end of
    // this statement.
    Spell fire = *spell("Fire", 13);
    fire.persistent_effect_type = 1;
    fire.persistent_lifetime_turns = 4;
    fire.persistent_tick_rate = 0.25;
    c.persistent._spawn_persistent_effect(Point2{650, 390}, fire, 1);
    Spell weather = *spell("Weather", 41);
    weather.persistent_effect_type = 4;
    weather.persistent_tick_rate = 0.5;
    c.persistent._spawn_persistent_effect(Point2{320, 380}, weather, 2);

    auto rain = spell("Rain", 42);
    rain->is_rain_spell = true;
    rain->rain_spawn_rate = 0.1;
    rain->explosion_radius = 6.0;
    rain->damage_max = 2;
    rain->splash_damage = true;
    c.persistent._start_rain_spell(rain, Point2{500, 0});

    auto chain = spell("Chain", 43);
    chain->chain_lightning = true;
    chain->damage_max = 20;
    chain->chain_count = 5;

    auto emitter = spell("Emitter", 44);
    emitter->persistent_lifetime_turns = 3;
    emitter->explosion_radius = 10.0;
    c.storms._spawn_overhead_emitter(1, UnitRef(&b), emitter, 560.0);

    c.dark_defences.add(0);
    a.hp = a.MAX_HP - 30;
    auto gate = spell("Gate", 4);
    gate->resource_path = "Spells/Book of Arcane/Spells/arcane_gate.json";
    gate->cooldown_turns = 3;

    DetHasher h;
    h.begin_list();
    for (int tick = 0; tick < 360; ++tick) {
        // True at ticks 45, 135, 225 and 315, which close seats 0, 1, 2 and 0 in turn.
        if (tick % 90 == 45) {
            const int seat = (tick / 90) % 3;
            c._tick_buffs(seat);
            c._tick_cooldowns(seat);
            c._tick_persistent_effects();
            // The leaving seat's buffs and cooldowns run before the hooks of the arriving seat;
            // after seat 2 the next one wraps to 0.
            const int next = (seat + 1) % 3;
            c._tick_status_effects(next);
            c._turn_start_upkeep(next);
            c._tick_damage_auras(next);
            c._reactivate_storms(next);
            // Set after this handover's _tick_cooldowns call, so that call cannot touch the new
            // cooldown.
            c._set_cooldown(seat, *gate);
            c.seat_tables._apply_buff(next, "energiser", 2, 5);
        }
        // Fires at ticks 10, 70, 130, 190, 250 and 310, away from the handover ticks and before
        // the tick that follows it.
        if (tick % 60 == 10) c.chain_lightning._on_chain_lightning_exploded(Point2{330, 390}, chain);
        m.tick(idle_sample());
        for (int64_t v : c.lasting_hash_entries()) h.add_int(v);
        // A seat without a player adds -1, which keeps the number of values per tick independent
        // of missing players.
        for (int s = 0; s < 3; ++s) h.add_int(m.player(s) ? m.player(s)->hp : -1);
        for (Creature* cr : c.creatures()) h.add_int(cr->creature_hp);
        h.add_int(static_cast<int64_t>(c.live_shots()));
    }
    h.add_int(c.damage_auras.zaps_total);
    for (int v : c.chain_lightning.hop_damages) h.add_int(v);
    // The raw bits of the coordinates are hashed, so a difference in the last binary digit shows,
    // which rounding to whole pixels would hide.
    for (const auto& bolt : c.chain_lightning.bolts)
        for (const Point2& p : bolt.points) h.add_int(std::bit_cast<int64_t>(p.x)).add_int(std::bit_cast<int64_t>(p.y));
    (void)d;
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
