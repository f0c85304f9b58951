// The seats' spell bars on the interface layer: made with the match, placed
// at the bottom centre, shown and hidden with the turn, and a click on the
// current bar of a seat this machine drives as the one way (with its number
// key) to a "spell" command.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HudTestFolder.h"
#include "core/WorldClick.h"
#include "match/MatchRig.h"
#include "match/SpellbookPanel.h"
#include "platform/gfx/CanvasCommand.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "presentation/MatchHudSetup.h"
#include "presentation/SpellbookPanelView.h"
#include "presentation/SpellbookPanelWidget.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

using test::MatchRig;

class SpellBarsTest : public test::HudFolder {};

// Runs a whole match without a window and keeps the interface in step with it. Commands the
// interface raises land in queued through the replaced port, while turns are moved on by pushing
// to rig.script, so the two never mix. The port's callback captures this, so a copied or moved rig
// would leave it pointing at the old object.
struct BarsRig {
    MatchRig rig;
    Node* hud = nullptr;
    MatchHudSetup setup{true};
    // Name and arguments in the order they were raised. It is declared after rig and so built
    // later, which means the port must not be called while rig is still being constructed.
    std::vector<std::pair<std::string, std::vector<double>>> queued;

    // The classic flag goes both to the match setup and to MatchHudSetup, which have to agree:
    // with true the bars come out headless, with false they draw themselves and take the pointer.
    explicit BarsRig(int seats, bool classic = true)
        : rig(nlohmann::json{{"players", seats}, {"seed", 7}, {"turn_time", 0}}, test::flat_land(960, 480, 400),
              [this, classic](Game& g) {
                  change_setup(g, [&](MatchSetup& s) { s.use_classic_hud = classic; });
                  change_ports(g, [&](MatchPorts& p) {
                      p.queue_command = [this](const std::string& name, std::vector<double> args) {
                          queued.emplace_back(name, std::move(args));
                      };
                  });
              }),
          setup(classic) {}
    Game& g() { return *rig.game; }
    // The HUD node is made once the match has started and before to_move, because frame()
    // dereferences it. On success the starting seat is in its MOVE phase.
    bool start() {
        if (!rig.start()) return false;
        hud = rig.tree.root()->make_child<Node>("HUD");
        return to_move(g().current_player_index());
    }
    // Ticks until the seat's MOVE phase, with the interface following each frame.
    bool to_move(int seat, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            // The frame comes before the check and the tick after it, so on true the widgets
            // already reflect the state that was found. After limit ticks without a match the
            // answer is false.
            frame();
            if (g().current_player_index() == seat && g().turn_phase() == TurnPhase::MOVE) return true;
            rig.tick();
        }
        return false;
    }
    // Step brings the widgets up to date with the match, then fit places them for a 1280 x 720
    // screen; the fixed positions expected in the tests rest on that size.
    void frame() {
        setup.step(g(), *hud);
        MatchHudSetup::fit(*hud, {1280, 720});
    }
    std::vector<SpellbookPanelWidget*> widgets() { return MatchHudSetup::spell_bars(*hud); }
    std::vector<bool> shown() {
        std::vector<bool> out;
        for (SpellbookPanelWidget* w : widgets()) out.push_back(w->is_visible());
        return out;
    }
};

