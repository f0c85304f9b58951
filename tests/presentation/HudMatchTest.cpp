// The classic HUD on a headless match: scale, interface tick, timer, the
// spell bar's slide and picks, cards, the bubble and damage numbers, and
// that none of it (nor the camera or the touch controls) changes the match.

#include <gtest/gtest.h>

#include <fstream>

#include "HudTestFolder.h"
#include "core/LocalInput.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/input/MouseButton.h"
#include "platform/io/ConfigFile.h"
#include "presentation/CameraDirector.h"
#include "presentation/ClassicHud.h"
#include "presentation/GameCamera.h"
#include "presentation/TouchControls.h"

namespace qel {
namespace {

using test::MatchRig;

// Adds nothing to HudFolder but a suite name; the tests use its dir and write_settings().
class ClassicHudTest : public test::HudFolder {};

// The zoom cases fit height / 720 held between 1 and 2: 900 gives 1.25, 2160 would give 3 and
// stops at 2, 600 would fall under 1. An override changes ui_scale and leaves the bar's zoom
// alone.
TEST_F(ClassicHudTest, TheBarZoomFollowsTheWindowHeightByQuarters) {
    struct Case {
        float height;
        double override_scale, zoom, scale;
    };
    const Case cases[] = {
        {720, 0, 1.0, 1.0},  {900, 0, 1.25, 1.0}, {1080, 0, 1.5, 1.0}, {1440, 0, 2.0, 1.0},
        {2160, 0, 2.0, 1.0}, {600, 0, 1.0, 1.0},  {1080, 2, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        ClassicHud hud;
        hud.pixel_size = {1280, c.height};
        hud.scale_override = c.override_scale;
        // Reads pixel_size and the override, so both are set before it.
        hud._fit_scale();
        EXPECT_DOUBLE_EQ(hud.bar_zoom(), c.zoom) << c.height;
        EXPECT_DOUBLE_EQ(hud.ui_scale, c.scale) << c.height;
    }
    ClassicHud touch;
    touch.min_scale = 2.0;
    touch.scale_override = 1.5;
    touch._fit_scale();
    EXPECT_DOUBLE_EQ(touch.ui_scale, 2.0) << "an override under the touch scale is raised";
}

TEST_F(ClassicHudTest, AScaleSettingIsReadBoundedAndTheMinimapPlacedForIt) {
    // A negative or non-finite setting becomes 0, which the scale test above uses for no override;
    // too large a one is held at 4.
    const std::pair<double, double> cases[] = {{1.5, 1.5}, {-2, 0}, {NAN, 0}, {INFINITY, 0}, {9, 4}};
    for (const auto& [raw, want] : cases) EXPECT_DOUBLE_EQ(ClassicHud::read_scale_setting(raw), want) << raw;
    write_settings("[ui]\nhud_scale=7\nspellbar_locked=true\ndamage_numbers=false\n");
    MatchRig rig(nlohmann::json{{"players", 2}, {"seed", 3}});
    ASSERT_TRUE(rig.start());
    ClassicHud hud;
    std::vector<double> placed;
    // Hooked up before setup(), which makes the first placing call. The 7 in the settings file
    // arrives here as 4.
    hud.seams.place_minimap = [&](double s) { placed.push_back(s); };
    hud.setup(*rig.game, 1.0);
    EXPECT_EQ(placed, std::vector<double>{4.0});
    EXPECT_TRUE(hud.bar_locked);
    EXPECT_FALSE(hud.splats_on);
    hud._fit_scale();
    EXPECT_EQ(placed.size(), 1u) << "placed again only for a new scale";
}

// Seconds are rounded up before they are split into minutes, so 59.2 reads "1:00" and 9.5 reads
// "10". Under a minute there is no colon, and time below zero shows as 0.
TEST_F(ClassicHudTest, TimerTexts) {
    const std::pair<double, const char*> cases[] = {{75, "1:15"}, {59.2, "1:00"}, {9.5, "10"},   {1, "1"},
                                                    {0, "0"},     {-3, "0"},      {600, "10:00"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(ClassicHud::timer_text(s), text) << s;
}

TEST_F(ClassicHudTest, DescriptionsOfTheWrongFormLeaveTheTableEmpty) {
    const auto root = dir / "content";
    std::filesystem::create_directories(root / "Spells");
    UserPaths::set_content_root(root);
    ClassicHud hud;
    // A list, broken JSON and a bare string: two of the three parse, so a successful parse alone
    // isn't enough; the top level must be an object.
    for (const std::string text : {"[1, 2]", "{broken", "\"text\""}) {
        std::ofstream(root / ClassicHud::DESCRIPTIONS) << text;
        hud.load_descriptions();
        EXPECT_TRUE(hud.descriptions().empty()) << text;
    }
    {
        // The block closes the stream, so the whole file is on disk before it is loaded. The x's
        // alone fill the byte limit and the JSON around them goes past it.
        std::ofstream big(root / ClassicHud::DESCRIPTIONS);
        big << "{\"a\":\"" << std::string(ClassicHud::DESCRIPTIONS_MAX_BYTES, 'x') << "\"}";
    }
    hud.load_descriptions();
    EXPECT_TRUE(hud.descriptions().empty());
    // A good file after the bad ones shows that an earlier refusal doesn't stick.
    std::ofstream(root / ClassicHud::DESCRIPTIONS) << R"({"3": {"name": "A", "description": "B"}})";
    hud.load_descriptions();
    EXPECT_EQ(hud.descriptions().size(), 1u);
    // Missing pictures: the bar keeps the usual room, no familiar circle.
    EXPECT_FLOAT_EQ(hud.bar_height(), ClassicHud::FALLBACK_BAR_HEIGHT);
    EXPECT_EQ(hud.familiar_circle()[2], 0.0f);
}

// The box is centred on the card with whole-number halves: for a height of 25, 6 + 12 - 24 = -6. A
// card at its low height of 17 has the small box at full opacity; once it grows the large box
// takes over and fades in by (h - 17) / 17, so 25 gives 8/17.
TEST_F(ClassicHudTest, PortraitsFadeInAsACardGrows) {
    struct Case {
        int y, h;
        Rect2 box;
        float alpha;
    };
    const Case cases[] = {
        {6, 17, Rect2{8, 2, 16, 24}, 1.0f},
        {6, 25, Rect2{8, 6 + 12 - 24, 32, 48}, 8.0f / 17.0f},
        {6, 34, Rect2{8, 6 + 17 - 24, 32, 48}, 1.0f},
    };
    for (const Case& c : cases) {
        const auto [box, alpha] = ClassicHud::portrait_box({0, nullptr, c.y, c.h});
        EXPECT_EQ(box, c.box) << c.h;
        EXPECT_FLOAT_EQ(alpha, c.alpha) << c.h;
    }
}

TEST_F(ClassicHudTest, FamiliarPicturesAndLevels) {
    // Frames 0 to 9 map to a number one higher, while 11 and 12 keep their own. 10 and anything
    // outside the range have no picture and give -1.
    const std::pair<int, int> frames[] = {{0, 1}, {9, 10}, {11, 11}, {12, 12}, {10, -1}, {-1, -1}, {13, -1}};
    for (const auto& [f, n] : frames) EXPECT_EQ(ClassicHud::_familiar_frame(f), n) << f;
    struct Case {
        int charge, cap, level;
    };
    // With a cap of 100 each 20 of charge is a level, cut down, so 99 is still 4. With the small
    // caps the charge itself is the level, up to 5: 10 of 25 gives 5, not the 2 that its share of
    // the cap would give.
    const Case levels[] = {{0, 100, 0}, {-5, 100, 0}, {40, 100, 2}, {99, 100, 4}, {5, 5, 5}, {3, 5, 3}, {10, 25, 5}};
    for (const Case& c : levels) EXPECT_EQ(ClassicHud::_familiar_level(c.charge, c.cap), c.level) << c.charge;
}

// An empty line in the text survives as an empty line, while repeated spaces between words vanish.
// A word wider than the line is put on a line of its own and not split.
TEST_F(ClassicHudTest, WrappingFillsLinesWordByWord) {
    const auto lines = ClassicHud::_wrap("a b c\n\nd", 1e6f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a b c", "", "d"}));
    const auto narrow = ClassicHud::_wrap("one two  three", 1.0f);
    EXPECT_EQ(narrow, (std::vector<std::string>{"one", "two", "three"}));
}

// A started match with a HUD in its tree. The tree owns the HUD; the pointer here is a borrowed
// one.
struct HudRig {
    MatchRig rig;
    ClassicHud* hud = nullptr;
    LocalInput local;
    explicit HudRig(nlohmann::json settings) : rig(std::move(settings)) {}
    bool start() {
        if (!rig.start()) return false;
        // Bounded, so a match that never reaches the move phase makes start() return false instead
        // of hanging.
        for (int i = 0; i < 400 && rig.game->turn_phase() != TurnPhase::MOVE; ++i) rig.tick();
        // Added after the wait, so the HUD has run no interface ticks when a test begins.
        hud = rig.tree.root()->add(std::make_unique<ClassicHud>());
        hud->local = &local;
        hud->setup(*rig.game, 1.0);
        return rig.game->turn_phase() == TurnPhase::MOVE;
    }
    // Steps the interface alone: the match stands still, and no frame time is involved.
    void ui_ticks(int n) {
        for (int i = 0; i < n; ++i) hud->_ui_tick();
    }
};

// bar_q() is how far the bar is slid down: 0 is fully up. The last stretch is slow, 31 ticks for
// under 60 units, so tests that need the bar up run 60 ticks, more than the 49 measured here.
TEST_F(ClassicHudTest, TheBarSlidesUpForTheSeatToActAndDownWhileSpellsFly) {
    HudRig r(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(r.start());
    EXPECT_EQ(r.hud->bar_q(), ClassicHud::BAR_HIDDEN);
    r.ui_ticks(17);
    EXPECT_GE(r.hud->bar_q(), 60);
    r.ui_ticks(1);
    EXPECT_LT(r.hud->bar_q(), 60) << "under 60 after 18 ticks";
    r.ui_ticks(30);
    EXPECT_GT(r.hud->bar_q(), 0);
    r.ui_ticks(1);
    EXPECT_EQ(r.hud->bar_q(), 0) << "0 after 49";
    // The phase is set directly, so no spell has to be cast for the bar to go down.
    r.rig.game->turns().set_phase(TurnPhase::FIRE);
    r.ui_ticks(200);
    EXPECT_EQ(r.hud->bar_q(), 185) << "hidden from 0 it settles at 185";
    r.hud->bar_locked = true;
    r.ui_ticks(60);
    EXPECT_EQ(r.hud->bar_q(), 0) << "a locked bar stays up";
}

TEST_F(ClassicHudTest, AFrameRunsAtMostAQuarterSecondOfTicks) {
    HudRig r(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(r.start());
    const int64_t before = r.hud->ticks_run();
    r.hud->update(0.5);
    const int64_t ran = r.hud->ticks_run() - before;
    // A quarter second at 50 ticks a second is 12.5 ticks, so either whole number is right.
    EXPECT_TRUE(ran == 12 || ran == 13) << ran;
    // A frame of no length would still run any ticks that had been carried over.
    r.hud->update(0.0);
    EXPECT_EQ(r.hud->ticks_run() - before, ran) << "the rest is lost, not carried";
    r.hud->update(NAN);
    EXPECT_EQ(r.hud->ticks_run() - before, ran);
}

TEST_F(ClassicHudTest, TheBubbleDropsInAfterFiveStillTicks) {
    HudRig r(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(r.start());
    // Gives the unit time to come to rest, so that the moves below are the only ones the HUD sees.
    r.rig.tick(240);
    Player& p = *r.rig.game->player(r.rig.game->current_player_index());
    // Gives the HUD a position to compare with; the shift by 5 then counts as a move and resets
    // the wait.
    r.ui_ticks(1);
    p.position.x += 5;
    r.ui_ticks(1);
    ASSERT_EQ(r.hud->bubble(), ClassicHud::BUBBLE_AWAY);
    int first = -1;
    for (int i = 1; i <= 100 && first < 0; ++i) {
        r.ui_ticks(1);
        // 1500 is the height at which the bubble counts as drawn; the loop ends at the first tick
        // that reaches it.
        if (r.hud->bubble() <= 1500) first = i;
    }
    EXPECT_EQ(first, 5) << "drawn from the fifth still tick on";
    r.ui_ticks(100);
    EXPECT_EQ(r.hud->bubble(), 0);
    p.position.x += 5;
    r.ui_ticks(1);
    EXPECT_EQ(r.hud->bubble(), ClassicHud::BUBBLE_AWAY) << "gone at once when it moves";
}

TEST_F(ClassicHudTest, CardsOfADuelAndOfTwoTeams) {
    HudRig duel(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(duel.start());
    duel.hud->_layout_cards();
    ASSERT_EQ(duel.hud->rows().size(), 2u);
    EXPECT_EQ(duel.hud->rows()[0].y, 6);
    // The second card starts at 46: the first one's top, its low height of 17, and 23 units
    // between them.
    EXPECT_EQ(duel.hud->rows()[1].y, 6 + 17 + 3 + 20);
    // The seat to move grows a unit per tick to 34; the bar creeps to 120 at 250.
    duel.ui_ticks(200);
    const int mover = duel.rig.game->current_player_index();
    EXPECT_EQ(duel.hud->card_height(mover), ClassicHud::CARD_HIGH);
    EXPECT_EQ(duel.hud->card_height(1 - mover), ClassicHud::CARD_LOW);
    // The bar can't be wider than the room on its card, hence the smaller of the two.
    EXPECT_EQ(duel.hud->bar_width(mover), std::min(120, duel.hud->_bar_room(mover)));

    HudRig teams(nlohmann::json{{"players", 4}, {"seed", 7}, {"teams", true}});
    ASSERT_TRUE(teams.start());
    Game& g = *teams.rig.game;
    // Set on the game after its start and before the layout, which groups the seats by team: 0 and
    // 2 first, then 1 and 3, with the "vs" between the second and third rows.
    g.team_mode = true;
    g.player_teams = {0, 1, 0, 1};
    teams.hud->_layout_cards();
    std::vector<int> order;
    for (const auto& row : teams.hud->rows()) order.push_back(row.seat);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_GT(teams.hud->vs_y(), teams.hud->rows()[1].y);
    EXPECT_LT(teams.hud->vs_y(), teams.hud->rows()[2].y);
}

TEST_F(ClassicHudTest, DamageNumbersJoinWithinAThirdOfASecond) {
    HudRig r(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(r.start());
    Player& p = *r.rig.game->player(1);
    // The first look records each unit's health; later calls compare with that.
    r.hud->_track_splats(0.0);
    EXPECT_TRUE(r.hud->splats().empty()) << "the health a unit has when first seen makes no number";
    p.hp += 10;
    r.hud->_track_splats(0.1);
    p.hp -= 30;
    // Only 0.1 s after the heal, yet a number of its own: a loss doesn't join a gain, or the two
    // would show as -20.
    r.hud->_track_splats(0.1);
    ASSERT_EQ(r.hud->splats().size(), 2u);
    EXPECT_EQ(r.hud->splats()[0].amount, 10);
    EXPECT_EQ(r.hud->splats()[0].kind, "heal");
    EXPECT_EQ(r.hud->splats()[1].amount, -30);
    // 0.2 s later, inside the joining time, so -30 becomes -40.
    p.hp -= 10;
    r.hud->_track_splats(0.2);
    EXPECT_EQ(r.hud->splats()[1].amount, -40) << "a change within 0.35 s joins the number";
    r.hud->_track_splats(1.2);
    EXPECT_TRUE(r.hud->splats().empty()) << "1.1 s old numbers are gone";
}

TEST_F(ClassicHudTest, AClickOnTheBarPicksThroughThePanelAndNeverFires) {
    HudRig r(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(r.start());
    Game& g = *r.rig.game;
    SpellbookPanel* panel = g.spell_panel;
    ASSERT_NE(panel, nullptr);
    // Two spells, so that slot 1 is filled and can be picked.
    panel->setup({std::make_shared<Spell>(), std::make_shared<Spell>()});
    r.ui_ticks(60);
    ASSERT_EQ(r.hud->bar_q(), 0);
    int picked = -1;
    // Listens on the panel's own signal: the pick has to arrive there, the HUD holding no
    // selection of its own.
    panel->spell_selected.connect([&](const SpellPtr& s) { picked = panel->slot_of(s.get()); });
    const Vector2 slot1 = r.hud->slot_centre(1);
    EXPECT_EQ(r.hud->_hit(slot1), 1);
    EXPECT_TRUE(r.hud->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, slot1)));
    EXPECT_EQ(picked, 1);
    // Without this the same press would also reach the match as a click in the world.
    EXPECT_TRUE(r.local.world_click.is_swallowed());
    // Off the bar the pointer belongs to the world.
    EXPECT_FALSE(r.hud->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, {640, 200})));
    // The lock: toggled, saved, still clickable in a slid-down bar.
    const Vector2 lock{ClassicHud::LOCK_X, r.hud->_bottom() - ClassicHud::LOCK_UP};
    EXPECT_TRUE(r.hud->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, lock)));
    EXPECT_TRUE(r.hud->bar_locked);
    // Read back from disk, since the flag in memory doesn't show that the setting was saved.
    ConfigFile cfg;
    ASSERT_TRUE(cfg.load(dir / "settings.cfg"));
    EXPECT_TRUE(cfg.get_bool("ui", "spellbar_locked"));
    // A bot's turn: no picks from the bar.
    g.turns().set_phase(TurnPhase::FIRE);
    // A locked bar would stay up whatever the phase, so it is unlocked before it is given time to
    // slide away.
    r.hud->bar_locked = false;
    r.ui_ticks(100);
    EXPECT_EQ(r.hud->_hit(r.hud->slot_centre(1)), -1);
}

// Looks through the commands recorded by the last update_drawing(), so an item must be redrawn
// before it is asked. With `prefix` the text need only begin a drawn line, which suits wrapped
// text whose line breaks depend on the font.
bool draws_text(const CanvasItem& item, const std::string& text, bool prefix = false) {
    for (const CanvasCommand& c : item.commands().commands())
        if (const auto* t = std::get_if<canvas::Text>(&c);
            t && (prefix ? t->text.rfind(text, 0) == 0 : t->text == text))
            return true;
    return false;
}

TEST_F(ClassicHudTest, TheStrikeIndicatorCountsRoundsAndGivesWayToTheTooltip) {
    HudRig r(nlohmann::json{{"players", 2}, {"seed", 7}});
    ASSERT_TRUE(r.start());
    ClassicHud::Strikes strikes;
    strikes.rounds_left = 10;
    // The seam reads `strikes` by reference, so later changes to it reach the HUD at the next
    // drawing.
    r.hud->seams.strikes = [&] { return std::optional<ClassicHud::Strikes>(strikes); };
    r.hud->update(0.0);
    r.hud->update_drawing();
    EXPECT_TRUE(draws_text(*r.hud, "10"));
    strikes.started = true;
    // Changing the struct doesn't mark the HUD as stale; without this the old commands could
    // remain.
    r.hud->queue_redraw();
    r.hud->update_drawing();
    EXPECT_FALSE(draws_text(*r.hud, "10")) << "no number once the strikes run";
    strikes.started = false;
    // Brings the bar fully up, so the lock lies where the pointer is sent next.
    r.ui_ticks(60);
    r.hud->handle_pointer(InputEvent::mouse_motion({ClassicHud::LOCK_X, r.hud->_bottom() - ClassicHud::LOCK_UP}));
    ASSERT_EQ(r.hud->hover(), ClassicHud::HOVER_LOCK);
    r.hud->queue_redraw();
    r.hud->update_drawing();
    EXPECT_FALSE(draws_text(*r.hud, "10")) << "the tooltip has the corner";
    EXPECT_TRUE(draws_text(*r.hud, "Click to lock the", true)) << "the lock's tooltip, wrapped";
}

// Per-tick traces of the scripted match, plain or with the presentation
// built and running every frame.
std::vector<std::string> scripted(bool with_presentation) {
    // A fixed sim_seed makes the two runs comparable. Tracing is switched on in the set-up
    // callback, before start(), so that the first tick is recorded too.
    MatchRig rig(nlohmann::json{{"players", 3}, {"sim_seed", 2024}, {"turn_time", 3.0}}, test::script_arena(),
                 [](Game& g) {
                     g.trace().keep_in_memory();
                     g.trace().set_exact(true);
                 });
    test::MatchScript script;
    // The script stands in for the local player's devices, so the input is the same in both runs.
    change_ports(*rig.game, [&](MatchPorts& p) { p.local_sample = [&](Game& g) { return script.next(g, rig.wall); }; });
    EXPECT_TRUE(rig.start());
    ClassicHud* hud = nullptr;
    GameCamera* cam = nullptr;
    TouchControls* touch = nullptr;
    CameraDirector director;
    LocalInput local;
    if (with_presentation) {
        cam = rig.tree.root()->add(std::make_unique<GameCamera>());
        cam->pick_focus = [&] { director.pick_camera_focus(*rig.game, *cam); };
        hud = rig.tree.root()->add(std::make_unique<ClassicHud>());
        hud->camera = cam;
        hud->local = &local;
        hud->setup(*rig.game, 2.0);
        touch = rig.tree.root()->add(std::make_unique<TouchControls>());
        touch->game = rig.game;
        touch->camera = cam;
        touch->local = &local;
        touch->set_size({1280, 720});
        touch->familiar_circle = [&] { return hud->familiar_circle(); };
    }
    for (int i = 0; i < 1500; ++i) {
        rig.tick();
        if (with_presentation) {
            // One frame per match tick: ticks of the interface, the camera's user and the drawing
            // all run between steps of the match, where a stray write to the game would show in
            // the next trace line.
            hud->update(1.0 / 60);
            CanvasCommandList c;
            touch->frame();
            hud->update_drawing();
            touch->update_drawing();
        }
    }
    return rig.game->trace().lines();
}

TEST_F(ClassicHudTest, TheMatchPlaysAlikeWithAndWithoutThePresentation) {
    const auto plain = scripted(false);
    const auto shown = scripted(true);
    // Guards the comparison below: two empty traces would also be equal.
    ASSERT_EQ(plain.size(), 1500u);
    EXPECT_EQ(plain, shown);
}

}  // namespace
}  // namespace qel
