// The sheets of what stands guard in a real match on screen: a decay aura
// planted on open ground shows its green ring of rot at its reach, and a
// wind shield cast round a wendrel shows its pale whirl about it, turning.
// The pictures are kept as test-output/lasting/guard-*.png.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "LastingWindowMatch.h"
#include "combat/Combat.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "units/Player.h"

namespace qel {
namespace {

using test::WindowMatch;

int difference(Color8 a, Color8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Of `n` points round `at` at `r` screen pixels, how many differ between the pictures.
int changed_round(const Image& a, const Image& b, Vector2 at, float r, int n = 64) {
    int changed = 0;
    for (int k = 0; k < n; ++k) {
        const double t = 6.283185307179586 * k / n;
        const int x = static_cast<int>(at.x + r * static_cast<float>(std::cos(t)));
        const int y = static_cast<int>(at.y + r * static_cast<float>(std::sin(t)));
        changed += difference(a.get_pixel(x, y), b.get_pixel(x, y)) > 12 ? 1 : 0;
    }
    return changed;
}

TEST(GuardSheetsWindow, AnAurasRingAndAShieldsWhirlAreDrawnWhereTheyStand) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    const char* decay = "Spells/Book of Undardark/Spells/aura_of_decay";
    const char* wind = "Spells/Book of Storm/Spells/wind_shield";
    if (!SpellLoader::exists(decay) || !SpellLoader::exists(wind)) GTEST_SKIP() << "no aura or shield records";
    Game& g = *m.screen->game();
    ASSERT_TRUE(m.at_first_turn());
    Combat& c = m.combat();
    Player& me = *g.player(0);
    // Toward the arena's middle, so the view is not held back by its edge.
    const double inward = me.position.x < m.screen->camera()->map_size().x / 2.0f ? 1.0 : -1.0;
    const Point2 spot{me.position.x + inward * 220.0, me.position.y - 140.0};
    const Vector2 view{static_cast<float>(me.position.x + inward * 110.0), static_cast<float>(me.position.y)};
    m.screen->camera()->take_manual(view);
    // The view held there shows it in the window's middle.
    const float zoom = m.screen->camera()->zoom().x;
    const auto screen_of = [&](Point2 p) {
        return Vector2{test::W / 2.0f + (static_cast<float>(p.x) - view.x) * zoom,
                       test::H / 2.0f + (static_cast<float>(p.y) - view.y) * zoom};
    };
    m.frames(60);
    const Image before = m.shot("guard-before.png");
    ASSERT_FALSE(before.empty());

    const SpellPtr aura = SpellLoader::fetch(decay);
    c.damage_auras._plant_damage_aura(0, spot, aura);
    ASSERT_NE(c.deflectors._spawn_deflection_shield(0, UnitRef(&me), SpellLoader::fetch(wind)), nullptr);
    m.frames(3);
    const Image shown = m.shot("guard-shown.png");
    m.frames(5);
    const Image later = m.shot("guard-later.png");

    // The aura's ring of rot at its reach, its middle a faint mist; the sheet's
    // ring reaches 60 of its pixels at scale 1.
    const Vector2 at = screen_of(spot);
    const float reach = static_cast<float>(aura->aura_radius) * zoom;
    EXPECT_GT(changed_round(before, shown, at, reach - 3.0f * zoom), 40) << "the ring of rot at the aura's reach";
    EXPECT_LT(changed_round(before, shown, at, reach + 12.0f * zoom), 8) << "nothing beyond it";

    // The whirl about the wendrel's middle, out of its body, and it turns.
    const Vector2 middle = screen_of(Point2::of(me.position));
    const int whirl = changed_round(before, shown, middle, 45.0f * zoom, 96);
    EXPECT_GT(whirl, 12) << "pale streaks round the shielded wendrel";
    EXPECT_GT(changed_round(shown, later, middle, 45.0f * zoom, 96), 4) << "the whirl turns from frame to frame";
}

}  // namespace
}  // namespace qel
