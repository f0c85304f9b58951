// What the form only draws: the heated world on wall-clock time, the soul
// link between the lord and its dragon, and the aura's rectangle.

#include <cmath>

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "forms/FlameAura.h"
#include "forms/FlameCrown.h"
#include "forms/FlameForm.h"
#include "forms/FlameWorld.h"
#include "forms/FormsInstall.h"
#include "forms/SoulLink.h"
#include "match/MatchCombat.h"
#include "match/MatchEventLog.h"
#include "match/MatchRig.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// Drives the form's visible side by hand, without a window: the heated world, the crown's puffs,
// the soul link and the aura. LordMatch starts a real match with the lord at seat 0, and sets
// ready only once the catalogue is full and the rig has started. Without a full catalogue the rig
// stays null, so each test checks ready before it touches the game, the crown or the world.
// SeaLooks and FlameShown stand in for the screen and record what would be shown, while the tests
// move time on with advance(), step() and tick_turn().
struct LordMatch {
    std::unique_ptr<test::MatchRig> rig;
    std::shared_ptr<MatchCombat> combat;
    bool ready = false;
    LordMatch() {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        FormsInstall::install();
        SpellList book;
        for (int id = 12; id <= 23; ++id)
            if (SpellPtr s = Loadout::by_id(id)) book.push_back(s);
        if (book.size() != 12) return;
        rig = std::make_unique<test::MatchRig>(
            StandardRules::build(), json{{"players", 2}, {"seed", 9}, {"turn_time", 0}}, test::flat_land(960, 480, 400),
            [&](Game& g) {
                g.state().staff_flags = {true, false};
                g.state().player_loadouts = {book, SpellList{}};
            },
            test::assembled(&combat));
        ready = rig->start();
    }
    Game& g() { return *rig->game; }
    FlameCrown* crown() {
        for (auto& e : combat->combat().volcanoes.active_volcanos)
            if (auto* c = dynamic_cast<FlameCrown*>(e.get())) return c;
        return nullptr;
    }
    FlameWorld* world() { return dynamic_cast<FlameWorld*>(g().find_child(FlameWorld::NAME)); }
};

// A sea the world reads and writes, for the test to see.
struct SeaLooks : FlameWorldLooks {
    FlameSeaColours written{};
    int writes = 0;
    // Hands out one fixed colour for every entry and reports that a sea exists, so what is written
    // back can be worked out from known values.
    bool read_sea(Game&, FlameSeaColours& out) override {
        out.fill(Color{0.0f, 0.5f, 0.6f, 0.8f});
        return true;
    }
    void write_sea(Game&, const FlameSeaColours& c) override {
        written = c;
        ++writes;
    }
    void rebuild_sky(Game&, Node&) override {}
};

