/*
 * Drives a whole frame loop from SDL's event queue to the pixels of a captured frame. A pushed Q
 * key passes through the router into the input map, the tree draws a red square, and the
 * screenshot is sampled inside and outside it. A second frame checks that an unchanged item isn't
 * drawn again, and a quit event makes `frame` return false.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/input/InputMap.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

struct Square : Node2D {
    int draws = 0;
    void on_draw(CanvasCommandList& canvas) override {
        ++draws;
        canvas.draw_rect({0, 0, 40, 40}, Color(1, 0, 0));
    }
};

// Its own window: the loop owns one.
TEST(GlFrameLoop, AFrameRoutesInputRunsTheTreeAndDrawsIt) {
    SceneTree tree;
    GlFrameLoop loop(tree);
    WindowSettings s;
    s.width = 160;
    s.height = 120;
    s.hidden = true;
    s.vsync = false;
    if (!loop.open(s)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    InputMap map;
    auto* router = tree.root()->add(std::make_unique<InputRouter>(map));
    map.add_action("skip_turn");
    map.add_binding("skip_turn", InputBinding::key(Key::Q));
    loop.set_router(router);
    auto* square = tree.root()->make_child<Square>();
    square->set_position({10, 10});

    SDL_Event q{};
    q.type = SDL_KEYDOWN;
    q.key.keysym.scancode = SDL_SCANCODE_Q;
    q.key.keysym.sym = SDLK_q;
    q.key.windowID = SDL_GetWindowID(loop.window().sdl_window());
    ASSERT_EQ(SDL_PushEvent(&q), 1);
    // The capture is asked for before the frame runs, since `captured` is read straight after it.
    loop.capture_next_frame();
    EXPECT_TRUE(loop.frame(1.0 / 60));
    EXPECT_TRUE(map.is_pressed("skip_turn"));
    EXPECT_EQ(square->draws, 1);
    const Image& shot = loop.captured();
    ASSERT_EQ(shot.width(), loop.window().pixel_width());
    const float scale = loop.window().content_scale();
    // The square covers 10 to 50 on both axes, so (30, 30) is inside and (5, 5) is background.
    // Multiplying by the content scale turns these into screenshot pixels.
    EXPECT_TRUE(test::pixel_near(shot, int(30 * scale), int(30 * scale), 255, 0, 0));
    EXPECT_TRUE(test::pixel_near(shot, int(5 * scale), int(5 * scale), 0, 0, 0));

    loop.frame(1.0 / 60);
    EXPECT_EQ(square->draws, 1) << "an item redraws only when asked";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.frame(1.0 / 60));
}

}  // namespace
}  // namespace qel
