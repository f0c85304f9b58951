// Tower silhouettes from pictures: placement in the square, sample points,
// bottoms, the Sanctuary pedestal, origins and outlines.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/FolderContentDir.h"
#include "core/Spell.h"
#include "core/TowerShape.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

constexpr Color8 OPAQUE{90, 90, 90, 255};

bool has_point(const TowerShape& s, int x, int y) {
    return std::find(s.points.begin(), s.points.end(), Vec2i{x, y}) != s.points.end();
}

FolderContentDir fixture_content() { return FolderContentDir(QEL_FIXTURES_DIR "/mover/content"); }

Spell tower_spell(int id, const char* path) {
    Spell s;
    s.spell_id = id;
    s.tower_sprite.path = path;
    return s;
}

// The fixture tower: 12 x 20, its last column transparent and a three-pixel
// notch in the middle of its top row.
TEST(TowerShape, ForSpellCentresThePictureAndSamplesIt) {
    const FolderContentDir content = fixture_content();
    const Spell spell = tower_spell(50, "Spells/Towers/test_tower.png");
    const TowerShapePtr s = TowerShape::for_spell(&spell, content);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 20);
    // Column 0 of the picture goes to 20 / 2 - 12 / 2 = 4.
    EXPECT_TRUE(s->contains_local(4.0, 5.0));
    EXPECT_FALSE(s->contains_local(3.0, 5.0));
    EXPECT_TRUE(s->contains_local(14.9, 19.5));
    EXPECT_FALSE(s->contains_local(15.0, 5.0));  // the transparent column
    EXPECT_FALSE(s->contains_local(9.0, 0.0));   // the notch
    EXPECT_TRUE(s->contains_local(9.0, 1.0));

    EXPECT_TRUE(has_point(*s, 4, 10));  // left border of the body
    EXPECT_TRUE(has_point(*s, 9, 1));   // under the notch
    EXPECT_TRUE(has_point(*s, 8, 8));   // interior grid
    EXPECT_FALSE(has_point(*s, 9, 9));  // interior, off the grid
    EXPECT_TRUE(std::is_sorted(s->points.begin(), s->points.end(), [](Vec2i a, Vec2i b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    }));

    ASSERT_EQ(s->bottom.size(), 11u);
    EXPECT_EQ(s->bottom.front(), (Vec2i{4, 19}));
    EXPECT_EQ(s->bottom.back(), (Vec2i{14, 19}));
}

TEST(TowerShape, ForSpellWithoutAUsablePicture) {
    const FolderContentDir content = fixture_content();
    LogCapture log;
    EXPECT_FALSE(TowerShape::for_spell(nullptr, content));
    const Spell none = tower_spell(50, "");
    EXPECT_FALSE(TowerShape::for_spell(&none, content));
    EXPECT_EQ(log.errors_and_warnings(), 0u);

    const Spell missing = tower_spell(50, "Spells/Towers/nothing.png");
    EXPECT_FALSE(TowerShape::for_spell(&missing, content));
    const Spell broken = tower_spell(50, "Spells/Towers/broken.png");
    EXPECT_FALSE(TowerShape::for_spell(&broken, content));
    const Spell outside = tower_spell(50, "../../mover/content/Spells/Towers/test_tower.png");
    EXPECT_FALSE(TowerShape::for_spell(&outside, content));
    EXPECT_GE(log.errors_and_warnings(), 3u);
}

// An 80-px-tall Sanctuary picture sits from row 80 in a square of 159 on a
// pedestal disc of radius 16 around row 80.
TEST(TowerShape, SanctuaryStandsOnItsPedestal) {
    const Spell spell = tower_spell(TowerShape::SANCTUARY_ID, "x");
    const Image picture(40, 80, OPAQUE);
    const TowerShapePtr s = TowerShape::for_spell_picture(&spell, picture);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 159);
    const int left = 159 / 2 - 20;
    EXPECT_TRUE(s->contains_local(left, 158));
    EXPECT_TRUE(s->contains_local(left, 80));
    EXPECT_FALSE(s->contains_local(left, 79));
    // The pedestal: rows 64 to 96 around (79, 80).
    EXPECT_TRUE(s->contains_local(79, 64));
    EXPECT_FALSE(s->contains_local(79, 63));
    EXPECT_TRUE(s->contains_local(79 - 16, 80));
    EXPECT_FALSE(s->contains_local(79 - 16, 70));  // outside the disc, above the picture
    // Another height: the composite is h + 15.
    const TowerShapePtr taller = TowerShape::for_spell_picture(&spell, Image(40, 100, OPAQUE));
    ASSERT_TRUE(taller);
    EXPECT_EQ(taller->size, 80 + 115 - 16);
}

TEST(TowerShape, ForTextureStandsOnTheBottomEdge) {
    Image wide(10, 4, OPAQUE);
    const TowerShapePtr s = TowerShape::for_texture(wide);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 10);
    EXPECT_FALSE(s->contains_local(0, 5));
    EXPECT_TRUE(s->contains_local(0, 6));
    EXPECT_TRUE(s->contains_local(9, 9));

    Image line(1, 7, OPAQUE);  // a one-pixel vertical line
    const TowerShapePtr l = TowerShape::for_texture(line);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->points.size(), 7u);
    ASSERT_EQ(l->bottom.size(), 1u);
    EXPECT_EQ(l->bottom[0], (Vec2i{3, 6}));

    EXPECT_FALSE(TowerShape::for_texture(Image()));
}

TEST(TowerShape, BlankPictureGivesAnUntouchableShape) {
    LogCapture log;
    const TowerShapePtr s = TowerShape::for_texture(Image(8, 12));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 12);
    EXPECT_TRUE(s->points.empty());
    EXPECT_TRUE(s->bottom.empty());
    EXPECT_TRUE(s->polygons().empty());
    EXPECT_EQ(log.count(LogLevel::WARN), 1u);
}

TEST(TowerShape, OriginAndLocalTests) {
    const TowerShapePtr s = TowerShape::for_texture(Image(31, 31, OPAQUE));
    ASSERT_TRUE(s);
    const Vec2 o = s->origin(Vec2{100.7f, 200.0f});
    EXPECT_EQ(o, (Vec2{85.0f, 169.0f}));
    EXPECT_FALSE(s->contains_local(Vec2{-0.5f, 3.0f}));
    EXPECT_TRUE(s->contains_local(Vec2{0.0f, 3.0f}));
    EXPECT_FALSE(s->contains_local(Vec2{31.0f, 3.0f}));
}

TEST(TowerShape, PolygonsCoverTheSetPixels) {
    Image img(20, 20);
    img.fill_rect({2, 5, 10, 15}, OPAQUE);
    img.fill_rect({14, 10, 4, 4}, OPAQUE);
    const TowerShapePtr s = TowerShape::for_texture(img);
    ASSERT_TRUE(s);
    const auto polys = s->polygons();
    ASSERT_EQ(polys.size(), 2u);
    int min_x = 99, max_x = -1;
    for (const auto& p : polys[0]) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
    }
    EXPECT_EQ(min_x, 2);
    EXPECT_EQ(max_x, 12);
}

}  // namespace
}  // namespace qel
