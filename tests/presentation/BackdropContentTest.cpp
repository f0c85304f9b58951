// The ten arena backdrops are exactly what the art tool writes (it is run
// into a fresh folder and every file compared byte for byte), and every
// picture the backdrop table names is among them and loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ToolOutputCheck.h"
#include "platform/image/ImageIO.h"
#include "presentation/ArenaBackdrop.h"
#include "ui/UiLookTables.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

TEST(BackdropContent, TheToolRewritesTheCommittedBackdropsByteForByte) {
    EXPECT_EQ(test::compare_tool_output(QEL_ART_GEN, "--backdrops ", "backdrops"), 10);
}

TEST(BackdropContent, EveryArenaBackdropNamedIsThereAndLoads) {
    for (const MapBackdrop& m : UiLookTables::MAP_BACKDROPS) {
        const ArenaBackdrop b = ArenaBackdrop::for_scene(m.key);
        const fs::path file = fs::path(QEL_CONTENT_DIR) / b.background_texture;
        const Image img = ImageIO::load(file.string());
        ASSERT_FALSE(img.empty()) << file;
        EXPECT_EQ(img.width(), 960);
        EXPECT_EQ(img.height(), 540 - std::min(0, m.top_offset)) << "a picture moved up is that much taller";
        // Land over a sky that shows through: neither empty nor covering the view.
        int opaque = 0;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4) opaque += img.get_pixel(x, y).a > 0;
        const int samples = (img.width() / 4) * (img.height() / 4);
        EXPECT_GT(opaque, samples / 10) << m.key;
        EXPECT_LT(opaque, samples * 9 / 10) << m.key;
    }
}

}  // namespace
}  // namespace qel
