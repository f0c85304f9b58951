// The standard rule set: every rule bound and every contributor to the full
// state hash named; a set built without one library's part differs in the
// determinism probe's header; each match keeps the set it was built with.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "det_probe/ProbeRules.h"
#include "fields/FieldInstall.h"
#include "forms/FormsInstall.h"
#include "match/Game.h"
#include "practice/PracticeInstall.h"
#include "progression/Draft.h"
#include "rules/StandardRules.h"
#include "spells/SpellBehaviours.h"

namespace qel {
namespace {

using Names = std::vector<std::string>;

// Each library's part, in the order the standard set adds them: the rules it
// binds and the contributor it names (empty: none).
struct Part {
    const char* library;
    void (*add)(MatchRules&);
    Names binds;
    std::string contributor;
};

const std::vector<Part>& parts() {
    static const std::vector<Part> table = {
        {"spell behaviours",
         &SpellBehaviours::add_rules,
         {"tower_fountain_start", "ring_builder_start", "portal_open", "glyph_ring_start", "glyph_place",
          "vine_release", "launcher_start_age", "comet_silhouette"},
         "unit_effects"},
        {"fields", &FieldInstall::add_rules, {"smoke_cloud", "nightfall", "clouds", "night"}, ""},
        {"forms",
         &FormsInstall::add_rules,
         {"harpy_boost", "blast_extras", "fire_immune", "form_apply", "form_due", "form_map_rain", "form_split",
          "form_on_summoned", "form_look"},
         "flame_form"},
        {"practice", &PracticeInstall::add_rules, {"practice_make", "practice_arena_size"}, ""},
        {"draft", &Draft::add_rules, {"draft_make"}, ""},
    };
    return table;
}

TEST(StandardRules, BindsEveryRuleAndNamesEveryContributor) {
    const MatchRules rules = StandardRules::build();
    // No minion behaviour offers the flame shield's push yet.
    EXPECT_EQ(rules.unset(), Names{"minion_lateral_push"});
    EXPECT_EQ(rules.hash_contributors(), (Names{"unit_effects", "flame_form"}));
    EXPECT_EQ(StandardRules::hash_contributors(), rules.hash_contributors());
    EXPECT_EQ(probe_header(rules), (Names{"hash_contributor unit_effects", "hash_contributor flame_form"}));
}

TEST(StandardRules, ASetBuiltWithoutALibrarysPartLacksExactlyItsRulesAndShowsInTheProbeHeader) {
    const Names standard = probe_header(StandardRules::build());
    for (const Part& skipped : parts()) {
        MatchRules rules;
        for (const Part& p : parts())
            if (&p != &skipped) p.add(rules);
        Names unset = skipped.binds;
        unset.push_back("minion_lateral_push");
        std::sort(unset.begin(), unset.end());
        Names got = rules.unset();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, unset) << skipped.library;
        const Names header = probe_header(rules);
        if (skipped.contributor.empty()) {
            EXPECT_EQ(header, standard) << skipped.library;
            continue;
        }
        EXPECT_NE(header, standard) << skipped.library;
        EXPECT_EQ(std::count(header.begin(), header.end(), "hash_contributor " + skipped.contributor), 0)
            << skipped.library;
        EXPECT_EQ(header.size() + 1, standard.size()) << skipped.library;
    }
}

TEST(StandardRules, AddingAPartTwiceRefusesItsContributorAgain) {
    MatchRules rules = StandardRules::build();
    for (const Part& p : parts()) p.add(rules);
    EXPECT_EQ(rules.hash_contributors(), (Names{"unit_effects", "flame_form"}));
}

TEST(StandardRules, EachMatchPlaysByTheSetItWasBuiltWith) {
    // Two matches of one process: no rule reaches a match it was not built with.
    Game with(StandardRules::build());
    Game without{MatchRules{}};
    EXPECT_TRUE(with.flame_form_look().has_value());
    EXPECT_FALSE(without.flame_form_look().has_value());
    EXPECT_EQ(with.rules().hash_contributors(), (Names{"unit_effects", "flame_form"}));
    EXPECT_TRUE(without.rules().hash_contributors().empty());
}

}  // namespace
}  // namespace qel
