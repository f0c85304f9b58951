// The hub's Learn page: seven lesson rows, only those unlocked pressable,
// the others telling which lesson to finish first; pressing one writes the
// lesson's records and opens the match with them. The hub's Practice gives
// the sandbox's settings.

#include <gtest/gtest.h>

#include <filesystem>

#include "PracticePages.h"
#include "menu/HubPages.h"
#include "platform/ui/Button.h"
#include "practice/Tutorial.h"

namespace qel {
namespace {

std::vector<Button*> buttons_of(Control& page) {
    std::vector<Button*> out;
    for (const std::unique_ptr<Node>& n : page.children())
        if (auto* b = dynamic_cast<Button*>(n.get())) out.push_back(b);
    return out;
}

TEST(PracticePages, TheLearnPageOpensUnlockedLessons) {
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "practice" / "learn_page";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Tutorial::progress_dir = dir;
    std::vector<nlohmann::json> opened;
    PracticePages::install([&opened](const nlohmann::json& s) { opened.push_back(s); });
    std::unique_ptr<Control> page = HubPages::make("learn");
    ASSERT_TRUE(page);
    const std::vector<Button*> rows = buttons_of(*page);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_FALSE(rows[0]->is_disabled());
    EXPECT_TRUE(rows[1]->is_disabled());
    EXPECT_EQ(rows[1]->tooltip_text(), "Finish lesson 1 first.");
    rows[0]->pressed.emit();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].contains("tutorial"));
    EXPECT_TRUE(PracticePages::sandbox_settings(-1).value("sandbox", false));
    HubPages::reset();
    Tutorial::progress_dir.clear();
}

}  // namespace
}  // namespace qel
