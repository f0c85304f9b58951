// What a world owns and how its parts find it: the terrain (owned or bound),
// and the terrain's digs reaching the hole store of its own world only.

#include "core/SimWorld.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "support/FakeUnitSurface.h"

namespace qel {
namespace {

// One unit without a mover, standing still.
struct StillUnit : test::FakeUnitSurface {
    StillUnit() : FakeUnitSurface(1, Vec2{50.0f, 50.0f}) { has_mover = false; }
};

class OneUnitMatch : public MatchSurface {
public:
    int seat_count() const override { return 1; }
    UnitSurface* player(int) const override { return &unit; }
    bool player_dead(int) const override { return false; }
    size_t creature_count() const override { return 0; }
    UnitSurface* creature(size_t) const override { return nullptr; }
    int64_t sim_frame() const override { return 0; }
    mutable StillUnit unit;
};

std::unique_ptr<PixelTerrain> solid_terrain() {
    auto image = std::make_shared<Image>(100, 100);
    image->fill_rect({0, 0, 100, 100}, Color8{150, 110, 60, 255});
    auto t = std::make_unique<PixelTerrain>();
    t->init_from_image(image);
    return t;
}

TEST(SimWorld, OwnsOrBindsItsTerrain) {
    SimWorld world;
    EXPECT_EQ(world.terrain(), nullptr);
    world.set_terrain(solid_terrain());
    PixelTerrain* owned = world.terrain();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->world(), &world);

    // A terrain owned elsewhere (the map's node) is held weakly.
    auto node = solid_terrain();
    world.bind_terrain(node.get());
    EXPECT_EQ(world.terrain(), node.get());
    EXPECT_EQ(node->world(), &world);
    node.reset();
    EXPECT_EQ(world.terrain(), nullptr);

    // A terrain that outlives its world belongs to none, and digs on.
    auto lasting = solid_terrain();
    {
        SimWorld brief;
        brief.bind_terrain(lasting.get());
    }
    EXPECT_EQ(lasting->world(), nullptr);
    lasting->destroy_circle(Vec2{50.0f, 50.0f}, 10.0);
    EXPECT_FALSE(lasting->is_solid(50, 50));
}

TEST(SimWorld, DigsHoleTheUnitsOfTheirOwnWorldOnly) {
    OneUnitMatch match;
    SimWorld a, b;
    a.set_terrain(solid_terrain());
    b.set_terrain(solid_terrain());
    a.unit_mask().set_game(&match);
    b.unit_mask().set_game(&match);

    a.terrain()->destroy_circle(Vec2{50.0f, 50.0f}, 10.0);
    EXPECT_TRUE(a.unit_mask().has_holes(match.unit));
    EXPECT_FALSE(b.unit_mask().has_holes(match.unit));
    EXPECT_TRUE(b.terrain()->is_solid(50, 50));
}

}  // namespace
}  // namespace qel
