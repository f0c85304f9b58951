/*
 * Covers marks and tethers, two effects that a shot leaves on units. A mark is a tag holding the
 * marker's seat and a count, with a crosshair node that watches the tag. A tether is stored on the
 * caster as the partner's id and a turn count, and a hit on the caster is split with that partner.
 * The same stored values feed the combat hash, so tests may set them directly and skip the shot.
 */
#include <gtest/gtest.h>

#include "fields/FieldsFixture.h"
#include "fields/MarkBehavior.h"
#include "fields/MarkSign.h"
#include "fields/TetherBehavior.h"
#include "fields/TetherLine.h"

namespace qel::test {
namespace {

TEST(Mark, UnitsWithinReachRimIncludedAreMarkedOnceWithOneCrosshair) {
    Arena a;
    Player& caster = a.seat(200, 300);
    Player& rim = a.seat(400, 300);
    Player& far = a.seat(700, 300);
    // The target is at x = 272: the caster is 72 px away, the rim unit exactly 128, which still
    // counts, and the far one 428.
    const Point2 target{rim.position.x - 128.0, static_cast<double>(rim.position.y)};
    for (int cast = 0; cast < 2; ++cast) {
        Projectile* p = still_shot(a.combat(), Point2{0, 0});
        p->owner_player = UnitRef(cast == 0 ? &caster : &far);
        p->aim_target_pos = target;
        MarkBehavior beh;
        beh.setup(*p);
        beh.tick(*p, LastingField::TICK);
        // The first tick does the work and spends the shot; a second one must add neither another
        // mark nor another crosshair.
        beh.tick(*p, LastingField::TICK);
        EXPECT_TRUE(p->has_exploded);
        EXPECT_TRUE(p->due_free());
    }
    // The second mark replaced the first: its marker is seat 2, count 2 again.
    EXPECT_EQ(rim.get_tag("smoke_mark"), nlohmann::json::array({2, 2}));
    EXPECT_EQ(caster.get_tag("smoke_mark"), nlohmann::json::array({2, 2}));
    EXPECT_FALSE(far.has_tag("smoke_mark"));
    int signs = 0;
    for (const auto& child : rim.children()) signs += child->name() == "MarkSign" ? 1 : 0;
    EXPECT_EQ(signs, 1);
}

TEST(Mark, WithoutAnAimedPointItMarksRoundTheShot) {
    // A point at the origin counts as no aim, just like none(). Taken literally it would lie about
    // 500 px from the player, far outside the reach.
    for (const Point2 aim : {Point2::none(), Point2{0, 0}}) {
        Arena a;
        Player& w = a.seat(400, 300);
        Projectile* p = still_shot(a.combat(), Point2{w.position.x + 20.0, static_cast<double>(w.position.y)});
        p->aim_target_pos = aim;
        MarkBehavior().tick(*p, LastingField::TICK);
        EXPECT_TRUE(w.has_tag("smoke_mark"));
    }
}

TEST(Mark, TheCrosshairLeavesWithTheMark) {
    Arena a;
    Player& w = a.seat(400, 300);
    MarkBehavior::mark(w, 0, 2);
    auto* sign = static_cast<MarkSign*>(w.add_child(std::make_unique<MarkSign>(UnitRef(&w))));
    // The sign frees itself inside advance, so the raw pointer is dead after the last call and the
    // test asks this reference.
    ObjectRef<Node> ref(sign);
    sign->advance(0.1);
    EXPECT_TRUE(ref.get());
    w.remove_tag("smoke_mark");
    sign->advance(0.1);
    EXPECT_FALSE(ref.get());
}

TEST(Tether, TiesGoToTheEarlierUnitAndAMissTethersNothing) {
    Arena a;
    Player& caster = a.seat(100, 300);
    Player& left = a.seat(380, 300);
    Player& right = a.seat(420, 300);
    Creature* pet = minion_of(a, 0, Vec2{400, 240});
    const Point2 mid{400, static_cast<double>(left.position.y)};
    // Both players are 20 px from the middle, and the one seated first wins.
    EXPECT_TRUE(TetherBehavior::nearest(a.combat(), UnitRef(&caster), mid, 40.0) == UnitRef(&left));
    (void)right;
    (void)pet;

    Projectile* p = still_shot(a.combat(), Point2{0, 0});
    p->owner_player = UnitRef(&caster);
    TetherBehavior().on_explode(*p, mid, 40.0);
    EXPECT_EQ(caster.tethered_to, left.unit_id());
    EXPECT_EQ(caster.tether_turns, 2);
    // A blast reaching only the caster keeps the earlier tether.
    TetherBehavior().on_explode(*p, Point2::of(caster.position), 10.0);
    // The caster cannot be its own partner, so this blast finds nobody and leaves the standing
    // tether as it was.
    EXPECT_EQ(caster.tethered_to, left.unit_id());
}

TEST(Tether, AHitOfOnePassesNothingAndTheLineEndsWithTheTether) {
    Arena a;
    Player& caster = a.seat(100, 300);
    Player& bound = a.seat(400, 300);
    Projectile* p = still_shot(a.combat(), Point2{0, 0});
    p->owner_player = UnitRef(&caster);
    TetherBehavior().on_explode(*p, Point2::of(bound.position), 20.0);
    const int start = bound.hp;
    const Spell hit;
    // The return value is what the struck unit keeps; the partner loses the other part, which is
    // half rounded down. A hit of 1 passes on 0, and a hit of 9 passes on 4 and keeps 5.
    EXPECT_EQ(a.combat()._tether_split(UnitRef(&caster), 1, hit, {}), 1);
    EXPECT_EQ(bound.hp, start);
    EXPECT_EQ(a.combat()._tether_split(UnitRef(&caster), 9, hit, {}), 5);
    EXPECT_EQ(bound.hp, start - 4);
    _TetherLine line{UnitRef(&caster), UnitRef(&bound)};
    EXPECT_TRUE(line.holds());
    // The line looks the turn count up on the unit each time, so clearing it there ends the line
    // with no further call.
    caster.tether_turns = 0;
    EXPECT_FALSE(line.holds());
}

}  // namespace
}  // namespace qel::test

