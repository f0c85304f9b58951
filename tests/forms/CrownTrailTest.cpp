// The crown's burns and eruption, and the firewalk trail, on small arenas.

#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/FirewalkTrail.h"
#include "forms/FlameCrown.h"
#include "forms/FlameForm.h"

namespace qel {
namespace {

// One lord in the flame form at seat 0, a mate at seat 1 and a minion for each. The combat's
// volcano list owns the crown; the raw pointer is taken before the move and stays good while the
// list keeps the entry. The arena is declared first because the other members point into it.
struct CrownArena {
    test::FormArena a;
    Player* lord = nullptr;
    Player* mate = nullptr;
    Creature* own_minion = nullptr;
    Creature* their_minion = nullptr;
    FlameCrown* crown = nullptr;
    CrownArena() {
        lord = &a.seat(200, 300);
        mate = &a.seat(500, 300);
        lord->flame_form = true;
        own_minion = a.minion(0, Vec2{260, 284});
        their_minion = a.minion(1, Vec2{560, 284});
        auto c = std::make_unique<FlameCrown>();
        c->setup(a.combat(), UnitRef(lord), 0);
        crown = c.get();
        a.combat().volcanoes.add(std::move(c));
    }
};

TEST(FlameCrown, BurnsOneToFiveThenErupts) {
    CrownArena k;
    const int mate0 = k.mate->hp;
    const int minion0 = k.their_minion->creature_hp;
    int burned = 0;
    const double heats[] = {0.2, 0.4, 0.6, 0.8};
    // The burn equals the turn number, so the total runs 1, 3, 6, 10, 15. The fifth turn both
    // burns and starts the eruption.
    for (int turn = 1; turn <= 5; ++turn) {
        k.crown->tick_turn();
        burned += turn;
        EXPECT_EQ(k.crown->heat_step(), turn);
        EXPECT_EQ(k.mate->hp, mate0 - burned) << "turn " << turn << ": team mates burn too";
        EXPECT_EQ(k.their_minion->creature_hp, minion0 - burned) << "turn " << turn;
        EXPECT_EQ(k.own_minion->creature_hp, 100) << "the owner's minions never burn";
        EXPECT_EQ(k.lord->hp, Player::DEFAULT_MAX_HP);
        EXPECT_EQ(k.crown->erupting(), turn == 5);
        // Heat is the step over five. The fifth value, 1.0, is checked after the loop.
        if (turn < 5) {
            EXPECT_DOUBLE_EQ(k.crown->heat(), heats[turn - 1]);
        }
    }
    EXPECT_EQ(k.crown->heat(), 1.0);
    // 15 shots by the table, the last at tick 32; the end after 51 ticks.
    std::vector<int> fired_at;
    int before = 0;
    // A tick is recorded once however many shots it fires, so fired_at may be shorter than
    // shots_fired.
    for (int tick = 1; tick <= 51; ++tick) {
        k.crown->step();
        if (k.crown->shots_fired > before) fired_at.push_back(tick);
        before = k.crown->shots_fired;
        // The eruption is still on after tick 50 and over after tick 51, well past the last shot.
        EXPECT_EQ(k.crown->erupting(), tick < 51) << tick;
    }
    EXPECT_EQ(k.crown->shots_fired, 15);
    EXPECT_EQ(fired_at.back(), 32);
    EXPECT_EQ(fired_at.front(), 2);
    // The loop steps the crown alone, so no shot flies or lands and all 15 remain in firing order.
    // That is what makes the index lookups below valid.
    EXPECT_EQ(k.a.combat().active_projectiles.size(), 15u);
    EXPECT_EQ(k.crown->heat(), 0.0);
    const Projectile* first = k.a.combat().active_projectiles.front().get();
    EXPECT_EQ(first->spell->resource_path, std::string(FlameCrown::FIREBALL) + ".json");
    // Shots go upward at a speed between 12 and 28, with 0.1 of slack at each end.
    EXPECT_LT(first->vel_y, -11.9);
    EXPECT_GT(first->vel_y, -28.1);
    EXPECT_TRUE(first->owner_player == UnitRef(k.lord));
    EXPECT_EQ(k.a.combat().active_projectiles[6].get()->spell->resource_path,
              std::string(FlameCrown::NAPALM_BOMB) + ".json");
    // The sixth turn burns 1 again.
    const int mate_before = k.mate->hp;
    k.crown->tick_turn();
    EXPECT_EQ(k.mate->hp, mate_before - 1);
}

// Both arenas must start from the same random state and go through the same five turns. The
// control then draws five numbers by hand; an equal next number shows that the crown drew five for
// its five shots, with none drawn ahead for later ones.
TEST(FlameCrown, DrawsOncePerShotInTheTickItFires) {
    CrownArena k;
    CrownArena control;
    for (int t = 0; t < 5; ++t) k.crown->tick_turn();
    for (int t = 0; t < 5; ++t) control.crown->tick_turn();
    for (int tick = 1; tick <= 9; ++tick) k.crown->step();  // shots at 2, 4, 6, 8, 9
    for (int i = 0; i < 5; ++i) (void)control.a.m.shared_randf();
    EXPECT_EQ(k.a.m.shared_randf(), control.a.m.shared_randf());
}

TEST(FlameCrown, ALostOwnerEndsTheCrownAndDropsTheShots) {
    CrownArena k;
    for (int t = 0; t < 5; ++t) k.crown->tick_turn();
    // The eruption has already begun, so losing all hp does not stop it.
    k.lord->hp = 0;
    for (int tick = 1; tick <= 51; ++tick) k.crown->step();
    EXPECT_EQ(k.crown->shots_fired, 15) << "a wendrel at 0 still exists: the shots fly";
    CrownArena gone;
    for (int t = 0; t < 4; ++t) gone.crown->tick_turn();
    // Here the lord falls one turn earlier, at step 4. The next turn start expires the crown
    // instead of erupting, and a further turn start burns nobody.
    gone.lord->hp = 0;
    gone.crown->tick_turn();
    EXPECT_TRUE(gone.crown->expired());
    EXPECT_FALSE(gone.crown->erupting());
    EXPECT_EQ(gone.crown->heat(), 0.0);
    const int hp = gone.mate->hp;
    gone.crown->tick_turn();
    EXPECT_EQ(gone.mate->hp, hp);
}

// Holds the trail by value and steps it directly, without the combat's own loop. The lord stands
// at x 100 when setup runs, and the first drop is measured from there.
struct TrailArena {
    test::FormArena a;
    Player* lord = nullptr;
    FirewalkTrail trail{"Firewalk0"};
    TrailArena() {
        lord = &a.seat(100, 300);
        lord->flame_form = true;
        trail.setup(a.combat(), UnitRef(lord), 0);
    }
    // Teleports the lord, then steps the trail once. The second argument is the seat whose turn it
    // is, by default the lord's own.
    void walk_to(float x, int playing = 0) {
        lord->position.x = x;
        trail.step(playing);
    }
};

TEST(FirewalkTrail, DropsAGlobEvery24PixelsFifteenATurn) {
    TrailArena t;
    float x = 100.0f;
    float fifteenth_at = 0.0f;
    // 400 px would be enough for 16 drops at 24 px each, so stopping at 15 shows the budget at
    // work and not the end of the walk.
    for (int i = 0; i < 400; ++i) {
        x += 1.0f;
        t.walk_to(x);
        // Zero means not reached yet, so the first match is kept. Fifteen drops need at least 15 *
        // 24 = 360 px.
        if (t.trail.drops == 15 && fifteenth_at == 0.0f) fifteenth_at = x - 100.0f;
    }
    EXPECT_EQ(t.trail.drops, 15);
    EXPECT_EQ(t.trail.budget, 0);
    EXPECT_GE(fifteenth_at, 360.0f);
    const Projectile* glob = t.a.combat().active_projectiles.front().get();
    EXPECT_EQ(glob->spell->resource_path, std::string(FirewalkTrail::GLOB) + ".json");
    EXPECT_EQ(glob->vel_x, 0.0);
    EXPECT_EQ(glob->vel_y, 0.0);
    // The lord's centre is at 284 and his feet 16 px lower at 300; the glob starts 4 px above the
    // feet.
    EXPECT_FLOAT_EQ(static_cast<float>(glob->position.y), 284.0f + 16.0f - 4.0f);
    // Run with the budget at 0, since a refill by the wrong seat would not show on a full one.
    t.trail.on_turn_start(1);
    EXPECT_EQ(t.trail.budget, 0) << "another seat's turn start refills nothing";
    t.trail.on_turn_start(0);
    EXPECT_EQ(t.trail.budget, 15);
}

TEST(FirewalkTrail, CountsFromTheLastDropAndOnlyInTheOwnersTurn) {
    struct Case {
        const char* what;
        float to;
        int playing;
        int drops;
    };
    const Case cases[] = {
        {"exactly 24 px drops", 124.0f, 0, 1},
        {"23.9 px does not", 123.9f, 0, 0},
        {"another seat's turn never drops", 200.0f, 1, 0},
        {"standing still drops nothing", 100.0f, 0, 0},
    };
    for (const Case& k : cases) {
        TrailArena t;
        t.walk_to(k.to, k.playing);
        EXPECT_EQ(t.trail.drops, k.drops) << k.what;
    }
    // Movement in another seat's turn never counts toward the next drop.
    TrailArena knocked;
    // The reference point moves along during the other seat's turn. From 120 to 140 is then 20 px,
    // too short, whereas counting from 100 would give 40 and a drop.
    knocked.walk_to(120.0f, 1);
    knocked.walk_to(140.0f, 0);
    EXPECT_EQ(knocked.trail.drops, 0);
    // To and fro within 24 pixels of the last drop drops nothing.
    TrailArena fro;
    // The path adds up to 133 px, but the farthest point from the start is 23 px away. The trail
    // measures displacement and not distance walked.
    for (float x : {110.0f, 90.0f, 115.0f, 80.0f, 123.0f}) fro.walk_to(x);
    EXPECT_EQ(fro.trail.drops, 0);
}

TEST(FirewalkTrail, EndsWhenTheWendrelLeavesTheForm) {
    TrailArena t;
    t.lord->flame_form = false;
    // A 100 px move in the owner's turn would otherwise drop a glob, so the form is checked before
    // the distance.
    t.walk_to(200.0f);
    EXPECT_TRUE(t.trail.expired);
    EXPECT_EQ(t.trail.drops, 0);
}

}  // namespace
}  // namespace qel
