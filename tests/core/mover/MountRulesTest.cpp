// Riding: who may ride what, who the mount picks, where the rider sits, and
// seating, placing and unseating with the rider's mover.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/MountRules.h"
#include "core/PixelMover.h"
#include "core/mover/MoverArena.h"

namespace qel {
namespace {

class FakeUnit : public RidingUnit {
public:
    FakeUnit(bool minion, int type, int owner, Vec2 at, int size = 32)
        : _minion(minion), _type(type), _owner(owner), _pos(at), _size(size) {
        _mover.set_position(at.x, at.y);
    }
    bool is_valid() const override { return valid; }
    bool is_minion() const override { return _minion; }
    Vec2 position() const override { return _pos; }
    // Writes only _pos. The constructor puts the mover at the same spot, but after that the two
    // move apart unless the caller also moves the mover, which lets a test see whether seating
    // updated both.
    void set_position(Vec2 p) override { _pos = p; }
    // A unit reports a size through just one of the two getters: a minion has a creature size and
    // no character size, any other unit the reverse.
    std::optional<int> creature_size() const override {
        return _minion ? std::optional<int>(_size) : std::nullopt;
    }
    std::optional<int> character_size() const override {
        return _minion ? std::nullopt : std::optional<int>(_size);
    }
    std::optional<int> creature_type_id() const override {
        return _minion ? std::optional<int>(_type) : std::nullopt;
    }
    int health() const override { return hp; }
    bool sunk() const override { return is_sunk; }
    bool sinking() const override { return is_sinking; }
    bool is_in_tower() const override { return in_tower; }
    int owner_player_index() const override { return _owner; }
    bool facing_right() const override { return right; }
    void set_facing_right(bool r) override { right = r; }
    void update_outfit_facing() override { ++outfit_redraws; }
    bool is_mounted() const override { return mounted; }
    void set_mounted(bool on) override { mounted = on; }
    RidingUnit* mount() const override { return _mount; }
    void set_mount(RidingUnit* m) override { _mount = m; }
    RidingUnit* rider() const override { return _rider; }
    void set_rider(RidingUnit* r) override { _rider = r; }
    void set_jumping(bool on) override { jumping = on; }
    PixelMover* mover() const override { return &_mover; }

