#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "units/CreatureFixture.h"
#include "units/CreatureLookSource.h"
#include "units/CreatureTypes.h"

namespace qel {

namespace {

// Every record of the shipped content that makes a minion.
SpellList shipped_summons(const ContentDir& content) {
    SpellList out;
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        for (const std::string& f : content.files(folder, "json")) {
            SpellPtr s = SpellLoader::fetch(folder + "/" + f);
            if (s && (s->summon_creature || s->place_anywhere)) out.push_back(s);
        }
        for (const std::string& d : content.dirs(folder)) walk(folder + "/" + d);
    };
    walk("Spells");
    return out;
}

class CreatureContent : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR));
        SpellLoader::set_content(content);
    }
    void TearDown() override {
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    std::shared_ptr<FolderContentDir> content;
};

}  // namespace

// Exploding minions are told by "imp" in their summon's name: only the imp
// summon may hold it, or another kind would blow up with the imps.
TEST_F(CreatureContent, OnlyTheImpSummonsNameHoldsImp) {
    const SpellList summons = shipped_summons(*content);
    ASSERT_GT(summons.size(), 20u);
    std::vector<std::string> holders;
    for (const SpellPtr& s : summons) {
        if (CreatureTypes::trimmed_lower(s->spell_name).find("imp") != std::string::npos)
            holders.push_back(s->spell_name);
    }
    EXPECT_EQ(holders, (std::vector<std::string>{"Summon Imps"}));
}

TEST_F(CreatureContent, ShippedSummonsMakeMinionsWithinTheBodyRange) {
    for (const SpellPtr& s : shipped_summons(*content)) {
        SCOPED_TRACE(s->resource_path);
        EXPECT_GE(s->creature_size, Creature::MIN_SIZE);
        EXPECT_LE(s->creature_size, Creature::MAX_SIZE);
        EXPECT_GT(s->creature_hp, 0);
    }
}

TEST_F(CreatureContent, TheStormSpriteShowsItsOwnPicture) {
    SpellPtr sprite = SpellLoader::fetch("Spells/Book of Storm/Spells/summon_storm_sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->creature_type_id, 18);
    test::MinionWorld w;
    Creature* c = w.make(sprite, Vec2{200.0f, 100.0f});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->look_choice.source, CreatureLookChoice::Source::STATIC_PICTURE);
    EXPECT_TRUE(c->is_flying);
    // No type name of its own: it is called after its first spell.
    EXPECT_EQ(c->get_creature_name(), "Shock");
}

}  // namespace qel
