/*
 * Checks how Camera2D maps between world and screen, keeps its view inside limits and is picked as
 * current. The first two tests use a camera outside any tree and compare with hand-worked numbers;
 * the last builds a SceneTree, because the pick depends on the cameras in it. Each LogCapture is
 * opened just before the refused calls, so its counts cover those alone.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Camera2D.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

void expect_near(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST(Camera2D, WorldAndScreenWithZoomAndOffset) {
    Camera2D cam;
    cam.set_viewport_size({800, 600});
    cam.set_position({1000, 500});
    cam.set_offset({50, 0});
    cam.set_zoom({2, 2});
    // The camera point (plus offset) sits at the viewport's centre.
    expect_near(cam.world_to_screen({1050, 500}), {400, 300});
    // The point lies (10, -10) from the centre (1050, 500); times zoom 2, plus (400, 300), that is
    // (420, 280).
    expect_near(cam.world_to_screen({1060, 490}), {420, 280});
    expect_near(cam.screen_to_world({0, 0}), {850, 350});
    EXPECT_EQ(cam.visible_rect(), Rect2(850, 350, 400, 300));
    const Vector2 p{1234.5f, 321.25f};
    expect_near(cam.screen_to_world(cam.world_to_screen(p)), p);

    LogCapture log;
    // A zero or negative axis refuses the whole zoom, so (2, 2) stays.
    cam.set_zoom({0, 1});
    cam.set_zoom({-1, 1});
    EXPECT_EQ(log.count(LogLevel::WARN), 2u);
    EXPECT_EQ(cam.zoom(), Vector2(2, 2));
}

TEST(Camera2D, LimitsKeepTheViewInsideOrCentreIt) {
    Camera2D cam;
    cam.set_viewport_size({200, 100});
    cam.set_limits(0, 0, 1000, 400);
    struct Case {
        Vector2 position;
        Vector2 centre;
    };
    // Half the view is 100 by 50 at zoom 1, so the centre may range over x 100..900 and y 50..350.
    const Case cases[] = {
        {{500, 200}, {500, 200}},   // inside: unchanged
        {{20, 10}, {100, 50}},      // held off the top-left corner
        {{990, 395}, {900, 350}},   // held off the bottom-right corner
    };
    for (const Case& c : cases) {
        cam.set_position(c.position);
        expect_near(cam.screen_center(), c.centre);
    }
    // A view wider than the limits is centred on them.
    cam.set_zoom({0.1f, 0.1f});
    cam.set_position({0, 0});
    // The view is now 2000 by 1000 against limits of 1000 by 400.
    expect_near(cam.screen_center(), {500, 200});

    LogCapture log;
    // Right 5 lies before left 10, so the call is refused and the old limits stay.
    cam.set_limits(10, 0, 5, 100);
    EXPECT_EQ(log.count(LogLevel::WARN), 1u);
    EXPECT_EQ(cam.limit_right(), 1000);
}

TEST(Camera2D, TheCurrentCameraIsTheLastMadeCurrentElseTheFirstEnabled) {
    SceneTree tree;
    EXPECT_EQ(Camera2D::current(&tree), nullptr);
    auto* a = tree.root()->make_child<Camera2D>("A");
    auto* b = tree.root()->make_child<Camera2D>("B");
    EXPECT_EQ(Camera2D::current(&tree), a);
    b->make_current();
    EXPECT_TRUE(b->is_current());
    EXPECT_FALSE(a->is_current());
    a->make_current();
    EXPECT_EQ(Camera2D::current(&tree), a);
    a->set_enabled(false);
    EXPECT_EQ(Camera2D::current(&tree), b);

    // Made current before entering the tree still counts.
    auto c = std::make_unique<Camera2D>("C");
    c->make_current();
    Camera2D* raw = tree.root()->add(std::move(c));
    EXPECT_EQ(Camera2D::current(&tree), raw);
    raw->free_now();
    // The camera a is still disabled, which leaves b as the one enabled camera.
    EXPECT_EQ(Camera2D::current(&tree), b);
}

}  // namespace
}  // namespace qel
