// Which control gets a pointer event: mouse filters, drawing order, layers,
// clipping, pointer capture, popups, modal veils and the content scale.

#include "UiFixture.h"

#include <limits>

#include "platform/gfx/CanvasLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TooltipPanel.h"
#include "platform/ui/VBoxContainer.h"

namespace qel::test {
namespace {

using Routing = UiFixture;

TEST_F(Routing, MouseFiltersDecideWhoSeesAPressAndWhetherItIsUsed) {
    struct Case {
        MouseFilter child, parent;
        std::string receivers;
        bool used;
    };
    // Receivers are listed in the order they get the event. STOP ends the walk, PASS hands it to
    // the parent, and IGNORE takes the control out of the hit test. Passing goes up the tree and
    // not to what lies behind, so B hears nothing in the third row although it covers the same
    // point.
    const std::vector<Case> cases = {
        {MouseFilter::STOP, MouseFilter::STOP, "C", true},
        {MouseFilter::PASS, MouseFilter::STOP, "CP", true},
        {MouseFilter::PASS, MouseFilter::PASS, "CP", false},  // passes up, nobody stops it
        {MouseFilter::IGNORE, MouseFilter::STOP, "P", true},
        {MouseFilter::IGNORE, MouseFilter::IGNORE, "B", true},  // falls through to the one behind
    };
    for (const Case& k : cases) {
        auto* behind = add<Control>("B");
        behind->set_offsets(0, 0, 100, 100);
        auto* parent = add<Control>("P");
        parent->set_offsets(0, 0, 100, 100);
        parent->set_mouse_filter(k.parent);
        auto* child = parent->make_child<Control>("C");
        child->set_offsets(0, 0, 50, 50);
        child->set_mouse_filter(k.child);
        std::string got;
        for (Control* c : {child, parent, behind})
            c->gui_input.connect([&got, c](const UiEvent& e) {
                // Only button events are logged, so any motion or hover event cannot disturb the
                // expected string.
                if (e.kind == UiEvent::Kind::POINTER_BUTTON) got += c->name();
            });
        layout();
        EXPECT_EQ(press({10, 10}), k.used) << k.receivers;
        release({10, 10});
        // Press and release each walk the same path, so "CP" is logged as "CPCP".
        EXPECT_EQ(got, k.receivers + k.receivers);
        // Both trees go before the next row, whose controls cover the same area. It also has to
        // happen while got is alive, since the handlers hold a reference to it. The child goes
        // with its parent.
        behind->free_now();
        parent->free_now();
    }
}

TEST_F(Routing, DrawingOrderLayersAndClippingDecideTheHit) {
    auto* high = add<Control>("High");
    high->set_offsets(0, 0, 100, 100);
    high->set_z_index(1);
    auto* later = add<Control>("Later");
    later->set_offsets(0, 0, 100, 100);
    layout();
    EXPECT_EQ(vp->control_at({10, 10}), high);  // z beats tree order

    // The layer's offset moves the control to x 100 to 150 on screen. The point (120, 10) is
    // therefore (20, 10) in its own space, while (60, 10) misses it and still finds High.
    auto* layer = screen->make_child<CanvasLayer>(5);
    layer->set_offset({100, 0});
    auto* on_layer = layer->make_child<Control>("OnLayer");
    on_layer->set_offsets(0, 0, 50, 50);
    layout();
    EXPECT_EQ(vp->control_at({120, 10}), on_layer);
    EXPECT_EQ(UiViewport::to_local(*on_layer, {120, 10}), Vector2(20, 10));
    EXPECT_EQ(vp->control_at({60, 10}), high);

    auto* clipper = add<Control>("Clipper");
    clipper->set_offsets(300, 0, 350, 50);
    clipper->set_clip_contents(true);
    auto* sticking_out = clipper->make_child<Control>("Out");
    // Reaches to x 500, but its parent's clip ends at 350. The point (400, 10) is inside the
    // child's rectangle and still hits nothing, because the root control ignores the mouse.
    sticking_out->set_offsets(0, 0, 200, 50);
    layout();
    EXPECT_EQ(vp->control_at({320, 10}), sticking_out);
    EXPECT_EQ(vp->control_at({400, 10}), nullptr);
}

TEST_F(Routing, ButtonKeepsThePointerFromPressToRelease) {
    auto* button = add<Button>("Go");
    button->set_offsets(0, 0, 100, 30);
    int presses = 0, ups = 0;
    button->pressed.connect([&] { ++presses; });
    button->button_up.connect([&] { ++ups; });
    layout();

    move({10, 10});
    press({10, 10});
    EXPECT_EQ(button->draw_mode(), ButtonDrawMode::PRESSED);
    // The pointer is far off the button, yet the motion is used: the press captured it. The NORMAL
    // look tells the user that letting go here does nothing.
    EXPECT_TRUE(move({300, 300}));  // still the button's
    EXPECT_EQ(button->draw_mode(), ButtonDrawMode::NORMAL);
    release({300, 300});
    EXPECT_EQ(presses, 0);  // released outside: cancelled
    // button_up reports the end of the hold even when the press is cancelled, so code that pairs
    // it with a press is not left waiting.
    EXPECT_EQ(ups, 1);

    click({10, 10});
    EXPECT_EQ(presses, 1);
}

TEST_F(Routing, HoverEntersAndLeavesInOrder) {
    auto* a = add<Control>("A");
    a->set_offsets(0, 0, 50, 50);
    auto* b = add<Control>("B");
    b->set_offsets(60, 0, 110, 50);
    std::string log;
    for (Control* c : {a, b}) {
        c->mouse_entered.connect([&log, c] { log += "+" + c->name(); });
        c->mouse_exited.connect([&log, c] { log += "-" + c->name(); });
    }
    layout();
    move({10, 10});
    // Still inside A, so this must add nothing to the log. The next move jumps straight from A to
    // B, and A's exit has to come before B's entry.
    move({20, 10});
    move({70, 10});
    move({500, 10});
    EXPECT_EQ(log, "+A-A+B-B");
    // Only the root control lies at (500, 10), and it ignores the mouse, so nothing counts as
    // hovered.
    EXPECT_EQ(vp->hovered(), nullptr);
}

TEST_F(Routing, PointerEventsWithoutNumbersAreDropped) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_offsets(0, 0, 200, 100);
    // Content 400 high in an area of 100 leaves room to scroll. Without it the position would stay
    // at 0 whether or not the bad wheel event was dropped.
    scroll->make_child<Control>()->set_custom_minimum_size({0, 400});
    layout();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(vp->push_event(UiEvent::wheel_event({20, 20}, nan)));
    EXPECT_FALSE(vp->push_event(UiEvent::motion({nan, 5})));
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
    // A good event after the bad ones shows that no NaN got into the scroll position: one notch
    // down still moves it by 40.
    EXPECT_TRUE(vp->push_event(UiEvent::wheel_event({20, 20}, -1.0f)));
    EXPECT_EQ(scroll->scroll_vertical(), 40.0f);
}

TEST_F(Routing, WheelPassesButtonsOnItsWayToTheScrollArea) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_offsets(0, 0, 200, 100);
    auto* list = scroll->make_child<VBoxContainer>();
    // Ten rows of at least 30 make 300 or more in an area of 100. The point (20, 20) is on the
    // first row, so the wheel meets a button before it can reach the scroll area.
    for (int i = 0; i < 10; ++i) list->make_child<Button>("Row")->set_custom_minimum_size({0, 30});
    layout();
    EXPECT_TRUE(vp->push_event(UiEvent::wheel_event({20, 20}, -1.0f)));
    EXPECT_EQ(scroll->scroll_vertical(), 40.0f);
    // At the top already: a wheel up is not used by the list but the button
    // under the pointer still stops it.
    scroll->set_scroll_vertical(0);
    EXPECT_TRUE(vp->push_event(UiEvent::wheel_event({20, 20}, 1.0f)));
    // Nothing but the root control is at this point, so the wheel event is reported as unused.
    EXPECT_FALSE(vp->push_event(UiEvent::wheel_event({500, 500}, 1.0f)));
}

