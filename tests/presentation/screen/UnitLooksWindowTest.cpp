// The units' looks of a real match window, drawn by the GL renderer: the
// aiming wendrel's charge meter, the view shaken by a quake and a tether line
// that fades with a unit hidden in smoke. Pixels are checked at chosen points;
// the pictures are kept as test-output/presentation/unit_looks_*.png.

#include <gtest/gtest.h>

#include <cmath>

#include "MatchWindow.h"
#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "combat/SmokeCombat.h"
#include "core/PixelTerrain.h"
#include "fields/QuakeBehavior.h"
#include "fields/TetherBehavior.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/CanvasLayer.h"
#include "presentation/GameCamera.h"
#include "units/AimMeter.h"
#include "units/Player.h"

namespace qel {
namespace {

int difference(Color8 a, Color8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The shipped match window, with what these tests ask of it.
struct MatchWindow : test::MatchWindow {
    Game& game() const { return *screen->game(); }
    Combat& combat() const { return dynamic_cast<MatchCombat&>(*game().ports().services).combat(); }
    GameCamera& camera() const { return *screen->camera(); }
    // The match under way with the interface hidden, so only the arena shows.
    bool started() {
        Game& g = game();
        if (!until([&]() { return g.game_started && g.turn_phase() == TurnPhase::MOVE; }, 600)) return false;
        if (auto* hud = dynamic_cast<CanvasLayer*>(screen->find_child("HUD"))) hud->set_visible(false);
        return true;
    }
    Color8 pixel(const Image& image, Vec2 world) const {
        const Vector2 s = on_screen({world.x, world.y});
        return image.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

class UnitLooksWindow : public ::testing::Test {
protected:
    static void TearDownTestSuite() { AudioServer::shared().close(); }
};

TEST_F(UnitLooksWindow, TheAimingWendrelShowsItsHundredDotChargeMeter) {
    MatchWindow w;
    if (!w.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_TRUE(w.started());
    Game& g = w.game();
    Player& p = *g.player(g.current_player_index());
    w.camera().set_target(&p);
    w.frames(240);
    // The match stands still from here: only what is asked below changes.
    w.tree.set_paused(true);
    w.frames(2);
    const Image before = w.shot("unit_looks_meter_before.png");
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(p.enter_aim_mode());
    p.fixed_strength = false;
    const Vec2 o = AimMeter::origin(p.aim_body());
    p.ui_aim(Vec2{o.x, o.y - 300.0f});
    // Half a charge: the first 50 dots full, the rest a faint trail.
    p.ui_charge(true, 700.0);
    const Image half = w.shot("unit_looks_meter_half.png");
    p.ui_charge(false, 0.0);
    const Image none = w.shot("unit_looks_meter_uncharged.png");
    p.set_phase(Player::Phase::MOVE);
    const Image after = w.shot("unit_looks_meter_after.png");

    const float half_size = static_cast<float>(AimMeter::unit_size(p.aim_body()) / 2.0);
    auto dot = [&](int i) { return Vec2{o.x, o.y - (half_size + static_cast<float>(i))}; };
    // Dot 45 of a half charge is covered by the charged dots up to 49: orange, opaque.
    const Color8 charged = w.pixel(half, dot(45));
    EXPECT_GT(charged.r, 225) << "charged dots";
    EXPECT_LT(charged.b, 60);
    EXPECT_GT(charged.g, 60);
    EXPECT_LT(charged.g, 170);
    // The same place of an uncharged meter shows only the faint trail.
    const Color8 trail = w.pixel(none, dot(45));
    EXPECT_GT(difference(trail, w.pixel(before, dot(45))), 20) << "the trail shows";
    EXPECT_GT(difference(trail, charged), 25) << "but not the charge";
    // Past the charge the two meters are alike: the faint trail only.
    EXPECT_LE(difference(w.pixel(half, dot(85)), w.pixel(none, dot(85))), 6);
    // Out of the aim, nothing is left of the meter (and no stand-in line or bar).
    for (int i : {10, 45, 85}) EXPECT_LE(difference(w.pixel(after, dot(i)), w.pixel(before, dot(i))), 6) << i;
    w.tree.set_paused(false);
}

// Where `shaken` shows what `still` showed `shift` screen pixels away, over a
// block: how many pixels agree.
int agreeing(const Image& still, const Image& shaken, Vector2 centre, int dx, int dy) {
    int same = 0;
    for (int y = -30; y <= 30; y += 2)
        for (int x = -30; x <= 30; x += 2) {
            const int sx = static_cast<int>(centre.x) + x, sy = static_cast<int>(centre.y) + y;
            if (difference(shaken.get_pixel(sx, sy), still.get_pixel(sx + dx, sy + dy)) <= 6) ++same;
        }
    return same;
}

TEST_F(UnitLooksWindow, AQuakeShakesTheViewAndLetsItComeBackToRest) {
    MatchWindow w;
    if (!w.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_TRUE(w.started());
    Game& g = w.game();
    GameCamera& cam = w.camera();
    // The match keeps ticking at rest, so the shot made here steps as a cast one would.
    g.hold().set_freeze_enabled(false);
    // The view rests on the arena's middle, where the quake's shot will stand.
    const PixelTerrain& t = *g.pixel_terrain();
    const Vector2 middle{std::round(t.width / 2.0f), std::round(t.height / 3.0f)};
    cam.take_manual(middle);
    w.frames(120);
    EXPECT_EQ(cam.offset(), (Vector2{0, 0}));
    const Image still = w.shot("unit_looks_quake_before.png");
    ASSERT_FALSE(still.empty());

    // A block of the land's edge left of the middle: it shows where the view moved.
    Vector2 block{320, 0};
    for (int y = 40; y < 700 && block.y == 0; ++y) {
        const Vector2 world = cam.screen_to_world({block.x, static_cast<float>(y)});
        if (t.is_solid(static_cast<int>(world.x), static_cast<int>(world.y))) block.y = static_cast<float>(y);
    }
    ASSERT_GT(block.y, 0) << "no land under the view";

    auto spell = std::make_shared<Spell>();
    spell->behavior_owns_movement = true;
    Projectile* quake = w.combat()._make_projectile(Point2{middle.x, middle.y});
    ASSERT_NE(quake, nullptr);
    quake->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, UnitRef(g.player(0)));
    quake->vel_x = quake->vel_y = 0.0;
    quake->behavior_node = std::make_unique<QuakeBehavior>();
    quake->behavior_node->setup(*quake);
    auto* behaviour = static_cast<QuakeBehavior*>(quake->behavior_node.get());
    w.frames(1);
    ASSERT_TRUE(test::frames_until(
        w.loop, [&]() { return behaviour->shake.x >= 3.0; }, 60));
    const Image shaken = w.shot("unit_looks_quake_shaken.png");
    const Vector2 offset = cam.offset();
    EXPECT_EQ(offset, (Vector2{static_cast<float>(behaviour->shake.x), static_cast<float>(behaviour->shake.y)}))
        << "the view is offset by the quake's shake";
    ASSERT_NE(offset, (Vector2{0, 0}));
    // The land moved on screen by the offset in screen pixels: the best
    // agreement of the two pictures is at that shift, not at none.
    const float zoom = cam.zoom().x;
    const int want_dx = static_cast<int>(std::lround(offset.x * zoom));
    const int want_dy = static_cast<int>(std::lround(offset.y * zoom));
    int best = -1, best_dx = 0, best_dy = 0;
    for (int dy = -16; dy <= 16; ++dy)
        for (int dx = -16; dx <= 16; ++dx)
            if (const int n = agreeing(still, shaken, block, dx, dy); n > best) {
                best = n;
                best_dx = dx;
                best_dy = dy;
            }
    EXPECT_NEAR(best_dx, want_dx, 1);
    EXPECT_NEAR(best_dy, want_dy, 1);
    EXPECT_GT(best, agreeing(still, shaken, block, 0, 0)) << "the view did move";

    // Once the quake has ended the view is back where it was.
    ASSERT_TRUE(test::frames_until(
        w.loop, [&]() { return w.combat().shots().empty(); }, 60 * 8));
    w.frames(2);
    EXPECT_EQ(cam.offset(), (Vector2{0, 0}));
}

TEST_F(UnitLooksWindow, ATetherLineFadesWithAUnitHiddenInSmokeAndGoesWithIt) {
    MatchWindow w;
    if (!w.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_TRUE(w.started());
    Game& g = w.game();
    Player& first = *g.player(0);
    Player& second = *g.player(1);
    // Both wendrels in the view: it rests between them.
    const Vec2 a = first.position, b = second.position;
    w.camera().take_manual({(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f});
    w.frames(120);
    const Image before = w.shot("unit_looks_tether_before.png");
    ASSERT_FALSE(before.empty());

    auto spell = std::make_shared<Spell>();
    Projectile* tie = w.combat()._make_projectile(Point2::of(second.position));
    ASSERT_NE(tie, nullptr);
    tie->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, UnitRef(&first));
    TetherBehavior().on_explode(*tie, Point2::of(second.position), 30.0);
    tie->remove_silently();
    ASSERT_EQ(first.tethered_to, UnitRef(&second).id());
    w.frames(3);
    const Image tied = w.shot("unit_looks_tether_shown.png");

    // The line crosses the perpendicular through its middle within its wave's
    // reach: the most changed pixel there shows it.
    auto most_changed = [&](const Image& now) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        int most = 0;
        for (int k = -6; k <= 6; ++k) {
            const Vec2 at{(a.x + b.x) / 2.0f - dy / len * k, (a.y + b.y) / 2.0f + dx / len * k};
            most = std::max(most, difference(w.pixel(now, at), w.pixel(before, at)));
        }
        return most;
    };
    ASSERT_GT(std::abs(a.x - b.x) + std::abs(a.y - b.y), 40.0f) << "the wendrels stand apart";
    EXPECT_GT(most_changed(tied), 90) << "the line is drawn";

    // The wendrel whose turn it is not vanishes from this side's sight: the
    // line fades with it.
    SmokeCombat& smoke = dynamic_cast<GameCombat&>(w.combat()).smoke;
    Player& other = g.current_player_index() == 0 ? second : first;
    smoke.set_vanish(UnitRef(&other), 3);
    w.frames(90);
    const Image hidden = w.shot("unit_looks_tether_hidden.png");
    EXPECT_LE(most_changed(hidden), 12) << "the line is hidden with its unit";
    smoke.end_vanish(UnitRef(&other));
    w.frames(90);
    EXPECT_GT(most_changed(w.shot("unit_looks_tether_again.png")), 90) << "and shows again with it";

    // A sunk unit is no longer shown: the line goes for good.
    second.sunk = true;
    w.frames(3);
    second.sunk = false;
    w.frames(3);
    EXPECT_LE(most_changed(w.shot("unit_looks_tether_gone.png")), 12) << "the line went with its unit";
}

}  // namespace
}  // namespace qel
