// The casting rules on fixture records: the first-round lock, the minion cap
// per seat and per match, the Zero Shield rule and the Gate from below.

#include <gtest/gtest.h>

#include "MatchRig.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

// Asks the casting rules of a started two-seat match whether a spell may be cast, and checks the
// refusal text or the plain yes or no. The spells are bare records, so most rules have only the
// spell's id to go by. Each test brings the match into the state a rule looks at, by setting the
// turn number, summoning minions or stunning the caster, and then asks. The Gate's price is plain
// arithmetic and needs no match.
SpellPtr record(int id) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->spell_name = "fixture " + std::to_string(id);
    return s;
}

SpellPtr minion_spell() {
    auto s = record(1000);
    s->summon_creature = true;
    s->creature_type_id = 1;
    return s;
}

struct CastRules : ::testing::Test {
    // The content has to be in place before the catalogue is reset, so that what is read
    // afterwards comes from the shipped books.
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
    }
};

TEST_F(CastRules, TheFirstRoundLockHoldsARoundThreeSpellUntilRoundThree) {
    MatchRig rig(json{{"players", 2}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    const SpellPtr late = record(20);  // first round 3
    struct Case {
        int turn;
        bool lock;
        std::string refusal;
    };
    // Two seats make a round of two turns: turn 5 is in round 5 / 2 = 2, still too early, and turn
    // 6 is in round 3. Rounds count from zero here but from one in the text, hence "round 4". The
    // last case shows that turn 4 is fine once the lock is off.
    const std::vector<Case> cases = {{0, true, "not before round 4"},
                                     {4, true, "not before round 4"},
                                     {5, true, "not before round 4"},
                                     {6, true, ""},
                                     {4, false, ""}};
    for (const Case& k : cases) {
        g.turns().set_number(k.turn);
        g.cast_rules().set_round_lock(k.lock);
        EXPECT_EQ(g.cast_rules().refusal(late.get(), g.player(0)), k.refusal) << "turn " << k.turn;
    }
    EXPECT_EQ(g.cast_rules().first_round(record(202).get()), 4);
    EXPECT_EQ(g.cast_rules().first_round(record(21).get()), 5);
    // 0 means the spell has no round to wait for.
    EXPECT_EQ(g.cast_rules().first_round(record(1).get()), 0);
}

TEST_F(CastRules, TheMinionCapCountsTheSeatAndTheWholeField) {
    MatchRig rig(json{{"players", 2}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    auto pair = record(6);
    pair->summon_count = 2;
    for (int i = 0; i < 2; ++i) MinionMaker::summon(g, g, minion_spell(), 0, Vec2{200.0f + 40 * i, 380});
    EXPECT_EQ(g.cast_rules().refusal(pair.get(), g.player(0)), "") << "2 minions and a pair: 4";
    MinionMaker::summon(g, g, minion_spell(), 0, Vec2{300, 380});
    // Three standing and a pair would make 5, one over the seat's four.
    EXPECT_EQ(g.cast_rules().refusal(pair.get(), g.player(0)), "too many minions: four a team");
    // The Void and Smoke summons are capped too.
    auto smoke = record(197);
    // With three standing this summon still fits as the fourth; one more minion and it is blocked.
    EXPECT_FALSE(g.cast_rules().minion_cap_blocks(smoke.get(), 0));
    MinionMaker::summon(g, g, minion_spell(), 0, Vec2{340, 380});
    EXPECT_TRUE(g.cast_rules().minion_cap_blocks(smoke.get(), 0));
    // 8 on a two-seat field refuse even a seat that owns none.
    for (int i = 0; i < 4; ++i) MinionMaker::summon(g, g, minion_spell(), 1, Vec2{600.0f + 40 * i, 380});
    EXPECT_TRUE(g.cast_rules().minion_cap_blocks(record(6).get(), 1));
    EXPECT_FALSE(g.cast_rules().minion_cap_blocks(record(1).get(), 1)) << "not a capped summon";
}

TEST_F(CastRules, FlurryIsTheWendrelsAndTheOtherMinionSpellIsNot) {
    MatchRig rig(json{{"players", 2}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    g.turns().set_number(6);
    EXPECT_EQ(g.cast_rules().refusal(record(93).get(), g.player(0)), "");
    EXPECT_EQ(g.cast_rules().refusal(record(95).get(), g.player(0)), "only a minion can cast this");
    g.player(0)->set_stunned(true);
    EXPECT_EQ(g.cast_rules().refusal(record(124).get(), g.player(0)), "stunned");
    // The caster is still stunned from above, yet this spell answers with its water rule.
    EXPECT_EQ(g.cast_rules().refusal(record(150).get(), g.player(0)), "only from the water");
}

// The cost is a third in whole numbers, raised to 5 and then held to one less than the health: 12
// gives 4, so 5; 5 gives 1, then 5, then 4.
TEST_F(CastRules, AGateFromBelowCostsAThirdAtLeastFiveLeavingOne) {
    const std::vector<std::pair<int, int>> cases = {{250, 83}, {30, 10}, {12, 5}, {6, 5}, {5, 4}, {2, 1}, {1, 0}};
    // The qualified name reaches the game's class, since plain CastRules is the fixture in this
    // test.
    for (const auto& [hp, cost] : cases) EXPECT_EQ(qel::CastRules::gate_health_cost(hp), cost) << hp;
}

}  // namespace
}  // namespace qel
