// A vine bridge cast in a match the root assembles: its segments, laid in
// the shots' container, show in turn, sink and become land, and hold the
// turn's resolve open until the last is done.

#include <gtest/gtest.h>

#include "AssembledRig.h"
#include "core/PixelTerrain.h"
#include "core/SimInput.h"
#include "core/SpellLoader.h"
#include "match/SpellbookPanel.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;

// Counts solid pixels in a box whose upper bounds are excluded, so the box used below holds at
// most 55 by 70, or 3850.
int solid_between(const PixelTerrain& t, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) n += t.is_solid(x, y);
    return n;
}

// Segments are known by the start of their node name, among the container's direct children only;
// renaming them would make this count zero.
int segments_in(Combat& c) {
    int n = 0;
    Node& container = c.container_node();
    for (size_t i = 0; i < container.child_count(); ++i) n += container.child(i)->name().starts_with("VineSegment");
    return n;
}

TEST(VineBridge, ItsSegmentsBecomeLandAndHoldTheResolve) {
    test::install_content();
    const SpellPtr bridge = SpellLoader::fetch("Spells/Book of Nature/Spells/vine_bridge");
    ASSERT_TRUE(bridge);
    test::AssembledRig a(MatchKind::HEADLESS_BOTS, json{{"players", 2}, {"sim_seed", 4}, {"turn_time", 0}});
    Game& g = a.game();
    // Both seats get the bridge, and before the start, so it doesn't matter which seat moves
    // first.
    g.state().player_loadouts = {SpellList{bridge}, SpellList{bridge}};
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    const int seat = g.current_player_index();
    Player& caster = *g.player(seat);
    PixelTerrain& land = *g.pixel_terrain();
    // A wall 80 px ahead, as tall as the caster stands.
    const int x = static_cast<int>(caster.position.x);
    const int y = static_cast<int>(caster.position.y);
    land.create_rectangle(Vec2{static_cast<float>(x + 100), static_cast<float>(y - 40)}, 40, 120,
                          ColorF{0.4f, 0.6f, 0.3f, 1.0f});
    // Measured after the wall is built. The box ends at x + 75, short of the wall, so any gain
    // comes from the gap between caster and wall.
    const int before = solid_between(land, x + 20, x + 75, y - 60, y + 10);

    // A negative slot means the panel doesn't list the spell; slot 0 is used then.
    const int slot =
        g.state().spell_panel->slot_of(bridge.get()) >= 0 ? g.state().spell_panel->slot_of(bridge.get()) : 0;
    a.rig->script.push_back(test::with_command("spell", json::array({slot})));
    a.rig->tick();
    ASSERT_EQ(g.turn_phase(), TurnPhase::AIM);
    const int64_t fire = SimInput::_bit("fire");
    // Aims at a point inside the wall, slightly above the caster's position.
    a.rig->script.push_back(json::array({fire, fire, 0, x + 100, y - 8, json::array()}));
    a.rig->tick();
    bool laid = false;
    int ticks = 0;
    // Segments are looked for on each tick and remembered, because they are gone again once the
    // turn has passed. The loop ends with the turn or after 1200 ticks.
    while (g.current_player_index() == seat && ticks < 1200) {
        a.rig->tick();
        ++ticks;
        laid = laid || segments_in(a.combat().combat()) > 0;
    }
    ASSERT_TRUE(laid) << "the cast laid no segment";
    EXPECT_EQ(segments_in(a.combat().combat()), 0) << "a segment still sinking holds the resolve";
    EXPECT_GT(solid_between(land, x + 20, x + 75, y - 60, y + 10), before) << "the bridge became land";
}

}  // namespace
}  // namespace qel
