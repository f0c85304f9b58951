// A real match window with its looks and sound on: the main theme paused
// under the match's own music, a light burst in the sky and a burst sheet's
// first frame drawn by the GL renderer over the arena. Pixels are checked at
// chosen points; the pictures are kept as test-output/presentation/match_fx_*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "MatchWindow.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "combat/Combat.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/GameCamera.h"
#include "presentation/MatchFx.h"
#include "presentation/EffectAnimation.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

int brightness(Color8 c) { return c.r + c.g + c.b; }

using FxWindow = test::MatchWindow;

// A sky point of the arena (no land within 40 px), well inside the window.
Vector2 sky_point(const PixelTerrain& t, float x) {
    for (int y = 60; y < t.height; ++y) {
        bool clear = true;
        for (int dy = -40; dy <= 40 && clear; dy += 4)
            for (int dx = -40; dx <= 40 && clear; dx += 4)
                if (t.is_solid(static_cast<int>(x) + dx, y + dy)) clear = false;
        if (clear) return {x, static_cast<float>(y)};
    }
    return {x, 60};
}

// An opaque pixel of the sheet's first frame whose neighbours match it, so
// the scaled nearest-pixel drawing shows it whatever the rounding.
bool steady_sheet_pixel(const Image& sheet, int frame_side, int& ox, int& oy) {
    for (int y = frame_side / 2 - 30; y < frame_side / 2 + 30; ++y)
        for (int x = frame_side / 2 - 30; x < frame_side / 2 + 30; ++x) {
            const Color8 c = sheet.get_pixel(x, y);
            if (c.a != 255) continue;
            bool same = true;
            for (int dy = -2; dy <= 2 && same; ++dy)
                for (int dx = -2; dx <= 2 && same; ++dx) {
                    const Color8 n = sheet.get_pixel(x + dx, y + dy);
                    if (n.a != 255 || std::abs(n.r - c.r) + std::abs(n.g - c.g) + std::abs(n.b - c.b) > 6) same = false;
                }
            if (same) {
                ox = x;
                oy = y;
                return true;
            }
        }
    return false;
}

class MatchFxWindow : public ::testing::Test {
protected:
    static void TearDownTestSuite() { AudioServer::shared().close(); }
};

TEST_F(MatchFxWindow, AMatchShowsItsLooksAndPlaysItsMusic) {
    FxWindow w;
    if (!w.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *w.screen->game();
    ASSERT_TRUE(w.until([&]() { return g.game_started && g.turn_phase() == TurnPhase::MOVE; }, 600));
    MatchFx* fx = MatchFx::of(g);
    ASSERT_NE(fx, nullptr);
    // The effects alone: the interface (cards, bar, bubbles) is hidden and
    // the following camera has come to rest on the wendrel.
    if (auto* hud = dynamic_cast<CanvasLayer*>(w.screen->find_child("HUD"))) hud->set_visible(false);
    w.screen->camera()->set_target(g.player(0));
    for (int i = 0; i < 240; ++i) w.loop.frame(1.0 / 60);
    if (AudioServer::shared().is_open()) {
        EXPECT_TRUE(fx->sound().music().is_playing()) << "the arena's music";
        if (w.audio->theme().is_open()) {
            EXPECT_TRUE(w.audio->theme().is_paused()) << "the main theme waits";
        }
    }

    const PixelTerrain& t = *g.pixel_terrain();
    // Sky points left and right of the window's middle (the camera follows
    // the wendrel, so the whole arena need not be in view).
    const float left = w.screen->camera()->screen_to_world({320.0f, 360.0f}).x;
    const float right = w.screen->camera()->screen_to_world({960.0f, 360.0f}).x;
    const Vector2 flash = sky_point(t, left);
    const Vector2 burst = sky_point(t, right);
    const Image before = w.shot("match_fx_before.png");
    ASSERT_FALSE(before.empty());

    auto* combat = dynamic_cast<MatchCombat*>(g.ports().services.get());
    ASSERT_NE(combat, nullptr);
    combat->combat().seat_tables._apply_buff(0, "energiser", 3, 5);
    w.loop.frame(1.0 / 60);
    const Image buffed = w.shot("match_fx_energiser.png");
    ASSERT_NE(fx->energiser_aura_of(0), nullptr) << "the buffed seat shows its aura";
    g.events().add(LightBurstShown{Vec2{flash.x, flash.y}});
    g.events().add(BurstShown{Vec2{burst.x, burst.y}, {}, 1.0});
    g.drain_events();
    const Image after = w.shot("match_fx_after.png");

    // The flash adds white light over the sky at its centre.
    const Vector2 f = w.on_screen(flash);
    const Color8 sky = before.get_pixel(static_cast<int>(f.x), static_cast<int>(f.y));
    const Color8 lit = after.get_pixel(static_cast<int>(f.x), static_cast<int>(f.y));
    EXPECT_GT(brightness(lit), brightness(sky) + 90) << "flash centre";

    // The burst's first frame: a steady pixel of the sheet shows as it is.
    const Image& sheet = UiPictures::image(EffectAnimation::ARCANE_EXPLOSION);
    int ox = 0, oy = 0;
    ASSERT_TRUE(steady_sheet_pixel(sheet, 100, ox, oy));
    const Color8 want = sheet.get_pixel(ox, oy);
    const Vector2 b = w.on_screen({burst.x - 50.0f + ox + 0.5f, burst.y - 50.0f + oy + 0.5f});
    const Color8 got = after.get_pixel(static_cast<int>(b.x), static_cast<int>(b.y));
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 12)
        << "burst pixel (" << ox << ", " << oy << ")";
    // The energiser aura: clear at its centre, dark or magenta in its ring,
    // nothing beyond 46 px.
    const Vector2 me = w.on_screen({g.player(0)->position.x, g.player(0)->position.y});
    const float zoom = w.screen->camera()->zoom().x;
    auto change = [&](float dx, float dy) {
        const int x = static_cast<int>(me.x + dx * zoom), y = static_cast<int>(me.y + dy * zoom);
        const Color8 a = before.get_pixel(x, y), b = buffed.get_pixel(x, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_LE(change(0, 2), 6) << "centre";
    EXPECT_GT(change(0, -30), 40) << "ring";
    EXPECT_LE(change(0, -60), 6) << "outside";
    // Away from all of them, the picture is unchanged.
    EXPECT_EQ(before.get_pixel(8, 300).r, after.get_pixel(8, 300).r);
}

}  // namespace
}  // namespace qel