TEST_F(Routing, PressOutsideAnOpenPopupClosesItAndIsUsedUp) {
    auto* option = add<OptionButton>();
    option->add_item("Fire");
    option->add_item("Frost");
    option->set_offsets(0, 0, 120, 24);
    auto* behind = add<Button>("Behind");
    // Lies exactly where the outside press lands, so a press that leaked past the popup would be
    // counted.
    behind->set_offsets(300, 300, 400, 330);
    int behind_presses = 0;
    behind->pressed.connect([&] { ++behind_presses; });
    layout();

    click({10, 10});
    ASSERT_TRUE(option->popup()->is_open());
    EXPECT_EQ(vp->top_popup(), option->popup());
    // The press is used although all it does is close the popup. The button behind never sees it,
    // so the release that follows has no press to complete.
    EXPECT_TRUE(press({350, 310}));
    EXPECT_FALSE(option->popup()->is_open());
    release({350, 310});
    EXPECT_EQ(behind_presses, 0);
    EXPECT_EQ(vp->open_popup_count(), 0u);
}

TEST_F(Routing, ModalVeilTakesEveryPointerEvent) {
    auto* behind = add<Button>("Behind");
    behind->set_offsets(0, 0, 100, 30);
    int behind_presses = 0;
    behind->pressed.connect([&] { ++behind_presses; });
    auto* dialog = add<ModalDialog>();
    dialog->panel()->make_child<Label>("Sure?");
    int veil = 0;
    dialog->veil_pressed.connect([&] { ++veil; });
    dialog->open();
    // Laid out after opening, so that the veil has its size before the first click.
    layout();

    EXPECT_TRUE(click({10, 10}));
    EXPECT_TRUE(vp->push_event(UiEvent::wheel_event({10, 10}, 1.0f)));
    EXPECT_EQ(behind_presses, 0);
    // The click counts once and the wheel event not at all, though both are used. With closing on
    // a veil press not yet turned on, the dialog stays open.
    EXPECT_EQ(veil, 1);
    EXPECT_TRUE(dialog->is_open());
    dialog->set_close_on_veil_press(true);
    // This click closes the dialog but is still spent on the veil. The count of 1 at the end comes
    // from the next click alone, which finds no veil in its way.
    click({10, 10});
    EXPECT_FALSE(dialog->is_open());
    click({10, 10});
    EXPECT_EQ(behind_presses, 1);
}

