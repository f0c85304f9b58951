// The pieces a cast leaves, on a real screen in a real match: a smoke cloud
// puts grey puffs over the sky where it lies, and the night darkens the
// arena except round the units of the side this machine shows. The pictures
// are kept as test-output/lasting/*.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "LastingWindowMatch.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "fields/NightfallField.h"
#include "fields/SmokeCloud.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/SmokeView.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameCamera.h"
#include "presentation/LastingPiecesView.h"

namespace qel {
namespace {

using test::H;
using test::W;
using test::WindowMatch;

int luminance(Color8 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

TEST(LastingWindow, ASmokeCloudAndTheNightAreDrawnInAMatchOnScreen) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    for (int i = 0; i < 900 && !(g.game_started() && g.turn_phase() == TurnPhase::MOVE); ++i) m.frames(1);
    ASSERT_TRUE(g.game_started() && g.turn_phase() == TurnPhase::MOVE);
    m.frames(120);  // the camera settles on the first wendrel
    const Image before = m.shot("before.png");
    ASSERT_FALSE(before.empty());

    // In the sky above the first wendrel, where nothing else draws.
    const Point2 at{g.player(0)->position.x, g.player(0)->position.y - 170.0};
    const Vector2 spot = m.on_screen(at);
    ASSERT_TRUE(spot.x > 60 && spot.x < W - 60 && spot.y > 60 && spot.y < H - 60) << spot.x << "," << spot.y;
    ASSERT_NE(fields::SmokeCloud::make(m.combat(), at, 0, 96.0, 2), nullptr);
    m.frames(30);  // the cloud has swelled to its size
    const Image smoke = m.shot("smoke.png");
    ASSERT_NEAR(m.on_screen(at).x, spot.x, 3.0f) << "the camera held still";
    ASSERT_NEAR(m.on_screen(at).y, spot.y, 3.0f) << "the camera held still";
    int inside = 0, grey = 0;
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            if (dx * dx + dy * dy > 40 * 40) continue;
            const int x = static_cast<int>(spot.x) + dx, y = static_cast<int>(spot.y) + dy;
            ++inside;
            const Color8 a = before.get_pixel(x, y), b = smoke.get_pixel(x, y);
            const bool changed = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            if (changed && std::abs(b.r - b.g) < 20 && std::abs(b.g - b.b) < 28) ++grey;
        }
    EXPECT_GT(grey, inside / 2) << "grey puffs cover the cloud's middle (" << grey << " of " << inside << ")";
    // Far from the cloud the sky is as it was.
    const Color8 far_before = before.get_pixel(static_cast<int>(spot.x), H - 5);
    const Color8 far_smoke = smoke.get_pixel(static_cast<int>(spot.x), H - 5);
    EXPECT_LT(std::abs(luminance(far_before) - luminance(far_smoke)), 8);

    NightfallField* night = NightfallField::make(m.combat(), 1);
    ASSERT_NE(night, nullptr);
    m.frames(90);  // fully fallen
    const Image dark = m.shot("night.png");
    EXPECT_GT(night->dark(), 0.3f);
    // The light points on screen: the units of the side this machine shows
    // (none when it shows every side).
    std::vector<Vector2> lights;
    for (int i = 0; i < night->light_count(); ++i)
        lights.push_back(m.on_screen(Point2{night->lights()[2 * i], night->lights()[2 * i + 1]}));
    const SmokeView* view = SmokeView::of(g);
    const int side = view ? view->side() : NightfallField::SEEN_ALL;
    EXPECT_EQ(side == NightfallField::SEEN_ALL, lights.empty());
    // Counted over what the smoke shot shows lit, below the HUD's bars and
    // left of the minimap: far from every light it is darkened, near one it
    // keeps most of its brightness.
    int far = 0, far_dark = 0, near = 0, near_kept = 0;
    for (int y = 100; y < 650; y += 3)
        for (int x = 0; x < 960; x += 3) {
            const int a = luminance(smoke.get_pixel(x, y)), b = luminance(dark.get_pixel(x, y));
            if (a < 40) continue;
            float closest = 1e9f;
            for (Vector2 l : lights) closest = std::min(closest, (l.x - x) * (l.x - x) + (l.y - y) * (l.y - y));
            if (closest > 300.0f * 300.0f) {
                ++far;
                if (b * 100 < a * 60) ++far_dark;
            } else if (closest < 150.0f * 150.0f) {
                ++near;
                if (b * 100 > a * 80) ++near_kept;
            }
        }
    ASSERT_GT(far, 100);
    EXPECT_GT(far_dark, far * 9 / 10) << "the night darkens the arena away from the lights";
    if (!lights.empty()) {
        ASSERT_GT(near, 100);
        EXPECT_GT(near_kept, near * 8 / 10) << "the shown side keeps its sight round its own units";
    }
}

}  // namespace
}  // namespace qel
