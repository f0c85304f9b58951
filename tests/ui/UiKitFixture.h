#pragma once
// Every kit test starts from a fresh user data folder, the project's own
// content, no frame or touch override in the environment and empty caches,
// so settings read once per process are read again.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/io/UserPaths.h"
#include "ui/ClassicBarCache.h"
#include "ui/UiFrames.h"
#include "ui/UiIcons.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"
#include "ui/UiThemeBuilder.h"

namespace qel::test {

inline void reset_kit() {
    UiKit::reset_caches();
    UiFrames::clear_cache();
    UiIcons::clear_cache();
    UiPictures::reset();
    ClassicBarCache::shared().clear();
    UiThemeBuilder::reset_shared();
}

class UiKitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("qel_ui_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        UserPaths::set_user_dir(dir);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        UserPaths::set_override_pack({});
        ::unsetenv("QEL_UI_FRAME");
        ::unsetenv("QEL_TOUCH");
        reset_kit();
    }
    void TearDown() override {
        ::unsetenv("QEL_UI_FRAME");
        ::unsetenv("QEL_TOUCH");
        reset_kit();
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
        std::filesystem::remove_all(dir);
    }

    void write_settings(const std::string& text) {
        std::ofstream(dir / "settings.cfg") << text;
        reset_kit();
    }
    std::string settings_text() const {
        std::ifstream in(dir / "settings.cfg");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The look in force without a settings file would be "iron"; most
    // painted-pixel facts are stated for the untinted palette.
    void use_theme(const char* theme) {
        UiKit::set_ui_theme(theme);
    }

    std::filesystem::path dir;
};

}  // namespace qel::test