#include "fields/MarkArea.h"

namespace qel::test {
namespace {

// Time spent hidden adds no turn; one shown second adds 0.35. Setting 128 asks for no redraw
// because the area already has that radius, while 96 does.
TEST(MarkAreaLook, TurnsOnlyWhileShownAndRedrawsOnANewRadius) {
    MarkArea area;
    EXPECT_FALSE(area.is_visible());
    area.advance(1.0);
    EXPECT_EQ(area.turn(), 0.0);
    area.show();
    area.advance(1.0);
    EXPECT_DOUBLE_EQ(area.turn(), 0.35);
    area.update_drawing();
    EXPECT_FALSE(area.redraw_pending());
    area.set_radius(128.0);
    EXPECT_FALSE(area.redraw_pending());
    area.set_radius(96.0);
    EXPECT_TRUE(area.redraw_pending());
    area.update_drawing();
    EXPECT_FALSE(area.commands().empty());
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

TEST(UnitEffectsHash, MarksAndTethersJoinTheHashOnlyWhileAUnitCarriesOne) {
    Arena a;
    Player& w = a.seat(100, 300);
    Player& other = a.seat(400, 300);
    EXPECT_TRUE(a.combat().field_hash_entries().empty());
    MarkBehavior::mark(w, 1, 2);
    const std::vector<int64_t> marked = a.combat().field_hash_entries();
    EXPECT_FALSE(marked.empty());
    // Same marker, lower count: the hash has to tell the two apart, so both numbers are part of
    // it.
    MarkBehavior::mark(w, 1, 1);
    EXPECT_NE(a.combat().field_hash_entries(), marked);
    w.remove_tag("smoke_mark");
    EXPECT_TRUE(a.combat().field_hash_entries().empty());
    w.tethered_to = other.unit_id();
    w.tether_turns = 2;
    EXPECT_FALSE(a.combat().field_hash_entries().empty());
}

}  // namespace
}  // namespace qel::test
