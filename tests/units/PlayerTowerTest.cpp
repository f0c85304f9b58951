/*
 * Checks a player inside a tower and on a mount: hit points, collision body, hit shapes, walking,
 * leaving and smoke. TowerMatch supplies silhouettes drawn in code and keeps the smoke positions,
 * so no picture files are needed. FakeMount is a bare riding unit that lives in the match's node
 * tree. Entering or leaving a tower changes the mover at once, but the hit shapes follow only at
 * end_tick, so several tests call it before they look at them.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "core/MountRules.h"
#include "units/UnitFixture.h"

namespace qel {

using test::Sample;

namespace {

class TowerMatch : public HeadlessMatch {
public:
    TowerMatch() : HeadlessMatch(test::flat_arena(600, 300, 250), 21) {}
    // Draws a square with four empty columns on the left and right: a side of 96 is solid from x =
    // 4 to 91. A width of zero or less gives no silhouette, and a side of 8 or less would leave
    // the picture empty.
    TowerShapePtr tower_shape_for(const Spell& spell) const override {
        if (spell.tower_width <= 0) return nullptr;
        Image pic(spell.tower_width, spell.tower_width);
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 4; x < pic.width() - 4; ++x) pic.set_pixel(x, y, Color8{255, 255, 255, 255});
        return TowerShape::for_texture(pic);
    }
    // Keeps the positions in the order they come, which lets two runs be compared puff by puff.
    void spawn_tower_smoke(Vec2 at) override { smoke.push_back(at); }
    std::vector<Vec2> smoke;
};

// The tower starts damaged, 40 of 60 hit points, so current and maximum values can't be mixed up
// unnoticed.
SpellPtr tower_spell(int side, bool can_move = false) {
    auto s = std::make_shared<Spell>();
    s->spell_id = 60;
    s->tower_width = side;
    s->tower_hp = 40;
    s->tower_max_hp = 60;
    s->tower_can_move = can_move;
    return s;
}

// Being a Node lets the tree own it and free it; being a RidingUnit lets MountRules seat a rider.
// Only place, facing and rider are stored, the other answers are fixed, and it has no mover, so
// nothing moves it by itself.
class FakeMount : public Node, public RidingUnit {
public:
    // Validity follows the node's own life state, so a freed mount stops being valid without a
    // call from the rider.
    bool is_valid() const override { return life()->state == LifeState::ALIVE; }
    bool is_minion() const override { return true; }
    Vec2 position() const override { return pos; }
    void set_position(Vec2 p) override { pos = p; }
    std::optional<int> creature_size() const override { return 48; }
    std::optional<int> character_size() const override { return std::nullopt; }
    std::optional<int> creature_type_id() const override { return std::nullopt; }
    int health() const override { return 100; }
    bool sunk() const override { return false; }
    bool sinking() const override { return false; }
    bool is_in_tower() const override { return false; }
    int owner_player_index() const override { return 0; }
    bool facing_right() const override { return right; }
    void set_facing_right(bool r) override { right = r; }
    void update_outfit_facing() override {}
    bool is_mounted() const override { return false; }
    void set_mounted(bool) override {}
    RidingUnit* mount() const override { return nullptr; }
    void set_mount(RidingUnit*) override {}
    RidingUnit* rider() const override { return rider_; }
    void set_rider(RidingUnit* r) override { rider_ = r; }
    void set_jumping(bool) override {}
    PixelMover* mover() const override { return nullptr; }
    Vec2 pos;
    bool right = true;
    // A plain pointer that owns nothing.
    RidingUnit* rider_ = nullptr;
};

}  // namespace

// A tower_hp of 0 falls back to creature_hp, and a tower_max_hp of 0 to the resulting hit points.
// A negative record ends at 0 instead of lowering the total.
TEST(PlayerTower, HitPointsFallBackToTheMinionRecord) {
    struct Case {
        int tower_hp, creature_hp, tower_max_hp, hp, max;
    } cases[] = {{0, 80, 0, 80, 80}, {0, 80, 120, 80, 120}, {40, 80, 60, 40, 60}, {0, -5, 0, 0, 0}};
    for (const Case& c : cases) {
        Player p("Player", NullLookPorts::player_look());
        auto s = std::make_shared<Spell>();
        s->tower_hp = c.tower_hp;
        s->creature_hp = c.creature_hp;
        s->tower_max_hp = c.tower_max_hp;
        std::pair<int, int> seen;
        // The signal carries body and tower together: the second case reports 250 + 80 = 330 of
        // 250 + 120 = 370. Since `seen` starts as zeros, a signal that never came fails the check
        // too.
        p.hp_changed.connect([&](int a, int b) { seen = {a, b}; });
        p.enter_tower(s);
        EXPECT_EQ(p.tower_hp, c.hp);
        EXPECT_EQ(p.tower_max_hp, c.max);
        EXPECT_EQ(seen, (std::pair<int, int>{250 + c.hp, 250 + c.max}));
    }
}

TEST(PlayerTower, OddTowerRecordsKeepTheBody) {
    TowerMatch m;
    Player& p = m.add_player(Vec2{300.0f, 250.0f});
    auto huge = std::make_shared<Spell>();
    // Far too wide for a body: the player still enters the tower but keeps its normal collision.
    huge->terrain_width = 100000;
    huge->terrain_height = 20;
    huge->tower_hp = 10;
    p.enter_tower(huge);
    EXPECT_TRUE(p.is_in_tower);
    EXPECT_FALSE(p.mover->use_rect_collision);
    auto rect = std::make_shared<Spell>();
    rect->terrain_width = 30;
    rect->terrain_height = 50;
    rect->tower_hp = 10;
    p._exit_tower();
    p.enter_tower(rect);
    EXPECT_TRUE(p.mover->use_rect_collision);
    p.end_tick();
    EXPECT_EQ(p.hit_shapes.rect_size, (Vec2{30.0f, 50.0f}));
    // The rectangle stands on the feet, 16 below the body's centre, so its own centre lies half
    // its height above them: 16 - 25 = -9.
    EXPECT_EQ(p.hit_shapes.rect_centre, (Vec2{0.0f, 16.0f - 25.0f}));
    p._exit_tower();
    p.end_tick();
    EXPECT_EQ(p.hit_shapes.rect_size, (Vec2{32.0f, 32.0f}));
    // A null spell is ignored, and the player stays outside.
    p.enter_tower(nullptr);
    EXPECT_FALSE(p.is_in_tower);
}

TEST(PlayerTower, SilhouetteBodyAndHitShapesSwitchAtTheEndOfTheTick) {
    TowerMatch m;
    Player& p = m.add_player(Vec2{300.0f, 250.0f});
    m.give_control(0);
    test::settle(m);
    p.enter_tower(tower_spell(96));
    ASSERT_TRUE(p.tower_shape);
    EXPECT_TRUE(p.mover->has_silhouette());
    // The mover has its silhouette already, but the hit shapes are still the old ones until
    // end_tick.
    EXPECT_TRUE(p.hit_shapes.default_enabled);
    p.end_tick();
    EXPECT_FALSE(p.hit_shapes.default_enabled);
    EXPECT_FALSE(p.hit_shapes.polygons.empty());
    // The picture's top left corner relative to the body: half of 96 to the left, and 96 above the
    // feet, 16 - 96 = -80.
    EXPECT_EQ(p.hit_shapes.polygon_origin, (Vec2{-48.0f, 16.0f - 96.0f}));
    test::settle(m);
    const double y = p.mover->pos_y;
    p._exit_tower();
    // Leaving puts the body 48 px higher, half this tower's side, so it is in the air and has to
    // fall before it stands again.
    EXPECT_EQ(p.mover->pos_y, y - 48.0);
    EXPECT_FALSE(p.mover->on_ground);
    p.end_tick();
    EXPECT_TRUE(p.hit_shapes.default_enabled);
    EXPECT_TRUE(p.hit_shapes.polygons.empty());
    test::settle(m);
    EXPECT_TRUE(p.mover->on_ground);
}

TEST(PlayerTower, BrokenTowerRecordsFrameShapeAndCorner) {
    TowerMatch m;
    Player& p = m.add_player(Vec2{300.0f, 250.0f});
    m.give_control(0);
    test::settle(m);
    p.enter_tower(tower_spell(64));
    test::settle(m);
    // Much more than the tower's 40 hit points: the rest is lost with the tower and the body keeps
    // its 250.
    p.take_damage(1000);
    ASSERT_TRUE(p.broken_tower.has_value());
    // No tick runs after the hit, so the recorded frame must be the current one.
    EXPECT_EQ(p.broken_tower->sim_frame, m.sim_frame());
    EXPECT_TRUE(p.broken_tower->shape);
    EXPECT_FALSE(p.is_in_tower);
    EXPECT_EQ(p.hp, 250);
}

TEST(PlayerTower, WalkingTowerWalksButAJumpLeavesIt) {
    TowerMatch m;
    Player& p = m.add_player(Vec2{300.0f, 250.0f});
    m.give_control(0);
    test::settle(m);
    p.enter_tower(tower_spell(48, true));
    test::settle(m);
    const double x0 = p.mover->pos_x;
    for (int i = 0; i < 30; ++i) m.tick(Sample().hold("move_right"));
    EXPECT_GT(p.mover->pos_x, x0 + 10.0);
    EXPECT_EQ(m.jumps[0], 0);
    // The jump key only takes the player out of the tower; the jump counter stays at 0.
    m.tick(Sample().press("high_jump"));
    EXPECT_FALSE(p.is_in_tower);
    EXPECT_EQ(m.jumps[0], 0);
    // A standing tower does not walk.
    p.enter_tower(tower_spell(48, false));
    // The body must land first, or x1 could be read while it is still falling.
    test::settle(m);
    const double x1 = p.mover->pos_x;
    for (int i = 0; i < 20; ++i) m.tick(Sample().hold("move_left"));
    EXPECT_EQ(p.mover->pos_x, x1);
}

TEST(PlayerTower, ClockTowerSmokeIsTheSameOnEveryPeer) {
    auto run = [] {
        TowerMatch m;
        Player& p = m.add_player(Vec2{300.0f, 250.0f});
        m.give_control(0);
        test::settle(m);
        p.enter_tower(tower_spell(48, true));
        test::settle(m);
        for (int i = 0; i < 40; ++i) m.tick(Sample().hold(i < 20 ? "move_right" : "move_left"));
        // The match ends with this lambda, so the pair holds copies. The random generator goes
        // along to show that both runs drew from it equally.
        return std::make_pair(m.smoke, m.world().shared_random().generator);
    };
    const auto a = run();
    const auto b = run();
    // Without a minimum, two runs that made no smoke would pass as equal.
    ASSERT_GE(a.first.size(), 5u);
    ASSERT_EQ(a.first.size(), b.first.size());
    for (size_t i = 0; i < a.first.size(); ++i) EXPECT_EQ(a.first[i], b.first[i]);
    EXPECT_TRUE(a.second == b.second);
}

TEST(PlayerTower, MountedWendrelTurnsAndJumpsOff) {
    TowerMatch m;
    Player& p = m.add_player(Vec2{300.0f, 250.0f});
    m.give_control(0);
    test::settle(m);
    auto* mount = m.root().add(std::make_unique<FakeMount>());
    // Standing on the ground: row 250 less half the creature size of 48.
    mount->pos = Vec2{300.0f, 226.0f};
    MountRules::seat(p.riding(), *mount);
    ASSERT_TRUE(p.is_mounted);
    const Vec2 at = p.position;
    // Facing left first makes the turn visible. While mounted, the walk key turns the rider and
    // moves nothing.
    p.facing_right = false;
    m.tick(Sample().hold("move_right"));
    EXPECT_TRUE(p.facing_right);
    EXPECT_EQ(p.position, at);
    p.set_stunned(true);
    m.tick(Sample().press("long_jump"));
    EXPECT_TRUE(p.is_mounted);
    p.set_stunned(false);
    m.tick(Sample().press("long_jump"));
    EXPECT_FALSE(p.is_mounted);
    // Unlike leaving a tower, jumping off a mount counts as a jump, here to the right, the way the
    // rider faces.
    EXPECT_EQ(m.jumps[0], 1);
    EXPECT_GT(p.mover->vel_x, 0.0);
}

TEST(PlayerTower, FreedMountUnseatsAtTheNextTick) {
    TowerMatch m;
    Player& p = m.add_player(Vec2{300.0f, 250.0f});
    m.give_control(0);
    test::settle(m);
    auto* mount = m.root().add(std::make_unique<FakeMount>());
    mount->pos = Vec2{300.0f, 180.0f};
    MountRules::seat(p.riding(), *mount);
    ASSERT_TRUE(p.is_mounted);
    const float y = p.position.y;
    // Nothing reads `mount` after this. The rider has to notice the loss in its next tick and get
    // its mover unfrozen, or it would hang in the air.
    mount->queue_free();
    m.tick(test::idle());
    EXPECT_FALSE(p.is_mounted);
    EXPECT_FALSE(p.mover->frozen);
    EXPECT_GE(p.position.y, y);
}

}  // namespace qel
