// The key binding page, the plain health list and the minimap's placement.

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "HudTestFolder.h"
#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollContainer.h"
#include "presentation/HealthBars.h"
#include "presentation/KeybindPanel.h"
#include "presentation/Keybinds.h"
#include "presentation/MinimapPlacement.h"
#include "ui/UiKit.h"
#include "units/Player.h"

namespace qel {
namespace {

// Gives each test a panel inside a scene tree and a key map of its own. The tree owns the panel,
// so `panel` is a plain pointer that is valid only as long as the tree. Keybinds keeps its map in
// static state, so the fixture must set it before use and clear it afterwards.
class KeybindPanelTest : public test::HudFolder {
protected:
    void SetUp() override {
        HudFolder::SetUp();
        UiKit::reset_caches();
        Keybinds::set_input_map(&map);
        panel = tree.root()->add(std::make_unique<KeybindPanel>());
    }
    void TearDown() override {
        // The map is a member and dies with the fixture, after TearDown. Without this line
        // Keybinds would keep pointing at a destroyed map when the next test starts.
        Keybinds::set_input_map(nullptr);
        HudFolder::TearDown();
    }
    // Takes the event by value so that a temporary can be passed. The consumed mark stays on the
    // copy, so tests that check it call handle_capture directly.
    void press(InputEvent e) { panel->handle_capture(e); }
    InputMap map;
    SceneTree tree;
    KeybindPanel* panel = nullptr;
};

TEST_F(KeybindPanelTest, AKeyTakenFromAnotherActionIsNamedInTheNote) {
    ASSERT_EQ(panel->key_buttons().size(), Keybinds::ACTIONS.size());
    EXPECT_EQ(panel->button_text("open_chat", 0), "T");
    EXPECT_EQ(panel->button_text("open_chat", 1), "-");
    // The capture waits on the first slot of move_left, which is the first row, hence the button
    // at [0][0] below.
    panel->start_capture("move_left", 0);
    EXPECT_EQ(panel->key_buttons()[0][0]->text(), KeybindPanel::WAITING);
    InputEvent t = InputEvent::key(Key::T, true, Key::layout_char(U't'));
    panel->handle_capture(t);
    EXPECT_TRUE(t.is_consumed());
    EXPECT_FALSE(panel->capturing());
    EXPECT_EQ(panel->note(), "T was on Chat - it is yours now.");
    // Chat had only T, so losing it leaves all three slots empty. move_left ends with T alone
    // because the capture replaced the key in slot 0 instead of adding one.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(panel->button_text("open_chat", slot), "-");
    EXPECT_EQ(Keybinds::keys("move_left"), std::vector<int>{Key::T});
}

TEST_F(KeybindPanelTest, EscapeLeftRightAndTheWheelNeverBind) {
    // `ends` tells whether the event closes the capture, `consumed` whether it is kept from
    // others. The two are separate: Escape does both, a left click closes the capture but passes
    // on, and the rest do neither.
    struct Case {
        InputEvent e;
        bool ends, consumed;
    };
    Case cases[] = {
        {InputEvent::key(Key::ESCAPE, true, Key::layout_special(Key::ESCAPE)), true, true},
        {InputEvent::mouse_button(MouseButton::LEFT, true, {-50, -50}), true, false},
        {InputEvent::mouse_button(MouseButton::RIGHT, true, {-50, -50}), false, false},
        {InputEvent::mouse_button(MouseButton::WHEEL_UP, true, {-50, -50}), false, false},
        {InputEvent::key(Key::T, true, 0, true), false, false},  // a repeat
    };
    for (Case& c : cases) {
        // Escape and the left click end the capture, so it is started anew for each case. After
        // the right button and the wheel it is still open, so starting over an open capture must
        // work too.
        panel->start_capture("move_left", 0);
        panel->handle_capture(c.e);
        EXPECT_EQ(!panel->capturing(), c.ends);
        EXPECT_EQ(c.e.is_consumed(), c.consumed);
        EXPECT_EQ(Keybinds::keys("move_left"), std::vector<int>{Key::Z}) << "the slot keeps its key";
    }
    panel->start_capture("move_left", 1);
    // The middle button does bind. It goes into slot 1 behind Z, stored as MOUSE_CODE plus the
    // button number so that keys and mouse buttons share one list of ints.
    press(InputEvent::mouse_button(MouseButton::MIDDLE, true, {-50, -50}));
    EXPECT_EQ(Keybinds::keys("move_left"), (std::vector<int>{Key::Z, Keybinds::MOUSE_CODE + MouseButton::MIDDLE}));
    panel->reset_defaults();
    EXPECT_EQ(panel->note(), "Keys reset to their defaults.");
    EXPECT_EQ(Keybinds::keys("move_left"), std::vector<int>{Key::Z});
}

// On its own the key list scrolls inside its area; in a page that scrolls
// itself the area grows to hold every row, so nothing scrolls inside the page.
TEST_F(KeybindPanelTest, InAScrollingPageTheKeyListHoldsEveryRow) {
    // Both passes use the same panel, so the second also shows that the setting can change after a
    // layout has been done.
    for (const bool page_scrolls : {false, true}) {
        SCOPED_TRACE(page_scrolls ? "in a scrolling page" : "on its own");
        panel->set_page_scrolls(page_scrolls);
        panel->set_size({900, 300});
        // Sizes and rectangles are read only after a frame and a layout pass, since the new size
        // and setting have to reach the list first.
        tree.run_frame(1.0 / 60);
        panel->update_layout();
        const ScrollContainer* list = panel->list();
        ASSERT_TRUE(list);
        EXPECT_GE(list->size().y, KeybindPanel::LIST_HEIGHT);
        EXPECT_EQ(list->scrollbar_visible(), !page_scrolls);
        EXPECT_EQ(list->max_scroll() > 0.0f, !page_scrolls);
        // The last button of the last row is the lowest one, so if its bottom edge is inside the
        // list, the rows above fit as well.
        const Button* last = panel->key_buttons().back().back();
        const float last_bottom = last->global_rect().end().y;
        if (page_scrolls) {
            EXPECT_LE(last_bottom, list->global_rect().end().y) << "the last row is inside the list";
        }
    }
}

TEST(HealthBars, RowsFollowTheHealthEvents) {
    SceneTree tree;
    Player a("Player", NullLookPorts::player_look()), b("Player", NullLookPorts::player_look());
    a.MAX_HP = 250;
    a.hp = 200;
    auto* bars = tree.root()->add(std::make_unique<HealthBars>());
    // The health is set before setup, so the bar must start at the current 200 and not at the
    // maximum of 250.
    bars->setup({&a, &b});
    ASSERT_EQ(bars->bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars->bars[0]->value(), 200);
    // The event carries the health and then the maximum. 480 is above the old maximum of 250, so
    // the row has to take over both numbers, and it takes them from the event, as a.hp is not
    // touched here.
    a.hp_changed.emit(480, 500);
    EXPECT_DOUBLE_EQ(bars->bars[0]->max_value(), 500);
    EXPECT_DOUBLE_EQ(bars->bars[0]->value(), 480);
    EXPECT_EQ(bars->labels[0]->text(), "480");
    // The last argument is the row. Two players give rows 0 and 1, so 7 must be ignored and not
    // used as an index; the test only needs the call to return.
    bars->on_hp_changed(1, 1, 7);  // no such row
}

TEST(MinimapPlacement, GrowsAboveScaleOneAndSitsInTheCorner) {
    struct Case {
        double scale;
        Rect2 want;
    };
    // The margin to the right and bottom edges is 5 times the scale, so scale 3 leaves 15. The
    // size stays 300 by 150 up to scale 2 and reaches 360 by 180 at 3. A scale of 100 is held to a
    // margin of 20 and a size of 480 by 240, and NAN gives the smallest size with no margin.
    const Case cases[] = {
        {1, Rect2{1280 - 5 - 300, 720 - 5 - 150, 300, 150}},     {2, Rect2{1280 - 10 - 300, 720 - 10 - 150, 300, 150}},
        {3, Rect2{1280 - 15 - 360, 720 - 15 - 180, 360, 180}},   {NAN, Rect2{1280 - 300, 720 - 150, 300, 150}},
        {100, Rect2{1280 - 20 - 480, 720 - 20 - 240, 480, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimapPlacement::place({1280, 720}, {300, 150}, {1920, 960}, c.scale), c.want) << c.scale;
}

}  // namespace
}  // namespace qel
