/*
 * Exercises the parts of the flame form one after another and hashes what each one gives. The
 * match supplies the land, two seats and the combat, but is never ticked here, so things move only
 * where a step is called or a position is written. The stages share one list of active shots and
 * their order matters: the crown's shots are removed before the fan is fired, and the trail is
 * measured from the length the list has by then. Shield and wall are set up from shipped records,
 * so the content folder is set first.
 */
#include "FlameFormProbe.h"

#include <bit>
#include <memory>

#include "ProbeArena.h"
#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "forms/FirewalkTrail.h"
#include "forms/FlameBend.h"
#include "forms/FlameCrown.h"
#include "forms/FlameForm.h"
#include "forms/FlameShieldEntity.h"
#include "forms/FlameWallEntity.h"
#include "forms/FormsInstall.h"
#include "forms/HarpyFlame.h"
#include "platform/det/DetHasher.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {

namespace {

Creature* dragon_of(CombatMatch& m, int seat, int hp) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "ProbeDragon";
    s->summon_creature = true;
    s->creature_type_id = 5;
    s->creature_hp = hp;
    s->creature_size = 40;
    Creature* c = m.summon(s, seat, Vec2{420, 250});
    // The tag marks the creature as the form's linked dragon and is set only if the summon worked;
    // the caller checks for null again.
    if (c) c->set_tag(FlameForm::LINKED_TAG, true);
    return c;
}

void shot(Combat& c, Point2 at, Point2 vel) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "ProbeShot";
    // In the fan below x is 150 + 15 * i, so shots 31 to 39 get type 46, and shot 30, at exactly
    // 600, still gets 0.
    s->original_particle_type = at.x > 600.0 ? 46 : 0;
    Projectile* p = c._make_projectile(at);
    if (!p) return;
    // Set up without terrain, owner or power; the velocity is written afterwards so that it is
    // just what the caller asked for.
    p->setup_with_spell(s, Point2{1, 0}, 0, nullptr, {});
    p->vel_x = vel.x;
    p->vel_y = vel.y;
    c.active_projectiles.emplace_back(p);
}

}  // namespace

