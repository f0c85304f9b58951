#pragma once
// Committed content is exactly what its tool writes: the tool is run into a
// fresh folder and every file it writes compared byte for byte with the one
// under the content folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace qel::test {

inline std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `tool` with `arguments` before a fresh folder named after `tag`;
// returns how many files it wrote (−1 when the tool failed).
inline int compare_tool_output(const std::string& tool, const std::string& arguments, const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("qel_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = "\"" + tool + "\" " + arguments + "\"" + out.string() + "\"";
    if (std::system(cmd.c_str()) != 0) return -1;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), out);
        const fs::path committed = fs::path(QEL_CONTENT_DIR) / rel;
        EXPECT_TRUE(fs::exists(committed)) << rel;
        EXPECT_EQ(file_bytes(e.path()), file_bytes(committed)) << rel;
        ++files;
    }
    fs::remove_all(out);
    return files;
}

}  // namespace qel::test
