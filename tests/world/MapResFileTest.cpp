// The QELMAPRES art file and the resource set built from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"
#include "world/MapResFile.h"
#include "world/OriginalArt.h"

namespace qel {
namespace {

// Builds small picture sets in memory, sends them through MapResFile::write and read, and then
// checks what OriginalArt makes of such sets. Reading is all or nothing: a damaged file yields an
// empty set and one error line, never a partial set. Slots are addressed by index throughout, so
// absent pictures stay as empty optionals both in the file and after merging. The later tests skip
// the file and pass sets straight to the merge, palette, image and mirror helpers.
Pic make_pic(int w, int h, std::vector<uint32_t> palette, uint8_t fill, int off_x = 0, int off_y = 0) {
    Pic p;
    p.width = w + std::abs(off_x) + 2;
    p.height = h + std::abs(off_y) + 1;
    p.drawn_w = w;
    p.drawn_h = h;
    p.off_x = off_x;
    p.off_y = off_y;
    p.palette = std::move(palette);
    p.idx.assign(size_t(w) * size_t(h), fill);
    // Every third index varies: positions 0, 3, 6 and 9 get 0, 3, 2 and 1. In a two-colour picture
    // of 2 x 2 the last index is therefore 3, past its palette, and the round trip expects it back
    // unchanged.
    for (size_t i = 0; i < p.idx.size(); i += 3) p.idx[i] = uint8_t(i % 4);
    return p;
}

MapResSet sample_set() {
    MapResSet s;
    s.textures = {make_pic(4, 3, {0, 0x102030, 0x405060, 0x708090}, 1), std::nullopt,
                  make_pic(2, 2, {0, 0xFFFFFF}, 1)};
    s.doodads = {make_pic(3, 5, {0, 0xAA0000, 0x00BB00, 0x0000CC}, 2, -4, 7)};
    s.bank16 = {std::nullopt, make_pic(1, 1, {0, 0x123456}, 1)};
    // Three slope flags and two tilts stand beside a single doodad, so the reader must take each
    // list's length from the file and not from the doodad count.
    s.slope_limited = {1, 0, 1};
    s.tilts = {0, 1};
    return s;
}

TEST(MapResFile, RoundTripBothMagics) {
    const MapResSet s = sample_set();
    const auto three = MapResFile::write(s, true);
    EXPECT_EQ(std::string(three.begin(), three.begin() + 10), "QELMAPRES2");
    EXPECT_EQ(MapResFile::read(three), s);

    const auto two = MapResFile::write(s, false);
    EXPECT_EQ(std::string(two.begin(), two.begin() + 10), "QELMAPRES1");
    MapResSet expect = s;
    // Written with false, the file carries no bank16 pictures, so they are the one expected loss.
    expect.bank16.clear();
    const MapResSet back = MapResFile::read(two);
    EXPECT_EQ(back, expect);
    // An absent entry keeps its slot, so later entries keep their indices.
    ASSERT_EQ(back.textures.size(), 3u);
    EXPECT_FALSE(back.textures[1]);
    EXPECT_EQ(back.textures[2]->palette[1], 0xFFFFFFu);
    // Bytes after the flags are ignored.
    auto longer = three;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_EQ(MapResFile::read(longer), s);
}

TEST(MapResFile, TopPaletteByteAndSignedFieldsAreRead) {
    MapResSet s;
    s.doodads = {make_pic(1, 1, {0, 0x123456}, 1, -4, 7)};
    auto bytes = MapResFile::write(s, false);
    // Palette entry 1 sits after: magic 10, textures count 4, doodads count 4,
    // present 1, six s32 24, palette count 4, entry 0 4.
    const size_t at = 10 + 4 + 4 + 1 + 24 + 4 + 4;
    // Confirms the offset sum (51) and the byte order: 0x00123456 is stored high byte first, so
    // 0x12 is the second byte of the entry.
    ASSERT_EQ(bytes[at + 1], 0x12);
    // The entry now holds 0xFF123456; the reader has to drop the top byte and return 0x123456.
    bytes[at] = 0xFF;
    const MapResSet back = MapResFile::read(bytes);
    ASSERT_EQ(back.doodads.size(), 1u);
    EXPECT_EQ(back.doodads[0]->palette[1], 0x123456u);
    EXPECT_EQ(back.doodads[0]->off_x, -4);
    EXPECT_EQ(back.doodads[0]->off_y, 7);
}

// Every truncation, and hostile counts, give an empty set with one line.
TEST(MapResFile, DamagedFilesGiveAnEmptySet) {
    const auto good = MapResFile::write(sample_set(), true);
    // Lengths run from zero to one byte short of the whole. Flags come last, so the longest cuts
    // fail after the pictures were read, and those must be discarded too.
    for (size_t n = 0; n < good.size(); ++n) {
        LogCapture log;
        const MapResSet s = MapResFile::read(std::span<const uint8_t>(good.data(), n));
        EXPECT_TRUE(s.empty() && s.slope_limited.empty()) << n;
        EXPECT_EQ(log.count(LogLevel::ERROR), 1u) << n;
    }
    // Writes high byte first, as the file does; 13 becomes 0, 0, 0, 13.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        b[at] = uint8_t(v >> 24);
        b[at + 1] = uint8_t(v >> 16);
        b[at + 2] = uint8_t(v >> 8);
        b[at + 3] = uint8_t(v);
    };
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Offsets into the first texture: count at 10, present at 14, fields at 15.
    const Case cases[] = {
        {"sprite count", 10, 0xFFFFFFFF}, {"width", 15, 0x80000000}, {"drawn_w", 23, 100000},
        {"palette count", 39, 0x7FFFFFFF}, {"index length", 39 + 4 + 16, 13},  // 4 x 3 = 12 expected
        {"index length", 39 + 4 + 16, 0xFFFFFFF0},
    };
    // The index length sits after the palette count at 39 and four entries of 4 bytes, at 39 + 4 +
    // 16 = 59. A value of 13 is refused although enough bytes follow, because it must equal
    // drawn_w * drawn_h. As a signed width, 0x80000000 is negative.
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one damaged field from hiding the next.
        auto bad = good;
        put32(bad, c.at, c.value);
        LogCapture log;
        EXPECT_TRUE(MapResFile::read(bad).empty()) << c.what;
        EXPECT_EQ(log.count(LogLevel::ERROR), 1u) << c.what;
    }
    LogCapture log;
    // Longer than the ten-byte magic and wrong in one letter, so it is turned down for its content
    // and not for its length.
    const std::string wrong = "QELMAPREZ2 and more";
    EXPECT_TRUE(MapResFile::read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(wrong.data()), wrong.size()))
                    .empty());
    EXPECT_TRUE(log.contains("OriginalMap: not a map_resources.bin"));
}

