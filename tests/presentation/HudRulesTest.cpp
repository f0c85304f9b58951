// What the classic HUD may show of each seat: who is out and why, a decoy's
// borrowed health, and the turns this machine neither shows nor takes picks
// for (a computer's, another machine's).

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "app/NullLookPorts.h"
#include "core/LocalInput.h"
#include "match/MatchRig.h"
#include "platform/input/MouseButton.h"
#include "presentation/ClassicHud.h"
#include "presentation/DecoyLook.h"
#include "units/Creature.h"

namespace qel {
namespace {

using test::MatchRig;

class HudRulesTest : public test::HudFolder {
protected:
    // A duel at its first MOVE phase, its HUD with the bar slid up.
    bool start(nlohmann::json settings = {{"players", 2}, {"seed", 7}}) {
        rig = std::make_unique<MatchRig>(std::move(settings));
        if (!rig->start()) return false;
        for (int i = 0; i < 400 && rig->game->turn_phase() != TurnPhase::MOVE; ++i) rig->tick();
        hud = rig->tree.root()->add(std::make_unique<ClassicHud>());
        hud->local = &local;
        hud->setup(*rig->game, 1.0);
        rig->game->state().spell_panel->setup({std::make_shared<Spell>(), std::make_shared<Spell>()});
        for (int i = 0; i < 60; ++i) hud->_ui_tick();
        return rig->game->turn_phase() == TurnPhase::MOVE && hud->bar_q() == 0;
    }
    Game& game() { return *rig->game; }
    bool draws(const std::string& text) {
        hud->queue_redraw();
        hud->update_drawing();
        for (const CanvasCommand& c : hud->commands().commands())
            if (const auto* t = std::get_if<canvas::Text>(&c); t && t->text == text) return true;
        return false;
    }

