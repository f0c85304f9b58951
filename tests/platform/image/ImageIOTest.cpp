/*
 * Writes images and damaged files to a scratch folder and loads them back through ImageIO. The
 * tests cover format detection by content, saving over an existing file, refusal of images beyond
 * given limits, and failures, which must return an empty image or false. LogCapture objects count
 * the messages, one per failed load.
 */
#include "platform/image/ImageIO.h"
#include "platform/image/PngCodec.h"
#include "platform/image/WebpCodec.h"
#include "platform/log/Log.h"

#include "platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qel {

using test::pattern_image;

namespace {

std::string out_dir() {
    const std::string dir = std::string(QEL_TEST_OUTPUT_DIR) + "/image_io";
    std::filesystem::create_directories(dir);
    return dir;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is closed at the end of this statement and the bytes are on
    // file before a load follows.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(ImageIO, SniffsTheFormatFromTheContentNotTheName) {
    const Image src = pattern_image(20, 10);
    const std::string dir = out_dir();
    // Deliberately misnamed files.
    write_bytes(dir + "/really_webp.png", WebpCodec::encode(src));
    write_bytes(dir + "/really_png.webp", PngCodec::encode(src));
    // Exact equality works for WebP as well because this encoding is lossless.
    EXPECT_EQ(ImageIO::load(dir + "/really_webp.png"), src);
    EXPECT_EQ(ImageIO::load(dir + "/really_png.webp"), src);
    EXPECT_EQ(ImageIO::decode(WebpCodec::encode(src)), src);
}

TEST(ImageIO, SaveWritesWholeFilesAndLeavesNoTemporary) {
    const std::string path = out_dir() + "/saved.png";
    const Image first = pattern_image(8, 8), second = pattern_image(30, 12);
    ASSERT_TRUE(ImageIO::save_png(path, first));
    ASSERT_TRUE(ImageIO::save_png(path, second));  // replaces
    EXPECT_EQ(ImageIO::load(path), second);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const std::string webp = out_dir() + "/saved.webp";
    ASSERT_TRUE(ImageIO::save_webp(webp, second));
    EXPECT_EQ(ImageIO::load(webp), second);
}

TEST(ImageIO, FailuresLogOneLineNamingThePath) {
    const std::string dir = out_dir();
    write_bytes(dir + "/garbage.png", std::vector<uint8_t>(50, 7));
    std::vector<uint8_t> cut = PngCodec::encode(pattern_image(40, 40));
    // The closing IEND chunk is 12 bytes, so losing 30 also damages what comes before it, while
    // the PNG signature at the front stays intact.
    cut.resize(cut.size() - 30);
    write_bytes(dir + "/cut.png", cut);
    // Has the RIFF and WEBP tags that identify the format but just one byte after them, so
    // detection succeeds and decoding must fail.
    std::vector<uint8_t> short_riff = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P', 0};
    write_bytes(dir + "/short.webp", short_riff);

    for (const std::string name : {"missing.png", "garbage.png", "cut.png", "short.webp"}) {
        // A new capture for each file, so that every count starts from zero.
        LogCapture capture;
        EXPECT_TRUE(ImageIO::load(dir + "/" + name).empty()) << name;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << name;
        EXPECT_TRUE(capture.contains(name)) << name;
    }
    LogCapture capture;
    EXPECT_FALSE(ImageIO::save_png(dir + "/no/such/folder/x.png", pattern_image(2, 2)));
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
    EXPECT_FALSE(ImageIO::save_png(dir + "/empty.png", Image()));
}

TEST(ImageIO, LoadAppliesTheLimits) {
    const std::string path = out_dir() + "/limits.png";
    ASSERT_TRUE(ImageIO::save_png(path, pattern_image(30, 20)));
    LogCapture capture;
    // The width of 30 is one over the first limit, while the other two leave ample room.
    EXPECT_TRUE(ImageIO::load(path, {29, 100, 1 << 20}).empty());
    EXPECT_TRUE(capture.contains("refused"));
}

}  // namespace qel
