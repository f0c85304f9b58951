// What shots carry and what lies loose in the container, on a real screen in
// a real match: a shot's beam child lights the sky where it points, a loose
// spray of sparks shows, fades and leaves the container once spent. The
// pictures are kept as test-output/lasting/pieces-*.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LastingWindowMatch.h"
#include "combat/Projectile.h"
#include "match/Game.h"
#include "spells/overlight/SkyBeam.h"

namespace qel {
namespace {

using test::H;
using test::W;
using test::WindowMatch;

int luminance(Color8 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// How many pixels within `r` of the point grew brighter by more than 40.
int brighter(const Image& before, const Image& after, Vector2 at, int r) {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r * r) continue;
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (luminance(after.get_pixel(x, y)) - luminance(before.get_pixel(x, y)) > 40) ++n;
        }
    return n;
}

bool container_holds(const Combat& c, const Node* n) {
    const Node& box = c.container_node();
    for (size_t i = 0; i < box.child_count(); ++i)
        if (box.child(i) == n) return true;
    return false;
}

TEST(ShotPiecesWindow, AShotsChildAndALoosePieceAreDrawnAndTheSpentPieceLeaves) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    for (int i = 0; i < 900 && !(g.game_started && g.turn_phase() == TurnPhase::MOVE); ++i) m.frames(1);
    ASSERT_TRUE(g.game_started && g.turn_phase() == TurnPhase::MOVE);
    m.frames(120);  // the camera settles on the first wendrel
    const Image before = m.shot("pieces-before.png");
    ASSERT_FALSE(before.empty());

    // Two points in the sky above the first wendrel, where nothing else draws.
    const Point2 beam_at{g.player(0)->position.x - 90.0, g.player(0)->position.y - 170.0};
    const Point2 sparks_at{g.player(0)->position.x + 90.0, g.player(0)->position.y - 170.0};
    for (const Point2 at : {beam_at, sparks_at}) {
        const Vector2 s = m.on_screen(at);
        ASSERT_TRUE(s.x > 60 && s.x < W - 60 && s.y > 60 && s.y < H - 60) << s.x << "," << s.y;
    }

    // A still shot carrying a beam, as the sky ray's shot carries its own.
    auto spell = std::make_shared<Spell>();
    spell->behavior_owns_movement = true;
    Projectile* shot = m.combat()._make_projectile(Point2{beam_at.x, beam_at.y - 40.0});
    ASSERT_NE(shot, nullptr);
    shot->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, UnitRef(g.player(0)));
    shot->vel_x = shot->vel_y = 0.0;
    auto* beam = shot->add(std::make_unique<SkyBeam>());
    beam->show_at({static_cast<float>(beam_at.x), static_cast<float>(beam_at.y)},
                  static_cast<float>(beam_at.y) - 64.0f, 80.0f);
    // Sparks lying loose, their ray already gone: they fade and end.
    auto* sparks = m.combat().container_node().add(std::make_unique<SkySparks>());
    sparks->add({static_cast<float>(sparks_at.x), static_cast<float>(sparks_at.y)});
    sparks->source_gone();
    const ObjectRef<Node> sparks_ref(sparks);

    const Image lit = m.shot("pieces-lit.png");
    EXPECT_GT(brighter(before, lit, m.on_screen(beam_at), 12), 300) << "the beam's glow at its point";
    EXPECT_GT(brighter(before, lit, m.on_screen(sparks_at), 5), 40) << "the loose sparks";

    m.frames(60);  // a spark lives 32 steps of 50 Hz
    EXPECT_EQ(sparks_ref.get(), nullptr) << "the spent sparks freed themselves";
    EXPECT_FALSE(container_holds(m.combat(), sparks_ref.get()));
    const Image later = m.shot("pieces-later.png");
    EXPECT_LT(brighter(before, later, m.on_screen(sparks_at), 5), 5) << "nothing left where the sparks were";
    EXPECT_GT(brighter(before, later, m.on_screen(beam_at), 12), 300) << "the beam stays with its shot";

    // The shot ends: its children go with it, and so does their drawing.
    shot->remove_silently();
    m.frames(3);
    const Image gone = m.shot("pieces-gone.png");
    EXPECT_LT(brighter(before, gone, m.on_screen(beam_at), 12), 10) << "no beam once its shot is gone";
}

}  // namespace
}  // namespace qel
