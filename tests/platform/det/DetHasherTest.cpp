#include "platform/det/DetHasher.h"
#include "platform/det/DetValue.h"
#include "determinism/PinnedLines.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstring>
#include <vector>

namespace qel {

namespace {

// The documented encoding, written out by hand, to check the hasher against
// XXH64 of the bytes it claims to hash.
struct Enc {
    std::vector<uint8_t> out;
    Enc& i(int64_t v) {
        out.push_back(0x01);
        u64(static_cast<uint64_t>(v));
        return *this;
    }
    Enc& b(std::string_view s) {
        out.push_back(0x02);
        u64(s.size());
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    Enc& open() {
        out.push_back(0x03);
        return *this;
    }
    Enc& close() {
        out.push_back(0x04);
        return *this;
    }
    void u64(uint64_t v) {
        for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
    int64_t hash() const { return static_cast<int64_t>(XXH64(out.data(), out.size(), 0)); }
};

}  // namespace

TEST(DetHasher, EncodingMatchesTheDocumentedBytes) {
    Enc e;
    e.open().i(42).i(-1).b("pace").open().close().open().i(INT64_MIN).b("").close().close();
    DetHasher h;
    h.begin_list().add_int(42).add_int(-1).add_bytes("pace").begin_list().end_list();
    h.begin_list().add_int(INT64_MIN).add_bytes("").end_list().end_list();
    EXPECT_EQ(h.finish(), e.hash());

    // Little-endian on the wire: the first bytes of 0x0102 are 01 02 00...
    Enc one;
    one.i(0x0102);
    EXPECT_EQ(one.out[1], 0x02);
    EXPECT_EQ(one.out[2], 0x01);
}

// These values are part of the build's identity: the shared random sequence,
// the state hashes and replays all depend on them.
TEST(DetHasher, PinnedVectors) {
    struct Case {
        const char* name;
        DetValue value;
        int64_t expected;
    };
    const Case cases[] = {
        {"empty list", DetValue::list(), 3793147237828548982LL},
        {"zero", DetValue(0), -6754207084759435658LL},
        {"seed and tick", DetValue::list({123456789, 0}), -8543599344113228383LL},
        {"seed turn seat pace", DetValue::list({-987654321, 17, 3, "pace"}), -8999889458184558630LL},
        {"nested", DetValue::list({DetValue::list({1, 2}), DetValue::list({DetValue::list()}), "x"}),
         7644744086530907179LL},
        {"empty bytes", DetValue(""), -1223861942500061146LL},
    };
    test::PinnedLines pinned;
    for (const Case& c : cases) pinned.check(c.name, c.value.hash(), c.expected);
}

TEST(DetHasher, StructureChangesTheHash) {
    // Pairs that a careless encoding would confuse.
    const std::pair<DetValue, DetValue> pairs[] = {
        {DetValue::list({1, 2}), DetValue::list({DetValue::list({1}), 2})},
        {DetValue::list({"ab", "c"}), DetValue::list({"a", "bc"})},
        {DetValue::list({DetValue::list()}), DetValue::list()},
        {DetValue(0), DetValue("")},
        {DetValue(1), DetValue::list({1})},
        {DetValue::list({1, 2}), DetValue::list({2, 1})},
    };
    for (const auto& [a, b] : pairs) EXPECT_NE(a.hash(), b.hash());
}

TEST(DetHasher, StreamingEqualsTreeAcrossBufferBoundaries) {
    // Byte strings of sizes around the internal buffer, interleaved with
    // integers, so every flush path runs.
    std::vector<uint8_t> data(5010);  // room for the offsets below
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
    for (size_t size : {size_t{0}, size_t{1}, size_t{200}, size_t{246}, size_t{247}, size_t{255},
                        size_t{256}, size_t{257}, size_t{4999}}) {
        DetValue tree = DetValue::list();
        DetHasher h;
        h.begin_list();
        for (int rep = 0; rep < 5; ++rep) {
            tree.push_back(rep);
            h.add_int(rep);
            std::span<const uint8_t> part(data.data() + rep, size);
            tree.push_back(DetValue::bytes(part));
            h.add_bytes(part);
        }
        h.end_list();
        const int64_t streamed = h.finish();
        EXPECT_EQ(streamed, tree.hash()) << size;

        Enc e;
        e.open();
        for (int rep = 0; rep < 5; ++rep) {
            e.i(rep);
            e.b(std::string_view(reinterpret_cast<const char*>(data.data() + rep), size));
        }
        e.close();
        EXPECT_EQ(streamed, e.hash()) << size;
    }
}

TEST(DetHasher, LongByteStringsHashAsTheLibraryHashesTheirBytes) {
    // Long strings take their own stripe loop: every start within a stripe
    // (the integers before them), odd and even stripe counts, tails of every
    // kind, and a few calls in a row.
    std::string bytes(4096 + 45, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>((k * 131 + 7) & 0xff);
    for (int ints = 0; ints <= 4; ++ints)
        for (const size_t len : {257u, 288u, 300u, 320u, 351u, 1000u, 4096u + 45u}) {
            DetHasher h;
            Enc e;
            h.begin_list();
            e.open();
            for (int k = 0; k < ints; ++k) {
                h.add_int(k);
                e.i(k);
            }
            const std::string_view part(bytes.data(), len);
            h.add_bytes(part).add_bytes(part.substr(3)).add_int(-9);
            e.b(part).b(part.substr(3)).i(-9);
            h.end_list();
            e.close();
            EXPECT_EQ(h.finish(), e.hash()) << ints << " ints, " << len << " bytes";
        }
}

TEST(DetHasher, ShortcutsAndReuse) {
    EXPECT_EQ(DetHasher::hash_ints({5, 6}), DetValue::list({5, 6}).hash());
    const uint8_t px[] = {1, 2, 3, 4};
    EXPECT_EQ(DetHasher::hash_bytes(px), DetValue::bytes(std::span<const uint8_t>(px)).hash());

    DetHasher h;
    h.add_int(9);
    const int64_t first = h.finish();
    h.add_int(9);
    EXPECT_EQ(h.finish(), first);  // finish resets
}

TEST(DetHasher, UnbalancedListsBreakTheContractAndAreRepaired) {
    ContractCapture contracts;
    DetHasher h;
    h.end_list();  // ignored
    h.begin_list().add_int(1).begin_list();
    EXPECT_EQ(h.depth(), 2);
    const int64_t repaired = h.finish();
    EXPECT_EQ(repaired, DetValue::list({1, DetValue::list()}).hash());
    EXPECT_EQ(contracts.count(), 2);
    EXPECT_NE(contracts.last().find("2 list(s) still open"), std::string::npos) << contracts.last();
}

TEST(DetValue, ConversionsAndEquality) {
    const DetValue five{5};
    EXPECT_TRUE(five.is_int());  // braces give the integer, not a list
    EXPECT_EQ(five.as_int(), 5);
    EXPECT_TRUE(DetValue("pace").is_bytes());
    EXPECT_EQ(DetValue(uint8_t{200}).as_int(), 200);
    EXPECT_EQ(DetValue::list({1, "a"}), DetValue::list({int64_t{1}, std::string("a")}));
    EXPECT_NE(DetValue::list({1}), DetValue::list({2}));
    DetValue v(3);
    v.push_back(4);
    EXPECT_EQ(v, DetValue::list({4}));
}

}  // namespace qel
