// The flame form's static rules on small arenas: the dragon's share, fire
// immunity and the napalm heal, the map-wide rain's columns, the globs.

#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/FlameForm.h"

namespace qel {
namespace {

// Checks the form's rules by calling FlameForm and the combat side directly on a small arena, with
// no match running. Lord seats the flame lord first and an ordinary player second, so they are
// seats 0 and 1, and gives seat 0 a minion that the link tag turns into the lord's dragon. Its
// pointers refer to units in its own arena member, so they must not outlive it. The table tests
// build a new Lord for each case, since a hit changes the hp the next case would start from.
struct Lord {
    test::FormArena a;
    Player* lord = nullptr;
    Player* other = nullptr;
    Creature* dragon = nullptr;
    explicit Lord(int dragon_hp = 250, bool linked = true) {
        lord = &a.seat(200, 300);
        other = &a.seat(600, 300);
        lord->flame_form = true;
        dragon = a.minion(0, Vec2{300, 284}, dragon_hp);
        if (linked) dragon->set_tag(FlameForm::LINKED_TAG, true);
    }
};

TEST(FlameFormRules, TheDragonTakesUpToHalfOfAHit) {
    struct Case {
        const char* what;
        int dragon_hp;
        bool linked;
        int amount, lord_share, dragon_left;
    };
    // The figures follow integer halving capped by the dragon's hp: of 11 it takes 11 / 2 = 5 and
    // the lord keeps the odd point, while with 3 hp left it takes 3 and the lord 8.
    const Case cases[] = {
        {"11 splits 6 and 5", 250, true, 11, 6, 245},
        {"2 splits 1 and 1", 250, true, 2, 1, 249},
        {"1 is not split", 250, true, 1, 1, 250},
        {"a dragon with 3 left takes 3", 3, true, 11, 8, 0},
        {"an unlinked minion takes nothing", 250, false, 11, 11, 250},
    };
    for (const Case& k : cases) {
        Lord l(k.dragon_hp, k.linked);
        // The call returns the lord's share and takes the rest off the dragon itself, so both
        // sides are checked.
        EXPECT_EQ(FlameForm::split_with_dragon(l.a.combat(), 0, k.amount), k.lord_share) << k.what;
        EXPECT_EQ(l.dragon->creature_hp, k.dragon_left) << k.what;
    }
    Lord dead(250);
    // The hp is set directly, so the linked dragon is still there but dead, and the lord must bear
    // the whole hit.
    dead.dragon->creature_hp = 0;
    EXPECT_EQ(FlameForm::split_with_dragon(dead.a.combat(), 0, 11), 11);
    // The share bypasses the dragon's own halving.
    Lord halving(250);
    halving.dragon->halves_damage = true;
    // The dragon loses its full share of 10, from 250 to 240; halving that share again would leave
    // it at 245.
    EXPECT_EQ(FlameForm::split_with_dragon(halving.a.combat(), 0, 20), 10);
    EXPECT_EQ(halving.dragon->creature_hp, 240);
    // Another seat's linked dragon is not this seat's.
    EXPECT_EQ(FlameForm::split_with_dragon(halving.a.combat(), 1, 20), 20);
}

TEST(FlameFormRules, FireSparesTheLordAndItsDragonAndNapalmHealsTheLordOnly) {
    enum Outcome { SPARED, HEALED, HURT };
    struct Case {
        const char* what;
        int id, type;
        const char* path;
        Outcome lord, dragon;
    };
    // Id 300 lies outside the fire ids, so only its resource path can make it fire. The napalm row
    // differs from the plain fire spell by its particle type.
    const Case cases[] = {
        {"a fire spell", 12, 0, "", SPARED, SPARED},
        {"the dragon's breath", 127, 0, "", SPARED, SPARED},
        {"a record of the flame folder", 300, 0, "Spells/Book of Flame/Spells/napalm_drop", SPARED, SPARED},
        {"napalm heals the lord only", 14, 16, "", HEALED, SPARED},
        {"another book hurts both", 40, 0, "", HURT, HURT},
    };
    for (const Case& k : cases) {
        Lord l(200);
        // Both units start below their maximum, the lord at 400 of 500 and the dragon at 200 of
        // 250. A heal would therefore show, and SPARED cannot be a heal cut off at the cap.
        l.lord->MAX_HP = 500;
        l.lord->hp = 400;
        l.dragon->creature_max_hp = 250;
        auto s = test::blast_spell(30, 120.0);
        s->spell_id = k.id;
        s->original_particle_type = k.type;
        s->resource_path = k.path;
        s->damage_min = 30;
        // The centre lies midway between the lord at x 200 and the dragon at x 300, so the radius
        // of 120 covers both.
        l.a.combat()._apply_explosion(Point2{250, 284}, 120.0, s.get(), {});
        // Only the direction of the change is compared; the size of a heal or a hit is not pinned
        // here.
        const auto seen = [](int now, int before) { return now == before ? SPARED : now > before ? HEALED : HURT; };
        EXPECT_EQ(seen(l.lord->hp, 400), k.lord) << k.what << " lord " << l.lord->hp;
        EXPECT_EQ(seen(l.dragon->creature_hp, 200), k.dragon) << k.what << " dragon " << l.dragon->creature_hp;
    }
}

TEST(FlameFormRules, IsFireAndTheTurnOneSummon) {
    auto s = std::make_shared<Spell>();
    // The pairs sit on both sides of each end of the range: 12 and 23 are in, 11 and 24 are out,
    // and 127 counts on its own.
    for (const auto& [id, fire] : {std::pair{11, false}, {12, true}, {23, true}, {24, false}, {127, true}}) {
        s->spell_id = id;
        EXPECT_EQ(FlameForm::is_fire(s.get()), fire) << id;
    }
    EXPECT_FALSE(FlameForm::is_fire(nullptr));
    Lord l;
    s->spell_id = FlameForm::FLAME_DRAGON_ID;
    EXPECT_TRUE(FlameForm::turn_one_summon(s.get(), UnitRef(l.lord)));
    EXPECT_FALSE(FlameForm::turn_one_summon(s.get(), UnitRef(l.other)));
    // The dragon belongs to the lord's seat, yet the caster has to be the lord itself.
    EXPECT_FALSE(FlameForm::turn_one_summon(s.get(), UnitRef(l.dragon)));
    // Being a fire spell is not enough: 22 lies within the fire ids but is not the dragon's
    // summon.
    s->spell_id = 22;
    EXPECT_FALSE(FlameForm::turn_one_summon(s.get(), UnitRef(l.lord)));
}

TEST(FlameFormRules, TheMapWideRainSpreadsItsVolleysAcrossTheMap) {
    auto rain = std::make_shared<Spell>();
    rain->sky_volley_spread = 40.0;
    rain->sky_volley_count = 6;
    // A volley spans 40 * 6 = 240, so 1920 holds 8 columns, each aimed at the middle of its 240:
    // 120, 360 and so on.
    const std::vector<int> want = {120, 360, 600, 840, 1080, 1320, 1560, 1800};
    EXPECT_EQ(FlameForm::rain_columns(1920, *rain), want);
    rain->sky_volley_spread = 0.0;
    rain->sky_volley_count = 0;
    // A span below 1 counts as 1: one volley a column at most.
    EXPECT_EQ(FlameForm::rain_columns(5, *rain), (std::vector<int>{0, 1, 2, 3, 4}));
    // The count is still 0 and must not shrink the span to nothing. At a span of 1000 the map gets
    // two columns, each 960 wide, with middles at 480 and 1440.
    rain->sky_volley_spread = 1000.0;
    EXPECT_EQ(FlameForm::rain_columns(1920, *rain), (std::vector<int>{480, 1440}));
    rain->sky_volley_spread = 2000.0;
    EXPECT_EQ(FlameForm::rain_columns(1920, *rain), std::vector<int>{960});
    // A map without width gives no columns rather than a single one at 0.
    EXPECT_TRUE(FlameForm::rain_columns(0, *rain).empty());
}

TEST(FlameFormRules, MagmaBombOfTheLordThrowsEightGlobsAndARainDropOne) {
    Lord l;
    Combat& c = l.a.combat();
    auto bomb = std::make_shared<Spell>();
    bomb->spell_id = FlameForm::MAGMA_BOMB_ID;
    FlameForm::magma_napalm(c, *bomb, Point2{400, 200}, UnitRef(l.other));
    FlameForm::magma_napalm(c, *bomb, Point2{400, 200}, UnitRef(l.dragon));
    EXPECT_TRUE(c.active_projectiles.empty()) << "outside the form, or a minion: no globs";
    FlameForm::magma_napalm(c, *bomb, Point2{400, 200}, UnitRef(l.lord));
    ASSERT_EQ(c.active_projectiles.size(), 8u);
    const Projectile* first = c.active_projectiles[0].get();
    EXPECT_EQ(first->vel_x, 8.0);
    EXPECT_EQ(first->vel_y, -4.0);
    EXPECT_EQ(first->spell->resource_path, std::string(FlameForm::NAPALM_GLOB) + ".json");
    EXPECT_EQ(first->get_tag("travel_volume_db").get<double>(), FlameForm::QUIET_DB);
    // A glob carries no living owner player, even though the lord's bomb threw it.
    EXPECT_FALSE(first->owner_player.alive());

    // shot_at() puts the drop itself on the list, so the 9 below is eight globs and this drop.
    Projectile* drop = test::shot_at(c, Point2{100, 100}, Point2{0, 3});
    FlameForm::rain_napalm(c, *drop, Point2{100, 100});
    EXPECT_EQ(c.active_projectiles.size(), 9u) << "an unmarked drop leaves nothing";
    // The value is a seat number, so 0 marks a drop of seat 0's rain; the tag's presence counts,
    // not whether its value is nonzero.
    drop->set_tag(FlameForm::RAIN_TAG, 0);
    FlameForm::rain_napalm(c, *drop, Point2{100, 100});
    ASSERT_EQ(c.active_projectiles.size(), 10u);
    const Projectile* glob = c.active_projectiles.back().get();
    EXPECT_EQ(glob->vel_y, -2.0);
    // A glob that kept the mark would throw another glob when it landed, and so on without end.
    EXPECT_FALSE(glob->has_tag(FlameForm::RAIN_TAG)) << "globs make no further globs";
}

}  // namespace
}  // namespace qel
