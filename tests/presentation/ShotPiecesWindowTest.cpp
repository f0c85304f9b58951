// What shots carry and what lies loose in the container, on a real screen in
// a real match: a shot's beam child lights the sky where it points, a loose
// spray of sparks shows, fades and leaves the container once spent; a glow
// spot shows as a disc or as a column of light from the sky, and a drain's
// heal orb flies green to its caster. The pictures are kept as
// test-output/lasting/pieces-*.png and glows-*.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "LastingWindowMatch.h"
#include "combat/HealOrbs.h"
#include "combat/Projectile.h"
#include "match/Game.h"
#include "spells/GlowSpot.h"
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

size_t loose_sparks(const Combat& c) {
    const Node& box = c.container_node();
    size_t n = 0;
    for (size_t i = 0; i < box.child_count(); ++i) n += dynamic_cast<const SkySparks*>(box.child(i)) ? 1 : 0;
    return n;
}

TEST(ShotPiecesWindow, AShotsChildAndALoosePieceAreDrawnAndTheSpentPieceLeaves) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ASSERT_TRUE(m.at_first_turn());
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
    beam->show_at({static_cast<float>(beam_at.x), static_cast<float>(beam_at.y)}, static_cast<float>(beam_at.y) - 64.0f,
                  80.0f);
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
    EXPECT_EQ(loose_sparks(m.combat()), 0u);
    const Image later = m.shot("pieces-later.png");
    EXPECT_LT(brighter(before, later, m.on_screen(sparks_at), 5), 5) << "nothing left where the sparks were";
    EXPECT_GT(brighter(before, later, m.on_screen(beam_at), 12), 300) << "the beam stays with its shot";

    // The shot ends: its children go with it, and so does their drawing.
    shot->remove_silently();
    m.frames(3);
    const Image gone = m.shot("pieces-gone.png");
    EXPECT_LT(brighter(before, gone, m.on_screen(beam_at), 12), 10) << "no beam once its shot is gone";
}

// Pixels within `r` of the point whose green stands out over red and blue.
int greener(const Image& after, Vector2 at, int r) {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const Color8 c = after.get_pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            if (c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60) ++n;
        }
    return n;
}

TEST(ShotPiecesWindow, GlowSpotsAndAHealOrbAreDrawnWhereTheyStand) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ASSERT_TRUE(m.at_first_turn());
    const Image before = m.shot("glows-before.png");
    ASSERT_FALSE(before.empty());
    const Point2 disc_at{g.player(0)->position.x - 90.0, g.player(0)->position.y - 170.0};
    const Point2 column_at{g.player(0)->position.x + 90.0, g.player(0)->position.y - 120.0};
    for (const Point2 at : {disc_at, column_at}) {
        const Vector2 s = m.on_screen(at);
        ASSERT_TRUE(s.x > 60 && s.x < W - 60 && s.y > 60 && s.y < H - 60) << s.x << "," << s.y;
    }
    // A still shot with a glow on it (the rising star's), and one carrying a
    // column from the top of the sky (the tower fountain's beam).
    auto spell = std::make_shared<Spell>();
    spell->behavior_owns_movement = true;
    spell->behavior_draws_visual = true;
    Projectile* star = m.combat()._make_projectile(disc_at);
    ASSERT_NE(star, nullptr);
    star->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, UnitRef(g.player(0)));
    star->vel_x = star->vel_y = 0.0;
    // Drawn between its last two steps: as a stepped shot, standing still.
    star->_prev_sim_pos = star->_curr_sim_pos = disc_at;
    auto* glow = star->add(std::make_unique<GlowSpot>());
    glow->set_radius(24.0f);
    glow->set_intensity(200.0f);
    Projectile* fountain = m.combat()._make_projectile(column_at);
    ASSERT_NE(fountain, nullptr);
    fountain->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, UnitRef(g.player(0)));
    fountain->vel_x = fountain->vel_y = 0.0;
    auto* holder = fountain->add(std::make_unique<Node2D>("Beam"));
    holder->set_top_level(true);
    auto* column = holder->add(std::make_unique<GlowSpot>());
    column->set_position({static_cast<float>(column_at.x), static_cast<float>(column_at.y)});
    column->set_column(-480.0f, 16.0f);
    column->set_radius(24.0f);
    column->set_intensity(200.0f);
    const Image lit = m.shot("glows-lit.png");
    EXPECT_GT(brighter(before, lit, m.on_screen(disc_at), 10), 150) << "the glow at its shot";
    EXPECT_GT(brighter(before, lit, m.on_screen(column_at), 10), 150) << "the column at its foot";
    const Point2 above{column_at.x, column_at.y - 80.0};
    EXPECT_GT(brighter(before, lit, m.on_screen(above), 10), 150) << "the column above its foot";
    const Point2 beside{column_at.x + 60.0, column_at.y - 80.0};
    EXPECT_LT(brighter(before, lit, m.on_screen(beside), 4), 5) << "nothing beside the column";

    // A drain's heal orb, sent by the match's own combat side, flies green to its caster.
    auto* orbs = dynamic_cast<HealOrbs*>(&m.combat());
    ASSERT_NE(orbs, nullptr);
    star->remove_silently();
    fountain->remove_silently();
    const Point2 from{disc_at.x, disc_at.y + 60.0};
    orbs->send_heal_orb(from, UnitRef(g.player(0)));
    m.frames(1);
    const Image sent = m.shot("glows-orb.png");
    EXPECT_GT(greener(sent, m.on_screen(from), 12), 20) << "the orb leaves the blast";
    m.frames(60);
    const Image arrived = m.shot("glows-orb-gone.png");
    EXPECT_LT(greener(arrived, m.on_screen(from), 12), 3) << "nothing left where it left";
}

}  // namespace
}  // namespace qel
