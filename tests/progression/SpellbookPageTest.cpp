// The spellbook editor page over the shipped catalogue: taking, dropping,
// whole books, pruning on opening, presets and the ring.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "progression/SpellbookPage.h"

namespace qel::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Drives the page through _click with the same kind and data objects that its view would send, and
// counts the saved signals. Loadouts and presets go to a folder for each test.
class SpellbookPageTest : public ::testing::Test {
protected:
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "spellbook-page" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SpellbookPage page;
    int saves = 0;

    // The content is set before the catalogue is reset, so that the next lookup loads from it. The
    // by_id checks do that lookup, and without the shipped spells the test is skipped instead of
    // failing.
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        if (!Loadout::by_id(0) || !Loadout::by_id(135) || !Loadout::by_id(23)) GTEST_SKIP() << "no spell catalogue";
        fs::remove_all(dir);
        fs::create_directories(dir);
        Loadout::set_user_dir(dir);
        page.store_arcane = [](bool) { return true; };
        page.saved.connect([this]() { ++saves; });
    }
    void TearDown() override { Loadout::set_user_dir({}); }
    json spell(int id) { return json{{"kind", "spell"}, {"data", id}}; }
    std::vector<int> ids() const { return Loadout::ids(page.loadout); }
    std::vector<int> kept;
    // Only for ids that are in the catalogue, as the pointer is not checked.
    std::string name(int id) const { return Loadout::by_id(id)->spell_name; }
};

// Spell 13 is the level 2 partner of 12 and cannot stay without it. The second click on 12
// therefore drops both, but as one change: three clicks make three saves, not four. The saved file
// is read back to show that the empty loadout was written too.
TEST_F(SpellbookPageTest, DroppingALevelOneDropsItsPartnerWithTheMessage) {
    page.open();
    page._click(spell(12));
    page._click(spell(13));
    ASSERT_EQ(ids(), (std::vector<int>{12, 13}));
    page._click(spell(12));
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(page.status, "Also dropped " + name(13) + ": " + SpellbookPage::RULES_HINT);
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(Loadout::load_saved(false).empty());
}

// A refused click changes neither the loadout nor the saved file; only the status text tells the
// player what is missing.
TEST_F(SpellbookPageTest, BlockedSpellsSayWhy) {
    page.open();
    page._click(spell(13));
    EXPECT_EQ(page.status, "Take " + name(12) + " first: " + name(13) + " is a level 2 spell.");
    page._click(spell(22));
    EXPECT_EQ(page.status, name(22) + " is a level 3 spell: take five spells from its book first (0 so far).");
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(saves, 0);
    // The next click clears the message.
    page._click(json{{"kind", "nothing"}});
    EXPECT_EQ(page.status, "");
}

// The saved loadout may break the rules, as Loadout::save accepts it here. Opening the page drops
// 15, keeps 12 and 24, and writes the result back once, so the next opening finds nothing to drop.
TEST_F(SpellbookPageTest, ARuleBreakingSavedBookIsPrunedAndSavedWhenOpened) {
    ASSERT_TRUE(Loadout::save({Loadout::by_id(12), Loadout::by_id(15), Loadout::by_id(24)}));
    page.open();
    EXPECT_EQ(ids(), (std::vector<int>{12, 24}));
    EXPECT_EQ(page.status, "Dropped " + name(15) + ": " + SpellbookPage::RULES_HINT);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Loadout::ids(Loadout::load_saved(false)), (std::vector<int>{12, 24}));
}

