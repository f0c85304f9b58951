// The event marker's bubbles by the real backend: a match on Rod'Or Areririd
// foretelling its monkey strikes from the first turn, the marker's own
// drawing shown through a view that puts the soonest bubble's anchor at a
// chosen pixel, on blue. Pixels are checked around the anchor (the ring is
// centred on it), on the band in the strike seat's colour and on the shine,
// each against the three layer pictures laid over each other. The picture is
// kept as test-output/presentation/event_marker.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "combat/Silhouette.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/EventMarkerNode.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "platform/gl/PixelNear.h"
#include "platform/gfx/CanvasFrame.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "world/EventBubble.h"

namespace qel {
namespace {

constexpr int W = 320, H = 200;
// Where the soonest bubble's anchor lands on the screen.
constexpr int AX = 160, AY = 100;

GlWindow* shared_window() { return test::shared_window(W, H); }

struct MarkerMatch {
    std::shared_ptr<MatchCombat> combat;
    test::MatchRig rig;
    MarkerMatch()
        : rig(settings(), test::flat_land(1280, 560, 460), nullptr, test::assembled(&combat, MatchKind::WINDOW)) {}
    ~MarkerMatch() {
        Silhouette::clear_caches();
        SpellLoader::clear_cache();
    }
    static nlohmann::json settings() {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        Loadout::reset_catalog();
        return {{"players", 2}, {"seed", 11}, {"turn_time", 0}, {"map", "Rod'Or Areririd"}, {"arma_from", 0}};
    }
};

// The bubble's three layers over the background at one of its pixels, as the
// marker lays them: the base as it is, the band tinted, the shine in white.
Color8 laid(int degrees, int px, int py, Color band_tint, Color background) {
    float c[3] = {background.r, background.g, background.b};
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

TEST(EventMarkerScreen, TheSoonestBubbleIsDrawnRingedOnItsAnchorInItsSeatColourWithItsShine) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    MarkerMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    for (int i = 0; i < 3000 && g.turn_phase() != TurnPhase::MOVE; ++i) m.rig.tick();
    m.rig.tick();
    auto* marker = dynamic_cast<EventMarkerNode*>(g.find_child(EventMarkerNode::NAME));
    ASSERT_NE(marker, nullptr);
    ASSERT_FALSE(marker->shown().empty());
    const StrikeForecast s = marker->shown().front();
    ASSERT_EQ(s.kind, "monkey");
    ASSERT_TRUE(s.from_sky);
    const Player* seat = g.player(s.player);
    ASSERT_NE(seat, nullptr);
    const Color tint = seat->player_color;
    // No bob on a clock at 0: the bubble sits on its anchor.
    marker->clock = 0.0;
    marker->queue_redraw();
    ASSERT_TRUE(marker->update_drawing());

    // The sky anchor (round(x), -46) onto (AX, AY) by a whole-pixel view, as
    // the match camera's: each of the bubble's pixels covers one screen pixel.
    const double ax = std::round(s.x), ay = std::round(EventMarkerNode::SKY_ANCHOR_Y);
    CanvasDrawItem item;
    item.item = marker;
    item.commands = &marker->commands();
    item.transform = Transform2D::translation({static_cast<float>(AX - ax), static_cast<float>(AY - ay)});
    item.modulate = Color::white();
    CanvasFrame frame;
    frame.viewport_size = {W, H};
    frame.items.push_back(item);

    GlCanvasRenderer renderer;
    ASSERT_TRUE(renderer.init());
    const Color blue(0, 0, 1);
    const TextureHandle target = renderer.create_render_target(W, H);
    ASSERT_TRUE(renderer.begin_target(target, blue));
    renderer.draw_frame(frame);
    const Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "presentation";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / "event_marker.png").string(), shot);

    const int deg = EventBubble::degrees_of(0.0, 1.0);  // a strike from the sky travels down
    const int C = EventBubble::HALF;
    // Screen pixel of the bubble's pixel at (dx, dy) from its centre, and what it should hold.
    auto check = [&](int dx, int dy, const char* what) {
        EXPECT_TRUE(near(shot, AX + dx, AY + dy, laid(deg, C + dx, C + dy, tint, blue), 3)) << what;
    };
    // The ring is centred on the anchor: black edges 20 px to either side and above it.
    check(-20, 0, "left edge");
    check(20, 0, "right edge");
    check(0, -20, "top edge");
    EXPECT_TRUE(near(shot, AX - 20, AY, Color8{0, 0, 0, 255}, 3));
    EXPECT_TRUE(near(shot, AX + 20, AY, Color8{0, 0, 0, 255}, 3));
    // The body between the band and the icon.
    check(-16, 0, "body");
    EXPECT_TRUE(near(shot, AX - 16, AY, Color8{23, 18, 31, 255}, 3));
    // The band in the seat's colour: lit toward the upper left, darker at the lower right.
    check(-18, 0, "band, left");
    check(12, 15, "band, lower right");
    check(0, 24, "the tail, pointing down");
    check(0, 29, "the tail's tip");
    const Color8 lit = shot.get_pixel(AX - 11, AY - 15);
    const Color8 dark = shot.get_pixel(AX + 12, AY + 15);
    EXPECT_GT(lit.r + lit.g + lit.b, dark.r + dark.g + dark.b);
    // The shine: white over the band where it faces the light at the rim.
    check(-12, -15, "shine");
    const Color8 shine = shot.get_pixel(AX - 12, AY - 15);
    const Color8 band_only = laid(deg, C - 11, C - 15, tint, blue);
    EXPECT_GT(shine.r + shine.g + shine.b, band_only.r + band_only.g + band_only.b) << "the shine lightens the band";
    // Outside the ring the background shows, unless another strike's bubble lies there.
    bool alone = true;
    for (size_t i = 1; i < marker->shown().size(); ++i)
        if (std::abs(std::round(marker->shown()[i].x) - ax) < 2.0 * EventBubble::SIZE) alone = false;
    if (alone) {
        EXPECT_TRUE(near(shot, AX - 22, AY, Color8{0, 0, 255, 255}, 2));
        EXPECT_TRUE(near(shot, AX, AY - 22, Color8{0, 0, 255, 255}, 2));
    }
}

}  // namespace
}  // namespace qel
