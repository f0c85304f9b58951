// Touch control rules that need no match, and the window keys.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "core/LocalInput.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FpsDisplay.h"
#include "presentation/TouchControls.h"

namespace qel {
namespace {

// Checks touch control rules and window keys on bare objects, with no match running. TouchControls
// lays itself out in set_size, takes events through first_pass and second_pass, and is tied to a
// LocalInput, and to a router if given one, from attach until it is detached or destroyed. The
// last two tests feed FpsDisplay key events and frames, with what it needs from outside supplied
// as lambdas.
TEST(TouchControls, ScaleAndZoomFollowTheWindow) {
    struct Case {
        Vector2 window;
        double scale, zoom;
    };
    // The wanted scales fit the smaller of width / 560 and height / 360, the zooms height / 480,
    // both held to 1..4. At 1000 x 720 the width decides, since 1.79 is below 2; at 3840 x 2160 a
    // zoom of 4.5 is cut to 4.
    const Case cases[] = {
        {{1280, 720}, 2.0, 1.5},  {{1920, 1080}, 3.0, 2.25}, {{1000, 720}, 1000.0 / 560.0, 1.5},
        {{3840, 2160}, 4.0, 4.0}, {{320, 200}, 1.0, 1.0},    {{0, 0}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TouchControls::hud_scale_for(c.window), c.scale) << c.window.x << " x " << c.window.y;
        EXPECT_DOUBLE_EQ(TouchControls::zoom_for(c.window), c.zoom) << c.window.x << " x " << c.window.y;
    }
}

TEST(TouchControls, FullIncrementsAreTheFirstThatReachAFullCharge) {
    // A charge that saturates at 240 increments.
    const auto power = [](int64_t n) { return static_cast<double>(std::min<int64_t>(n, 240)); };
    EXPECT_EQ(TouchControls::full_increments(power), 240);
    // A charge that is missing, or is the same for every count, has nothing to build up and gives
    // 0.
    EXPECT_EQ(TouchControls::full_increments(nullptr), 0);
    EXPECT_EQ(TouchControls::full_increments([](int64_t) { return 1.0; }), 0);
}

TEST(TouchControls, BadTouchesAndSizesAreDropped) {
    TouchControls tc;
    tc.set_size({1280, 720});
    const float slider_x = tc.slider_rect().position.x;
    tc.set_size({0, 0});
    tc.set_size({NAN, 720});
    EXPECT_EQ(tc.size().x, 1280) << "a zero or broken size keeps the layout";
    EXPECT_EQ(tc.slider_rect().position.x, slider_x);
    InputEvent nan = InputEvent::touch(0, true, {NAN, 3});
    // The two bad touches are answered differently: the NAN one is reported as taken, so it goes
    // no further, while the unknown lift is refused by both passes and left to others.
    EXPECT_TRUE(tc.first_pass(nan));
    InputEvent unknown = InputEvent::touch(7, false, {10, 10});
    EXPECT_FALSE(tc.first_pass(unknown)) << "the lift of an unknown finger is nobody's";
    EXPECT_FALSE(tc.second_pass(unknown));
    EXPECT_FALSE(tc.take_fire());
}

TEST(TouchControls, LeavingPutsEverythingBackAsItWas) {
    LocalInput local;
    InputRouter router;
    {
        TouchControls tc;
        tc.attach(local, &router, false);
        EXPECT_EQ(local.touch, &tc);
        EXPECT_TRUE(router.emulates_touch_from_mouse());
    }
    // Leaving the scope is enough: the destructor clears local.touch, which would otherwise point
    // at a dead object.
    EXPECT_EQ(local.touch, nullptr);
    EXPECT_FALSE(router.emulates_touch_from_mouse());
    // Emulation is now on before attach, so the controls must restore the earlier setting and not
    // merely switch it off.
    router.set_emulate_touch_from_mouse(true);
    {
        TouchControls tc;
        tc.attach(local, &router, false);
    }
    EXPECT_TRUE(router.emulates_touch_from_mouse()) << "emulation that was on stays on";
}

TEST(TouchControls, TheSafeAreaIsScaledToTheOverlayAndCutToIt) {
    struct Case {
        const char* name;
        std::optional<Rect2> safe;  // window pixels
        Vector2 window;
        bool mobile;
        Rect2 want;  // overlay pixels (1280 x 720)
    };
    const Rect2 whole{0, 0, 1280, 720};
    // Window pixels are scaled by 1280 / 2400 across and 720 / 1080 down: in the notch case 120
    // becomes 64, 2280 becomes 1216 and 1050 becomes 700. Unusable input falls back to the whole
    // overlay.
    const Case cases[] = {
        {"desktop ignores it", Rect2{88, 0, 2000, 1080}, {2400, 1080}, false, whole},
        {"no area", std::nullopt, {2400, 1080}, true, whole},
        {"notch left and bar below", Rect2{120, 0, 2280, 1050}, {2400, 1080}, true, {64, 0, 1216, 700}},
        {"cut to the overlay", Rect2{-50, -20, 3000, 2000}, {2400, 1080}, true, whole},
        {"no window size", Rect2{10, 0, 100, 100}, {0, 0}, true, whole},
        {"an empty area", Rect2{100, 100, 0, 50}, {2400, 1080}, true, whole},
        {"broken numbers", Rect2{NAN, 0, 10, 10}, {2400, 1080}, true, whole},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchControls::safe_rect_for(c.safe, c.window, {1280, 720}, c.mobile), c.want) << c.name;
}

TEST(TouchControls, OnAMobileDeviceTheButtonsKeepInsideTheSafeArea) {
    LocalInput local;
    TouchControls plain, notched;
    // Both controls get the same safe area; the last argument of attach is what sets them apart.
    for (TouchControls* tc : {&plain, &notched}) {
        tc->safe_area = [] { return std::optional<Rect2>(Rect2{120, 54, 2160, 1026}); };
        tc->window_pixels = [] { return Vector2{2400, 1080}; };
    }
    plain.attach(local, nullptr, false);
    // The two share one LocalInput, which holds a single touch pointer, so plain leaves before
    // notched attaches. Its layout still follows set_size afterwards.
    plain.detach();
    notched.attach(local, nullptr, true);
    plain.set_size({1280, 720});
    notched.set_size({1280, 720});
    // Safe area in the overlay: x 64..1216, top 36.
    for (const char* id : {"move_left", "move_right", "cancel"})
        EXPECT_FLOAT_EQ(notched.button(id)->centre.x, plain.button(id)->centre.x + 64) << id;
    for (const char* id : {"long_jump", "high_jump", "cycle", "menu", "cast"})
        EXPECT_FLOAT_EQ(notched.button(id)->centre.x, plain.button(id)->centre.x - 64) << id;
    // The area's bottom is (54 + 1026) x 720 / 1080 = 720, the overlay's own edge, so this button
    // keeps its height, while the slider is pushed down by the top inset.
    EXPECT_FLOAT_EQ(notched.button("move_left")->centre.y, plain.button("move_left")->centre.y);
    EXPECT_FLOAT_EQ(notched.slider_rect().position.x, plain.slider_rect().position.x - 64);
    EXPECT_FLOAT_EQ(notched.slider_rect().position.y, plain.slider_rect().position.y + 36);
    notched.detach();
}

TEST(WindowKeys, F11AndAltEnterToggleOncePerPress) {
    FpsDisplay fps;
    int toggles = 0;
    fps.toggle_fullscreen = [&] { ++toggles; };
    KeyModifiers alt;
    alt.alt = true;
    struct Case {
        InputEvent e;
        bool toggles;
    };
    Case cases[] = {
        {InputEvent::key(Key::F11, true, Key::layout_special(Key::F11)), true},
        {InputEvent::key(Key::F11, true, Key::layout_special(Key::F11), true), false},  // held: repeats
        {InputEvent::key(Key::F11, false, Key::layout_special(Key::F11)), false},
        {InputEvent::key(Key::ENTER, true, Key::layout_special(Key::ENTER), false, alt), true},
        {InputEvent::key(Key::ENTER, true, Key::layout_special(Key::ENTER)), false},
        {InputEvent::key(Key::KP_ENTER, true, Key::layout_special(Key::KP_ENTER), false, alt), false},
    };
    // The events are not const because handling marks them consumed; the return value, that mark
    // and the callback must agree.
    for (Case& c : cases) {
        toggles = 0;
        EXPECT_EQ(fps.handle_window_key(c.e), c.toggles);
        EXPECT_EQ(c.e.is_consumed(), c.toggles);
        EXPECT_EQ(toggles, c.toggles ? 1 : 0);
    }
    fps.fps = [] { return 59; };
    EXPECT_EQ(fps.label_text(), "FPS: 59");
}

// The counter goes on counting while a match holds and pauses the tree,
// and keeps below what a match asks it to keep below.
TEST(FpsCounter, CountsThroughAPausedTreeAndKeepsBelowTheMatchsCards) {
    SceneTree tree;
    auto* fps = tree.root()->add(std::make_unique<FpsDisplay>());
    fps->set_enabled(true, false);
    tree.set_paused(true);
    // 61 frames carry the clock just past one full second.
    for (int i = 0; i < 61; ++i) tree.run_frame(1.0 / 60);
    EXPECT_EQ(fps->label_text(), "FPS: 60");
    EXPECT_FLOAT_EQ(fps->label_top(), 8.0f);
    // The wanted tops fit below + 4 with a floor of 8: 103 gives 107, while 0, -5 and NAN stay at
    // 8.
    for (const auto& [below, top] : {std::pair{0.0f, 8.0f}, {103.0f, 107.0f}, {-5.0f, 8.0f}, {NAN, 8.0f}}) {
        fps->keep_below = [below = below] { return below; };
        EXPECT_FLOAT_EQ(fps->label_top(), top) << below;
    }
}

}  // namespace
}  // namespace qel
