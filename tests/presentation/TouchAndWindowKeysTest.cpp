// Touch control rules that need no match, and the window keys.

#include <gtest/gtest.h>

#include "core/LocalInput.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "presentation/FpsDisplay.h"
#include "presentation/TouchControls.h"

namespace qel {
namespace {

TEST(TouchControls, ScaleAndZoomFollowTheWindow) {
    struct Case {
        Vector2 window;
        double scale, zoom;
    };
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
    EXPECT_EQ(local.touch, nullptr);
    EXPECT_FALSE(router.emulates_touch_from_mouse());
    router.set_emulate_touch_from_mouse(true);
    {
        TouchControls tc;
        tc.attach(local, &router, false);
    }
    EXPECT_TRUE(router.emulates_touch_from_mouse()) << "emulation that was on stays on";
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
    for (Case& c : cases) {
        toggles = 0;
        EXPECT_EQ(fps.handle_window_key(c.e), c.toggles);
        EXPECT_EQ(c.e.is_consumed(), c.toggles);
        EXPECT_EQ(toggles, c.toggles ? 1 : 0);
    }
    fps.fps = [] { return 59; };
    EXPECT_EQ(fps.label_text(), "FPS: 59");
}

}  // namespace
}  // namespace qel
