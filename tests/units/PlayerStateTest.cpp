/*
 * Checks what a player's seat, size and form do to its colour, hit points, mover and place. Tests
 * of plain values build a bare Player, while those that need a mover or terrain add one to a small
 * match. Growing ties the parts together: the new size sets the mover's radius, a search then
 * looks for room in the terrain, and end_tick brings the hit shapes in line.
 */
#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "units/UnitFixture.h"

namespace qel {

TEST(PlayerState, SeatIndexSetsTheSeatColour) {
    Player p("Player", NullLookPorts::player_look());
    p.set_player_index(5);
    EXPECT_EQ(p.player_color, (Color{0, 1, 1}));
    p.set_player_index(6);
    EXPECT_EQ(p.player_color, Color::white());
}

// add_player takes the point under the feet: ground row 150 less the radius of 16 puts the centre
// at 134, in the unit and the mover alike.
TEST(PlayerState, MoverTakesHalfTheBodySize) {
    HeadlessMatch m(test::flat_arena(200, 200, 150), 1);
    Player& p = m.add_player(Vec2{100.0f, 150.0f});
    ASSERT_TRUE(p.mover);
    EXPECT_EQ(p.mover->radius, 16);
    EXPECT_EQ(p.position, (Vec2{100.0f, 134.0f}));
    EXPECT_EQ(p.mover->pos_y, 134.0);
}

// A form raises the maximum from 250 to 500 and scales hit points with it, so 101 becomes 202 and
// 0 stays 0. Entering again, or entering the other form afterwards, must not double them a second
// time.
TEST(PlayerState, FormsRescaleHitPointsOnce) {
    struct Case {
        int hp;
        int expected;
    } cases[] = {{250, 500}, {101, 202}, {1, 2}, {0, 0}};
    for (const Case& c : cases) {
        Player a("Player", NullLookPorts::player_look());
        a.hp = c.hp;
        a.enter_arcane_form();
        EXPECT_EQ(a.hp, c.expected);
        EXPECT_EQ(a.MAX_HP, 500);
        a.enter_arcane_form();
        a.enter_flame_form();
        EXPECT_EQ(a.hp, c.expected);
        Player f("Player", NullLookPorts::player_look());
        f.hp = c.hp;
        f.enter_flame_form();
        f.enter_flame_form();
        EXPECT_EQ(f.hp, c.expected);
    }
    Player a("Player", NullLookPorts::player_look());
    a.enter_arcane_form();
    EXPECT_EQ(a.CHARACTER_SIZE, 64.0);
    EXPECT_EQ(a.player_color, Player::ARCANE_FORM_COLOUR);
    ASSERT_TRUE(a.outfit);
    EXPECT_EQ(a.outfit->original.at("necklace"), 6);
}

TEST(PlayerState, SameSizeChangesNothing) {
    HeadlessMatch m(test::flat_arena(200, 200, 150), 1);
    Player& p = m.add_player(Vec2{100.0f, 150.0f});
    // Set by hand as a marker: it would show if a call with the present size, twice the radius of
    // 16, still reset the mover.
    p.mover->frozen = true;
    p.set_unit_size(32.0);
    EXPECT_EQ(p.position, (Vec2{100.0f, 134.0f}));
    EXPECT_TRUE(p.mover->frozen);
}

namespace {

struct Box {
    int x0, y0, x1, y1;
};

// Rock everywhere but the carved boxes.
std::shared_ptr<Image> carved(std::initializer_list<Box> boxes) {
    auto img = std::make_shared<Image>(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            bool open = false;
            // The far edges are exclusive, so a box ending at y1 = 150 leaves row 150 as its
            // floor. Boxes may overlap.
            for (const Box& b : boxes) open = open || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            if (!open) img->set_pixel(x, y, Color8{90, 90, 90, 255});
        }
    return img;
}

}  // namespace

TEST(PlayerState, GrowingFindsTheCheapestFreeSpot) {
    struct Case {
        const char* name;
        std::shared_ptr<Image> cave;
        Vec2 expected;
    } cases[] = {
        // A tall shaft: the smallest lift that frees the bottom.
        {"shaft", carved({{60, 0, 140, 150}}), {100.0f, 116.0f}},
        // A low room with a shaft 64 px to the right: sideways at 4 per px
        // is the only way out, and the least lift there.
        {"room", carved({{20, 118, 300, 150}, {130, 0, 210, 150}}), {164.0f, 116.0f}},
        // Nowhere within 96 up and 64 aside: stays.
        {"closet", carved({{84, 100, 118, 150}}), {100.0f, 118.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMatch m(c.cave, 1);
        Player& p = m.add_player(Vec2{100.0f, 150.0f});
        // Growing keeps the feet in place first, moving the centre from 134 to 118 (150 - 32). The
        // search starts there, so the shaft needs a lift of 2, and the closet's 118 means no move
        // at all.
        p.set_unit_size(64.0);
        EXPECT_EQ(p.mover->radius, 32);
        EXPECT_EQ(p.mover->player_collision_radius, 32.0);
        EXPECT_EQ(p.position, c.expected);
        EXPECT_EQ(p.mover->pos_y, static_cast<double>(c.expected.y));
        p.end_tick();
        // The hit circle is half a pixel wider than the mover's radius of 32.
        EXPECT_EQ(p.hit_shapes.circle_radius, 32.5);
    }
}

TEST(PlayerState, FreeSpotLiftsOffAFlatFloor) {
    HeadlessMatch m(test::flat_arena(400, 300, 150), 1);
    // From 130 the body would reach down to 162, inside the ground; a lift of 14 brings its bottom
    // to 148. A spot that is already free, or a null terrain, gives the point back unchanged.
    EXPECT_EQ(Player::free_spot(m.terrain(), Vec2{200.0f, 130.0f}, 32), (Vec2{200.0f, 116.0f}));
    EXPECT_EQ(Player::free_spot(m.terrain(), Vec2{200.0f, 100.0f}, 32), (Vec2{200.0f, 100.0f}));
    EXPECT_EQ(Player::free_spot(nullptr, Vec2{1.5f, 2.5f}, 32), (Vec2{1.5f, 2.5f}));
}

}  // namespace qel
