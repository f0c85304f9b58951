/*
 * Runs three checks into one hash: a stream of shots against four deflectors, the scatter
 * launches, and the placement rules over a grid. They share one CombatMatch, so the later parts
 * see the terrain, units and random sequence that the earlier ones leave behind, and reordering
 * them would change the result. Reals are added as raw bit patterns, with no rounding to hide a
 * small difference.
 */
#include "PlacementsProbe.h"

#include <bit>
#include <memory>

#include "support/CombatMatch.h"
#include "combat/DeflectionShield.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {

namespace {

std::shared_ptr<Image> ridge_arena(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x) {
        // Flat ground at 400 with a 60 px ridge over x 451 to 519 and a 3 px bump at multiples of
        // 97. Both can apply: x = 485 gives 400 - 60 - 3 = 337.
        const int top = 400 - (x > 450 && x < 520 ? 60 : 0) - (x % 97 == 0 ? 3 : 0);
        for (int y = top; y < h; ++y) img->set_pixel(x, y, Color8{90, 120, 70, 255});
    }
    return img;
}

nlohmann::json idle_sample() { return nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}); }

// The arguments are what differs between the probe's shields; radius, blast size and knockback are
// the same for all of them. One call passes a nonzero damage.
SpellPtr shield_spell(bool follows, bool omni, int charges, int damage) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "ProbeShield";
    s->is_deflection_shield = true;
    s->deflection_follows_caster = follows;
    s->deflection_omni = omni;
    s->deflection_hit_charges = charges;
    s->deflection_radius = 180.0;
    s->damage_max = damage;
    s->explosion_radius = 40.0;
    s->knockback_force = 150.0;
    return s;
}

}  // namespace

uint64_t probe_placements() {
    DetHasher h;
    h.begin_list();
    auto bits = [&h](double v) { h.add_int(std::bit_cast<int64_t>(v)); };

    CombatMatch m(ridge_arena(1000, 500), 7171, probe_rules());
    Combat& c = m.combat();
    Player& a = m.add_player(Vec2{200, 400});
    Player& b = m.add_player(Vec2{800, 400});
    Player& d = m.add_player(Vec2{560, 340});
    m.give_control(0);
    auto minion = std::make_shared<Spell>();
    minion->summon_creature = true;
    minion->creature_type_id = 3;
    minion->creature_hp = 30;
    minion->creature_size = 32;
    m.summon(minion, 1, Vec2{620, 320});

    // Sets a deflector up before deploying it, then hands its ownership to the combat's list. The
    // shields that follow their caster pass deploy = false, and their point is then unused.
    auto place = [&](const SpellPtr& s, const UnitRef& owner, int seat, Point2 at, bool deploy) {
        auto e = std::make_unique<DeflectionShield>();
        e->setup(s, owner, seat, c);
        if (deploy) e->deploy_on_terrain(c.deflectors.wall_deploy_point(at), 0);
        c.deflectors.active_deflectors.push_back(std::move(e));
    };
    place(shield_spell(true, false, 0, 0), UnitRef(&a), 0, {}, false);
    place(shield_spell(false, false, 0, 60), UnitRef(&a), 0, Point2{500, 200}, true);
    place(shield_spell(false, true, 5, 0), UnitRef(&b), 1, Point2{700, 250}, true);
    place(shield_spell(true, true, 0, 0), UnitRef(&d), 2, {}, false);

    for (int tick = 0; tick < 240; ++tick) {
        // Launches at ticks 0, 6 and so on up to 174, leaving the last 65 ticks for shots still in
        // flight. Tick 24 starts at x = 150 + 888 % 700 = 338 and y = 20 + 4 * 7 = 48.
        if (tick % 6 == 0 && tick < 180) {
            const double x = 150.0 + (tick * 37) % 700;
            Projectile* p = c._make_projectile(Point2{x, 20.0 + (tick % 5) * 7});
            if (p) {
                p->setup(Point2{(tick % 2) ? 0.6 : -0.6, 0.8}, 120.0 + tick, c.terrain(), UnitRef{});
                p->game_ref = &c;
                c.active_projectiles.emplace_back(p);
            }
        }
        // Comes before the tick and while launches go on, so shots are sampled both before and
        // after the call.
        if (tick == 120) c._reactivate_deflectors(0);
        m.tick(idle_sample());
        if (tick % 10 == 9)
            for (Projectile* p : c.shots()) {
                bits(p->position.x);
                bits(p->position.y);
                bits(p->vel_x);
                bits(p->vel_y);
            }
    }
    for (const int64_t v : c.placement_hash_entries()) h.add_int(v);
    for (int s = 0; s < m.seat_count(); ++s) h.add_int(m.player(s)->hp);

    // Every scatter pattern at a few counts, drawing from the shared sequence.
    m.tick(idle_sample());
    // Counts 1 to 7 make 28 launches per pattern. The callback draws from the match's own
    // generator, so one extra draw in a pattern shifts the values of those after it.
    for (int pattern = 0; pattern < SCATTER_PATTERN_COUNT; ++pattern)
        for (int n = 1; n <= 7; ++n)
            for (int i = 0; i < n; ++i) {
                const SecondaryShots::Launch l =
                    SecondaryShots::scatter(static_cast<ScatterPattern>(pattern), i, n, Point2{1.25, -3.0}, 400.0,
                                            [&m](double p, double q) { return m.randf_range(p, q); });
                bits(l.angle);
                bits(l.power);
                bits(l.vx);
                bits(l.vy);
            }

    // The spot rules over a grid.
    const SpotRules& r = c.spots;
    // 22 rows by 28 columns, 616 points in all; the added 0.5 puts x in the middle of a pixel
    // column.
    for (int y = 0; y <= 500; y += 23)
        for (int x = 0; x <= 1000; x += 37) {
            const Point2 p{x + 0.5, static_cast<double>(y)};
            // Packs seven yes/no answers into one number, one bit each: a point that passes just
            // the gate and portal rules gives 1 + 16 = 17.
            int flags = 0;
            flags |= r.gate_spot_valid(UnitRef(&a), p) ? 1 : 0;
            flags |= r.spot_valid(p) ? 2 : 0;
            flags |= r.blink_spot_valid(UnitRef(&a), p) ? 4 : 0;
            flags |= r.smoke_step_spot_valid(UnitRef(&a), p) ? 8 : 0;
            flags |= r.portal_valid(UnitRef(&a), p) ? 16 : 0;
            flags |= r.dive_spot_ok(UnitRef(&a), p.x) ? 32 : 0;
            flags |= c.is_ring_orb_blocked(p, 16.0) ? 64 : 0;
            h.add_int(flags);
            const Point2 land = r.pounce_landing(UnitRef(&a), p);
            // A point with no landing adds nothing beyond its flags.
            if (!land.is_none()) {
                bits(land.x);
                bits(land.y);
            }
        }
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
