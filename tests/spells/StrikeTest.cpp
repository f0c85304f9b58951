/*
 * Flies melee strikes, charges and planted explosives from players and summoned creatures, and
 * checks when each ends, whom it hurts and how hard it pushes. A strike is an ordinary shot whose
 * copied record names the behaviour and leaves movement to it, with the striker passed as owner.
 * Setup swaps the arena's combat for a recording one, so tests can read the digs it notes, while
 * hits are read from the arena's ports. Tests tick the shot until it explodes and compare the step
 * number, health, speed and position with worked values.
 */
#include <cmath>
#include <memory>

#include "core/DetMath.h"
#include "spells/DiggingCharge.h"
#include "spells/MeleeStrike.h"
#include "spells/nature/VineWhipBehavior.h"
#include "spells/stone/KablamBehavior.h"
#include "SpellsFixture.h"
#include "platform/image/Image.h"
#include "units/CreatureFixture.h"

namespace qel::test {
namespace {

class Strikes : public SpellsTest {
protected:
    void SetUp() override {
        SpellsTest::SetUp();
        // The base setup comes first, as it fills the behaviour table and the content. The raw
        // pointer is taken before the move because the match then owns the combat; noting is valid
        // only while the match keeps it.
        auto c = std::make_unique<RecordingCombat>(arena.m, arena.ports.ports());
        noting = c.get();
        arena.m.set_combat(std::move(c));
    }
    // Builds a strike from a copied blast record, so the changes stay off the source record. The
    // secondary spell is null unless a behaviour needs one, as the whip does for its cracks.
    SpellPtr strike_record(const std::string& behaviour, const SpellPtr& secondary = nullptr) {
        auto s = std::make_shared<Spell>(*blast_spell(10, 20.0));
        s->behavior_script.name = behaviour;
        s->behavior_owns_movement = true;
        s->secondary_spell = secondary;
        return s;
    }
    // Returns the tick, counted from 1 at this call, on which the shot ended, or -1 if the limit
    // passes first. Ticks made before the call are not included.
    int run(Projectile* p, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            p->tick();
            if (p->has_exploded) return i;
        }
        return -1;
    }
    RecordingCombat* noting = nullptr;
    // The records of the hits the achievements log reads.
    std::vector<test::NotingCombatViews::Hit>& hits() { return arena.ports.views.hits; }
};

TEST_F(Strikes, ABackstabFromBehindDealsSixtyAndKnocksTwiceAsHard) {
    struct Case {
        bool target_faces_right;
        int damage;
        int64_t from_behind;
    };
    Player& striker = arena.seat(200, 300);
    Player& target = arena.seat(240, 300);
    double knock[2] = {0.0, 0.0};
    int i = 0;
    // The target stands 40 px right of the striker, so facing right turns its back to the blow.
    // The order matters: knock[0] is the blow from behind and knock[1] the one from the front.
    for (const Case& c : {Case{true, 60, 1}, Case{false, 30, 0}}) {
        // The first blow pushes the target, so place and speed are reset before each case. The
        // mover and the player each hold a position, and both are set so that they agree.
        target.mover->set_position(240, 284);
        target.mover->vel_x = target.mover->vel_y = 0.0;
        target.position = Vec2{240, 284};
        target.facing_right = c.target_faces_right;
        hits().clear();
        // Health is not restored between cases, so the loss is measured from here.
        const int before = target.hp;
        Projectile* p = shot(strike_record("backstab_behavior"), {200, 280}, {4, 0}, UnitRef(&striker));
        EXPECT_EQ(run(p), MeleeStrike::BACKSTAB.age);
        EXPECT_EQ(before - target.hp, c.damage);
        ASSERT_FALSE(hits().empty());
        for (const auto& hit : hits()) {
            EXPECT_EQ(hit.target_seat, 1);
            EXPECT_EQ(hit.tags.at("ach_spell"), 195);
            EXPECT_EQ(hit.tags.at("from_behind"), c.from_behind);
        }
        knock[i++] = std::fabs(target.mover->vel_x);
    }
    // Also keeps the division on the next line from dividing by zero.
    EXPECT_GT(knock[1], 0.0);
    EXPECT_NEAR(knock[0] / knock[1], 2.0, 1e-6) << "320 against 160";
}

TEST_F(Strikes, ASteepAimTakesTheDiagonalOnTheStrikersFacingSide) {
    Creature* giant = arena.m.summon(minion_spell("Giant", 3, 100, 40), 0, Vec2{300, 250});
    ASSERT_NE(giant, nullptr);
    giant->facing_right = false;
    // Both aims lean slightly right while the giant faces left, so a blow landing on the left
    // shows that the facing picks the side.
    for (double vy : {-5.0, 5.0}) {
        Projectile* p = shot(strike_record("frost_giant_smash_behavior"), {0, 0}, {0.5, vy}, UnitRef(giant));
        p->tick();
        auto* b = dynamic_cast<MeleeStrike*>(p->behavior_node.get());
        const Point2 c = UnitRef(giant).position();
        const double reach = 20 + 14;  // half of 40, plus 14
        // The reach of 34 runs along the diagonal, which leaves 34 divided by the root of 2, about
        // 24 px, on each axis.
        EXPECT_DOUBLE_EQ(b->strike_point().x, c.x - reach / DetMath::sqrt(2.0));
        EXPECT_DOUBLE_EQ(b->strike_point().y, c.y + (vy < 0 ? -1 : 1) * reach / DetMath::sqrt(2.0));
        EXPECT_EQ(p->position, b->strike_point());
    }
}

TEST_F(Strikes, TheSidesRuleSparesOrOnlyPushesTheStrikersOwn) {
    // The paladin spares its own side entirely; the rake pushes it unharmed.
    struct Case {
        const char* behaviour;
        int ally_loss;
        bool ally_pushed;
        int foe_loss;
    };
    // Seated first, so this player shares side 0 with the creatures summoned below; the other
    // player is the foe.
    Player& own = arena.seat(100, 300);
    Player& foe = arena.seat(600, 300);
    for (const Case& c :
         {Case{"paladin_sunder_behavior", 0, false, 75}, Case{"steam_dragon_rake_behavior", 0, true, 50},
          Case{"golem_wallop_behavior", 30, true, 30}}) {
        Creature* striker = arena.m.summon(minion_spell("Striker", 3, 100, 32), 0, Vec2{300, 284});
        ASSERT_NE(striker, nullptr);
        const Point2 at = UnitRef(striker).position();
        for (Player* u : {&own, &foe}) {
            // The ally stands 50 px ahead at the striker's height, the foe 40 px ahead and 24 px
            // up, about 47 px away. The golem's row, which hurts both, shows that the ally is in
            // reach.
            const double x = at.x + (u == &own ? 50.0 : 40.0), y = at.y + (u == &own ? 0.0 : -24.0);
            u->mover->set_position(x, y);
            u->mover->vel_x = u->mover->vel_y = 0.0;
            u->position = DetMath::make(x, y);
            // Refilled for each striker, so the loss is simply 200 minus what is left.
            u->hp = 200;
        }
        Projectile* p = shot(strike_record(c.behaviour), {0, 0}, {4, 0}, UnitRef(striker));
        EXPECT_EQ(run(p), 13) << c.behaviour;
        EXPECT_EQ(200 - own.hp, c.ally_loss) << c.behaviour;
        EXPECT_EQ(200 - foe.hp, c.foe_loss) << c.behaviour;
        EXPECT_EQ(own.mover->vel_x != 0.0 || own.mover->vel_y != 0.0, c.ally_pushed) << c.behaviour;
        // Removed so that the next striker, summoned at the same spot, stands there alone.
        arena.m.remove_creature(*striker);
    }
}

TEST_F(Strikes, AStrikerGoneBeforeTheBlowCancelsItSilently) {
    Player& target = arena.seat(240, 300);
    Creature* biter = arena.m.summon(minion_spell("Biter", 3, 50, 32), 0, Vec2{210, 284});
    const int before = target.hp;
    Projectile* p = shot(strike_record("bite_behavior"), {0, 0}, {4, 0}, UnitRef(biter));
    // One tick with the striker present starts the blow. The strike must then notice on its next
    // tick that its owner has gone, and end without touching the target.
    p->tick();
    arena.m.remove_creature(*biter);
    p->tick();
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(target.hp, before);
}

TEST_F(Strikes, TheKnightRunsTwentyFiveMovesAndHopsOnStepFiftyOne) {
    Creature* knight = arena.m.summon(minion_spell("Knight", 7, 100, 32), 0, Vec2{200, 284});
    ASSERT_NE(knight, nullptr);
    const Point2 start = UnitRef(knight).position();
    Projectile* p = shot(strike_record("dark_knight_charge_behavior"), {0, 0}, {}, UnitRef(knight));
    p->aim_target_pos = {start.x + 30.0, start.y};  // passed long before the run ends
    EXPECT_EQ(run(p), 51);
    // Twenty-five moves of 6 px make 150, five times the distance to the aim point, so passing the
    // aim does not stop the run.
    EXPECT_NEAR(knight->position.x - start.x, 150.0, 0.01);
    EXPECT_TRUE(knight->facing_right);
    // The hop leaves the knight rising at 4 and drifting forward at 1.
    EXPECT_EQ(knight->mover->vel_y, -4.0);
    EXPECT_EQ(knight->mover->vel_x, 1.0);
}

TEST_F(Strikes, TheTunnelEndsWithoutAnAimHurtOrAtItsLife) {
    // One way for the tunnel to end, with the tick on which it should.
    struct Case {
        bool aimed;
        int hurt_at;  // step after which the dwarf loses a point, 0 never
        int ends_at;
    };
    for (const Case& c : {Case{false, 0, 2}, Case{true, 5, 6}, Case{true, 0, 151}}) {
        // Refills the behaviour table and content and installs a new recording combat for each
        // case. The arena is a member of the fixture and is not rebuilt, so the match and its
        // earlier dwarfs carry over.
        Strikes::TearDown();
        Strikes::SetUp();
        Creature* dwarf = arena.m.summon(minion_spell("Dwarf", 5, 60, 32), 0, Vec2{200, 284});
        Projectile* p = shot(strike_record("dwarf_mine_behavior"), {0, 0}, {}, UnitRef(dwarf));
        if (c.aimed) p->aim_target_pos = {700, 284};
        int ended = -1;
        for (int i = 1; i <= 200 && ended < 0; ++i) {
            p->tick();
            if (p->has_exploded) ended = i;
            // The point is lost after the tick, so the tunnel can only see it on the following
            // one: hurt after 5, ended at 6.
            if (i == c.hurt_at) dwarf->creature_hp -= 1;
        }
        EXPECT_EQ(ended, c.ends_at) << c.aimed << " " << c.hurt_at;
        EXPECT_EQ(dwarf->mover->vel_y, 0.0) << "no hop";
    }
}

TEST_F(Strikes, TheWhipCracksAtEachLaunchVelocityAndExplodesItsTip) {
    Player& caster = arena.seat(200, 300);
    const Point2 at = UnitRef(&caster).position();
    // The small radius of 4 belongs to the cracks alone, while the whip's own record blasts with
    // 20.
    auto crack = std::make_shared<Spell>(*blast_spell(5, 4.0));
    std::vector<double> cracks;
    Projectile* p = shot(strike_record("vine_whip_behavior", crack), at, {6, 0}, UnitRef(&caster));
    Point2 tip;
    p->exploded.connect([&](Point2 pos, double, const Spell*, UnitRef, Point2) { tip = pos; });
    // Cracks land as blasts through the match: dig records of radius 4 tell them apart.
    for (int i = 1; i <= 17; ++i) {
        // A step counts as a crack when the list of digs grows during its tick. Step 17 is left
        // out because the tip's own explosion falls there.
        const size_t digs = noting->digs.size();
        p->tick();
        if (noting->digs.size() > digs && i < 17) cracks.push_back(i);
    }
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(cracks, (std::vector<double>{3, 6, 9, 12, 15}));
    EXPECT_DOUBLE_EQ(tip.x - at.x, 34.0);
}

TEST_F(Strikes, TheDynamiteSendsItsMinionAwayAndBlowsOnStepFiftyOne) {
    Creature* goblin = arena.m.summon(minion_spell("Goblin", 9, 60, 32), 0, Vec2{300, 284});
    Projectile* p = shot(strike_record("kablam_behavior"), {0, 0}, {3, 0}, UnitRef(goblin));
    p->tick();
    // The charge is set 30 px from the minion on the aimed side, and the minion is ordered the
    // opposite way, to the left.
    EXPECT_EQ(p->position.x, UnitRef(goblin).position().x + 30.0);
    EXPECT_EQ(goblin->move_intent(), -1.0);
    // One tick was already made above, so 50 more make step 51.
    EXPECT_EQ(run(p), 50);
    EXPECT_EQ(goblin->move_intent(), 0.0);

    // Straight below its minion: no order at all.
    Creature* other = arena.m.summon(minion_spell("Goblin", 9, 60, 32), 0, Vec2{500, 200});
    Projectile* q = shot(strike_record("kablam_behavior"), {0, 0}, {0, 3}, UnitRef(other));
    // Cleared first, so a value still at 0 after the tick means that the charge gave no order.
    other->set_move_intent(0.0);
    q->tick();
    EXPECT_EQ(other->move_intent(), 0.0);
}

TEST_F(Strikes, TheDynamitePictureIsTheRoundedStick) {
    const Image& img = *KablamBehavior::picture();
    ASSERT_EQ(img.width(), 15);
    ASSERT_EQ(img.height(), 15);
    int set = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) set += img.get_pixel(x, y).a == 255 ? 1 : 0;
    // Widths of the 15 rows from top to bottom, 177 pixels in all; the middle five are full.
    EXPECT_EQ(set, 5 + 9 + 11 + 13 + 13 + 15 * 5 + 13 + 13 + 11 + 9 + 5);
    // The top row is 5 wide and centred in 15, so it covers columns 5 to 9. Row 4 is 13 wide and
    // leaves column 0 clear, while row 7 is full and reaches it.
    EXPECT_EQ(img.get_pixel(4, 0).a, 0);
    EXPECT_EQ(img.get_pixel(5, 0).a, 255);
    EXPECT_EQ(img.get_pixel(0, 7).a, 255);
    EXPECT_EQ(img.get_pixel(0, 4).a, 0);
}

}  // namespace
}  // namespace qel::test
