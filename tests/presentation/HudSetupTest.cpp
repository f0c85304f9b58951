// The match's plain interface pieces beside the classic HUD: the seed and
// timer labels, the health bar list, what the classic HUD hides, and the
// strike indicator's figures read from the map events.

#include <gtest/gtest.h>

#include <filesystem>

#include "HudTestFolder.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/MapEvents.h"
#include "match/MatchRig.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/ui/Label.h"
#include "presentation/HealthBars.h"
#include "presentation/MatchHudSetup.h"
#include "world/MapGenerator.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

// Adds nothing to HudFolder. The class gives the suite its own name, which HudFolder puts into the
// path of the folder made for each test.
class HudSetupTest : public test::HudFolder {};

TEST_F(HudSetupTest, TheLabelsAndHealthBarsFollowTheArenaTheClockAndTheHudInUse) {
    struct Case {
        bool classic;
        int turn_time;
    };
    // The third case repeats the first with a turn time of 0, so a timer label missing there can
    // only come from the clock being off.
    for (const Case c : {Case{true, 30}, Case{false, 30}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << "classic " << c.classic << ", turn time " << c.turn_time);
        // No prepared picture: the generator builds the arena from its seed.
        MatchRig rig(json{{"players", 4}, {"seed", 5}, {"turn_time", c.turn_time}}, nullptr);
        // A failed ASSERT returns from the whole test body, so a match that does not start ends
        // the remaining cases too.
        ASSERT_TRUE(rig.start());
        const auto* arena = dynamic_cast<const MapGenerator*>(rig.game->map_node());
        ASSERT_NE(arena, nullptr);
        CanvasLayer* hud = rig.tree.root()->make_child<CanvasLayer>(5, "HUD");
        MatchHudSetup setup(c.classic);
        setup.step(*rig.game, *hud);
        // Counted between two steps on the same layer: the first one fills it, and the second must
        // find the pieces by then present instead of adding more.
        const size_t pieces = hud->child_count();
        setup.step(*rig.game, *hud);
        EXPECT_EQ(hud->child_count(), pieces) << "each piece is made once";

        auto* seed = dynamic_cast<Label*>(hud->find_child(MatchHudSetup::SEED_LABEL));
        ASSERT_NE(seed, nullptr);
        // The expected number is read from the generator, not taken from the settings above, so
        // the label must name the seed of the arena that was really built.
        EXPECT_EQ(seed->text(), "Seed: " + std::to_string(arena->map_seed));
        // The plain HUD's bar stands at the bottom centre: the seed keeps the
        // bottom left. The classic bar fills the bottom left: it goes right.
        EXPECT_FLOAT_EQ(seed->anchor(Side::TOP), 1.0f);
        // Anchors are fractions of the parent's size and offsets are pixels added to them, so a
        // left anchor of 1 with an offset of -200 starts the label 200 pixels before the right
        // edge.
        EXPECT_FLOAT_EQ(seed->anchor(Side::LEFT), c.classic ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(seed->offset(Side::LEFT), c.classic ? -200.0f : 10.0f);
        EXPECT_FLOAT_EQ(seed->offset(Side::RIGHT), c.classic ? -10.0f : 200.0f);
        EXPECT_FLOAT_EQ(seed->offset(Side::TOP), -30.0f);
        EXPECT_FLOAT_EQ(seed->offset(Side::BOTTOM), -10.0f);
        EXPECT_EQ(seed->horizontal_alignment(), c.classic ? HAlign::RIGHT : HAlign::LEFT);
        EXPECT_TRUE(seed->is_visible());
        // Without an interface viewport the screen places them for its size.
        MatchHudSetup::fit(*hud, {1280, 720});
        // Classic: 1280 - 200 = 1080 up to 1280 - 10 = 1270. Plain: 10 up to 200. Both are 190
        // wide, and vertically 720 - 30 = 690 up to 710 gives the height of 20.
        EXPECT_FLOAT_EQ(seed->position().x, c.classic ? 1080.0f : 10.0f);
        EXPECT_FLOAT_EQ(seed->position().y, 690.0f);
        EXPECT_FLOAT_EQ(seed->size().x, 190.0f);
        EXPECT_FLOAT_EQ(seed->size().y, 20.0f);
        if (auto* t = dynamic_cast<Label*>(hud->find_child(MatchHudSetup::TIMER_LABEL))) {
            // Centred on the screen: 590 plus half of the width of 100 is 640, the middle of 1280.
            EXPECT_FLOAT_EQ(t->position().x, 590.0f);
            EXPECT_FLOAT_EQ(t->position().y, 8.0f);
            EXPECT_FLOAT_EQ(t->size().x, 100.0f);
        }

        auto* timer = dynamic_cast<Label*>(hud->find_child(MatchHudSetup::TIMER_LABEL));
        if (c.turn_time > 0) {
            ASSERT_NE(timer, nullptr);
            EXPECT_EQ(timer->text(), "");
            EXPECT_FLOAT_EQ(timer->anchor(Side::LEFT), 0.5f);
            // Under the classic HUD the label still exists but is fully transparent, so a lookup
            // by name finds it in both modes.
            EXPECT_FLOAT_EQ(timer->modulate().a, c.classic ? 0.0f : 1.0f);
        } else {
            EXPECT_EQ(timer, nullptr) << "no clock, no timer label";
        }

        auto* bars = dynamic_cast<HealthBars*>(hud->find_child(MatchHudSetup::HEALTH_BARS));
        ASSERT_NE(bars, nullptr);
        // The list holds a bar for each of the four seats even under the classic HUD, which only
        // hides it.
        EXPECT_EQ(bars->bars.size(), 4u);
        EXPECT_EQ(bars->is_visible(), !c.classic);
    }
}

// Under the classic HUD the minimap takes the bottom right corner: the seed
// stands right over it, wherever the HUD's scale has put it, and after a fit.
TEST_F(HudSetupTest, TheClassicSeedLabelStandsOverTheMinimap) {
    MatchRig rig(json{{"players", 2}, {"seed", 5}, {"turn_time", 0}}, nullptr);
    ASSERT_TRUE(rig.start());
    CanvasLayer* hud = rig.tree.root()->make_child<CanvasLayer>(5, "HUD");
    MatchHudSetup setup(true);
    // A bare Control under the minimap's name is enough here, since the seed label is placed from
    // that child's rectangle. It is added before the first step.
    auto* minimap = hud->make_child<Control>(MatchHudSetup::MINIMAP);
    // The same setup and layer serve both places, so the second pass moves a label that already
    // exists. The first minimap ends at 968 + 300 = 1268 and starts at 560, which leaves the
    // label's bottom edge between 530 and 552.
    for (const Rect2 at : {Rect2{968, 560, 300, 150}, Rect2{1500, 800, 410, 270}}) {
        SCOPED_TRACE(testing::Message() << "minimap at " << at.position.x << ", " << at.position.y);
        minimap->set_position(at.position);
        minimap->set_size(at.size);
        setup.step(*rig.game, *hud);
        auto* seed = dynamic_cast<Label*>(hud->find_child(MatchHudSetup::SEED_LABEL));
        ASSERT_NE(seed, nullptr);
        const Rect2 r = seed->global_rect();
        EXPECT_FLOAT_EQ(r.position.x + r.size.x, at.position.x + at.size.x) << "right edges line up";
        EXPECT_LT(r.position.y + r.size.y, at.position.y - 8) << "over the minimap and its rings";
        EXPECT_GT(r.position.y + r.size.y, at.position.y - 30) << "and close to it";
        // From its anchors alone the label would go to 1720, 1050 at this size, so an unchanged
        // position shows that the visible minimap takes precedence.
        MatchHudSetup::fit(*hud, {1920, 1080});
        EXPECT_EQ(seed->global_rect().position, r.position) << "a fit keeps it there";
    }
    // No minimap shown: the bottom right corner.
    minimap->hide();
    // With the minimap hidden the anchors count again: 1280 - 200 = 1080 and 720 - 30 = 690.
    MatchHudSetup::fit(*hud, {1280, 720});
    const auto* seed = dynamic_cast<Label*>(hud->find_child(MatchHudSetup::SEED_LABEL));
    EXPECT_EQ(seed->position(), (Vector2{1080, 690}));
}

TEST_F(HudSetupTest, WithoutAnArenaObjectThereIsNoSeedNorTimerLabel) {
    // A prepared picture leaves the match without a generator.
    MatchRig rig(json{{"players", 2}, {"seed", 5}, {"turn_time", 30}});
    // The turn time is 30, so the timer label missing below is due to the absent arena and not to
    // a match without a clock.
    ASSERT_TRUE(rig.start());
    ASSERT_EQ(rig.game->map_node(), nullptr);
    CanvasLayer* hud = rig.tree.root()->make_child<CanvasLayer>(5, "HUD");
    MatchHudSetup setup(true);
    setup.step(*rig.game, *hud);
    EXPECT_EQ(hud->find_child(MatchHudSetup::SEED_LABEL), nullptr);
    EXPECT_EQ(hud->find_child(MatchHudSetup::TIMER_LABEL), nullptr);
    auto* bars = dynamic_cast<HealthBars*>(hud->find_child(MatchHudSetup::HEALTH_BARS));
    ASSERT_NE(bars, nullptr);
    // The health bars depend on the seats and not on the arena, so they are made here all the
    // same.
    EXPECT_EQ(bars->bars.size(), 2u);
    EXPECT_FALSE(bars->is_visible());
}

TEST_F(HudSetupTest, TheStrikeIndicatorCountsRoundsAndFadesTheIconIn) {
    // The indicator's icon belongs to a spell, so the spell content has to be in place before the
    // match and the events are set up.
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    MatchRig rig(json{{"players", 6}, {"seed", 5}, {"turn_time", 0}});
    ASSERT_TRUE(rig.start());
    MapEvents events;
    events.configure(json{{"arma_from", 60}}, "Ashen Shrines");
    MatchHudSetup setup(true);
    struct Case {
        int turn;
        bool started;
        double progress;
        int rounds_left;
    };
    // Strikes begin at turn 60 and a round is six turns, one for each seat. At turn 30 the
    // progress is 30 / 60 = 0.5 and the 30 turns left make 5 rounds; at turn 60 nothing is left
    // and they have started.
    for (const Case c : {Case{0, false, 0.0, 10}, Case{30, false, 0.5, 5}, Case{60, true, 1.0, 0}}) {
        // Sets the turn number directly, so no turns need to be played to reach it.
        rig.game->turns().set_number(c.turn);
        const auto s = setup.strikes(&events, *rig.game);
        ASSERT_TRUE(s.has_value()) << c.turn;
        EXPECT_EQ(s->started, c.started) << c.turn;
        EXPECT_DOUBLE_EQ(s->progress, c.progress) << c.turn;
        EXPECT_EQ(s->rounds_left, c.rounds_left) << c.turn;
        EXPECT_FALSE(s->icon.empty()) << "the strike's spell has an icon";
    }
    // Three separate reasons for no indicator follow: no events object, events switched off for an
    // arena that has them, and an arena name that yields none.
    EXPECT_FALSE(setup.strikes(nullptr, *rig.game).has_value());
    MapEvents off;
    off.configure(json{{"map_events", false}}, "Ashen Shrines");
    EXPECT_FALSE(setup.strikes(&off, *rig.game).has_value()) << "switched off: no indicator";
    MapEvents none;
    none.configure(json::object(), "No Such Arena");
    EXPECT_FALSE(setup.strikes(&none, *rig.game).has_value());
    // The spell cache and the content source are static, so both are reset for tests that run
    // later in the same process.
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
}

}  // namespace
}  // namespace qel
