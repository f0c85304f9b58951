// The touch controls on a headless match: which buttons show, a tap on cast
// in a placement mode, the slider's cast command and its increments.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "core/LocalInput.h"
#include "core/SpellCategory.h"
#include "match/MatchRig.h"
#include "platform/input/InputMap.h"
#include "presentation/GameCamera.h"
#include "presentation/TouchControls.h"

namespace qel {
namespace {

// Drives the touch controls on a headless match through TouchRig, which plays until a turn reaches
// its move phase and then adds the controls with a LocalInput and InputMap of their own. The tests
// set the game's mode or phase by hand, call frame so that the controls take it up, and send
// finger touches. The outcome is read back as held actions, queued clicks, queued cast commands or
// the homing target.
struct TouchRig {
    test::MatchRig rig{nlohmann::json{{"players", 2}, {"seed", 7}}};
    LocalInput local;
    InputMap map;
    TouchControls* tc = nullptr;
    GameCamera* cam = nullptr;
    bool start() {
        if (!rig.start()) return false;
        // Waits at most 400 ticks for the move phase; if it does not come, start still sets up the
        // controls but returns false.
        for (int i = 0; i < 400 && rig.game->turn_phase() != TurnPhase::MOVE; ++i) rig.tick();
        cam = rig.tree.root()->add(std::make_unique<GameCamera>());
        tc = rig.tree.root()->add(std::make_unique<TouchControls>());
        tc->game = rig.game;
        tc->camera = cam;
        tc->local = &local;
        tc->input_map = &map;
        map.add_action("move_left");
        tc->set_size({1280, 720});
        tc->attach(local, nullptr, true);
        return rig.game->turn_phase() == TurnPhase::MOVE;
    }
    void touch(int finger, bool down, Vector2 at) {
        InputEvent e = InputEvent::touch(finger, down, at);
        // The second pass gets the event only if the first did not take it.
        if (!tc->first_pass(e)) tc->second_pass(e);
    }
};

TEST(TouchMatch, MovementButtonsHoldTheirActionUntilTheLastFingerLifts) {
    TouchRig r;
    ASSERT_TRUE(r.start());
    EXPECT_TRUE(r.tc->shown("move_left"));
    EXPECT_TRUE(r.tc->shown("menu"));
    EXPECT_FALSE(r.tc->shown("cast"));
    const Vector2 at = r.tc->button("move_left")->centre;
    r.touch(0, true, at);
    r.touch(1, true, at);
    r.map.begin_tick();
    EXPECT_TRUE(r.map.is_pressed("move_left"));
    r.touch(0, false, at);
    r.map.begin_tick();
    EXPECT_TRUE(r.map.is_pressed("move_left")) << "one finger still holds it";
    r.touch(1, false, at);
    r.map.begin_tick();
    EXPECT_FALSE(r.map.is_pressed("move_left"));
}

TEST(TouchMatch, ATapOnCastInAPlacementModeGivesOneClickAtTheLiftedPoint) {
    TouchRig r;
    ASSERT_TRUE(r.start());
    r.rig.game->set_click_mode(Game::WALL);
    r.tc->frame();
    ASSERT_TRUE(r.tc->click_cast());
    const Vector2 cast = r.tc->button("cast")->centre;
    r.touch(0, true, cast);  // not aimed yet: nothing
    r.touch(0, false, cast);
    EXPECT_EQ(r.tc->queued_fire(), 0u);
    r.touch(1, true, {400, 300});
    r.touch(1, false, {400, 300});
    // 0.11 x 720 = 79.2 rounds to 79, so the touch at y = 300 aims at 221.
    EXPECT_EQ(r.tc->pointer.y, 300 - std::round(0.11f * 720)) << "lifted by 11 % of the height";
    r.touch(0, true, cast);
    r.touch(0, false, cast);
    // The tap leaves one click, and the first call takes it; asking again must not repeat it.
    EXPECT_TRUE(r.tc->take_fire());
    EXPECT_FALSE(r.tc->take_fire());
    EXPECT_FALSE(r.tc->take_fire()) << "then the held state: up";
    r.rig.game->set_click_mode(Game::NO_MODE);
}

TEST(TouchMatch, TheSliderCastCarriesItsShareOfAFullCharge) {
    TouchRig r;
    ASSERT_TRUE(r.start());
    Game& g = *r.rig.game;
    Player* p = g.player(g.current_player_index());
    // An aim with a charged spell.
    g.set_picked_spell(std::make_shared<Spell>());
    // The turn's phase and the player's own phase are separate, so both are set to AIM; with
    // fixed_strength off as well, the next frame shows the slider.
    g.turns().set_phase(TurnPhase::AIM);
    p->phase = Player::Phase::AIM;
    p->fixed_strength = false;
    r.tc->frame();
    ASSERT_TRUE(r.tc->slider_shown());
    // Built from the player's own charge curve, so the wanted count follows that curve. If full
    // were 240, the two rounds below would want 144 and 240.
    const int64_t full = TouchControls::full_increments([p](int64_t n) { return p->charge_power(n); });
    const Vector2 cast = r.tc->button("cast")->centre;
    r.touch(0, true, cast);
    r.touch(0, false, cast);
    EXPECT_TRUE(r.local.queued().empty()) << "nothing until a touch has aimed";
    r.touch(1, true, {500, 400});
    r.touch(1, false, {500, 400});
    for (const double frac : {0.6, 1.0}) {
        TouchControls::power_frac = frac;
        // Clears what the round before queued, so that a size of 1 means one command for one tap.
        r.local.drop_queued();
        r.touch(0, true, cast);
        r.touch(0, false, cast);
        ASSERT_EQ(r.local.queued().size(), 1u);
        const SampleCommand& c = r.local.queued().front();
        EXPECT_EQ(c.name, "cast");
        ASSERT_EQ(c.args.size(), 3u);
        EXPECT_EQ(c.args[2], std::round(frac * static_cast<double>(full)));
    }
    // power_frac is static and outlives r; left at 1.0, it would carry over into whatever runs
    // next in this process.
    TouchControls::power_frac = 0.6;
}

TEST(TouchMatch, TheArrowTargetViewIsTheHomingTargetOnlyWhileTheSliderShowsForAnArrow) {
    TouchRig r;
    ASSERT_TRUE(r.start());
    Game& g = *r.rig.game;
    Player* p = g.player(g.current_player_index());
    auto arrow = std::make_shared<Spell>();
    arrow->spell_category = SpellCategory::ARROW;
    g.set_picked_spell(arrow);
    g.turns().set_phase(TurnPhase::AIM);
    p->phase = Player::Phase::AIM;
    p->fixed_strength = false;
    r.tc->frame();
    ASSERT_TRUE(r.tc->slider_shown());
    EXPECT_FALSE(r.tc->arrow_target_view()) << "no homing target yet";
    const Vector2 retarget = r.tc->button("retarget")->centre;
    // A tap here turns the retarget toggle on, so that the touch after it leaves a homing target.
    r.touch(0, true, retarget);
    r.touch(0, false, retarget);
    ASSERT_TRUE(r.tc->retarget());
    r.touch(1, true, {500, 400});
    r.touch(1, false, {520, 380});
    ASSERT_TRUE(r.tc->homing_target());
    EXPECT_FALSE(r.tc->arrow_target_view()) << "renewed by the frame";
    // The touch sets the target, but only frame publishes it, both in the controls' own view and
    // in the match's.
    r.tc->frame();
    EXPECT_EQ(r.tc->arrow_target_view(), r.tc->homing_target());
    // The match holds it for the homing mark, until a cast carries it.
    ASSERT_TRUE(g.arrow_target_view());
    EXPECT_EQ((Vector2{g.arrow_target_view()->x, g.arrow_target_view()->y}), *r.tc->homing_target());
    // Not an arrow: none, though the toggle's target is kept.
    g.set_picked_spell(std::make_shared<Spell>());
    r.tc->frame();
    EXPECT_FALSE(r.tc->arrow_target_view());
    EXPECT_FALSE(g.arrow_target_view());
    // The slider gone (the unit no longer aims): none.
    g.set_picked_spell(arrow);
    g.turns().set_phase(TurnPhase::MOVE);
    p->phase = Player::Phase::MOVE;
    r.tc->frame();
    ASSERT_FALSE(r.tc->slider_shown());
    EXPECT_FALSE(r.tc->arrow_target_view());
}

}  // namespace
}  // namespace qel
