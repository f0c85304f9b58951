// A volcano cast in a real match on screen, while the turn waits for its
// player (the match held): its crater smokes on, fire and smoke puffs go to
// the match's puff field, and they are drawn where they fly. The pictures are kept as
// test-output/lasting/volcano-*.png.

#include <gtest/gtest.h>

#include <cstdlib>

#include "LastingWindowMatch.h"
#include "combat/Volcanoes.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "presentation/MatchFx.h"
#include "presentation/PuffField.h"

namespace qel {
namespace {

using test::H;
using test::W;
using test::WindowMatch;

TEST(VolcanoPuffsWindow, AVolcanoThrowsPuffsThatAreDrawnOnScreen) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    const char* record = "Spells/Book of Flame/Spells/volcano";
    if (!SpellLoader::exists(record)) GTEST_SKIP() << "no volcano record in this content";
    Game& g = *m.screen->game();
    for (int i = 0; i < 900 && !(g.game_started && g.turn_phase() == TurnPhase::MOVE); ++i) m.frames(1);
    ASSERT_TRUE(g.game_started && g.turn_phase() == TurnPhase::MOVE);
    m.frames(120);  // the camera settles on the first wendrel
    const Image before = m.shot("volcano-before.png");
    ASSERT_FALSE(before.empty());
    MatchFx* fx = MatchFx::of(g);
    ASSERT_NE(fx, nullptr);
    PuffField* field = PuffField::of(fx);
    ASSERT_NE(field, nullptr);
    const size_t puffs_before = field->count();

    // Beside the first wendrel, so its crater's puffs rise in view.
    const Point2 at{g.player(0)->position.x + 150.0, g.player(0)->position.y};
    Combat& c = m.combat();
    ASSERT_NE(c.volcanoes._spawn_volcano(0, at, UnitRef(g.player(0)), SpellLoader::fetch(record)), nullptr);
    m.frames(20);
    ASSERT_GT(field->count(), puffs_before + 40) << "seven puffs a tick from the crater";
    const Image erupting = m.shot("volcano-puffs.png");

    // Where a puff is on screen this frame, the picture has changed.
    int seen = 0, changed = 0;
    for (size_t i = 0; i < field->count(); ++i) {
        const Vector2 p = field->position_of(i);
        if (field->frame_of(i) < 0) continue;
        const Vector2 s = m.on_screen(Point2{p.x, p.y});
        if (s.x < 8 || s.y < 8 || s.x > W - 8 || s.y > H - 8) continue;
        ++seen;
        const Color8 a = before.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        const Color8 b = erupting.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
    }
    ASSERT_GT(seen, 20) << "the crater's puffs are in view";
    EXPECT_GT(changed, seen / 2) << "drawn where they fly (" << changed << " of " << seen << ")";
}

}  // namespace
}  // namespace qel