    std::unique_ptr<MatchRig> rig;
    ClassicHud* hud = nullptr;
    LocalInput local;
};

TEST_F(HudRulesTest, ASeatThatLeftOrResignedIsReportedAndLosesItsCard) {
    ASSERT_TRUE(start());
    Game& g = game();
    struct Case {
        bool resigned, left;
        const char* gone;
        const char* line;
    };
    for (const Case& c :
         {Case{false, false, "", nullptr}, Case{true, false, "resigned", " has resigned."},
          Case{false, true, "left", " has left."}, Case{true, true, "resigned_left", " has resigned and left."}}) {
        SCOPED_TRACE(c.gone);
        g.state().resigned.assign(static_cast<size_t>(g.seat_count()), false);
        g.state().resigned[1] = c.resigned;
        g.seating().set_left(1, false);
        if (c.left) g.seating().set_left(1, true);
        EXPECT_EQ(hud->_gone(1), c.gone);
        EXPECT_EQ(hud->_gone(0), "");
        hud->_layout_cards();
        std::vector<int> seats;
        for (const auto& row : hud->rows()) seats.push_back(row.seat);
        const std::vector<int> carded = c.line ? std::vector<int>{0} : std::vector<int>{0, 1};
        EXPECT_EQ(seats, carded);
        if (c.line) {
            EXPECT_TRUE(draws(g.player_name(1) + c.line));
        }
    }
    // A seat marked as not gone in the table stays.
    g.state().resigned.assign(static_cast<size_t>(g.seat_count()), false);
    g.seating().set_left(1, false);
    EXPECT_EQ(hud->_gone(1), "");
}

TEST_F(HudRulesTest, ADecoyShowsItsSeatsWendrelsHealth) {
    ASSERT_TRUE(start());
    Game& g = game();
    g.player(1)->hp = 173;
    auto* decoy = rig->tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
    const auto own = hud->_unit_health(decoy);
    decoy->set_tag(DecoyLook::TAG, 1);
    EXPECT_EQ(hud->_unit_health(decoy), hud->_unit_health(g.player(1)));
    EXPECT_EQ(hud->_unit_health(decoy).first, 173);
    // A tag that names no seat leaves the minion its own health.
    for (const nlohmann::json& seat : {nlohmann::json(5), nlohmann::json(-1), nlohmann::json("1")}) {
        decoy->set_tag(DecoyLook::TAG, seat);
        EXPECT_EQ(hud->_unit_health(decoy), own) << seat.dump();
    }
}

// Which turns this machine keeps private: a computer's here, and online every
// seat but its own; never while watching or replaying.
TEST_F(HudRulesTest, TurnsOfOtherMachinesAndComputersArePrivate) {
    ASSERT_TRUE(start());
    Game& g = game();
    const int mover = g.current_player_index();
    struct Case {
        const char* what;
        bool bot, online, mine, watching, replaying, want;
    };
    for (const Case& c : {Case{"offline person", false, false, false, false, false, false},
                          Case{"offline computer", true, false, false, false, false, true},
                          Case{"online, another machine", false, true, false, false, false, true},
                          Case{"online, this machine", false, true, true, false, false, false},
                          Case{"online, a computer here", true, true, true, false, false, true},
                          Case{"watching", true, true, false, true, false, false},
                          Case{"replaying", true, false, false, false, true, false}}) {
        SCOPED_TRACE(c.what);
        g.seating().set_bots(c.bot ? std::vector<int>{mover} : std::vector<int>{}, {});
        g.lockstep_session().set_online(c.online);
        g.set_local_seat(c.mine ? mover : 1 - mover);
        g.spectating().set_watching(c.watching);
        g.spectating().set_replaying(c.replaying);
        EXPECT_EQ(g.turn_is_private(), c.want);
    }
}

TEST_F(HudRulesTest, APrivateTurnHidesTheBarAndItsPickAndARemoteOneTakesNoClicks) {
    ASSERT_TRUE(start());
    Game& g = game();
    bool here = true;
    hud->seams.local_input = [&] { return here; };
    // The turn turns private as the match's rule says: another machine plays it.
    const int mover = g.current_player_index();
    const auto private_turn = [&](bool secret) {
        g.lockstep_session().set_online(secret);
        g.set_local_seat(secret ? 1 - mover : mover);
        ASSERT_EQ(g.turn_is_private(), secret);
    };
    SpellbookPanel* panel = g.state().spell_panel;
    int picked = -1;
    panel->spell_selected.connect([&](const SpellPtr& s) { picked = panel->slot_of(s.get()); });
    const Vector2 slot1 = hud->slot_centre(1);
    ASSERT_TRUE(hud->_bar_shown());
    // Another machine plays the seat: the bar still shows (not private) but takes no pick.
    here = false;
    EXPECT_FALSE(hud->bar_open_for_picks());
    EXPECT_NE(hud->_hit(slot1), 1);
    hud->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, slot1));
    EXPECT_EQ(picked, -1);
    // Private: neither the bar nor the pick shows, and it slides away.
    private_turn(true);
    EXPECT_FALSE(hud->_bar_shown());
    EXPECT_EQ(hud->_picked(), -1);
    for (int i = 0; i < 200; ++i) hud->_ui_tick();
    EXPECT_GE(hud->bar_q(), ClassicHud::BAR_PICKS_BELOW);
    // This machine's turn again: the bar comes back and takes the pick.
    private_turn(false);
    here = true;
    for (int i = 0; i < 60; ++i) hud->_ui_tick();
    EXPECT_TRUE(hud->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, slot1)));
    EXPECT_EQ(picked, 1);
}

// The HUD rings the minimap's rectangle, in HUD units, while it has one.
TEST_F(HudRulesTest, TheMinimapIsRingedWhileItShows) {
    ASSERT_TRUE(start());
    std::optional<Rect2> shown = Rect2{1000, 560, 240, 120};
    hud->seams.minimap_rect = [&] { return shown; };
    auto rings = [&] {
        hud->update(0.0);
        hud->update_drawing();
        int n = 0;
        for (const auto& child : hud->children())
            if (auto* layer = dynamic_cast<CanvasItem*>(child.get())) {
                layer->update_drawing();
                for (const CanvasCommand& c : layer->commands().commands())
                    if (const auto* r = std::get_if<canvas::RectShape>(&c);
                        r && !r->filled && r->rect.position.x > 990 && r->rect.position.x < 1000 &&
                        r->rect.position.y > 550)
                        ++n;
            }
        return n;
    };
    EXPECT_EQ(rings(), 4);
    shown.reset();
    EXPECT_EQ(rings(), 0);
}

}  // namespace
}  // namespace qel