TEST(OriginalArt, AshenArtIsMergedAtFixedIndices) {
    MapResSet main;
    main.textures = {make_pic(1, 1, {0, 1}, 1)};
    main.doodads = {make_pic(1, 1, {0, 2}, 1), make_pic(1, 1, {0, 3}, 1)};
    main.slope_limited = {1};
    main.tilts = {};
    MapResSet ashen;
    ashen.textures = {make_pic(2, 1, {0, 9}, 1)};
    ashen.doodads = {make_pic(1, 2, {0, 7}, 1), make_pic(1, 3, {0, 8}, 1)};
    ashen.slope_limited = {0, 1};
    ashen.tilts = {1, 1};
    const MapResSet m = OriginalArt::merge_ashen(main, ashen);
    // Ashen textures start at slot 9 and doodads at 72, whatever the main set holds: 9 + 1 = 10
    // textures and 72 + 2 = 74 doodads. The slots between stay empty.
    ASSERT_EQ(m.textures.size(), 10u);
    EXPECT_FALSE(m.textures[5]);
    EXPECT_EQ(m.textures[9]->drawn_w, 2);
    ASSERT_EQ(m.doodads.size(), 74u);
    EXPECT_EQ(m.doodads[1]->palette[1], 3u);
    EXPECT_EQ(m.doodads[73]->drawn_h, 3);
    EXPECT_EQ(m.slope_limited.size(), 74u);
    EXPECT_EQ(m.slope_limited[0], 1);
    EXPECT_EQ(m.slope_limited[73], 1);
    EXPECT_EQ(m.tilts[72], 1);
    // The main set has no tilts at all, so the list is padded with 0 up to slot 72 to keep the
    // Ashen flags beside their doodads.
    EXPECT_EQ(m.tilts[3], 0);
}

TEST(OriginalArt, PalettesPicturesAndMirrors) {
    OriginalArt::Resources res;
    std::vector<uint32_t> big(256);
    // The mask matters only for entry 255, where the product 0x10100FD no longer fits 24 bits.
    for (size_t i = 0; i < 256; ++i) big[i] = uint32_t(i) * 0x010203u & 0xFFFFFFu;
    res.set.textures = {make_pic(1, 1, {0, 0x112233}, 1), make_pic(1, 1, big, 1)};
    // A short palette comes back unchanged; in the 256-entry one, 251 to 254 are replaced by fixed
    // colours while 250 keeps its own.
    EXPECT_EQ(OriginalArt::palette_of(res, 0), (std::vector<uint32_t>{0, 0x112233}));
    const auto p = OriginalArt::palette_of(res, 1);
    EXPECT_EQ(p[250], big[250]);
    EXPECT_EQ(p[251], 0xFFFFFFu);
    EXPECT_EQ(p[252], 0xFFFFFFu);
    EXPECT_EQ(p[253], 0xAAAAAAu);
    EXPECT_EQ(p[254], 0x777777u);
    EXPECT_TRUE(OriginalArt::palette_of(res, 5).empty());

    const std::vector<uint8_t> zeros(12, 0);
    const Image clear = OriginalArt::to_image(zeros, 4, 3, p);
    EXPECT_EQ(clear, Image(4, 3));
    // Index 0 turns transparent, 1 and 2 take their palette colours, and 9 lies beyond the three
    // entries yet still gives an opaque pixel.
    const std::vector<uint8_t> idx = {0, 1, 2, 9};
    const Image img = OriginalArt::to_image(idx, 2, 2, {0, 0x102030, 0x405060});
    EXPECT_EQ(img.get_pixel(0, 0).a, 0);
    EXPECT_EQ(img.get_pixel(1, 0), (Color8{16, 32, 48, 255}));
    EXPECT_EQ(img.get_pixel(1, 1), (Color8{0, 0, 0, 255}));  // past the palette

    Pic pic = make_pic(3, 2, {0, 1, 2, 3}, 1, 2, 1);
    pic.idx = {1, 2, 3, 3, 0, 1};
    pic.width = 10;
    const Pic m = OriginalArt::mirrored(pic);
    // Mirroring swaps the left and right margins in the 10-wide frame: 2 on the left and 3 drawn
    // leave 5 on the right, which becomes the new off_x.
    EXPECT_EQ(m.off_x, 10 - 3 - 2);
    EXPECT_EQ(m.off_y, 1);
    // Each row of three is reversed on its own and the rows keep their order; reversing the whole
    // list would also flip the picture vertically.
    EXPECT_EQ(m.idx, (std::vector<uint8_t>{3, 2, 1, 1, 0, 3}));
}

}  // namespace
}  // namespace qel
