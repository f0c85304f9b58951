/*
 * Checks the window's context, scale, events, full screen, clipboard and frame cap against a real
 * SDL window, and the headless switch on its own. The window tests share a hidden window that
 * outlives each of them, so a test that changes the scale, the cap or the signal connections puts
 * them back before it ends. Without a display those tests skip.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/gfx/gl/MediaMode.h"

namespace qel {
namespace {

TEST(GlWindow, OpensACoreContextOfAtLeast33) {
    QEL_REQUIRE_WINDOW(window);
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_EQ(window->width(), 320);
    EXPECT_EQ(window->height(), 240);
    EXPECT_GE(window->pixel_width(), 320);
    EXPECT_GT(window->content_scale(), 0.0f);
}

TEST(GlWindow, ContentScaleMultipliesThePixelDensityAndRefusesNonsense) {
    QEL_REQUIRE_WINDOW(window);
    // Read while the multiplier is still 1, so this is the bare pixel density that the later
    // values are compared with.
    const float density = window->content_scale();
    window->set_content_scale(2.0f);
    EXPECT_FLOAT_EQ(window->content_scale(), 2.0f * density);
    window->set_content_scale(0.0f);
    window->set_content_scale(-1.0f);
    // NaN compares false with everything, so a plain `<= 0` test would let it through.
    window->set_content_scale(NAN);
    EXPECT_FLOAT_EQ(window->content_scale(), 2.0f * density);
    window->set_content_scale(1.0f);
}

TEST(GlWindow, FocusAndCloseEventsAreReported) {
    QEL_REQUIRE_WINDOW(window);
    std::vector<bool> focus;
    auto id = window->focus_changed.connect([&](bool f) { focus.push_back(f); });
    int closes = 0;
    auto cid = window->close_asked.connect([&] { ++closes; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->sdl_window());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // SDL copies an event when it is pushed, so the same `e` can be queued again and then changed.
    SDL_PushEvent(&e);  // a repeated loss is reported once
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    int seen = 0;
    EXPECT_TRUE(window->poll_events([&](const SDL_Event& ev) { seen += ev.type == SDL_WINDOWEVENT; }));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    // A lower bound, because the system may add window events of its own to the three pushed here.
    EXPECT_GE(seen, 3);
    EXPECT_TRUE(window->has_focus());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->poll_events());
    EXPECT_EQ(closes, 1);
    // The slots capture locals by reference, so leaving them connected to the shared window would
    // dangle after this test.
    window->focus_changed.disconnect(id);
    window->close_asked.disconnect(cid);
}

TEST(GlWindow, FullScreenTogglesAndQueries) {
    QEL_REQUIRE_WINDOW(window);
    EXPECT_FALSE(window->is_fullscreen());
    window->set_fullscreen(true);
    EXPECT_TRUE(window->is_fullscreen());
    window->set_fullscreen(false);
    EXPECT_FALSE(window->is_fullscreen());
}

TEST(GlWindow, ClipboardRoundTrip) {
    QEL_REQUIRE_WINDOW(window);
    ASSERT_TRUE(GlWindow::set_clipboard_text("wendrel \xC3\xA9 42"));
    EXPECT_EQ(GlWindow::clipboard_text(), "wendrel \xC3\xA9 42");
}

TEST(GlWindow, FrameCapSpacesSwaps) {
    QEL_REQUIRE_WINDOW(window);
    window->set_max_fps(200);
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int i = 0; i < 10; ++i) window->swap();
    // At 200 a second swaps are 5 ms apart. If the first one passes without a wait, nine gaps
    // remain, which is 45 ms.
    const double seconds = double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    // Ten frames at no more than 200 a second cannot take under 45 ms.
    EXPECT_GE(seconds, 0.045);
    window->set_max_fps(0);
    EXPECT_EQ(window->max_fps(), 0);
}

TEST(MediaMode, HeadlessFlagOrNoDisplayMeansNoWindow) {
    const char* with_flag[] = {"qel", "--map", "3", "--headless"};
    // The flag has to match as a whole word: a longer argument that merely starts with it doesn't
    // count.
    const char* without[] = {"qel", "--headless-ish"};
    EXPECT_TRUE(MediaMode::headless_requested(4, with_flag));
    EXPECT_FALSE(MediaMode::headless_requested(2, without));
    EXPECT_FALSE(MediaMode::wants_window(4, with_flag));
    EXPECT_EQ(MediaMode::wants_window(2, without), MediaMode::display_available());
}

}  // namespace
}  // namespace qel
