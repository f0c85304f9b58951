/*
 * Points the process-wide paths and caches at one test's own state, undoes that afterwards, and
 * plays the server's part by handing messages to the client.
 */
#pragma once
// Menu tests start from a fresh user data folder and the project's content.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "menu/HubPages.h"
#include "menu/SocialDock.h"
#include "online/LobbyClient.h"
#include "platform/io/UserPaths.h"
#include "server/LobbyHarness.h"
#include "ui/UiKit.h"

namespace qel::test {

class MenuTest : public ::testing::Test {
protected:
    std::filesystem::path dir = fresh_dir("menu");
    LobbyClient lobby;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        UserPaths::set_user_dir(dir);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        // Static caches and pages may still hold an earlier test's data.
        UiKit::reset_caches();
        SocialDock::forget_cache();
        HubPages::reset();
    }
    void TearDown() override {
        HubPages::reset();
        SocialDock::forget_cache();
        UiKit::reset_caches();
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
    }
    // Sent as text, so messages pass through the client's own parsing.
    void feed(const nlohmann::json& m) { lobby.handle_text(m.dump()); }
};

}  // namespace qel::test