uint64_t probe_flame_form(const char* content_dir) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(content_dir));
    FormsInstall::install();
    DetHasher h;
    h.begin_list();
    auto bits = [&h](double v) { h.add_int(std::bit_cast<int64_t>(v)); };

    // The Harpy's boost over records of every shape.
    for (int n = 0; n <= 5; ++n)
        for (double radius : {0.0, 12.5, 40.0, 61.7})
            for (double offset : {0.0, 8.0, -6.0})
                for (int dmin : {0, 17, 25, 50}) {
                    // Covers 6 * 4 * 3 * 4 = 288 combinations. Each adds a 1 and four values, or a
                    // lone 0 when the boost returns null, so a record that stops or starts being
                    // boosted also changes the hash.
                    Spell s;
                    s.spell_id = 12;
                    s.explosion_radius = radius;
                    s.blast_offset_y = offset;
                    s.damage_max = 50;
                    s.damage_min = dmin;
                    const SpellPtr b = HarpyFlame::boost(s, n);
                    h.add_int(b ? 1 : 0);
                    if (!b) continue;
                    bits(b->explosion_radius);
                    bits(b->terrain_dig_scale);
                    h.add_int(b->damage_max).add_int(b->damage_min);
                }

    CombatMatch m(rolling_probe_arena(1000, 500, 3131, 60, Color8{90, 100, 60, 255}), 3131, probe_rules());
    Combat& c = m.combat();
    Player& lord = m.add_player(Vec2{300, 300});
    Player& other = m.add_player(Vec2{760, 300});
    lord.flame_form = true;
    m.give_control(0);

    // The dragon's share over a table of hits.
    for (int hp : {250, 7, 3, 1}) {
        Creature* d = dragon_of(m, 0, hp);
        // The six hits go to the same dragon in turn, so a result can depend on the hits before it
        // and the amounts cannot be reordered freely.
        for (int amount : {1, 2, 3, 11, 40, 999}) h.add_int(FlameForm::split_with_dragon(c, 0, amount));
        // The comma keeps both actions under the one check. Once hashed, the dragon is put at 0
        // hit points, so the next round does not begin with two living dragons for the seat.
        if (d) h.add_int(d->creature_hp), d->creature_hp = 0;
    }

    // A crown's five burns and its eruption's shots.
    FlameCrown crown;
    crown.setup(c, UnitRef(&lord), 0);
    for (int t = 0; t < 5; ++t) {
        crown.tick_turn();
        // Hashed after each turn, so the burns are compared one by one and not only as a sum.
        h.add_int(other.hp);
    }
    for (int tick = 0; tick < 51; ++tick) crown.step();
    for (const ObjectRef<Projectile>& ref : c.active_projectiles)
        if (const Projectile* p = ref.get()) {
            bits(p->vel_x);
            bits(p->vel_y);
            bits(p->position.x);
            bits(p->position.y);
        }
    // Marks the shots, frees the marked ones, then empties the list of references. Emptying it
    // first would leave this loop nothing to mark.
    for (const ObjectRef<Projectile>& ref : c.active_projectiles)
        if (Projectile* p = ref.get()) p->remove_silently();
    c.flush_frees();
    c.active_projectiles.clear();

    // Flame bends over a fan of shots, through a shield and a wall stepping on their clocks.
    FlameShieldEntity shield;
    shield.setup(SpellLoader::fetch("Spells/Book of Flame/Spells/flame_shield"), UnitRef(&lord), 0, c);
    FlameWallEntity wall;
    wall.setup(SpellLoader::fetch("Spells/Book of Flame/Spells/flame_wall"), UnitRef(&lord), 0, c);
    wall.deploy_on_terrain(Point2{650.4, 120.9}, 0);
    for (int i = 0; i < 40; ++i) {
        const double x = 150.0 + 15.0 * i;
        // Shot 8, for example, starts at x 270, y 53 with velocity (0.7, 3). The cycles of 7, 5
        // and 3 keep height, sideways speed and fall speed from repeating together.
        shot(c, Point2{x, 40.0 + (i % 7) * 13.0}, Point2{(i % 5 - 2) * 0.7, 1.0 + (i % 3)});
    }
    for (int tick = 0; tick < 90; ++tick) {
        // Shield first, then wall, then the shots: each tick both look at the positions the
        // previous tick left.
        shield.frame_step(1.0 / 60.0);
        wall.frame_step(1.0 / 60.0);
        for (const ObjectRef<Projectile>& ref : c.active_projectiles)
            if (Projectile* p = ref.get(); p && !p->due_free()) {
                // Stands in for the match step, moving each live shot by 0.8 of its velocity per
                // tick.
                p->position.x += p->vel_x * 0.8;
                p->position.y += p->vel_y * 0.8;
            }
    }
    for (const ObjectRef<Projectile>& ref : c.active_projectiles) {
        const Projectile* p = ref.get();
        // Every reference adds a 1 or a 0, so it is also recorded which shots were consumed, not
        // just how the others were turned.
        h.add_int(p && !p->due_free() ? 1 : 0);
        if (!p || p->due_free()) continue;
        bits(p->vel_x);
        bits(p->vel_y);
    }
    h.add_int(shield._age).add_int(wall._age).add_int(wall.bursts);
    bits(wall.position.y);

    // The trail's drops along a walk with a stop, a turn of the other seat and a refill.
    FirewalkTrail trail("Firewalk0");
    trail.setup(c, UnitRef(&lord), 0);
    // The fan's entries are still in the list. Hashing from this index takes in only the trail's
    // drops, which holds as long as the walk does nothing but append.
    const size_t before = c.active_projectiles.size();
    for (int tick = 0; tick < 700; ++tick) {
        const int playing = tick >= 300 && tick < 360 ? 1 : 0;
        // Comes before the step of tick 360, the first one in which seat 0 plays again after the
        // 60 ticks of the other seat.
        if (tick == 360) trail.on_turn_start(0);
        // Forty ticks of walking, 52 units, then ten of standing still. The height below runs from
        // 284 to 292 and falls back every 17 ticks.
        if (tick % 50 < 40) lord.position.x += 1.3f;
        lord.position.y = 284.0f + static_cast<float>(tick % 17) * 0.5f;
        trail.step(playing);
    }
    h.add_int(trail.drops).add_int(trail.budget);
    for (size_t i = before; i < c.active_projectiles.size(); ++i)
        if (const Projectile* p = c.active_projectiles[i].get()) {
            bits(p->position.x);
            bits(p->position.y);
        }
    h.end_list();
    return h.finish();
}

}  // namespace qel