TEST_F(SpellBarsTest, TheBarsSitAtTheBottomCentreAndGrowSidewaysAndUpward) {
    struct Case {
        Vector2 screen, minimum;
        Rect2 want;
    };
    // The box is at least 600 x 66 and grows to the minimum on either axis by itself. x is (screen
    // width - width) / 2 and y is screen height - 6 - height, so 1280 x 720 gives (1280 - 600) / 2
    // = 340 and 720 - 6 - 66 = 648.
    const Case cases[] = {
        {{1280, 720}, {}, {340, 648, 600, 66}},
        {{1920, 1080}, {}, {660, 1008, 600, 66}},
        {{1280, 720}, {600, 66}, {340, 648, 600, 66}},
        // Twelve buttons need 684 px: 42 more on each side.
        {{1280, 720}, {684, 64}, {298, 648, 684, 66}},
        // A taller row keeps the bottom edge 6 px up and grows upward.
        {{1280, 720}, {400, 80}, {340, 634, 600, 80}},
        // A window narrower than the bar: it still centres.
        {{400, 300}, {}, {-100, 228, 600, 66}},
    };
    for (const Case& c : cases) {
        const Rect2 r = SpellbookPanelWidget::place(c.screen, c.minimum);
        EXPECT_EQ(r.position, c.want.position) << c.screen.x << " x " << c.screen.y << ", min " << c.minimum.x;
        EXPECT_EQ(r.size, c.want.size) << c.screen.x << " x " << c.screen.y << ", min " << c.minimum.x;
    }

    // A drawn bar of twelve spells grows to hold them; a headless one keeps its box.
    SpellbookPanel bar(0);
    bar.headless = false;
    SpellList twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(std::make_shared<Spell>());
    bar.setup(twelve);
    // The widget reads the bar it was given instead of a copy, as the later change of headless
    // shows, so the bar must outlive it.
    SpellbookPanelWidget drawn(bar);
    drawn.fit({1280, 720});
    EXPECT_EQ(drawn.rect().position, (Vector2{298, 648}));
    EXPECT_EQ(drawn.rect().size, (Vector2{684, 66}));
    bar.headless = true;
    // The flag changed on the bar, not on the widget, so the widget is synced and then fitted
    // again before its box is read. The twelve spells are still there, yet the width falls back
    // from 684 to 600.
    drawn.sync();
    drawn.fit({1280, 720});
    EXPECT_EQ(drawn.rect().size, (Vector2{600, 66}));
}

