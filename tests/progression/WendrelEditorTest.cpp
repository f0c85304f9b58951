/*
 * Drives the wendrel editor page through its own press, save and dialog functions and checks the
 * status line, the wardrobe state and the files written. Each test has a fresh user folder; a test
 * that needs saved wendrels writes them there before the page or dialog reads them. Locked pieces
 * follow the real unlock rules, while the achievement catalogue is cut down to a single entry so
 * that messages have a known name.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "presentation/OriginalFigure.h"
#include "progression/Achievements.h"
#include "progression/OutfitUnlocks.h"
#include "progression/PieceCell.h"
#include "progression/SavedWendrels.h"
#include "progression/SwatchCell.h"
#include "progression/WendrelEditor.h"
#include "ui/PresetsDialog.h"
#include "ui/UiKit.h"
#include "units/Outfit.h"

namespace qel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class EditorPage : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(QEL_TEST_OUTPUT_DIR) / "progression" / (std::string("editor_") + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        UserPaths::set_user_dir(_dir);
        // Outfit cleans through this static hook; without it the editor tests would not see locked
        // pieces replaced by the unlock rules.
        Outfit::set_local_clean([](const json& o) { return OutfitUnlocks::local_clean(o); });
        // Id 0 is the achievement robe 12 needs, which is why the locked-cell test expects this
        // name in its texts.
        Achievements::set_catalogue({json{{"id", 0}, {"name", "First Blood"}, {"points", 5}, {"rule", "wins"}}});
    }
    void TearDown() override {
        Outfit::set_local_clean(nullptr);
        Achievements::set_catalogue({});
        UserPaths::set_user_dir({});
        fs::remove_all(_dir);
    }
    void write_character(const std::string& file, const json& doc) {
        fs::create_directories(_dir / "characters");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a page reads it.
        std::ofstream(_dir / "characters" / file) << doc.dump();
    }
    fs::path _dir;
};

TEST_F(EditorPage, SavesByNameAndRefusesBlanks) {
    WendrelEditor page;
    std::vector<std::string> sent;
    page.saved.connect([&](const std::string& n) { sent.push_back(n); });
    // A name of spaces alone counts as no name.
    page.name_field()->set_text("   ");
    EXPECT_FALSE(page.save());
    EXPECT_EQ(page.status_text(), "Give your wendrel a name first.");
    EXPECT_EQ(page.status_colour(), UiKit::BAD);
    EXPECT_TRUE(sent.empty());
    page.name_field()->set_text("Ann Lee");
    EXPECT_TRUE(page.save());
    EXPECT_EQ(page.status_text(), "Saved.");
    EXPECT_EQ(sent, std::vector<std::string>{"Ann Lee"});
    // The file name is the wendrel's name in lower case with the space turned into an underscore.
    EXPECT_TRUE(fs::exists(_dir / "characters" / "ann_lee.json"));
    page.name_field()->set_text("ann lee");
    EXPECT_TRUE(page.save());
    // "Ann Lee" and "ann lee" lead to the same file, so the second save replaces the first and its
    // spelling stays.
    EXPECT_EQ(json::parse(*Files::read(_dir / "characters" / "ann_lee.json"))["name"], "ann lee");
}

TEST_F(EditorPage, AFailedSaveShowsTheFailureAndSendsNothing) {
    // A plain file holding the folder's name makes creating the folder fail, which forces the save
    // to fail.
    std::ofstream(_dir / "characters") << "a file where the folder should be";
    WendrelEditor page;
    bool sent = false;
    page.saved.connect([&](const std::string&) { sent = true; });
    page.name_field()->set_text("Bo");
    EXPECT_FALSE(page.save());
    EXPECT_EQ(page.status_text(), "Couldn't save your wendrel.");
    EXPECT_FALSE(sent);
}

TEST_F(EditorPage, StartsFromTheCurrentWendrelCleaned) {
    write_character("x.json", {{"name", "Xo"},
                               {"outfit",
                                {{"original", {{"robe", 12}, {"hat", 3}, {"head", 2}}},
                                 {"primary_color", "00ccff"},
                                 {"skin_color", "abcdef"}}}});
    WendrelEditor page;
    EXPECT_EQ(page.name_field()->text(), "Xo");
    const json o = page.outfit();
    EXPECT_EQ(o["original"]["robe"], 0);  // robe 12 needs an achievement: the default
    EXPECT_EQ(o["original"]["hat"], 3);
    EXPECT_EQ(o["original"]["head"], 2);
    // The swatch array runs primary, secondary, hair, skin. A saved colour is turned back into its
    // position in that row's palette, here 26.
    EXPECT_EQ(page.wardrobe().swatch[0], 26);
    EXPECT_EQ(page.wardrobe().swatch[3], 0);  // unknown colour keeps swatch 0
}

TEST_F(EditorPage, LockedCellsAreVeiledAndChooseNothing) {
    WendrelEditor page;
    const auto& robes = page.cells().at("robe");
    const auto& list = *page.wardrobe().list("robe");
    // A cell's position is not its piece number, because lists can leave pieces out; entry_of
    // translates one into the other.
    const int entry = list.entry_of(12);
    // A negative entry means the piece is not listed, and using it as an index below would read
    // out of bounds.
    ASSERT_GE(entry, 0);
    PieceCell* cell = robes[entry];
    EXPECT_TRUE(cell->locked());
    EXPECT_NE(cell->padlock(), nullptr);
    EXPECT_EQ(cell->tooltip_text(), "Unlocked by the achievement First Blood");
    EXPECT_EQ(cell->cursor_shape(), CursorShape::ARROW);
    // Copied now because list refers to the live wardrobe and would show a change as well.
    const int before = list.chosen;
    page.press_piece("robe", entry);
    EXPECT_EQ(page.status_text(), "Win the achievement First Blood to unlock this.");
    EXPECT_EQ(page.wardrobe().list("robe")->chosen, before);
    EXPECT_FALSE(robes[list.entry_of(11)]->locked());
    // Staff-only pieces are not listed for a player.
    EXPECT_LT(list.entry_of(66), 0);
}

TEST_F(EditorPage, TabsSwatchesAndRandom) {
    WendrelEditor page;
    page.open_tab("face");
    // Opening a tab replaces the cells, so only the two parts of the face remain in the map.
    EXPECT_EQ(page.cells().size(), 2u);
    EXPECT_TRUE(page.cells().contains("mouth"));
    page.press_swatch(2, 5);
    EXPECT_EQ(page.wardrobe().swatch[2], 5);
    EXPECT_TRUE(page.swatches()[2][5]->chosen());
    // One swatch per row is chosen: picking 5 takes the mark off 0.
    EXPECT_FALSE(page.swatches()[2][0]->chosen());
    page.press_random();
    EXPECT_EQ(page.status_text(), "");
    EXPECT_FALSE(page.figure()->parts().empty());
    page.open_tab("entrance");
    page.press_entrance("meteor");
    EXPECT_EQ(page.outfit()["entrance"], "meteor");
    EXPECT_NE(page.entrance_preview(), nullptr);
    page.open_tab("body");
    // The preview exists only while the entrance tab is open.
    EXPECT_EQ(page.entrance_preview(), nullptr);
}

TEST_F(EditorPage, TheSavedDialogUsesAndDeletes) {
    write_character("a.json", {{"name", "Al"}, {"outfit", {{"original", {{"robe", 5}}}, {"hair_color", "ff0000"}}}});
    SceneTree tree;
    // The tree owns the page, so this pointer is good only as long as the tree lives.
    auto* page = tree.root()->make_child<WendrelEditor>();
    PresetsDialog* dialog = page->open_saved_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Saved Wendrels");
    const auto rows = dialog->list_fn();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0].name, "Al");
    // Names are matched without regard to case, and the field then shows the saved spelling "Al".
    dialog->use_fn("al");
    EXPECT_EQ(page->name_field()->text(), "Al");
    EXPECT_EQ(page->outfit()["original"]["robe"], 5);
    // Palettes differ by row: ff0000 is hair swatch 2, while the wardrobe tests find it at primary
    // swatch 9.
    EXPECT_EQ(page->wardrobe().swatch[2], 2);
    // An empty text means the save worked; dialog callbacks report an error by returning its
    // message.
    EXPECT_EQ(dialog->save_fn("Cy"), "");
    EXPECT_TRUE(fs::exists(_dir / "characters" / "cy.json"));
    dialog->delete_fn("Cy");
    EXPECT_FALSE(fs::exists(_dir / "characters" / "cy.json"));
    // Deleting Cy leaves Al alone. Al was written as a.json, yet ends up under the file name made
    // from his name.
    EXPECT_TRUE(fs::exists(_dir / "characters" / "al.json"));
}

// "Use" keeps the current piece of a part whose saved piece is locked (robe
// 12 needs an achievement), where loading the saved wendrel at start puts on
// the default; the open parts are taken.
TEST_F(EditorPage, UseKeepsTheCurrentPieceWhereTheSavedOneIsLocked) {
    write_character("a.json", {{"name", "Al"}, {"outfit", {{"original", {{"robe", 7}, {"hat", 2}}}}}});
    write_character("b.json", {{"name", "Bo"}, {"outfit", {{"original", {{"robe", 12}, {"hat", 3}}}}}});
    SceneTree tree;
    auto* page = tree.root()->make_child<WendrelEditor>();
    PresetsDialog* dialog = page->open_saved_dialog();
    ASSERT_NE(dialog, nullptr);
    // Al comes first to put robe 7 on, so that keeping the current robe can be told apart from
    // falling back to the default 0.
    dialog->use_fn("Al");
    ASSERT_EQ(page->outfit()["original"]["robe"], 7);
    dialog->use_fn("Bo");
    EXPECT_EQ(page->outfit()["original"]["robe"], 7) << "the locked robe leaves the current one on";
    EXPECT_EQ(page->outfit()["original"]["hat"], 3);
    EXPECT_EQ(page->name_field()->text(), "Bo");
}

TEST_F(EditorPage, OwnScreenReturnsToTheHubAfterASave) {
    // False makes the page a screen of its own; the default is the embedded form, which does not
    // call back_to_hub after a save.
    WendrelEditor page(false);
    int back = 0;
    page.back_to_hub = [&] { ++back; };
    page.name_field()->set_text("");
    page.save();
    // A refused save must leave the player on the page.
    EXPECT_EQ(back, 0);
    page.name_field()->set_text("Di");
    EXPECT_TRUE(page.save());
    EXPECT_EQ(back, 1);
    WendrelEditor embedded;
    embedded.back_to_hub = [&] { ++back; };
    embedded.name_field()->set_text("Di");
    EXPECT_TRUE(embedded.save());
    EXPECT_EQ(back, 1);
}

}  // namespace
}  // namespace qel