    bool valid = true;
    int hp = 100;
    bool is_sunk = false, is_sinking = false, in_tower = false;
    // jumping starts out true so that seating has something to clear; with false as the start
    // value the check after seat would prove nothing.
    bool right = true, mounted = false, jumping = true;
    int outfit_redraws = 0;

private:
    bool _minion;
    int _type;
    int _owner;
    Vec2 _pos;
    int _size;
    RidingUnit* _mount = nullptr;
    RidingUnit* _rider = nullptr;
    // Mutable because mover() is const yet hands out a pointer through which the rules change the
    // mover.
    mutable PixelMover _mover;
};

// Holds borrowed pointers, so the units must outlive it. Entries may be null, and player() does
// not check its index: a caller has to compare the seat with seat_count() first.
class FakeMatch : public RidingMatch {
public:
    int seat_count() const override { return static_cast<int>(players.size()); }
    RidingUnit* player(int seat) const override { return players[static_cast<size_t>(seat)]; }
    size_t creature_count() const override { return creatures.size(); }
    RidingUnit* creature(size_t i) const override { return creatures[i]; }
    std::vector<RidingUnit*> players;
    std::vector<RidingUnit*> creatures;
};

// Both helpers return a fresh object by value that is built directly in the caller's variable, so
// pointers taken to that variable afterwards stay good for the whole test.
FakeUnit minion(int type, int owner = 0, Vec2 at = {}, int size = 32) { return FakeUnit(true, type, owner, at, size); }
FakeUnit wendrel(int owner = 0, Vec2 at = {}) { return FakeUnit(false, 0, owner, at); }

TEST(MountRules, WhoMayRideWhat) {
    FakeUnit pegasus = minion(MountRules::PEGASUS);
    FakeUnit lord = minion(MountRules::WATER_LORD);
    FakeUnit recall = minion(MountRules::RECALL_DEVICE);
    FakeUnit paladin = minion(MountRules::PALADIN);
    FakeUnit knight = minion(MountRules::DARK_KNIGHT);
    FakeUnit imp = minion(11);
    FakeUnit w = wendrel();
    struct Case {
        RidingUnit* u;
        RidingUnit* mount;
        bool may;
    };
    const Case cases[] = {
        {&recall, &lord, true},   {&recall, &pegasus, true}, {&paladin, &pegasus, true},
        {&knight, &pegasus, true}, {&paladin, &lord, false},  {&imp, &pegasus, false},
        {&w, &lord, true},        {&w, &pegasus, true},      {&pegasus, &pegasus, false},
        {nullptr, &lord, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MountRules::can_ride(c.u, c.mount), c.may);

    // From here each unit comes from a pair that the table above accepts, and one state is spoiled
    // at a time, so a refusal has a single cause. That is why in_tower is reset before is_sunk is
    // set.
    w.in_tower = true;
    EXPECT_FALSE(MountRules::can_ride(&w, &lord));
    w.in_tower = false;
    w.is_sunk = true;
    EXPECT_FALSE(MountRules::can_ride(&w, &lord));
    recall.is_sinking = true;
    EXPECT_FALSE(MountRules::can_ride(&recall, &lord));
    paladin.hp = 0;
    EXPECT_FALSE(MountRules::can_ride(&paladin, &pegasus));
    knight.valid = false;
    EXPECT_FALSE(MountRules::can_ride(&knight, &pegasus));
}

// Distance runs from the rider's feet to the mount's centre. With size 32 the feet lie 16 below
// the centre, so the wendrel at (140, 84) and the paladin at (60, 84) both have feet at y 100, 40
// px from the mount. The tie goes to the wendrel, as players come before creatures.
TEST(MountRules, PickRiderPrefersTheNearestAndTheEarlierOnTies) {
    FakeUnit pegasus = minion(MountRules::PEGASUS, 0, {100, 100});
    // Feet of both at the same distance from the mount's centre.
    FakeUnit w = wendrel(0, {140, 84});
    FakeUnit paladin = minion(MountRules::PALADIN, 0, {60, 84});
    // Its feet are exactly on the mount's centre, so it would win on distance; it loses because
    // its owner is player 1 and the mount's is player 0.
    FakeUnit enemy = minion(MountRules::RECALL_DEVICE, 1, {100, 84});
    FakeMatch game;
    game.players = {&w, nullptr};
    game.creatures = {&enemy, &paladin};
    EXPECT_EQ(MountRules::pick_rider(pegasus, game), &w);

    paladin.set_position({120, 84});  // nearer now
    EXPECT_EQ(MountRules::pick_rider(pegasus, game), &paladin);

    // Everyone far away: the owner's wendrel, even a dead one.
    w.set_position({1000, 1000});
    paladin.set_position({-1000, 0});
    // Zero health makes can_ride refuse a unit, so this result has to come from the fallback to
    // the owner's seat, which does not ask for health.
    w.hp = 0;
    EXPECT_EQ(MountRules::pick_rider(pegasus, game), &w);

    // Owner 5 has no seat in a match of two, so the fallback must test the range before it asks
    // for the player, and ends with null.
    FakeUnit orphan = minion(MountRules::PEGASUS, 5, {0, 0});
    EXPECT_EQ(MountRules::pick_rider(orphan, game), nullptr);
}

// The seat lies behind the mount's centre, seen along its facing: a mount of size 32 at x 200
// seats the rider at 196 when it faces right and at 204 when it faces left. The rider's size
// changes the height, 280 for size 64 against 284 for size 32. The water lord has offsets of its
// own, giving (220, 254) here.
TEST(MountRules, SeatCentres) {
    FakeUnit mount = minion(3, 0, {200, 300}, 32);
    FakeUnit big = minion(MountRules::RECALL_DEVICE, 0, {0, 0}, 64);
    EXPECT_EQ(MountRules::seat_centre(mount, big), (Vec2{196.0f, 280.0f}));
    mount.right = false;
    FakeUnit w = wendrel();
    EXPECT_EQ(MountRules::seat_centre(mount, w), (Vec2{204.0f, 284.0f}));
    FakeUnit lord = minion(MountRules::WATER_LORD, 0, {200, 300}, 64);
    EXPECT_EQ(MountRules::seat_centre(lord, w), (Vec2{200.0f - 8 + 28, 300.0f - 30 - 16}));
}

// The reach is exclusive: centres 47 apart touch, 48 apart do not. The feet test can differ from
// the centre test because the sizes differ. In the last case the feet are at 132 and 108, only 24
// apart.
TEST(MountRules, TouchingByCentresAndByFeet) {
    FakeUnit mount = minion(3, 0, {100, 100}, 64);
    FakeUnit w = wendrel(0, {100, 100 - 47});
    EXPECT_TRUE(MountRules::touching(mount, w));  // reach (64 + 32) / 2 = 48
    w.set_position({100, 100 - 48});
    EXPECT_FALSE(MountRules::touching(mount, w));
    // Feet: mount at 132, rider at 100 - 48 + 16 = 68: 64 apart.
    EXPECT_FALSE(MountRules::touching_feet(mount, w));
    w.set_position({100, 100 - 8});
    EXPECT_TRUE(MountRules::touching_feet(mount, w));
}

TEST(MountRules, SeatPlaceAndUnseat) {
    FakeUnit mount = minion(3, 0, {200, 300}, 32);
    FakeUnit other_mount = minion(3, 0, {500, 300}, 32);
    FakeUnit w = wendrel(0, {190, 250});
    // Facing, speed, knock and walk are all set against what seating should leave behind, so each
    // check below sees a real change.
    w.right = false;
    PixelMover& m = *w.mover();
    m.vel_x = 3;
    m.knocked = true;
    m.walk(1, 1);

    MountRules::seat(w, other_mount);
    MountRules::seat(w, mount);  // frees the other mount first
    EXPECT_EQ(other_mount.rider(), nullptr);
    EXPECT_EQ(mount.rider(), &w);
    EXPECT_EQ(w.mount(), &mount);
    EXPECT_TRUE(w.mounted);
    EXPECT_FALSE(w.jumping);
    EXPECT_TRUE(m.frozen);
    EXPECT_FALSE(m.knocked);
    EXPECT_FALSE(m._walking);
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_EQ(w.position(), (Vec2{196.0f, 284.0f}));
    // The mover has to be moved along with the unit, or it would go on from the old place once it
    // is unfrozen.
    EXPECT_EQ(m.pos_x, 196.0);
    EXPECT_TRUE(w.right);  // turned to the mount's facing
    // Two seatings but one redraw: the first mount turns the rider from left to right, and the
    // second already faces the same way.
    EXPECT_EQ(w.outfit_redraws, 1);

    // The mount moves; placing carries the rider along, frozen.
    mount.set_position({260, 300});
    mount.right = false;
    // With false the rider keeps its own facing, while the seat still follows the mount's: facing
    // left puts it at 260 + 4 = 264.
    MountRules::place(mount, false);
    EXPECT_EQ(w.position(), (Vec2{264.0f, 284.0f}));
    EXPECT_TRUE(m.frozen);
    EXPECT_TRUE(w.right);  // not turned

    // A second rider takes the seat: the first is thrown off.
    FakeUnit recall = minion(MountRules::RECALL_DEVICE, 0, {0, 0});
    MountRules::seat(recall, mount);
    EXPECT_FALSE(w.mounted);
    EXPECT_EQ(w.mount(), nullptr);
    EXPECT_FALSE(m.frozen);
    // Clearing frozen alone would not be enough to describe a thrown rider: it must also count as
    // off the ground, since nothing carries it any more.
    EXPECT_FALSE(m.on_ground);
    EXPECT_EQ(mount.rider(), &recall);

    // Unseating a unit that rides nothing changes nothing.
    const Vec2 before = w.position();
    // The wendrel already lost its mount when the second rider sat down, so this call must not
    // disturb the new rider's link either.
    MountRules::unseat(&w);
    MountRules::unseat(nullptr);
    EXPECT_EQ(w.position(), before);

    MountRules::unseat(&recall);
    EXPECT_EQ(mount.rider(), nullptr);
    EXPECT_FALSE(recall.mover()->frozen);
}

// A blow throws the rider off: unseated, knocked, it flies free of the
// mount and lands on the ground by itself.
TEST(MountRules, ThrownOffRiderLandsOnTheGround) {
    test::MoverArena arena(400, 300);
    arena.floor_at(250);
    PixelTerrain* t = arena.build();
    FakeUnit mount = minion(MountRules::PEGASUS, 0, {200, 150}, 64);
    FakeUnit w = wendrel(0, {200, 100});
    PixelMover& m = *w.mover();
    // The mover needs a world before update, because its steps test the terrain for contact.
    m.init(*t->world());
    MountRules::seat(w, mount);
    for (int i = 0; i < 30; ++i) {
        m.update(test::TICK_60);  // a seated rider is frozen: it does not move
        MountRules::place(mount);
    }
    EXPECT_EQ(w.position(), MountRules::seat_centre(mount, w));

    // Unseating comes before the knock: a seated body is frozen and would not fly, and seating
    // clears the knocked state and sideways speed.
    MountRules::unseat(&w);
    m.check_should_fall();
    m.knock(3, -2);
    ASSERT_NE(test::ticks_until_rest(m), -1);
    EXPECT_GT(m.pos_x, 215.0);
    // The feet are compared with the floor at y 250 with 2 px of play, since a body comes to rest
    // on coarser cells than single pixels.
    EXPECT_NEAR(m.pos_y + m.radius, 250.0, 2.0);
    EXPECT_FALSE(w.is_mounted());
}

// A plain calculation on a vector that needs no unit or mover. With false x is kept and y goes
// from 3 to 4; with true both parts change.
TEST(MountRules, JumpOff) {
    EXPECT_EQ(MountRules::jump_off(Vec2{5.0f, 3.0f}, true), (Vec2{2.0f, 8.0f}));
    EXPECT_EQ(MountRules::jump_off(Vec2{5.0f, 3.0f}, false), (Vec2{5.0f, 4.0f}));
}

}  // namespace
}  // namespace qel