TEST(FlameWorld, HeatsInHalfASecondCoolsInNearlyThreeAndRebuildsTheSkyAtBothEnds) {
    LordMatch m;
    if (!m.ready) GTEST_SKIP() << "no spell catalogue in this run";
    FlameWorld* w = m.world();
    FlameCrown* crown = m.crown();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(crown, nullptr);
    auto sea = std::make_shared<SeaLooks>();
    w->show_with(sea);
    // The match's opening turn has already given the crown some heat, so the world is put back to
    // cold. The -1 lies outside the 0 to 1 range of amounts and so matches no sky built before.
    w->amount = 0.0;
    w->_sky_built_at = -1.0;
    w->sky_builds = 0;
    // The opening turn counted as one, so four more make the fifth, on which the crown erupts.
    for (int t = 0; t < 4; ++t) crown->tick_turn();
    ASSERT_TRUE(crown->erupting());
    EXPECT_EQ(w->target(), 1.0);
    int frames = 0;
    // The frame limit makes a world that fails to heat up fail the test instead of hanging it.
    while (w->amount < 1.0 && frames < 1000) {
        w->advance(0.1);
        ++frames;
    }
    // Each step of 0.1 s adds 0.2, so the way from 0 to 1 takes five steps.
    EXPECT_EQ(frames, 5) << "2.0 a second";
    EXPECT_EQ(w->amount, 1.0);
    EXPECT_EQ(w->_sky_built_at, 1.0) << "rebuilt at the top even after a small last step";
    EXPECT_EQ(m.g().pixel_terrain()->fire_amount, 1.0);
    // Full heat moves the red from the 0.0 that read_sea() gave to 0.35.
    EXPECT_FLOAT_EQ(sea->written[0].r, 0.35f);
    EXPECT_FLOAT_EQ(sea->written[0].a, 0.8f) << "the sea keeps its own alpha";
    const int writes = sea->writes;
    w->advance(0.1);
    EXPECT_EQ(sea->writes, writes) << "colours are written only while the amount moves";
    // These 51 steps outlast the eruption; with it over the target falls to 0 and cooling can
    // begin.
    for (int tick = 0; tick < 51; ++tick) crown->step();
    ASSERT_EQ(w->target(), 0.0);
    // Builds made while heating are set aside, so the count below covers the cooling alone.
    const int heating_builds = w->sky_builds;
    double seconds = 0.0;
    while (w->amount > 0.0 && seconds < 10.0) {
        w->advance(1.0 / 60.0);
        seconds += 1.0 / 60.0;
    }
    // Cooling runs at 0.35 a second, so a full fall takes 1 / 0.35, about 2.86 s, give or take one
    // frame.
    EXPECT_NEAR(seconds, 1.0 / 0.35, 1.0 / 60.0);
    EXPECT_EQ(w->amount, 0.0);
    EXPECT_EQ(w->_sky_built_at, 0.0);
    // Once per 0.05 of change (about 19 on the way down) and once at the end.
    EXPECT_GE(w->sky_builds - heating_builds, 19);
    // A frame cools by 0.35 / 60, about 0.0058, so 0.05 is passed every 9 frames, at about 0.0525.
    // That gives 19 builds on the way and one at the end; the range leaves room for rounding.
    EXPECT_LE(w->sky_builds - heating_builds, 21);
}

TEST(FlameWorld, FollowsTheHotterOfTwoCrowns) {
    LordMatch m;
    if (!m.ready) GTEST_SKIP() << "no spell catalogue in this run";
    auto second = std::make_unique<FlameCrown>();
    second->setup(m.combat->combat(), UnitRef(m.g().player(1)), 1);
    // The raw pointer is taken before ownership moves to the volcano list, since second is empty
    // after that.
    FlameCrown* hot = second.get();
    m.combat->combat().volcanoes.add(std::move(second));
    for (int t = 0; t < 3; ++t) hot->tick_turn();
    // Heat grows by a fifth per turn: three turns give 0.6, which beats the 0.2 of the lord's own
    // crown after its opening turn.
    EXPECT_DOUBLE_EQ(m.world()->target(), 0.6);
    hot->expire();
    // An expired crown no longer counts, so the target drops back to the first crown's 1 / 5.
    EXPECT_DOUBLE_EQ(m.world()->target(), 0.2);
}

// The puffs and the theme the form shows and plays, as the match's events.
struct FlameShown : MatchEventView {
    std::vector<FirePuffShown> puffs;
    int themes = 0;
    // Keeps puffs and counts themes; other kinds of event are passed over.
    void drain(std::span<const MatchEvent> events) override {
        for (const MatchEvent& e : events) {
            if (const auto* p = std::get_if<FirePuffShown>(&e)) puffs.push_back(*p);
            if (std::holds_alternative<FlameThemePlayed>(e)) ++themes;
        }
    }
};