TEST_F(SpellBarsTest, EverySeatHasANamedHiddenBarAndOnlyTheCurrentOneShowsWhileItMayPick) {
    BarsRig r(4);
    ASSERT_TRUE(r.start());
    Game& g = r.g();
    ASSERT_EQ(g.state().spellbook_panels.size(), 4u);
    const auto widgets = r.widgets();
    ASSERT_EQ(widgets.size(), 4u);
    for (size_t i = 0; i < widgets.size(); ++i) {
        const std::string name = "SpellbookPanel_" + std::to_string(i);
        EXPECT_EQ(g.state().spellbook_panels[i]->name(), name);
        EXPECT_EQ(widgets[i]->name(), name);
        // Identity is compared, not content: widget i has to refer to the match's own panel i,
        // because later checks use a seat number as index into both lists.
        EXPECT_EQ(widgets[i]->bar(), g.state().spellbook_panels[i]);
        EXPECT_TRUE(g.state().spellbook_panels[i]->headless) << "the classic HUD draws the bar";
        EXPECT_EQ(widgets[i]->mouse_filter(), MouseFilter::IGNORE) << "a headless bar lets the pointer through";
        EXPECT_EQ(widgets[i]->rect().position, (Vector2{340, 648}));
        EXPECT_EQ(widgets[i]->rect().size, (Vector2{600, 66}));
    }
    r.frame();
    EXPECT_EQ(r.widgets().size(), 4u) << "nothing made twice";

    // Through the turns: shown in its seat's MOVE, hidden once the turn plays out.
    struct Step {
        const char* what;
        int seat;
        std::vector<bool> shown;
    };
    // Seats are counted from whoever starts, modulo 4, so the test holds for any starting seat. If
    // seat 3 starts, the steps visit 3, 0 and 1, and the blocks after them use (3 + 3) % 4 = 2.
    const int first = g.current_player_index();
    const Step steps[] = {
        {"first seat's move", first, {}},
        {"second seat's move", (first + 1) % 4, {}},
        {"third seat's move", (first + 2) % 4, {}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(r.to_move(s.seat)) << s.what;
        std::vector<bool> want(4, false);
        want[static_cast<size_t>(s.seat)] = true;
        EXPECT_EQ(r.shown(), want) << s.what;
        EXPECT_EQ(g.state().spell_panel, g.state().spellbook_panels[static_cast<size_t>(s.seat)]) << s.what;
        // A skip hands the turn on: the bar goes as soon as the turn plays out.
        r.rig.script.push_back(test::with_command("skip"));
        bool hidden = false;
        // The widgets are looked at after each tick, because the bars are hidden only between two
        // turns; a single look after 600 ticks could already find the next seat's bar. The loop
        // stops at the first frame with four hidden bars.
        for (int i = 0; i < 600 && !hidden; ++i) {
            r.rig.tick();
            r.frame();
            hidden = r.shown() == std::vector<bool>(4, false);
        }
        EXPECT_TRUE(hidden) << s.what << ": no bar while the turn plays out";
    }

    // A pick that opens a click mode hides the bar; dropping the pick shows it again.
    {
        ASSERT_TRUE(r.to_move((first + 3) % 4));
        const size_t seat = static_cast<size_t>(g.current_player_index());
        auto teleport = std::make_shared<Spell>();
        teleport->teleport_enabled = true;
        // The list is replaced by this one spell, so index 0 in the command below is certain to
        // pick it.
        g.state().spell_panel->setup({teleport});
        r.rig.script.push_back(test::with_command("spell", nlohmann::json::array({0})));
        // Each tick is followed by a frame, so when the loop ends on an opened mode the widget has
        // already seen it. Five ticks are the limit for the command to take effect.
        for (int i = 0; i < 5 && g.click_mode() == Game::NO_MODE; ++i) {
            r.rig.tick();
            r.frame();
        }
        ASSERT_EQ(g.click_mode(), Game::TARGETED);
        EXPECT_FALSE(r.widgets()[seat]->is_visible()) << "a targeting pick";
        // No tick follows, just a frame: dropping the pick is enough for the bar to come back
        // within the same turn.
        g.picks().drop_pick();
        r.frame();
        EXPECT_TRUE(r.widgets()[seat]->is_visible()) << "the pick dropped";
    }

    // Online, the bar of another machine's seat stays hidden.
    ASSERT_TRUE(r.to_move((first + 3) % 4));
    g.lockstep_session().set_online(true);
    // The seat to move is (first + 3) % 4, so first is a different seat and the current one counts
    // as driven elsewhere.
    g.set_local_seat(first);
    // No tick runs here, so the visibility is worked out by a direct call before the frame carries
    // it to the widgets.
    g.spell_bars().update_spell_panel_visibility(true);
    r.frame();
    EXPECT_EQ(r.shown(), std::vector<bool>(4, false));
    g.set_local_seat(g.current_player_index());
    g.spell_bars().update_spell_panel_visibility(true);
    r.frame();
    EXPECT_TRUE(r.widgets()[static_cast<size_t>(g.current_player_index())]->is_visible());
    g.lockstep_session().set_online(false);
}

TEST_F(SpellBarsTest, AClickOnTheCurrentDrawnBarQueuesTheSameSpellCommandAsItsNumberKey) {
    BarsRig r(2, false);
    ASSERT_TRUE(r.start());
    Game& g = r.g();
    const int me = g.current_player_index();
    // With two seats, 1 - me turns 0 into 1 and 1 into 0.
    const int other = 1 - me;
    for (SpellbookPanel* bar : g.state().spellbook_panels) {
        EXPECT_FALSE(bar->headless);
        // Both seats get three spells, so the same point on the screen lies on slot 1 of either
        // bar and the cases differ just in whose bar is pressed.
        bar->setup({std::make_shared<Spell>(), std::make_shared<Spell>(), std::make_shared<Spell>()});
    }
    r.frame();
    SpellbookPanelWidget* mine = r.widgets()[static_cast<size_t>(me)];
    SpellbookPanelWidget* theirs = r.widgets()[static_cast<size_t>(other)];
    ASSERT_TRUE(mine->is_visible());
    EXPECT_EQ(mine->mouse_filter(), MouseFilter::STOP);
    ASSERT_FALSE(theirs->is_visible());

    // The centre of slot 1 in a row of three 52 px buttons 4 px apart, 6 px off the bar's bottom.
    const Rect2 box = mine->rect();
    // With the bar at (340, 648) and 600 x 66 in size, the row is 3 x 52 + 2 x 4 = 164 px wide and
    // starts at 340 + 218 = 558. One step of 56 and half a button of 26 give x = 640; y is 648 +
    // 66 - 6 - 26 = 682.
    const Vector2 slot1{box.position.x + (box.size.x - (3 * 52 + 2 * 4)) / 2 + 56 + 26,
                        box.position.y + box.size.y - 6 - 26};
    WorldClick world;
    struct Case {
        const char* what;
        SpellbookPanelWidget* widget;
        Vector2 at;
        bool answered;
        size_t commands;
    };
    theirs->bar()->shown = true;  // another seat's bar, shown as the classic HUD's ghost may show one
    theirs->sync();
    // Taking a press and raising a command are separate answers. The point beside the buttons, x =
    // 342, is left of the row's start at 558 and passes through; the other seat's visible bar
    // takes the press but must not act for the seat to move.
    const Case cases[] = {
        {"a press on slot 1 of the current bar", mine, slot1, true, 1},
        {"a press beside the buttons", mine, {box.position.x + 2, slot1.y}, false, 0},
        {"a press on another seat's bar", theirs, slot1, true, 0},
    };
    for (const Case& c : cases) {
        r.queued.clear();
        // The swallowed mark of the previous case would otherwise carry over and spoil the second
        // one, which expects a press that is let through.
        world.reset();
        EXPECT_EQ(c.widget->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, c.at), &world), c.answered)
            << c.what;
        EXPECT_EQ(world.is_swallowed(), c.answered) << c.what << ": a press the bar takes never reaches the world";
        // The release gets the same answer as the press, and the commands are counted after both,
        // so a full click amounts to one command and not two.
        EXPECT_EQ(c.widget->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, false, c.at), &world),
                  c.answered)
            << c.what;
        ASSERT_EQ(r.queued.size(), c.commands) << c.what;
        if (c.commands) {
            EXPECT_EQ(r.queued[0].first, "spell");
            EXPECT_EQ(r.queued[0].second, std::vector<double>{1.0});
        }
    }

    // The number key gives the very same command.
    r.queued.clear();
    // The key is told by its layout character, with 0 as the first argument. Keys count from 1 and
    // slots from 0, so the 2 key gives argument 1.0, the same as the click on slot 1.
    InputEvent two = InputEvent::key(0, true, Key::layout_char(U'2'));
    EXPECT_TRUE(SpellbookPanelView::handle_key(*g.state().spell_panel, true, two));
    ASSERT_EQ(r.queued.size(), 1u);
    EXPECT_EQ(r.queued[0].first, "spell");
    EXPECT_EQ(r.queued[0].second, std::vector<double>{1.0});

    // No command where this machine does not drive the seat.
    // The watched match is let go again; the input replay, staged last, stays.
    struct Refusal {
        const char* what;
        std::function<void(Game&, bool)> stage;
    };
    const Refusal refusals[] = {{"a watched match", [](Game& m, bool on) { m.spectating().set_watching(on); }},
                                {"an input replay", [](Game& m, bool on) {
                                     if (on) m.log_replay().load(nlohmann::json::object(), {});
                                 }}};
    for (const Refusal& f : refusals) {
        r.queued.clear();
        // The state is staged for the press alone and taken back before the check, so a refusal
        // has to happen during the press itself.
        f.stage(g, true);
        mine->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, slot1), &world);
        f.stage(g, false);
        EXPECT_TRUE(r.queued.empty()) << f.what;
    }
    // An exhausted slot takes the press and raises nothing.
    r.queued.clear();
    // A spell is exhausted by its identity, not by slot number, so the pointer comes from the
    // current panel's own list; an equal spell made separately would not be the one in slot 1.
    g.state().spell_panel->exhaust_spell(g.state().spell_panel->spells[1].get());
    EXPECT_TRUE(mine->handle_pointer(InputEvent::mouse_button(MouseButton::LEFT, true, slot1), &world));
    EXPECT_TRUE(r.queued.empty());
}

