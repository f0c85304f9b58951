/*
 * Tests the container that holds a list of JSON records as CBOR inside a zstd frame. The helpers
 * build frames directly with zstd, with or without a declared size, to reach refusals that
 * RecordContainer::pack would not produce. The size cap, the decoding and the list check are each
 * driven separately, and the last test reads one record from a bounded head of a file.
 */
#include "platform/io/RecordContainer.h"

#include <zstd.h>

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

// A frame written by a streaming compressor that never learnt the size, so
// its header carries no content size.
std::string frame_without_size(const std::string& data) {
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    // Ending the stream in its first call tells zstd the whole size, which it would then write
    // into the header; the flag has to be cleared for the size to stay out.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 0);
    // With ZSTD_compressBound bytes of room a single call can finish the frame, so no output loop
    // is needed.
    std::string out(ZSTD_compressBound(data.size()), '\0');
    ZSTD_inBuffer in{data.data(), data.size(), 0};
    ZSTD_outBuffer dst{out.data(), out.size(), 0};
    size_t left = ZSTD_compressStream2(cctx, &dst, &in, ZSTD_e_end);
    // Zero means the frame is complete and fully flushed; anything else is the amount still
    // waiting for output space.
    EXPECT_EQ(left, 0u);
    ZSTD_freeCCtx(cctx);
    out.resize(dst.pos);
    return out;
}

std::string frame_with_size(const std::string& data) {
    std::string out(ZSTD_compressBound(data.size()), '\0');
    // The one-shot call knows its input length and records it in the frame header. The string is
    // then cut from the worst-case bound to the bytes really written.
    out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
    return out;
}

// Plain CBOR of one value, without the list around it, so a test can wrap content that is a valid
// frame but no valid container.
std::string cbor_text(const json& v) {
    std::vector<uint8_t> b = json::to_cbor(v);
    return std::string(b.begin(), b.end());
}

}  // namespace

TEST(RecordContainer, RoundTripsRecordsWithByteStrings) {
    std::vector<json> records = {
        {{"version", 1}, {"map", "Grassy Hills"}, {"players", {"a", "b"}}},
        {{"frames", json::array({json::binary({1, 2, 3, 0, 255})})}, {"hashes", {-1, 9007199254740993LL}}},
    };
    std::string packed = RecordContainer::pack(records);
    ASSERT_FALSE(packed.empty());
    auto back = RecordContainer::unpack(packed);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, records);
    // Byte strings have to come back as binary values and not as arrays of numbers.
    EXPECT_TRUE((*back)[1]["frames"][0].is_binary());

    test::TempFolder dir;
    ASSERT_TRUE(RecordContainer::write_file(dir / "a.qelreplay", records));
    EXPECT_EQ(RecordContainer::read_file(dir / "a.qelreplay").value(), records);
    // An empty list is a valid container: it unpacks to zero records and is not refused.
    EXPECT_EQ(RecordContainer::unpack(RecordContainer::pack({})).value().size(), 0u);
}