TEST(FlameCrown, ABurnShowsThreeRisingPuffsAboveEachBurnedUnit) {
    LordMatch m;
    if (!m.ready) GTEST_SKIP() << "no spell catalogue in this run";
    auto shown = std::make_shared<FlameShown>();
    m.g().events().attach(shown);
    // Events left from the start of the match are drained and their puffs cleared, so the ones
    // below come from a single burn.
    m.g().drain_events();
    shown->puffs.clear();
    FlameCrown* crown = m.crown();
    ASSERT_NE(crown, nullptr);
    const Player& burned = *m.g().player(1);
    const int hp = burned.hp;
    crown->tick_turn();
    ASSERT_LT(burned.hp, hp);
    // The burn changes hp at once, but its puffs wait in the event queue until the next drain.
    EXPECT_TRUE(shown->puffs.empty()) << "shown after the tick";
    m.g().drain_events();
    // Three puffs in all means one burned unit, so the lord at seat 0 gets none.
    ASSERT_EQ(shown->puffs.size(), 3u);
    const float x = std::floor(burned.position.x);
    for (size_t i = 0; i < 3; ++i) {
        // The puffs stand 8 apart around the unit's floored x: at x - 8, x and x + 8.
        EXPECT_FLOAT_EQ(shown->puffs[i].at.x, x - 8.0f + 8.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(shown->puffs[i].velocity.x, 0.0f);
        // y grows downwards, so -1 makes the puffs rise.
        EXPECT_FLOAT_EQ(shown->puffs[i].velocity.y, -1.0f);
    }
    FlameForm::_play_theme(m.g());
    m.g().drain_events();
    EXPECT_EQ(shown->themes, 1);
    m.g().events().detach(shown.get());
}

TEST(SoulLink, TheSummonedDragonIsLinkedAndFlaresWhenItShares) {
    LordMatch m;
    if (!m.ready) GTEST_SKIP() << "no spell catalogue in this run";
    Game& g = m.g();
    Creature* dragon = g.add_creature(std::make_unique<Creature>("Dragon", NullLookPorts::creature_look()));
    ASSERT_NE(dragon, nullptr);
    dragon->owner_player_index = 0;
    dragon->position = Vec2{g.player(0)->position.x + 100.0f, g.player(0)->position.y};
    auto record = std::make_shared<Spell>();
    record->spell_id = FlameForm::FLAME_DRAGON_ID;
    // The dragon belongs to seat 0, so a summon reported for seat 1 must leave it unlinked.
    FlameForm::on_summoned(g, *dragon, *record, 1);
    EXPECT_FALSE(dragon->has_tag(FlameForm::LINKED_TAG)) << "another seat's summon is left alone";
    FlameForm::on_summoned(g, *dragon, *record, 0);
    EXPECT_EQ(dragon->creature_hp, FlameForm::FLAME_DRAGON_HEALTH);
    EXPECT_TRUE(dragon->halves_damage);
    EXPECT_TRUE(dragon->has_tag(FlameForm::LINKED_TAG));
    SoulLink* link = SoulLink::of(*dragon);
    ASSERT_NE(link, nullptr);
    // The dragon's tag holds the name of its link node, which ties the two together.
    EXPECT_EQ(dragon->get_tag(FlameForm::LINK_NODE_TAG).get<std::string>(), link->name());
    // A hit on the lord goes half to the dragon and flares the link.
    g.player(0)->take_damage(11);
    // The dragon's part of 11 is 5, taken in full although halves_damage is now set: 250 - 5 =
    // 245.
    EXPECT_EQ(dragon->creature_hp, 245);
    EXPECT_EQ(link->_pulse, 1.0);
    link->advance(0.25);
    // In a quarter of a second the link grows from 0 to 0.5, which is 2.0 a second, while the
    // flare fades from 1.0 to 0.6, which is 1.6 a second.
    EXPECT_DOUBLE_EQ(link->_born, 0.5);
    EXPECT_DOUBLE_EQ(link->_pulse, 0.6);
    const auto strands = link->strands();
    ASSERT_EQ(strands.size(), 3u);
    EXPECT_EQ(strands[0].points.size(), 29u);
    EXPECT_EQ(link->embers().size(), 7u);
    dragon->creature_hp = 0;
    // The false return is how the link reports that it is finished.
    EXPECT_FALSE(link->advance(0.1)) << "a dead end removes the link";
}

TEST(FlameAura, SizedFromTheWendrel) {
    FlameAura aura;
    aura.setup(64.0);
    EXPECT_FLOAT_EQ(aura.rect().size.x, 128.0f);
    // For a size of 64 the width is 2 * 64 = 128 and the height 2.6 * 64 = 166.4.
    EXPECT_FLOAT_EQ(aura.rect().size.y, 166.4f);
    EXPECT_FLOAT_EQ(aura.rect().position.x, -64.0f);
    // The lower edge lies 8 below the wendrel's half size, at 40, so the rest of the height
    // reaches up to -126.4.
    EXPECT_FLOAT_EQ(aura.rect().position.y + aura.rect().size.y, 64.0f / 2.0f + 8.0f);
    ASSERT_TRUE(aura.material().has_value());
    EXPECT_NE(aura.material()->param("px_size"), nullptr);
}

}  // namespace
}  // namespace qel