TEST_F(SpellBarsTest, AButtonShowsTheIconElseTheShotsPictureCutToItsRegionCentredAndKeepingItsShape) {
    const std::string sheet = "Spells/Spell Sprite Sheet/spellicons.png";
    const TextureHandle t = UiPictures::texture(sheet);
    // The expected sizes come from the real picture, so a texture that failed to load has to stop
    // the test here.
    ASSERT_TRUE(TextureRegistry::shared().is_valid(t));
    const float w = static_cast<float>(TextureRegistry::shared().width(t));
    const float h = static_cast<float>(TextureRegistry::shared().height(t));
    ASSERT_GT(w, h) << "a strip of frames, wider than tall";
    struct Case {
        const char* what;
        std::string icon, shot;
        bool region;
        std::optional<Rect2> source;  // none: no picture drawn
        Vector2 size;
    };
    // A picture wider than tall is scaled by 52 / w to fill the button's width, and its height
    // shrinks by the same factor, to less than 52. The 40 x 40 region is square and so fills 52 x
    // 52.
    const float strip_h = 52.0f * h / w;
    const Case cases[] = {
        {"the icon, whole, fitted to the width", sheet, "", false, Rect2{0, 0, w, h}, {52, strip_h}},
        {"the shot's picture cut to its region", "", sheet, true, Rect2{40, 0, 40, 40}, {52, 52}},
        {"the shot's picture whole", "", sheet, false, Rect2{0, 0, w, h}, {52, strip_h}},
        {"the icon first, never cut", sheet, sheet, true, Rect2{0, 0, w, h}, {52, strip_h}},
        {"no picture", "", "", true, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        auto spell = std::make_shared<Spell>();
        spell->icon.path = c.icon;
        spell->projectile_texture.path = c.shot;
        spell->use_sprite_sheet_region = c.region;
        // The region is set in each case, and the flag decides whether it counts. The fourth case
        // has the flag on as well, to show that it applies to the shot's picture and not to the
        // icon.
        spell->sprite_sheet_region = SpellRect{40, 0, 40, 40};
        SpellbookPanel bar(0);
        bar.setup({spell});
        CanvasCommandList list;
        const Rect2 area{0, 0, 600, 66};
        SpellbookPanelView::draw(list, bar, area);
        const canvas::TextureRect* picture = nullptr;
        // Any textured rectangle in the list counts as the picture, so the button's own frame must
        // be drawn by other commands; otherwise the case without a picture would find one.
        for (const CanvasCommand& cmd : list.commands())
            if (const auto* tr = std::get_if<canvas::TextureRect>(&cmd)) picture = tr;
        // Past this check, picture and expected source are both there or both missing, so skipping
        // on a null picture also protects the reads of c.source below.
        ASSERT_EQ(picture != nullptr, c.source.has_value()) << c.what;
        if (!picture) continue;
        // A command without a source rectangle draws the whole texture. Filling in the full size
        // lets both ways of saying so pass.
        EXPECT_EQ(picture->source.value_or(Rect2{0, 0, w, h}).position, c.source->position) << c.what;
        EXPECT_EQ(picture->source.value_or(Rect2{0, 0, w, h}).size, c.source->size) << c.what;
        // The one button's box: centred in the 600 px area, 6 px off its bottom.
        const Rect2 button{274, 8, 52, 52};
        EXPECT_FLOAT_EQ(picture->rect.size.x, c.size.x) << c.what;
        EXPECT_FLOAT_EQ(picture->rect.size.y, c.size.y) << c.what;
        EXPECT_FLOAT_EQ(picture->rect.position.x + picture->rect.size.x / 2, button.position.x + 26) << c.what;
        EXPECT_FLOAT_EQ(picture->rect.position.y + picture->rect.size.y / 2, button.position.y + 26) << c.what;
    }
}

TEST_F(SpellBarsTest, TheHoveredButtonTellsItsSpellAndCharges) {
    SpellbookPanel bar(0);
    bar.headless = false;
    // No match is running to show this bar, so the flag is set by hand before the widget is made.
    bar.shown = true;
    auto spell = std::make_shared<Spell>();
    spell->spell_name = "Spark";
    spell->charges = 2;
    bar.setup({spell});
    SpellbookPanelWidget widget(bar);
    widget.fit({1280, 720});
    // The tooltip lookup takes a point relative to the widget. (640, 688) less the bar's corner
    // (340, 648) is (300, 40), inside the one button, which covers x 274..326 and y 8..60.
    const Vector2 centre = Vector2{640, 720 - 6 - 26} - widget.position();
    EXPECT_EQ(widget.tooltip_at(centre), SpellbookPanelView::tooltip(*spell, 2));
    EXPECT_NE(widget.tooltip_at(centre).find("\nCharges: 2"), std::string::npos);
    EXPECT_EQ(widget.tooltip_at({2, 2}), "") << "off the buttons";
}

}  // namespace
}  // namespace qel