TEST(RecordContainer, DeclaredSizeOverTheCapIsRefusedBeforeDecompressing) {
    std::string big(size_t(8) << 20, 'z');
    // The header declares 8 MiB against a cap of 1 MiB, so the size alone is enough to refuse it.
    // The word "declaring" in the log tells this refusal from the one made while output is
    // growing.
    std::string frame = frame_with_size(big);
    LogCapture capture;
    EXPECT_FALSE(RecordContainer::decompress(frame, size_t(1) << 20).has_value());
    EXPECT_TRUE(capture.contains("declaring"));
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

TEST(RecordContainer, UndeclaredStreamPastTheCapIsStopped) {
    std::string big(size_t(8) << 20, 'z');
    std::string frame = frame_without_size(big);
    // Checks the premise: if the header did carry a size, the test would exercise the
    // declared-size refusal instead.
    ASSERT_EQ(ZSTD_getFrameContentSize(frame.data(), frame.size()), ZSTD_CONTENTSIZE_UNKNOWN);
    {
        LogCapture capture;
        // With nothing declared, the cap can only be enforced on the output as it is produced,
        // here somewhere on the way to 8 MiB.
        EXPECT_FALSE(RecordContainer::decompress(frame, size_t(1) << 20).has_value());
        EXPECT_TRUE(capture.contains("past the limit"));
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
    }
    // The cap is inclusive, and a frame right at it decodes.
    EXPECT_EQ(RecordContainer::decompress(frame, big.size()).value().size(), big.size());
    // Zero bytes of output fit a cap of zero, so the result is an empty string and not a refusal.
    EXPECT_EQ(RecordContainer::decompress(frame_without_size(""), 0).value(), "");
}

TEST(RecordContainer, MalformedContainersAreRefusedWithOneLine) {
    std::string good = RecordContainer::pack({json{{"a", std::string(5000, 'x')}}});
    std::string corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0x5a;
    // 0x81 opens a CBOR array of one element, so this is 5000 arrays inside each other around the
    // integer 0: well-formed, and refused for its depth alone.
    std::string deep_cbor(5000, '\x81');
    deep_cbor += '\x00';
    // The first five cases damage or replace the frame itself; the last three are sound frames
    // whose content is wrong, so they get through decompression and fail after it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not zstd", "hello world, nothing compressed here"},
        {"truncated", good.substr(0, good.size() - 5)},
        {"corrupt", corrupt},
        {"trailing garbage", good + "junk"},
        {"not a list", frame_with_size(cbor_text(json{{"a", 1}}))},
        {"not CBOR", frame_with_size("\xff\xff\xff")},
        {"too deep", frame_with_size(deep_cbor)},
    };
    for (const auto& [name, bytes] : cases) {
        LogCapture capture;
        EXPECT_FALSE(RecordContainer::unpack(bytes).has_value()) << name;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << name;
    }
}

// The first record is read from the head of a container whose later
// records are far larger than the head; a head that does not hold all of
// the first record, or a file that is no container, gives nothing.
TEST(RecordContainer, TheFirstRecordIsReadFromTheHeadAlone) {
    test::TempFolder dir;
    auto noise = [](size_t n) {
        std::vector<uint8_t> b(n);
        uint32_t x = 12345;
        // The generator is fixed, so the files are the same on each run. The top byte is taken
        // because the low bits of such a generator repeat after short periods.
        for (uint8_t& v : b) v = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
        return json::binary(std::move(b));
    };
    const json head{{"map", "Sky Castles"}, {"version", 1}};
    const struct {
        const char* name;
        std::string bytes;
        // Whether read_first should find a record, given a head of 64 KiB. The noise does not
        // compress, so a first record of 128 KiB cannot fit in it, while 1 MiB of noise behind a
        // small first record must not matter.
        bool found;
    } cases[] = {
        {"small head, large rest", RecordContainer::pack({head, json{{"data", noise(size_t(1) << 20)}}}), true},
        {"one record", RecordContainer::pack({head}), true},
        {"first record past the head", RecordContainer::pack({json{{"big", noise(size_t(1) << 17)}}, head}), false},
        {"empty list", RecordContainer::pack(std::vector<json>{}), false},
        {"not a list", frame_with_size(cbor_text(head)), false},
        {"not zstd", "hello world, nothing compressed here", false},
        {"cut inside the first record", RecordContainer::pack({head}).substr(0, 12), false},
    };
    for (const auto& c : cases) {
        const std::filesystem::path p = dir.path() / (std::string(c.name) + ".bin");
        test::write_text(p, c.bytes);
        const std::optional<json> first = RecordContainer::read_first(p, size_t(64) << 10);
        EXPECT_EQ(first.has_value(), c.found) << c.name;
        // Reads the value only when there is one; a wrong outcome was already reported by the
        // check above.
        if (first && c.found) {
            EXPECT_EQ(*first, head) << c.name;
        }
    }
    // A missing file gives an empty optional, the same answer as a file that is no container.
    EXPECT_FALSE(RecordContainer::read_first(dir.path() / "missing.bin", 1024).has_value());
}

}  // namespace qel
