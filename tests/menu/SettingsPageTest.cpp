#include <gtest/gtest.h>

#include "menu/MenuFixture.h"
#include "menu/SettingsPage.h"
#include "platform/io/ConfigFile.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/MenuScaler.h"

namespace qel {

namespace {

class SettingsPageTest : public test::MenuTest {
protected:
    std::string stored(const char* section, const char* key) {
        ConfigFile cfg;
        cfg.load(UserPaths::user_path("settings.cfg"));
        return cfg.get_text(section, key);
    }
};

}  // namespace

TEST(SettingsSteps, StepsStayInRangeOnWholeHundredths) {
    struct Case {
        double value, delta, lo, hi, want;
    };
    const std::vector<Case> cases = {
        {1.0, 0.05, 0.75, 2.0, 1.05}, {0.76, -0.05, 0.75, 2.0, 0.75}, {1.98, 0.05, 0.75, 2.0, 2.0},
        {0.3, 0.1, 0.0, 1.0, 0.4},    {0.05, -0.1, 0.0, 1.0, 0.0},    {std::nan(""), 0.1, 0.0, 1.0, 0.1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SettingsPage::stepped(c.value, c.delta, c.lo, c.hi), c.want) << c.value;
}

TEST(SettingsSteps, TheChoicesGoRoundInOrder) {
    EXPECT_EQ(SettingsPage::next_theme("match"), std::string(UiLookTables::UI_THEMES.front().key));
    EXPECT_EQ(SettingsPage::next_theme(std::string(UiLookTables::UI_THEMES.back().key)), "match");
    EXPECT_EQ(SettingsPage::next_theme("no such theme"), "match");
    EXPECT_EQ(SettingsPage::next_backdrop(std::string(UiLookTables::BACKDROPS.back().key)),
              std::string(UiLookTables::MAP_BACKDROPS.front().key));
    EXPECT_EQ(SettingsPage::next_backdrop(std::string(UiLookTables::MAP_BACKDROPS.back().key)),
              std::string(UiLookTables::BACKDROPS.front().key));
}

TEST_F(SettingsPageTest, EachChoiceIsStoredAndATextSizeChangeRebuildsTheScreen) {
    SceneTree tree;
    auto* audio = static_cast<AudioManager*>(tree.add_singleton(std::make_unique<AudioManager>()));
    auto* page = tree.root()->add(std::make_unique<SettingsPage>());
    int reloads = 0;
    page->reload = [&] { ++reloads; };
    ASSERT_EQ(page->audio(), audio);
    page->step_text_size(1);
    EXPECT_EQ(reloads, 1);
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 1.05);
    EXPECT_EQ(std::stod(stored("ui", "text_size")), 1.05);
    page->step_chat_size(-1);
    EXPECT_DOUBLE_EQ(UiKit::chat_scale(), 0.95);
    page->step_menu_size(1);
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 1.05);
    page->step_music(1);
    EXPECT_DOUBLE_EQ(audio->get_volume(), 0.6);
    EXPECT_EQ(std::stod(stored("audio", "music")), 0.6);
    page->step_effects(-1);
    EXPECT_DOUBLE_EQ(audio->get_sfx_volume(), 0.4);
    const std::string backdrop = UiKit::backdrop();
    page->cycle_backdrop();
    EXPECT_EQ(UiKit::backdrop(), SettingsPage::next_backdrop(backdrop));
    EXPECT_EQ(stored("ui", "backdrop"), UiKit::backdrop());
    const std::string theme = UiKit::ui_theme_choice();
    page->cycle_theme();
    EXPECT_EQ(UiKit::ui_theme_choice(), SettingsPage::next_theme(theme));
    EXPECT_EQ(stored("ui", "ui_theme"), UiKit::ui_theme_choice());
    MenuScaler::set_menu_size(1.0);
}

}  // namespace qel
