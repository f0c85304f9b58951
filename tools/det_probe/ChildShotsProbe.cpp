/*
 * Fires one burst of child shots per scatter pattern and hashes how each plays out, then the land
 * and a random draw. The patterns share a single match, so craters, lost health and random state
 * carry over, and their order affects the result.
 */
#include "ChildShotsProbe.h"

#include <bit>
#include <memory>

#include "ProbeArena.h"
#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "core/ScatterPattern.h"
#include "platform/det/DetHasher.h"
#include "ProbeRules.h"

namespace qel {

namespace {

nlohmann::json idle_sample() { return nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}); }

}  // namespace

uint64_t probe_child_shots() {
    DetHasher h;
    h.begin_list();
    // Hashes the exact bits of a double, so a difference in the last place shows.
    auto bits = [&h](double v) { h.add_int(std::bit_cast<int64_t>(v)); };

    CombatMatch m(rolling_probe_arena(1000, 500, 2424, 40, Color8{110, 90, 60, 255}), 2424, probe_rules());
    Combat& c = m.combat();
    m.add_player(Vec2{150, 200});
    m.add_player(Vec2{850, 200});
    m.give_control(0);

    auto child = std::make_shared<Spell>();
    child->spell_name = "ProbeDrop";
    child->base_speed = 6.0;
    child->bounce_enabled = true;
    child->damage_max = 4;
    child->explosion_radius = 10.0;
    for (int pattern = 0; pattern < SCATTER_PATTERN_COUNT; ++pattern) {
        auto bomb = std::make_shared<Spell>();
        bomb->spell_name = "ProbeBomb";
        bomb->secondary_spell = child;
        // Count, delay and place vary with the pattern: pattern 2 asks for 5 children, 2 ticks
        // ahead, at x = 420.
        bomb->secondary_count = 3 + pattern;
        bomb->sub_projectile_pattern = static_cast<ScatterPattern>(pattern);
        bomb->secondary_pre_advance_ticks = pattern % 3;
        const Point2 at{200.0 + 110.0 * pattern, 120.0};
        h.add_int(c.secondary._spawn_secondary_projectiles(at, *bomb, Point2{1.5, -2.0}));
        int ticks = 0;
        for (; ticks < 1000 && !c.shots().empty(); ++ticks) m.tick(idle_sample());
        h.add_int(ticks);
        for (int s = 0; s < m.seat_count(); ++s) h.add_int(m.player(s)->hp);
    }
    // The land the bursts left.
    const PixelTerrain& land = *c.terrain();
    // Samples a grid of 143 by 100 points.
    for (int x = 0; x < 1000; x += 7)
        for (int y = 0; y < 500; y += 5) h.add_int(land.is_solid(x, y) ? 1 : 0);
    // One more draw exposes a random state that has drifted even when the shots ended alike.
    bits(m.randf_range(0.0, 1.0));
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
