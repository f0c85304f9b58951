/*
 * Checks the settings page in two layers: its static helpers, which work out steps, rows, names
 * and the next choice from plain values, and a live page in a scene tree. The live tests call the
 * page's own actions and then compare the running value with what settings.cfg holds, so a change
 * that is applied but not saved fails as well. Text size, menu size and the whoosh switch are
 * reached through static calls and outlive a page, which is why some tests put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include "menu/MenuFixture.h"
#include "menu/SettingsPage.h"
#include "platform/io/ConfigFile.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/MenuScaler.h"
#include "presentation/ShotWhoosh.h"
#include "platform/ui/Button.h"

namespace qel {

namespace {

// Reads settings back from the file. A new ConfigFile is loaded on each call, so the answer is
// what the page has written to disk, not a value still held in memory.
class SettingsPageTest : public test::MenuTest {
protected:
    std::string stored(const char* section, const char* key) {
        ConfigFile cfg;
        cfg.load(UserPaths::user_path("settings.cfg"));
        return cfg.get_text(section, key);
    }
    // A switch as the file keeps it; `fallback` when the file has none.
    bool stored_switch(const char* section, const char* key, bool fallback) {
        ConfigFile cfg;
        cfg.load(UserPaths::user_path("settings.cfg"));
        return cfg.get_bool(section, key, fallback);
    }
};

}  // namespace

TEST(SettingsSteps, StepsStayInRangeOnWholeHundredths) {
    struct Case {
        double value, delta, lo, hi, want;
    };
    // Sums past an end stop at it: 0.76 - 0.05 = 0.71 gives 0.75, and 1.98 + 0.05 = 2.03 gives
    // 2.0. A NaN must not stick: here it steps as if it were 0 and gives 0.1.
    const std::vector<Case> cases = {
        {1.0, 0.05, 0.75, 2.0, 1.05}, {0.76, -0.05, 0.75, 2.0, 0.75}, {1.98, 0.05, 0.75, 2.0, 2.0},
        {0.3, 0.1, 0.0, 1.0, 0.4},    {0.05, -0.1, 0.0, 1.0, 0.0},    {std::nan(""), 0.1, 0.0, 1.0, 0.1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SettingsPage::stepped(c.value, c.delta, c.lo, c.hi), c.want) << c.value;
}

TEST(SettingsSteps, TextSizesAreTheKitsFiveRows) {
    // Row 5 is one past the last and must give an empty text.
    const std::vector<std::pair<size_t, std::string>> rows = {{0, "Small (90%)"},    {1, "Normal (100%)"},
                                                              {2, "Large (115%)"},   {3, "Larger (130%)"},
                                                              {4, "Largest (150%)"}, {5, ""}};
    for (const auto& [row, text] : rows) EXPECT_EQ(SettingsPage::size_row_text(row), text) << row;
    // A stored scale between rows shows the nearest one; beyond them the end rows.
    const std::vector<std::pair<double, size_t>> nearest = {{1.0, 1}, {1.2, 2}, {0.75, 0}, {2.0, 4}, {1.27, 3}};
    // Worked: 1.2 lies 0.05 from 1.15 and 0.10 from 1.30, so row 2 shows; 1.27 lies 0.03 from
    // 1.30, so row 3 does.
    for (const auto& [scale, row] : nearest) EXPECT_EQ(SettingsPage::size_row_of(scale), row) << scale;
}

TEST(SettingsSteps, TheChoicesGoRoundInOrder) {
    // "match" is the stop between the last theme and the first, and an unknown key leads there
    // too, so a stored theme that no longer exists finds its way back into the round.
    EXPECT_EQ(SettingsPage::next_theme("match"), std::string(UiLookTables::UI_THEMES.front().key));
    EXPECT_EQ(SettingsPage::next_theme(std::string(UiLookTables::UI_THEMES.back().key)), "match");
    EXPECT_EQ(SettingsPage::next_theme("no such theme"), "match");
    // The backdrops form one ring out of two tables: the end of BACKDROPS leads into
    // MAP_BACKDROPS, whose end leads back to the start.
    EXPECT_EQ(SettingsPage::next_backdrop(std::string(UiLookTables::BACKDROPS.back().key)),
              std::string(UiLookTables::MAP_BACKDROPS.front().key));
    EXPECT_EQ(SettingsPage::next_backdrop(std::string(UiLookTables::MAP_BACKDROPS.back().key)),
              std::string(UiLookTables::BACKDROPS.front().key));
}

TEST(SettingsSteps, TheChoicesShowTheirNamesNotTheirKeys) {
    // A key without a name is shown as it is, and an empty one stays empty.
    const std::vector<std::pair<std::string, std::string>> themes = {{"match", "Like the backdrop"},
                                                                     {"iron", "Iron"},
                                                                     {"amethyst", "Amethyst"},
                                                                     {"no_such", "no_such"}};
    for (const auto& [key, label] : themes) EXPECT_EQ(SettingsPage::theme_label(key), label) << key;
    const std::vector<std::pair<std::string, std::string>> backdrops = {{"grassy_hills", "Grassy Hills"},
                                                                        {"dodozazoz", "Ashen Shrines"},
                                                                        {"midnight", "Midnight"},
                                                                        {"no_such", "no_such"},
                                                                        {"", ""}};
    for (const auto& [key, label] : backdrops) EXPECT_EQ(SettingsPage::backdrop_label(key), label) << key;
}

TEST_F(SettingsPageTest, EachChoiceIsStoredAndATextSizeChangeRebuildsTheScreen) {
    SceneTree tree;
    // The tree owns the manager; the raw pointer is only good while the tree lives. It goes in
    // before the page, which has to find this same one.
    auto* audio = static_cast<AudioManager*>(tree.add_singleton(std::make_unique<AudioManager>()));
    auto* page = tree.root()->add(std::make_unique<SettingsPage>());
    int reloads = 0;
    page->reload = [&] { ++reloads; };
    ASSERT_EQ(page->audio(), audio);
    page->choose_text_size(2);
    EXPECT_EQ(reloads, 1);
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 1.15);
    EXPECT_EQ(std::stod(stored("ui", "text_size")), 1.15);
    // One past the last row is no choice: the call is ignored and the reload count stays at 1.
    page->choose_text_size(UiKit::TEXT_SIZES.size());
    EXPECT_EQ(reloads, 1);
    page->choose_chat_size(0);
    EXPECT_DOUBLE_EQ(UiKit::chat_scale(), 0.9);
    EXPECT_EQ(std::stod(stored("ui", "chat_text_size")), 0.9);
    // One step is 0.05, so this expects the menu size to be 1.0 beforehand.
    page->step_menu_size(1);
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 1.05);
    page->step_music(1);
    EXPECT_DOUBLE_EQ(audio->get_volume(), 0.6);
    EXPECT_EQ(std::stod(stored("audio", "music")), 0.6);
    page->step_effects(-1);
    EXPECT_DOUBLE_EQ(audio->get_sfx_volume(), 0.4);
    // The old choice is copied before the press, since the expected one is worked out from it; the
    // test thus holds whichever backdrop is set at the start.
    const std::string backdrop = UiKit::backdrop();
    page->cycle_backdrop();
    EXPECT_EQ(UiKit::backdrop(), SettingsPage::next_backdrop(backdrop));
    EXPECT_EQ(stored("ui", "backdrop"), UiKit::backdrop());
    const std::string theme = UiKit::ui_theme_choice();
    page->cycle_theme();
    EXPECT_EQ(UiKit::ui_theme_choice(), SettingsPage::next_theme(theme));
    EXPECT_EQ(stored("ui", "ui_theme"), UiKit::ui_theme_choice());
    // The menu size is static and would carry over into later tests.
    MenuScaler::set_menu_size(1.0);
}

// The flight sounds' switch stands on the page under the sound rows; a press
// flips it, keeps it in the settings file and shows the new state.
TEST_F(SettingsPageTest, TheWhooshSwitchFlipsAndIsStored) {
    // The switch is static too, so it is reset before the page is built and again at the end.
    ShotWhoosh::reset();
    SceneTree tree;
    tree.add_singleton(std::make_unique<AudioManager>());
    auto* page = tree.root()->add(std::make_unique<SettingsPage>());
    auto find_switch = [&]() -> Button* {
        // Matches on the start of the text, so the button is found whether it reads on or off. It
        // is looked up anew at each use, so no pointer is kept across a press.
        for (const auto& c : page->children())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->text().rfind("Whoosh sounds: ", 0) == 0) return b;
        return nullptr;
    };
    ASSERT_NE(find_switch(), nullptr);
    EXPECT_EQ(find_switch()->text(), SettingsPage::whoosh_text(true));
    page->toggle_whoosh();
    EXPECT_FALSE(ShotWhoosh::whoosh_enabled());
    // The fallback is the opposite of the expected value, here and after the second press, so a
    // switch missing from the file fails the check.
    EXPECT_FALSE(stored_switch("audio", "whoosh", true));
    ASSERT_NE(find_switch(), nullptr);
    EXPECT_EQ(find_switch()->text(), "Whoosh sounds: off");
    page->toggle_whoosh();
    EXPECT_TRUE(ShotWhoosh::whoosh_enabled());
    EXPECT_TRUE(stored_switch("audio", "whoosh", false));
    ShotWhoosh::reset();
}

}  // namespace qel
