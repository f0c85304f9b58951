// Every reader of outside bytes, fed systematically damaged copies of valid
// input: it must refuse or accept cleanly, never crash or read out of bounds
// (run under the sanitizer build to make the second visible).

#include <random>

#include <gtest/gtest.h>

#include "platform/io/Base64.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/Gzip.h"
#include "platform/io/Json.h"
#include "platform/io/RecordContainer.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

using nlohmann::json;

// Flips, overwrites, cuts or duplicates a few bytes.
std::string mutate(const std::string& good, std::mt19937& gen) {
    std::string s = good;
    // One to four edits per copy, which keeps most of the input valid so that damage also reaches
    // the later stages of a reader.
    int edits = 1 + int(gen() % 4);
    // A cut at position 0 empties the string, and the next gen() % s.size() would then divide by
    // zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = gen() % s.size();
        switch (gen() % 4) {
            case 0: s[at] = static_cast<char>(s[at] ^ (1 << (gen() % 8))); break;
            case 1: s[at] = static_cast<char>(gen()); break;
            case 2: s.resize(at); break;
            // substr returns a copy, so inserting it into the same string is well defined; near
            // the end it yields fewer than the 1 to 8 bytes asked for.
            default: s.insert(at, s.substr(at, 1 + gen() % 8)); break;
        }
    }
    return s;
}

// Covers the value kinds whose encodings differ: byte strings, negative numbers, a fraction, null
// and deep nesting. 9007199254740993 is 2^53 + 1, which a double cannot hold exactly.
const json RECORD = {{"version", 1},
                     {"players", {{{"name", "Vel"}, {"rating", 1400}}, {{"name", "Kol"}, {"rating", 1212}}}},
                     {"chunk", json::binary({1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 255})},
                     {"hashes", {-1, 0, 9007199254740993LL, 3.5}},
                     {"nested", {{"a", {{"b", {{"c", json::array({true, false, nullptr})}}}}}}}};

constexpr int ROUNDS = 400;

}  // namespace

TEST(MutatedInput, ReadersRefuseOrAcceptButNeverCrash) {
    Log::set_console(false);
    LogCapture capture;  // swallow the expected refusals
    // All readers draw from this one seeded generator, so runs repeat exactly, but adding or
    // reordering a mutate call changes every input after it.
    std::mt19937 gen(2024);

    const std::string text = Json::dump(RECORD);
    const std::vector<uint8_t> cbor_bytes = Json::to_cbor(RECORD);
    const std::string cbor(cbor_bytes.begin(), cbor_bytes.end());
    const std::string container = RecordContainer::pack({RECORD, RECORD});
    const std::string gz = Gzip::compress(text);
    const std::string b64 = Base64::encode(cbor);
    ConfigFile cfg;
    cfg.set_json("account", "earned", RECORD);
    cfg.set_text("lobby", "name", "Vel");
    cfg.set_ints("keys", "fire", {32, 1, 2});
    const std::string ini = cfg.to_text();

    for (int i = 0; i < ROUNDS; ++i) {
        (void)Json::parse(mutate(text, gen));
        // Kept in a named variable because the span below only points into it.
        std::string c = mutate(cbor, gen);
        (void)Json::from_cbor(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.data()), c.size()));
        (void)RecordContainer::unpack(mutate(container, gen), 1 << 20);
        (void)Gzip::decompress(mutate(gz, gen), 1 << 20);
        (void)Base64::decode(mutate(b64, gen));
        // A new object per round, so entries parsed from an earlier damaged text cannot answer the
        // lookups.
        ConfigFile back;
        back.parse_text(mutate(ini, gen));
        (void)back.get_json("account", "earned");
        (void)back.get_ints("keys", "fire");
    }
    Log::set_console(true);
    // More than 400 lines in 400 rounds means over one refusal per round on average, which shows
    // that the mutations really do damage the input.
    EXPECT_GT(capture.errors_and_warnings(), size_t(ROUNDS));
}

}  // namespace qel
