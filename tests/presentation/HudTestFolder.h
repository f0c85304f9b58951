/*
 * Gives every derived test an empty directory of its own and undoes the process-wide paths
 * afterwards. SetUp points UserPaths at the directory before the test body runs, and TearDown
 * resets the paths before deleting it. Settings written by a test must be in place before the code
 * that loads them runs.
 */
#pragma once
// A fresh user data folder (settings.cfg lives there) with the project's
// content, per test.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/io/UserPaths.h"

namespace qel::test {

class HudFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test and process id together keep tests running in parallel processes out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() / ("qel_hud_" + std::string(info->test_suite_name()) + "_" +
                                                        info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        UserPaths::set_user_dir(dir);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        ::unsetenv("QEL_TOUCH");
    }
    void TearDown() override {
        ::unsetenv("QEL_TOUCH");
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
        std::filesystem::remove_all(dir);
    }
    void write_settings(const std::string& text) { std::ofstream(dir / "settings.cfg") << text; }
    std::string read_settings() const {
        std::ifstream in(dir / "settings.cfg");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
};

}  // namespace qel::test
