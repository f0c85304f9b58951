// The committed figure and wave pictures are exactly what the drawing tool
// writes: it is run into a fresh folder and every file compared byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LooksContent, TheToolRewritesTheCommittedPicturesByteForByte) {
    const fs::path out = fs::temp_directory_path() / ("qel_looks_art_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = std::string("\"") + QEL_LOOKS_ART + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), out);
        const fs::path committed = fs::path(QEL_CONTENT_DIR) / rel;
        ASSERT_TRUE(fs::exists(committed)) << rel;
        EXPECT_EQ(bytes(e.path()), bytes(committed)) << rel;
        ++files;
    }
    EXPECT_GT(files, 400);
    fs::remove_all(out);
}

}  // namespace