TEST_F(Routing, OptionListInsideAModalDialogOpensOverItsVeil) {
    auto* dialog = add<ModalDialog>();
    auto* option = dialog->panel()->make_child<OptionButton>();
    option->add_item("Two seats");
    option->add_item("Four seats");
    dialog->open();
    layout();
    // The panel decides where the button ends up, so its position is read after the layout rather
    // than written as a number.
    const Vector2 at = option->global_rect().center();
    click(at);
    ASSERT_TRUE(option->popup()->is_open());
    const Rect2 row = option->popup()->item_rect(1);
    // item_rect is in the popup's own space, so the popup's global position is added to get a
    // point to click. If the veil lay over the list, this click would go to the veil and nothing
    // would be selected.
    const Vector2 second = option->popup()->global_position() + row.center();
    click(second);
    EXPECT_EQ(option->selected(), 1);
    EXPECT_TRUE(dialog->is_open());
}

TEST_F(Routing, ContentScaleMapsWindowPixelsToLogicalUnits) {
    ContentScale scale;
    scale.mode = StretchMode::CANVAS_ITEMS;
    scale.aspect = StretchAspect::KEEP;
    // A window of 800 x 600 over a base of 400 x 300 gives a scale of 2. The shapes match, so
    // there are no bars and no offset.
    scale.base_size = {400, 300};
    vp->set_content_scale(scale);
    EXPECT_EQ(vp->logical_size(), Vector2(400, 300));
    auto* button = add<Button>("Go");
    button->set_offsets(10, 10, 60, 30);
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    layout();
    click({30, 30});  // window pixels: logical (15, 15)
    EXPECT_EQ(presses, 1);
    click({130, 30});  // logical (65, 15): beside it
    EXPECT_EQ(presses, 1);
}

