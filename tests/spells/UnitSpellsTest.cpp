/*
 * Puts units on a small arena, lets spells act on them and checks where the units end up and what
 * the match's ports have noted. Some tests tick a whole projectile, some hand one straight to a
 * behaviour's on_explode, and the vine tests wrap a unit directly. Both suite names are aliases of
 * the same fixture, so each test starts with a fresh arena, and the vines move on only when a test
 * calls step_entities.
 */
#include <cmath>

#include "UnitEffectsFixture.h"
#include "spells/cogs/CogsUnitSpells.h"
#include "spells/cogs/RecallTeleport.h"
#include "spells/nature/EntangleBehavior.h"
#include "spells/nature/Vine.h"

namespace qel::test {
namespace {

using UnitSpells = UnitEffects;

constexpr int DEVICE = RecallTeleport::RECALL_DEVICE_STATE;

TEST_F(UnitSpells, RecallBringsTheWendrelOntoItsDeviceAndEndsTheTurnBelowTheFloor) {
    for (bool sinking : {false, true}) {
        Player& w = arena.seat(100, 300);
        Creature* device = minion(w.player_index(), Vec2{500, 284}, DEVICE, "", 20, 32);
        const ObjectRef<Creature> ref(device);
        // Worked out before the cast, since the device is gone afterwards. Half the device's 32 px
        // leads down to its foot and 16 px back up to the unit's centre, so the two cancel out
        // here.
        const Point2 onto{device->position.x, device->position.y + 16.0 - 16.0};
        arena.ports.rules.below_floor = sinking;
        // Cleared on each pass, so the flag seen at the end was set by this pass's cast.
        arena.ports.rules.spends_turn = false;
        cast("Spells/Book of Cogs/Spells/recall", UnitRef(device), {500, 284})->tick();
        EXPECT_EQ(Point2::of(w.position), onto);
        EXPECT_EQ(w.mover->vel_y, 0.0);
        // The device is used up by the recall. It may already be freed or only be waiting for it,
        // so it is looked at through the reference and not through the raw pointer.
        EXPECT_TRUE(ref.get() == nullptr || ref->is_being_freed());
        EXPECT_EQ(arena.ports.rules.spends_turn, sinking);
    }
}

// The search goes by the order of the devices and not by their seat: the one with 0 hp is passed
// over, then seat 1's living device comes before seat 0's. The bell's on_explode is called
// directly, with the unit it hit set by hand.
TEST_F(UnitSpells, TheCallingBellTakesTheFirstLivingDeviceAndSkipsDevicesAndTrees) {
    arena.seat(100, 300);
    Player& victim = arena.seat(700, 300);
    Creature* spent = minion(1, Vec2{200, 284}, DEVICE);
    spent->creature_hp = 0;
    Creature* first = minion(1, Vec2{300, 284}, DEVICE);
    Creature* second = minion(0, Vec2{400, 284}, DEVICE);
    Creature* tree = minion(0, Vec2{600, 284}, 12);
    CallingBell bell;
    Projectile* p = shot(content_record("Spells/Book of Cogs/Spells/calling_bell"), {650, 284});
    p->game_ref = &arena.combat();
    // A tree or a device hit directly moves nothing.
    for (Creature* exempt : {tree, second}) {
        p->direct_hit_player = UnitRef(exempt);
        const Point2 at = Point2::of(exempt->position);
        bell.on_explode(*p, p->position, 10.0);
        EXPECT_EQ(Point2::of(exempt->position), at);
    }
    EXPECT_EQ(RecallTeleport::first_device(arena.combat()), first);
    p->direct_hit_player = UnitRef(&victim);
    const Point2 onto = Point2::of(first->position);
    bell.on_explode(*p, p->position, 10.0);
    EXPECT_EQ(Point2::of(victim.position), onto);
    // The first device was spent on the victim, so the search now gives the next one.
    EXPECT_EQ(RecallTeleport::first_device(arena.combat()), second);
}

TEST_F(UnitSpells, RedoEndsEveryCooldownAndRefillsTheBarsButItself) {
    arena.seat(100, 300);
    arena.combat().seat_tables.put_cooldown(0, "a", 3);
    arena.combat().seat_tables.put_cooldown(1, "b", 2);
    Projectile* p = cast("Spells/Book of Cogs/Spells/redo", {}, {100, 100});
    // Copied before the tick, so that the check at the end does not depend on the projectile or
    // its spell still being there.
    const std::string name = p->spell->spell_name;
    p->tick();
    // Either outcome will do, an emptied table or entries that read 0. Both seats must be cleared,
    // though the projectile has no owner.
    EXPECT_TRUE(arena.combat().seat_tables.spell_cooldowns.empty() ||
                (arena.combat().seat_tables.cooldown_left(0, "a") == 0 &&
                 arena.combat().seat_tables.cooldown_left(1, "b") == 0));
    EXPECT_EQ(arena.ports.spell_bars.bars_reset_except, (std::vector<std::string>{name}));
}

// The limit is counted per seat: seat 1 may have its own shot in flight beside seat 0's. A refused
// shot is already exploded and due to be freed when it is spawned, before any tick, and its charge
// goes back to seat 0.
TEST_F(UnitSpells, ASecondBlastFromThePastIsRefusedAtNoChargeUntilTheFirstHasBurst) {
    Player& w0 = arena.seat(100, 300);
    Player& w1 = arena.seat(700, 300);
    const SpellPtr record = content_record("Spells/Book of Cogs/Spells/blast_from_the_past");
    ASSERT_NE(record, nullptr);
    Projectile* first = shot(record, {100, 100}, {}, UnitRef(&w0));
    EXPECT_FALSE(first->has_exploded);
    EXPECT_EQ(first->spell->damage_max, 0);
    Projectile* other_seat = shot(record, {700, 100}, {}, UnitRef(&w1));
    EXPECT_FALSE(other_seat->has_exploded);
    Projectile* second = shot(record, {120, 100}, {}, UnitRef(&w0));
    EXPECT_TRUE(second->has_exploded);
    EXPECT_TRUE(second->due_free());
    ASSERT_EQ(arena.ports.spell_bars.refunds.size(), 1u);
    EXPECT_EQ(arena.ports.spell_bars.refunds[0].first, 0);
    first->tick();
    EXPECT_EQ(first->spell->damage_max, 0) << "the whole first step carries no damage";
    first->tick();
    // Until the second step the shot carries a spell with no damage in place of its record. From
    // here on it holds the shared record itself.
    EXPECT_EQ(first->spell, record);
    first->_explode();
    Projectile* third = shot(record, {120, 100}, {}, UnitRef(&w0));
    EXPECT_FALSE(third->has_exploded);
    EXPECT_EQ(arena.ports.spell_bars.refunds.size(), 1u);
}

using Entangle = UnitEffects;

// The blast at x 400 has a reach of 100, so the units at 300 and 500 both lie right at its limit,
// which still counts. The tree is only 4 px away and would win by distance if trees were not
// passed over.
TEST_F(Entangle, TheNearestUnitInReachIsWrappedAWendrelWinsATieAndTheEntangledArePassed) {
    Player& w0 = arena.seat(300, 300);
    Creature* m = minion(1, Vec2{500, 284}, 3);
    Creature* tree = minion(1, Vec2{400, 280}, 12);
    arena.seat(700, 300);
    put(*m, {500, 284});
    EntangleBehavior e;
    Projectile* p = shot(content_record("Spells/Book of Nature/Spells/entangle"), {400, 284});
    p->game_ref = &arena.combat();
    e.on_explode(*p, {400, 284}, 100.0);
    ASSERT_EQ(entities<Vine>().size(), 1u);
    EXPECT_TRUE(entities<Vine>()[0]->victim == UnitRef(&w0));
    EXPECT_TRUE(entities<Vine>()[0]->texture.valid()) << "drawn with the record's seed picture";
    EXPECT_TRUE(w0.has_tag(Vine::TAG));
    // The same blast again: the first unit now has the vine's tag, so the choice falls to the
    // minion.
    e.on_explode(*p, {400, 284}, 100.0);
    ASSERT_EQ(entities<Vine>().size(), 2u);
    EXPECT_TRUE(entities<Vine>()[1]->victim == UnitRef(m));
    EXPECT_FALSE(tree->has_tag(Vine::TAG));
    e.on_explode(*p, {400, 284}, 100.0);
    EXPECT_EQ(entities<Vine>().size(), 2u) << "only the tree and far units are left";
}

TEST_F(Entangle, TheVineDampsSidewaysAndClimbingAHealKeepsItALossFreesItAndFlightComesBack) {
    Player& w = arena.seat(300, 300);
    w.flight_active = true;
    w.mover->flight_mode = true;
    Vine* v = Vine::wrap(arena.combat(), UnitRef(&w), TextureHandle{});
    EXPECT_FALSE(w.flight_active);
    EXPECT_FALSE(w.mover->flight_mode);
    struct Case {
        double vx, vy, want_vx, want_vy;
    };
    // A speed over the limit is halved and then brought 1/16 nearer to zero: 4.0 gives 2.0 -
    // 0.0625 = 1.9375, and -0.3 gives -0.15 + 0.0625 = -0.0875. A sideways 0.25 and a climb of 1.0
    // are left as they are, and so is falling at any speed tried here.
    for (const Case& c : {Case{4.0, 0.5, 1.9375, 0.5}, Case{-4.0, -3.0, -1.9375, -1.4375}, Case{0.25, -1.0, 0.25, -1.0},
                          Case{-0.3, 2.0, -0.0875, 2.0}}) {
        w.mover->vel_x = c.vx;
        w.mover->vel_y = c.vy;
        step_entities();
        EXPECT_DOUBLE_EQ(w.mover->vel_x, c.want_vx) << c.vx;
        EXPECT_DOUBLE_EQ(w.mover->vel_y, c.want_vy) << c.vy;
    }
    w.hp += 10;
    step_entities();
    EXPECT_FALSE(v->field_gone());
    // The hp is still 9 above what it was at the wrapping, yet the vine lets go. The loss is
    // therefore measured from the last step's hp, which the heal had raised, and not from the hp
    // at the start.
    w.hp -= 1;
    step_entities();
    EXPECT_TRUE(entities<Vine>().empty());
    EXPECT_FALSE(w.has_tag(Vine::TAG));
    EXPECT_TRUE(w.flight_active);
    EXPECT_TRUE(w.mover->flight_mode);
}

// A loss of one shield point is enough with the hp untouched. Flight was off before the wrapping,
// so the release must not switch it on.
TEST_F(Entangle, AShieldLossFreesAndOnlyWhatTheVineSwitchedOffComesBack) {
    Player& w = arena.seat(300, 300);
    w.shield_hp = 20;
    w.flight_active = false;
    Vine::wrap(arena.combat(), UnitRef(&w), TextureHandle{});
    step_entities();
    w.shield_hp = 19;
    step_entities();
    EXPECT_TRUE(entities<Vine>().empty());
    EXPECT_FALSE(w.flight_active);
    EXPECT_FALSE(w.mover->flight_mode);
}

}  // namespace
}  // namespace qel::test
