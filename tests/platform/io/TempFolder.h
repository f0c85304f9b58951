/*
 * Gives a test a scratch folder that lives as long as its TempFolder object, plus helpers that
 * write and read whole files in binary mode. Paths made with the / operator are plain values and
 * do not keep the folder alive.
 */
#pragma once
// A fresh folder per test under the build's test output folder, removed
// afterwards. Named after the running test so parallel CTest runs never meet.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace qel::test {

class TempFolder {
public:
    TempFolder() {
        // Null outside a running test, so a TempFolder has to be created inside a test or its
        // fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized tests have slashes in their names, which would otherwise become nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        _path = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "io" / name;
        std::error_code ec;
        // Clears what an interrupted run may have left behind.
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The error code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qel::test
