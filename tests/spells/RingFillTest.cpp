// Ring fills on the small arena (ground from row 300): mud packed round a
// blast point without burying land or bodies, written straight into the
// picture and redrawn once; vines and flowers alternating as they are placed.

#include "core/PixelTerrain.h"
#include "spells/stone/MudBallBehavior.h"
#include "spells/stone/MudFill.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

class RingFills : public SpellsTest {
protected:
    // The bounds are half-open, so (350, 250, 450, 350) covers exactly 100 by 100 pixels, and an
    // empty or reversed range counts 0.
    int solid_count(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += arena.m.terrain()->is_solid(x, y) ? 1 : 0;
        return n;
    }
};

TEST_F(RingFills, MudInOpenAirFillsTheCentreFirstAndRedrawsOnce) {
    PixelTerrain& t = *arena.m.terrain();
    std::vector<std::vector<Vec2i>> flushes;
    // Connected before the fill so that no redraw is missed; one entry is stored per signal, which
    // makes the vector's size the number of redraws.
    t.chunks_flushed.connect([&](const std::vector<Vec2i>& keys) { flushes.push_back(keys); });
    const int copies = MudFill::fill(&arena.combat(), {400, 150});
    EXPECT_GT(copies, 1);
    EXPECT_TRUE(t.is_solid(400, 150)) << "the mud ball at the centre";
    // This has to hold before flushes[0] is read below. The square spans x 324 to 476 and y 74 to
    // 226, which integer division by 128 turns into chunk columns 2 and 3 and rows 0 and 1, four
    // keys in all.
    ASSERT_EQ(flushes.size(), 1u) << "one redraw for the whole fill";
    // At least the chunks of the 76-px square round the centre.
    for (int cx = (400 - 76) / 128; cx <= (400 + 76) / 128; ++cx)
        for (int cy = (150 - 76) / 128; cy <= (150 + 76) / 128; ++cy)
            EXPECT_NE(std::find(flushes[0].begin(), flushes[0].end(), Vec2i{cx, cy}), flushes[0].end())
                << cx << "," << cy;
}

TEST_F(RingFills, MudFillsACraterButNeverOverwritesLandOrAUnitBody) {
    PixelTerrain& t = *arena.m.terrain();
    t.destroy_circle(Vec2{400, 300}, 40);
    Player& w = arena.seat(430, 330);
    // This pixel lies 45 px below the blast point, outside the 40 px crater but within the fill's
    // reach. Its colour is compared because a solid test alone could not tell old land from mud.
    const Color8 before = t.terrain_image->get_pixel(400, 345);
    // Counted after the crater is dug, so any growth comes from the fill and not from the land
    // that was there before.
    const int dug = solid_count(350, 250, 450, 350);
    MudFill::fill(&arena.combat(), {400, 300});
    EXPECT_GT(solid_count(350, 250, 450, 350), dug);
    EXPECT_EQ(t.terrain_image->get_pixel(400, 345), before) << "existing land is left as it was";
    // The body stays free: its centre and a point inside its disc.
    EXPECT_FALSE(t.is_solid(static_cast<int>(w.position.x), static_cast<int>(w.position.y)));
    // About 9 px from the centre, so a fill that spared only the centre pixel would still fail
    // here.
    EXPECT_FALSE(t.is_solid(static_cast<int>(w.position.x) - 8, static_cast<int>(w.position.y) + 4));
}

TEST_F(RingFills, WithoutAGameNothingIsFilled) {
    EXPECT_EQ(MudFill::fill(nullptr, {400, 150}), 0);
    EXPECT_FALSE(arena.m.terrain()->is_solid(400, 150));
}

TEST_F(RingFills, VineStampsAlternateInPlacingOrderAndSpareBodies) {
    auto record = std::make_shared<Spell>(*content_record("Spells/Book of Nature/Spells/vine_bomb"));
    Projectile* p = shot(record, {400, 150});
    auto& vines = dynamic_cast<VineBombBehavior&>(*p->behavior_node);
    // Seated 30 px right of and 20 px below the blast point, close enough that the stamps would
    // cover the body if they ignored it.
    Player& w = arena.seat(430, 170);
    vines.on_explode(*p, {400, 150}, 20.0);
    // More than three stamps make the pattern wrap at least once: 0, 1, 2, then 0 again.
    ASSERT_GT(vines.placed.size(), 3u);
    for (size_t i = 0; i < vines.placed.size(); ++i) EXPECT_EQ(vines.placed[i], static_cast<int>(i % 3)) << i;
    EXPECT_TRUE(arena.m.terrain()->is_solid(400, 150));
    EXPECT_FALSE(arena.m.terrain()->is_solid(static_cast<int>(w.position.x), static_cast<int>(w.position.y)));
}

TEST_F(RingFills, AStuckVineBombKeepsPuffingEveryFourthStep) {
    Projectile* p = shot(content_record("Spells/Book of Nature/Spells/vine_bomb"), {400, 150});
    auto& vines = dynamic_cast<VineBombBehavior&>(*p->behavior_node);
    for (int i = 0; i < 4; ++i) p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(vines.trail.puffs, 0);
    // Flying and stuck steps share one count. Puffs fall on steps 5, 9 and 13, so the eight stuck
    // steps after the fifth bring the total from 1 to 3.
    p->behavior_node->stuck_tick(*p);
    EXPECT_EQ(vines.trail.puffs, 1) << "the 5th step";
    for (int i = 0; i < 8; ++i) p->behavior_node->stuck_tick(*p);
    EXPECT_EQ(vines.trail.puffs, 3);
}

TEST_F(RingFills, TheMudBallFillsAtItsBlastAfterTheCrater) {
    auto record = std::make_shared<Spell>(*blast_spell(10, 30.0));
    // The name is changed on a copy, and before the shot is made, because the setup inside shot()
    // is what attaches the behaviour.
    record->behavior_script.name = "mud_ball_behavior";
    Projectile* p = shot(record, {400, 290});
    p->_explode();
    // One dig together with solid mud at the blast point fixes the order: a crater cut after the
    // fill would have cleared that pixel.
    EXPECT_EQ(arena.rec->digs.size(), 1u);
    EXPECT_TRUE(arena.m.terrain()->is_solid(400, 290)) << "mud where the blast dug";
}

}  // namespace
}  // namespace qel::test