// Eight spells are held, so eight of the sixteen places are left. Filling from Flame starts at its
// first spell and takes 12 to 19, then stops without a message. A single click on 20 after that
// does get the message that the loadout is full.
TEST_F(SpellbookPageTest, TheWholeBookFillsInSlotOrderUntilSixteen) {
    page.open();
    // Eight spells of Stone first, then the whole of Flame: only eight fit.
    for (int id : {24, 25, 26, 27, 28, 29, 30, 31}) page._click(spell(id));
    ASSERT_EQ(ids().size(), 8u);
    page._click(json{{"kind", "book"}, {"data", 1}});
    EXPECT_EQ(page.current_book, "Flame");
    page._click(json{{"kind", "fill"}});
    // The Flame spells come first although the Stone ones were picked earlier: the loadout is
    // ordered by slot, not by the order of the clicks.
    EXPECT_EQ(ids(), (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(page.status, "");
    page._click(spell(20));
    EXPECT_EQ(page.status, "Your loadout is full. Drop a spell first.");
    // The data here is a place in the chosen list, not a spell id. Place 0 holds 12, which takes
    // 13 with it, so 16 becomes 14.
    page._click(json{{"kind", "chosen"}, {"data", 0}});
    EXPECT_EQ(ids().size(), 14u) << "dropping 12 drops 13 too";
    page._click(json{{"kind", "clear"}});
    EXPECT_TRUE(ids().empty());
}

TEST_F(SpellbookPageTest, TheRingAndTheVisibleBooks) {
    page.open();
    const std::vector<SpellPtr> overlight = page.ring_spells(6);
    ASSERT_EQ(overlight.size(), 12u);
    ASSERT_TRUE(overlight[0]);
    EXPECT_EQ(overlight[0]->spell_id, 135);
    EXPECT_EQ(page.ring_spells(1)[0]->spell_id, 12);
    // These checks hold only where admin books are not allowed; elsewhere book 10 is visible and
    // they would fail.
    if (!Loadout::admin_books_allowed()) {
        const std::vector<int> books = page.visible_books();
        EXPECT_EQ(books.size(), 11u);
        EXPECT_EQ(std::count(books.begin(), books.end(), 10), 0);
        // Clicking a hidden book leaves the page on the book it was showing.
        page._click(json{{"kind", "book"}, {"data", 10}});
        EXPECT_EQ(page.current_book, "Arcane");
        page._click(spell(168));
        EXPECT_TRUE(ids().empty()) << "a Void spell is not taken without admin books";
        // Writing the name directly goes round the click check. _book_index then falls back to
        // book 0 and also corrects current_book, so the two agree again.
        page.current_book = "Void";
        EXPECT_EQ(page._book_index(), 0);
        EXPECT_EQ(page.current_book, "Arcane");
    }
}

TEST_F(SpellbookPageTest, PresetsAndTheStaffSwitch) {
    page.open();
    // save_preset answers with the message to show, and an empty string means that it worked.
    EXPECT_EQ(page.save_preset("Fire"), "Choose some spells first.");
    page._click(spell(12));
    EXPECT_EQ(page.save_preset("Fire"), "");
    page._click(json{{"kind", "clear"}});
    // The loadout was cleared just before, so what it holds now can only come from the preset.
    page.use_preset("Fire");
    EXPECT_EQ(ids(), Loadout::ids(Loadout::preset_spells("Fire")));
    kept = ids();
    EXPECT_NE(std::find(kept.begin(), kept.end(), 12), kept.end());
    page.delete_preset("Fire");
    EXPECT_TRUE(Loadout::presets().empty());
    bool stored = false;
    // Records the value the page passes and returns it, so the switch to on is also answered with
    // true.
    page.store_arcane = [&](bool on) { return stored = on; };
    page._click(json{{"kind", "arcane"}});
    EXPECT_TRUE(page.arcane_on);
    EXPECT_TRUE(stored);
    int opened = 0;
    page.open_presets = [&]() { ++opened; };
    page._click(json{{"kind", "presets"}});
    EXPECT_EQ(opened, 1);
}

TEST_F(SpellbookPageTest, DescriptionsComeFromTheShippedFile) {
    page.open();
    EXPECT_FALSE(page.classic_description(12).empty());
    // An unknown id gives an empty text instead of failing.
    EXPECT_EQ(page.classic_description(99999), "");
}

}  // namespace
}  // namespace qel::test
