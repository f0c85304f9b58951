// The state hash names units by their place in the match, never by their
// ids: ids count every unit the process ever made, so a peer that made
// units before (a bot's probe bodies, an earlier match, a replay after a
// match) would otherwise hash the same state differently.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "units/Player.h"

namespace qel::test {
namespace {

std::vector<int64_t> tethered_pair_hash() {
    CombatMatch m(ground_at(800, 400, 390), 3, MatchRules{});
    Player& a = m.add_player(Vec2{100, 390});
    Player& b = m.add_player(Vec2{600, 390});
    m.give_control(0);
    a.tethered_to = b.unit_id();
    a.tether_turns = 2;
    a.set_tag("smoke_mark", nlohmann::json::array({1, 3}));
    Combat& c = m.combat();
    EXPECT_EQ(c.hash_key(UnitRef(&a)), 0);
    EXPECT_EQ(c.hash_key(UnitRef(&b)), 1);
    EXPECT_EQ(c.hash_key(UnitRef()), -1);
    EXPECT_EQ(c.hash_key_of_id(b.unit_id()), 1);
    return c.hash_entries();
}

TEST(HashKey, TheSameMatchHashesTheSameWhateverTheProcessMadeBefore) {
    const std::vector<int64_t> first = tethered_pair_hash();
    {
        // Units made and dropped in between move the id counter on.
        CombatMatch other(ground_at(400, 400, 390), 5, MatchRules{});
        for (int i = 0; i < 7; ++i) other.add_player(Vec2{50.0f + 40.0f * i, 390});
    }
    EXPECT_EQ(tethered_pair_hash(), first);
}

}  // namespace
}  // namespace qel::test
