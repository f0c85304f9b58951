// A rule set's contributors to the full state hash: registered by a valid,
// free name with an entry function, gathered in registration order.

#include <gtest/gtest.h>

#include "support/CombatMatch.h"
#include "combat/MatchRules.h"
#include "platform/image/Image.h"

namespace qel {
namespace {

std::vector<int64_t> three(const Combat&) { return {3, 3, 3}; }
std::vector<int64_t> seven(const Combat&) { return {7}; }
std::vector<int64_t> none(const Game&) { return {}; }

TEST(MatchRules, RefusesAContributorWithoutEntriesOrWithABadOrTakenName) {
    MatchRules rules;
    ASSERT_TRUE(rules.add_combat_hash("first", &three));
    const struct {
        const char* name;
        bool combat_side;
        bool with_entries;
        bool taken;
    } cases[] = {
        {"first", true, true, false},       // taken on its own side
        {"first", false, true, false},      // taken on the other side
        {"", true, true, false},            // no name
        {"two words", false, true, false},  // not a name
        {"second", true, false, false},     // no entries
        {"second", false, false, false},   {"second", true, true, true}, {"third", false, true, true},
    };
    for (const auto& c : cases) {
        const bool added = c.combat_side ? rules.add_combat_hash(c.name, c.with_entries ? &seven : nullptr)
                                         : rules.add_match_hash(c.name, c.with_entries ? &none : nullptr);
        EXPECT_EQ(added, c.taken) << '"' << c.name << '"';
    }
    EXPECT_EQ(rules.hash_contributors(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(MatchRules, GathersTheCombatSidesEntriesInRegistrationOrder) {
    MatchRules rules;
    // No contributor: nothing joins the hash.
    EXPECT_TRUE(rules.hash_contributors().empty());
    ASSERT_TRUE(rules.add_combat_hash("sevens", &seven));
    ASSERT_TRUE(rules.add_combat_hash("threes", &three));
    CombatMatch m(std::make_shared<Image>(64, 64), 1, rules);
    EXPECT_EQ(rules.combat_hash_entries(m.combat()), (std::vector<int64_t>{7, 3, 3, 3}));
}

TEST(MatchRules, AnEmptySetLeavesEveryRuleUnset) {
    const std::vector<std::string> unset = MatchRules{}.unset();
    EXPECT_EQ(unset.size(), 25u);
    EXPECT_EQ(unset.front(), "tower_fountain_start");
    EXPECT_EQ(unset.back(), "draft_make");
}

}  // namespace
}  // namespace qel
