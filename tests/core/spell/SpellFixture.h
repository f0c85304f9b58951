#pragma once
// Shared set-up of the spell tests: the fixture content folder installed as
// the game's content, with every process-wide cache emptied before and after.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "core/Tuning.h"

namespace qel::test {

inline std::filesystem::path spell_fixture_root() { return std::filesystem::path(QEL_FIXTURES_DIR) / "spells"; }

inline void reset_spell_state() {
    Tuning::revert();
    Tuning::in_game = false;
    Loadout::reset_catalog();
    Loadout::set_admin_check(nullptr);
    Loadout::set_user_dir({});
    SpellLoader::clear_cache();
}

class SpellContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_spell_state();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(spell_fixture_root()));
    }
    void TearDown() override {
        reset_spell_state();
        SpellLoader::set_content(nullptr);
    }

    static SpellPtr id(int spell_id) { return Loadout::by_id(spell_id); }
};

// A fresh empty folder under the test output folder, removed again by the
// destructor.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        _path = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / ("spell_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace qel::test
