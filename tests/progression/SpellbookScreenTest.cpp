// The spellbook as a screen: embedded or on its own, the staff switch asked
// again, and the presets dialog's strips of spell icons.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextureRect.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/SpellStrip.h"
#include "progression/SpellbookScreen.h"
#include "ui/PresetsDialog.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The screen reads the process-wide catalogue and user folder, so both are set up before a screen
// is built, and the folder is reset afterwards.
class SpellbookScreenTest : public ::testing::Test {
protected:
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "spellbook-standalone" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        if (!Loadout::by_id(0) || !Loadout::by_id(1)) GTEST_SKIP() << "no spell catalogue";
        fs::remove_all(dir);
        fs::create_directories(dir);
        Loadout::set_user_dir(dir);
    }
    void TearDown() override { Loadout::set_user_dir({}); }
};

// The constructor's first argument says whether the screen is embedded. On its own (false) it adds
// the stars and the back link and moves the view down to make room for the link. Embedded (true)
// it has neither, both pointers are null, and the view starts at the top.
TEST_F(SpellbookScreenTest, OnItsOwnItHasTheBackdropTheBackLinkAndALowerView) {
    SpellbookScreen own(false);
    ASSERT_NE(own.back_link(), nullptr);
    EXPECT_NE(own.stars(), nullptr);
    EXPECT_EQ(own.back_link()->text(), "\xe2\x80\xb9  Back");
    EXPECT_EQ(own.back_link()->position(), (Vector2{20, 14}));
    EXPECT_FLOAT_EQ(own.view()->offset(Side::TOP), SpellbookScreen::OWN_SCREEN_TOP);
    int back = 0;
    own.back_to_menu = [&] { ++back; };
    // Emitting the signal stands in for a mouse click. back_to_menu was set after the screen was
    // built, so the link must look it up when pressed.
    own.back_link()->pressed.emit();
    EXPECT_EQ(back, 1);

    SpellbookScreen embedded(true);
    EXPECT_EQ(embedded.back_link(), nullptr);
    EXPECT_EQ(embedded.stars(), nullptr);
    EXPECT_FLOAT_EQ(embedded.view()->offset(Side::TOP), 0.0f);
}

// The staff answer can change while the screen is open. It is asked for once on construction and
// once by refresh_staff, which makes two; changing the variable alone does not alter the page.
TEST_F(SpellbookScreenTest, TheStaffSwitchIsAskedAgain) {
    bool staff = false;
    int asked = 0;
    SpellbookScreen screen(true, [&] {
        ++asked;
        return staff;
    });
    EXPECT_FALSE(screen.page.show_staff);
    staff = true;
    screen.refresh_staff();
    EXPECT_TRUE(screen.page.show_staff);
    EXPECT_EQ(asked, 2);
}

TEST_F(SpellbookScreenTest, PresetsShowTheirSpellsInAStrip) {
    // Ids 0 and 1 must both be known, or the strip below would have fewer icons than the preset
    // has spells.
    SpellList spells = Loadout::from_ids(nlohmann::json::array({0, 1}), false);
    ASSERT_EQ(spells.size(), 2u);
    ASSERT_TRUE(Loadout::save_preset("Two", spells));
    SceneTree tree;
    // The tree's root owns the screen, so this is a plain pointer that stays valid as long as the
    // tree does.
    auto* screen = tree.root()->make_child<SpellbookScreen>(true);
    PresetsDialog* dialog = screen->open_presets();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Saved Spellbooks");
    EXPECT_EQ(dialog->noun, "spellbook");
    // The rows own their previews, so they must be kept while strip is in use.
    auto rows = dialog->list_fn();
    ASSERT_EQ(rows.size(), 1u);
    auto* strip = dynamic_cast<SpellStrip*>(rows[0].preview.get());
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->children().size(), 2u);
    // The icons follow the order of the spells in the preset, each with its spell's name as the
    // tooltip and a fixed square size.
    for (size_t i = 0; i < 2; ++i) {
        auto* icon = dynamic_cast<TextureRect*>(strip->children()[i].get());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->tooltip_text(), spells[i]->spell_name);
        EXPECT_EQ(icon->custom_minimum_size(), (Vector2{SpellStrip::ICON, SpellStrip::ICON}));
    }
}

// Has no fixture, so it loads the catalogue itself. Of the ids 0, 99999 and -3 only 0 is a spell,
// which leaves one icon and no gaps for the others; an empty list still gives a strip, with
// nothing in it.
TEST(SpellStripTest, UnknownIdsAreLeftOut) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    if (!Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue";
    EXPECT_EQ(SpellStrip::of_ids({0, 99999, -3})->children().size(), 1u);
    EXPECT_TRUE(SpellStrip::of_ids({})->children().empty());
}

}  // namespace
}  // namespace qel::test
