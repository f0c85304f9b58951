// Replay files given to the client: --replay and --qel-resim check a re-play
// against what the file recorded, exit non-zero when it differs and refuse a
// file with nothing to check; files made to cost the client without bound
// are refused by their declared sizes.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zstd.h>

#include "apps/ClientRun.h"
#include "replay/ReplayFile.h"
#include "support/PngHeaderOnly.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
using nlohmann::json;

// Each test plays its own short match of two computer players and starts from that match's input
// record. A failed assertion in SetUp keeps the test body from running, so the bodies index into
// the record without checking it again.
class ClientReplayFiles : public ::testing::Test {
protected:
    fs::path dir = test_folder("replays");
    json input;  // the input record of a match the client played

    void SetUp() override {
        std::ofstream(dir / "settings.json")
            << json{{"players", 2}, {"bots", {0, 1}}, {"seed", 5}, {"turn_time", 2.0}, {"round_limit", 3}}.dump();
        const ClientRun played = run_client(
            {"--headless", "--settings", (dir / "settings.json").string(), "--record", (dir / "record.json").string()},
            dir);
        ASSERT_EQ(played.code, 0) << played.output;
        std::ifstream in(dir / "record.json");
        // With exceptions off, a missing or broken record parses to a discarded value, which the
        // next assertion catches.
        input = json::parse(in, nullptr, false);
        ASSERT_TRUE(input.is_object());
        // The altered record changes hashes[1] and light[2], so at least two and three entries
        // must exist.
        ASSERT_GE(input.value("hashes", json::array()).size(), 2u);
        ASSERT_GE(input.value("light", json::array()).size(), 3u);
    }

    fs::path replay_of(const json& recorded, const std::string& name, const json& snapshot = json::object()) {
        json data = {{"input", recorded}};
        // An empty snapshot is left out of the file altogether, not saved as an empty object.
        if (!snapshot.empty()) data["snapshot"] = snapshot;
        return ReplayFile::save({{"title", name}}, data, dir, name);
    }
};

TEST_F(ClientReplayFiles, ADifferenceExitsNonZeroAndNothingToCheckIsRefused) {
    json altered = input;
    // Flipping the lowest bit is sure to change the value, 6 to 7 or 7 to 6, and leaves it a whole
    // number.
    altered["hashes"][1][2] = altered["hashes"][1][2].get<int64_t>() ^ 1;
    altered["light"][2] = altered["light"][2].get<int64_t>() ^ 1;
    json unhashed = input;
    unhashed.erase("hashes");
    json no_log = input;
    no_log["log"] = json::array();
    // Exit code 0 is a match, 1 a difference and 2 a refusal. Without turn hashes or a log there
    // is nothing to compare, so success would claim a check that never ran.
    const struct {
        const char* why;
        json recorded;
        int code;
    } files[] = {
        {"as recorded", input, 0},
        {"its recorded states altered", altered, 1},
        {"its turn hashes removed", unhashed, 2},
        {"an empty log", no_log, 2},
    };
    const struct {
        const char* option;
        const char* same;
        const char* differs;
    } tools[] = {
        {"--replay", "matched the recording", "DIFFERED from the recording"},
        {"--qel-resim", "MATCHED the recording at every check", "first difference"},
    };
    for (const auto& f : files) {
        const fs::path file = replay_of(f.recorded, "case");
        for (const auto& t : tools) {
            const ClientRun run = run_client({t.option, file.string()}, dir);
            EXPECT_EQ(run.code, f.code) << t.option << ", " << f.why << "\n" << run.output;
            if (f.code == 0) {
                EXPECT_TRUE(run.says(t.same)) << t.option << ", " << f.why << "\n" << run.output;
            } else {
                // A refusal's wording is left open here; it must only not claim a match.
                EXPECT_FALSE(run.says(t.same)) << t.option << ", " << f.why;
            }
            if (f.code == 1) {
                EXPECT_TRUE(run.says(t.differs)) << t.option << ", " << f.why << "\n" << run.output;
            }
        }
        fs::remove(file);
    }
}

// A replay container whose records are a few bytes that stand for many
// millions of empty maps.
fs::path empty_maps_replay(const fs::path& dir, uint32_t maps) {
    std::string cbor = "\x82\xa1\x67version\x01\xa1\x65input\xa1\x63log";
    cbor += static_cast<char>(0x9a);
    // The count goes out most significant byte first: 24u << 20 is 0x01800000, written as 01 80 00
    // 00. One byte for each map follows, so the data really holds as many as it declares.
    for (int shift = 24; shift >= 0; shift -= 8) cbor += static_cast<char>((maps >> shift) & 0xff);
    cbor.append(maps, static_cast<char>(0xa0));
    // The bound is the worst-case packed size, so compression cannot run out of room; the string
    // is cut to its real size afterwards.
    std::string packed(ZSTD_compressBound(cbor.size()), '\0');
    const size_t size = ZSTD_compress(packed.data(), packed.size(), cbor.data(), cbor.size(), 3);
    EXPECT_FALSE(ZSTD_isError(size));
    packed.resize(ZSTD_isError(size) ? 0 : size);
    const fs::path path = dir / "empty_maps.qelreplay";
    std::ofstream(path, std::ios::binary) << packed;
    return path;
}

TEST_F(ClientReplayFiles, AFileOfEmptyMapsIsRefusedWithoutTheirMemory) {
    constexpr uint32_t MAPS = 24u << 20;
    const fs::path file = empty_maps_replay(dir, MAPS);
    // Repeated bytes pack so tightly that the file's own size gives no hint of the 25,165,824 maps
    // inside.
    ASSERT_LT(fs::file_size(file), 1u << 20) << "a small file";
    for (const char* option : {"--replay", "--qel-resim"}) {
        const ClientRun run = run_client({option, file.string()}, dir);
        EXPECT_EQ(run.code, 2) << option << "\n" << run.output;
        EXPECT_TRUE(run.says("refused record container")) << option << "\n" << run.output;
        // Every map held would take upwards of 64 bytes. A sanitizer build's
        // shadow memory is not the program's, so only the plain build is bounded.
        EXPECT_GT(run.peak_kib, 0) << option << ": the memory was read";
        if (!SANITIZED) {
            // The limit is 25,165,824 * 64 / 1024 / 2 = 786,432 KiB, half of what holding every
            // map would take.
            EXPECT_LT(run.peak_kib, static_cast<long>(MAPS) * 64 / 1024 / 2) << option;
        }
    }
}

TEST_F(ClientReplayFiles, AnOversizedTerrainPictureIsRefusedByItsHeader) {
    const fs::path file = replay_of(input, "picture", {{"terrain", json::binary(png_header_only(16384, 4096))}});
    for (const char* option : {"--replay", "--qel-resim"}) {
        const ClientRun run = run_client({option, file.string()}, dir);
        EXPECT_TRUE(run.says("terrain picture: picture of 16384x4096 refused")) << option << "\n" << run.output;
        // A client killed by a signal is reported as 128 plus the signal number, 139 for signal
        // 11. Any lower code passes, so the test does not fix whether the re-play goes on without
        // the picture.
        EXPECT_LT(run.code, 128) << option << ": ended by a signal\n" << run.output;
    }
}

}  // namespace
}  // namespace qel::test