TEST(ContentScaleMap, FitsTheBaseSizeToTheWindow) {
    struct Case {
        StretchMode mode;
        StretchAspect aspect;
        float factor;
        Vector2 window, logical, offset;
        float scale;
    };
    // The rows leave base_size at its default, and the results rest on that being 1280 x 720. KEEP
    // in 1280 x 1024 takes the smaller ratio, 1, and centres the picture: (1024 - 720) / 2 = 152.
    // EXPAND in 2560 x 1200 takes 1200 / 720, about 1.667, and widens the logical size to 2560 /
    // 1.667 = 1536 instead of adding bars.
    const Case cases[] = {
        {StretchMode::DISABLED, StretchAspect::KEEP, 1.0f, {800, 600}, {800, 600}, {0, 0}, 1.0f},
        {StretchMode::DISABLED, StretchAspect::KEEP, 2.0f, {800, 600}, {400, 300}, {0, 0}, 2.0f},
        {StretchMode::CANVAS_ITEMS, StretchAspect::KEEP, 1.0f, {1920, 1080}, {1280, 720}, {0, 0}, 1.5f},
        {StretchMode::CANVAS_ITEMS, StretchAspect::KEEP, 1.0f, {1280, 1024}, {1280, 720}, {0, 152}, 1.0f},
        {StretchMode::CANVAS_ITEMS, StretchAspect::EXPAND, 1.0f, {1280, 1024}, {1280, 1024}, {0, 0}, 1.0f},
        {StretchMode::CANVAS_ITEMS, StretchAspect::EXPAND, 1.0f, {2560, 1200}, {1536, 720}, {0, 0}, 2560.0f / 1536.0f},
        {StretchMode::CANVAS_ITEMS, StretchAspect::KEEP, 1.0f, {0, 0}, {0, 0}, {0, 0}, 1.0f},  // minimised
    };
    for (const Case& c : cases) {
        ContentScale s;
        s.mode = c.mode;
        s.aspect = c.aspect;
        s.factor = c.factor;
        const ContentScale::Mapping m = s.map(c.window);
        EXPECT_EQ(m.logical_size, c.logical) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(m.offset, c.offset);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        // A point must survive the way to logical units and back. The minimised window has no area
        // to map, so it is left out.
        if (c.window.x > 0) {
            EXPECT_EQ(m.to_window(m.to_logical({100, 100})), Vector2(100, 100));
        }
    }
}

TEST_F(Routing, TooltipShowsAfterTheDelayBesideThePointer) {
    auto* button = add<Button>("Close");
    button->set_offsets(0, 0, 100, 30);
    button->set_tooltip_text("Close (Esc)");
    auto* other = add<Control>("Other");
    other->set_offsets(200, 0, 300, 30);
    layout();

    move({10, 10});
    frames(4);  // 0.4 s
    EXPECT_FALSE(vp->tooltip_visible());
    // Six frames of 0.1 s make 0.6 s, so the delay must end after 0.4 s and by 0.6 s.
    frames(2);
    ASSERT_TRUE(vp->tooltip_visible());
    EXPECT_EQ(vp->tooltip_text(), "Close (Esc)");
    // The pointer at (10, 10) plus an offset of (12, 18).
    EXPECT_EQ(vp->tooltip_panel()->global_position(), Vector2(22, 28));
    // The point is inside both the tooltip and the button, whose height is 30. If the tooltip took
    // it, the button would lose its hover as soon as its own tooltip appeared.
    EXPECT_EQ(vp->control_at({25, 29}), button);  // the tooltip never takes the pointer

    move({250, 10});
    EXPECT_FALSE(vp->tooltip_visible());
    move({10, 10});
    // A press cancels the tooltip for the rest of this hover. The ten frames after it last 1 s,
    // well past the delay.
    press({10, 10});
    release({10, 10});
    frames(10);
    EXPECT_FALSE(vp->tooltip_visible());  // not again until the pointer leaves
}

TEST_F(Routing, FullScreenTogglesThroughTheWindowHook) {
    EXPECT_FALSE(vp->is_fullscreen());
    vp->toggle_fullscreen();  // headless: only the flag
    EXPECT_TRUE(vp->is_fullscreen());
    bool window_full = false;
    std::vector<bool> asked;
    // From here the window's answer counts and not the viewport's own flag. The flag was left
    // true, yet the first toggle asks for true because the window says it is not full screen.
    vp->hooks().is_fullscreen = [&] { return window_full; };
    vp->hooks().set_fullscreen = [&](bool on) {
        asked.push_back(on);
        window_full = on;
    };
    vp->toggle_fullscreen();
    vp->toggle_fullscreen();
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(Routing, CursorShapeFollowsTheHoveredControl) {
    auto* edit = add<LineEdit>();
    edit->set_offsets(0, 0, 100, 30);
    std::vector<CursorShape> told;
    vp->hooks().set_cursor = [&](CursorShape s) { told.push_back(s); };
    layout();
    move({10, 10});
    EXPECT_EQ(vp->cursor_shape(), CursorShape::IBEAM);
    move({500, 500});
    // The hook hears of each change of shape once. With nothing hovered the shape goes back to the
    // arrow.
    EXPECT_EQ(told, (std::vector<CursorShape>{CursorShape::IBEAM, CursorShape::ARROW}));
}

}  // namespace
}  // namespace qel::test
