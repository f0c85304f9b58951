// The event marker in a real match window: Rod'Or Areririd foretelling its
// monkey strikes from the first turn, the view taken by hand onto the soonest
// bubble in the arena's sky. Pixels are checked around its anchor, on its
// band in the strike seat's colour and on its shine, against the three layer
// pictures laid over each other. The picture is kept as
// test-output/match/window_marker.png.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/EventMarkerNode.h"
#include "match/Game.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gl/PixelNear.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameCamera.h"
#include "world/EventBubble.h"

namespace qel {
namespace {

// The bubble's layers laid over each other at one of its pixels (all opaque
// inside the ring, so what lies under it does not show).
Color8 laid(int degrees, int px, int py, Color band_tint) {
    float c[3] = {0, 0, 0};
    const Color tints[] = {Color::white(), band_tint, Color::white()};
    for (int layer = EventBubble::LAYER_BASE; layer <= EventBubble::LAYER_SHINE; ++layer) {
        const Color8 t = EventBubble::picture(degrees, layer)->get_pixel(px, py);
        const float a = t.a / 255.0f;
        const float src[3] = {t.r / 255.0f * tints[layer].r, t.g / 255.0f * tints[layer].g,
                              t.b / 255.0f * tints[layer].b};
        for (int i = 0; i < 3; ++i) c[i] = src[i] * a + c[i] * (1 - a);
    }
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return Color8{to8(c[0]), to8(c[1]), to8(c[2]), 255};
}

using test::near;

TEST(MarkerWindow, TheSoonestStrikesBubbleShowsInTheArenasSkyRingedOnItsAnchor) {
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 1280, 720)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    auto* screen = tree.root()->add(std::make_unique<MatchScreen>(
        nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 0}, {"map", "Rod'Or Areririd"}, {"arma_from", 0}},
        -1));
    screen->fit({1280, 720});
    auto* router = tree.root()->make_child<InputRouter>();
    router->add_pre_widget_hook([screen](InputEvent& e) { screen->handle(e); }, screen);
    screen->set_router(router);
    loop.set_router(router);
    Game& g = *screen->game();
    for (int i = 0; i < 900 && !(g.game_started() && g.turn_phase() == TurnPhase::MOVE); ++i) loop.frame(1.0 / 60);
    ASSERT_TRUE(g.game_started() && g.turn_phase() == TurnPhase::MOVE);
    auto* marker = dynamic_cast<EventMarkerNode*>(g.find_child(EventMarkerNode::NAME));
    ASSERT_NE(marker, nullptr);
    ASSERT_FALSE(marker->shown().empty());
    const StrikeForecast s = marker->shown().front();
    ASSERT_EQ(s.kind, "monkey");
    ASSERT_TRUE(s.from_sky);
    const Player* seat = g.player(s.player);
    ASSERT_NE(seat, nullptr);

    // The view by hand, at zoom 1, centred on the anchor in the sky.
    GameCamera& camera = *screen->camera();
    const Vector2 anchor{static_cast<float>(std::round(s.x)),
                         static_cast<float>(std::round(EventMarkerNode::SKY_ANCHOR_Y))};
    camera.set_zoom({1, 1});
    camera.take_manual(anchor);
    loop.frame(1.0 / 60);
    // No bob on a clock at 0 (the next frame adds a 60th of a second).
    marker->clock = 0.0;
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image shot = loop.captured();
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "match";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "window_marker.png").string(), shot);
    ASSERT_FALSE(shot.empty());

    const Vector2 on_screen = camera.world_to_screen(anchor);
    ASSERT_EQ(on_screen.x, std::round(on_screen.x)) << "the camera stands on whole pixels";
    ASSERT_EQ(on_screen.y, std::round(on_screen.y));
    const int ax = static_cast<int>(on_screen.x), ay = static_cast<int>(on_screen.y);
    const int deg = EventBubble::degrees_of(0.0, 1.0);
    const int C = EventBubble::HALF;
    auto check = [&](int dx, int dy, const char* what) {
        EXPECT_TRUE(near(shot, ax + dx, ay + dy, laid(deg, C + dx, C + dy, seat->player_color), 3)) << what;
    };
    // The ring is centred on the anchor: its black edge 20 px to either side and above.
    check(-20, 0, "left edge");
    check(20, 0, "right edge");
    check(0, -20, "top edge");
    EXPECT_TRUE(near(shot, ax - 20, ay, Color8{0, 0, 0, 255}, 3));
    check(-16, 0, "body");
    // The band in the seat's colour, the tail pointing down to its tip.
    check(-18, 0, "band, left");
    check(12, 15, "band, lower right");
    check(0, 24, "tail");
    check(0, 29, "tail's tip");
    // The shine over the band where the rim faces the light.
    check(-12, -15, "shine");
}

}  // namespace
}  // namespace qel
