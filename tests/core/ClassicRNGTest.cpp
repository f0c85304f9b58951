/*
 * Pins the exact word stream of ClassicRNG and the way bounded draws are derived from it. Fixed
 * vectors cover two seeds, while Reference recomputes the stream separately, so a seeding error
 * cannot hide behind pinned numbers. The other tests mostly compare generators built from equal
 * seeds: these stay in step only while they consume equally many words, so a matching next value
 * or remaining() shows how many words a call used.
 */
#include "core/ClassicRNG.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/log/Log.h"

namespace qel {
namespace {

// The cast works modulo 2^32 and keeps the bit pattern: a draw of -1 becomes 0xffffffff.
uint32_t word(ClassicRNG& rng) { return static_cast<uint32_t>(rng.next_int()); }

// The reference vector of the published generator: all seed words zero,
// initialised with the seed flag, then one more refill whose result words
// 0.. are printed. We read from word 255 downward, so the printed word i of
// that second refill is our draw 512 - i.
TEST(ClassicRNG, MatchesPublishedReferenceVector) {
    const uint32_t expected[] = {0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f,
                                 0x433f1afb, 0xedec154a, 0xd8370487, 0x46ca4f9a,
                                 0x5de3743e, 0x88381097, 0xf1d444eb, 0x823cedb6,
                                 0x6a83e1e0, 0x4a5f6355, 0xc7442433, 0x25890e2e};
    ClassicRNG rng({0, 0});
    // Discards the block that seeding has already produced; draw 257 then triggers the refill
    // under test.
    for (int i = 0; i < 256; ++i) rng.next_int();
    std::vector<uint32_t> second(256);
    // Storing from index 255 down undoes the reading order: draw 257 lands in second[255], draw
    // 512 in second[0].
    for (int i = 0; i < 256; ++i) second[255 - i] = word(rng);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(second[i], expected[i]) << "word " << i;
}

// The arena seed path: [12345, -1]. Pinned; a change here changes every arena.
TEST(ClassicRNG, ArenaSeedSequenceIsPinned) {
    ClassicRNG rng(12345, -1);
    const uint32_t first[] = {0xc60e1b65, 0xc7de1e48, 0x47a262ab, 0xd4f779d6,
                              0x4ad07eea, 0x713bb843, 0xbde359f9, 0xa948e01b};
    for (uint32_t w : first) EXPECT_EQ(word(rng), w);
}

// A second, plain transcription of the reference routine (seed words in the
// result array, two passes, one refill) to check the seeding of non-zero
// words independently of the class.
struct Reference {
    // rsl is both seed input and result output, so seeds must be written before init(), whose
    // closing isaac() overwrites them. Words left unset count as zero.
    uint32_t mm[256] = {}, rsl[256] = {}, aa = 0, bb = 0, cc = 0;
    void isaac() {
        cc++;
        bb += cc;
        for (int i = 0; i < 256; ++i) {
            uint32_t x = mm[i];
            if (i % 4 == 0) aa = aa ^ (aa << 13);
            if (i % 4 == 1) aa = aa ^ (aa >> 6);
            if (i % 4 == 2) aa = aa ^ (aa << 2);
            if (i % 4 == 3) aa = aa ^ (aa >> 16);
            // For i below 128 this reads a word not yet rewritten in this refill, from 128 on one
            // already rewritten. Updating mm from a copy would therefore change the stream.
            aa = mm[(i + 128) % 256] + aa;
            uint32_t y = mm[(x >> 2) % 256] + aa + bb;
            mm[i] = y;
            // mm[i] has to be stored first, because this index can equal i and must then read y.
            // The old word survives only in x.
            bb = mm[(y >> 10) % 256] + x;
            rsl[i] = bb;
        }
    }
    static void mix(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t& f,
                    uint32_t& g, uint32_t& h) {
        // Each step uses values changed by the steps before it, so their order is part of the
        // result. Sums wrap modulo 2^32.
        a ^= b << 11; d += a; b += c;
        b ^= c >> 2; e += b; c += d;
        c ^= d << 8; f += c; d += e;
        d ^= e >> 16; g += d; e += f;
        e ^= f << 10; h += e; f += g;
        f ^= g >> 4; a += f; g += h;
        g ^= h << 8; b += g; h += a;
        h ^= a >> 9; c += h; a += b;
    }
    void init() {
        uint32_t a, b, c, d, e, f, g, h;
        a = b = c = d = e = f = g = h = 0x9e3779b9;
        for (int i = 0; i < 4; ++i) mix(a, b, c, d, e, f, g, h);
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass absorbs the seeds, the second the state just built, so that late seed
            // words also reach the early state words. a to h carry over between the passes.
            const uint32_t* src = pass == 0 ? rsl : mm;
            for (int i = 0; i < 256; i += 8) {
                a += src[i]; b += src[i + 1]; c += src[i + 2]; d += src[i + 3];
                e += src[i + 4]; f += src[i + 5]; g += src[i + 6]; h += src[i + 7];
                mix(a, b, c, d, e, f, g, h);
                mm[i] = a; mm[i + 1] = b; mm[i + 2] = c; mm[i + 3] = d;
                mm[i + 4] = e; mm[i + 5] = f; mm[i + 6] = g; mm[i + 7] = h;
            }
        }
        // Leaves the first result block in rsl, ready to compare without another call.
        isaac();
    }
};

TEST(ClassicRNG, SeededSequenceMatchesReferenceOverSeveralRefills) {
    Reference ref;
    ref.rsl[0] = 12345;
    // The unsigned form of the -1 given to the class below.
    ref.rsl[1] = 4294967295u;
    ref.init();
    ClassicRNG rng(12345, -1);
    for (int block = 0; block < 3; ++block) {
        for (int i = 255; i >= 0; --i) {
            // Stops at the first mismatch, as the words after it would only repeat the failure.
            ASSERT_EQ(word(rng), ref.rsl[i]) << "block " << block << " word " << i;
        }
        ref.isaac();
    }
}

TEST(ClassicRNG, ReadsFromLastWordDownAndRefillsAfter256) {
    ClassicRNG rng(7, -1);
    EXPECT_EQ(rng.remaining(), 256);
    for (int i = 0; i < 255; ++i) rng.next_int();
    EXPECT_EQ(rng.remaining(), 1);
    rng.next_int();  // result word 0
    // An empty block is not refilled until the next draw, which then takes one of 256 new words
    // and leaves 255.
    EXPECT_EQ(rng.remaining(), 0);
    rng.next_int();  // refill, new word 255
    EXPECT_EQ(rng.remaining(), 255);
}

TEST(ClassicRNG, SeedsAreReducedToTheirLow32Bits) {
    struct Case { int64_t a, b; };
    // The seeds of each pair differ by a multiple of 2^32; -3 * 2^32 + 9, for example, reduces to
    // 9.
    const Case cases[] = {
        {-1, 4294967295LL},
        {5, 5 + 4294967296LL},
        {-4294967296LL * 3 + 9, 9},
    };
    for (const Case& c : cases) {
        ClassicRNG x(c.a, -1), y(c.b, -1);
        // 300 draws run past the first block, so the state behind a refill is compared too.
        for (int i = 0; i < 300; ++i) ASSERT_EQ(x.next_int(), y.next_int()) << c.a << " vs " << c.b;
    }
    ClassicRNG p(1, -1), q(1, -2);
    EXPECT_NE(p.next_int(), q.next_int());
}

TEST(ClassicRNG, OnlyTheFirst256SeedWordsCount) {
    std::vector<int64_t> longer(300, 3), exact(256, 3);
    longer[280] = 99;
    ClassicRNG x(longer), y(exact);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(x.next_int(), y.next_int());
}

TEST(ClassicRNG, PowerOfTwoBoundsTakeTopBitsFastAndLowBitsPlain) {
    for (int k = 0; k <= 30; ++k) {
        // k ends at 30 because 2^31 does not fit an int32_t.
        const int32_t bound = 1 << k;
        ClassicRNG fast(99, -1), plain(99, -1), twin(99, -1);
        for (int i = 0; i < 40; ++i) {
            const uint32_t w = word(twin);
            // For 2^k the product shifted by 32 is the top k bits of w, and it needs 64 bits. With
            // bound 256, w = 0xc60e1b65 gives 0xc6 = 198 here and 0x65 = 101 from the plain draw.
            ASSERT_EQ(fast.next_bounded_fast(bound), static_cast<int32_t>((uint64_t(bound) * w) >> 32));
            ASSERT_EQ(plain.next_bounded(bound), static_cast<int32_t>(w & uint32_t(bound - 1)));
        }
        EXPECT_EQ(fast.remaining(), twin.remaining()) << "nothing rejected for 2^" << k;
        EXPECT_EQ(plain.remaining(), twin.remaining());
    }
    ClassicRNG a(1, -1), b(1, -1), c(1, -1);
    const uint32_t w = word(c);
    EXPECT_EQ(a.next_bounded_fast(256), static_cast<int32_t>(w >> 24));
    EXPECT_EQ(b.next_bounded(256), static_cast<int32_t>(w & 255));
}

TEST(ClassicRNG, BoundOfOneReturnsZeroAndConsumesOneWord) {
    ClassicRNG a(4, -1), b(4, -1), twin(4, -1);
    EXPECT_EQ(a.next_bounded_fast(1), 0);
    EXPECT_EQ(b.next_bounded(1), 0);
    // The result is known without a draw, yet a word must still be used up; skipping it would
    // shift all later values by one.
    twin.next_int();
    const int32_t next = twin.next_int();
    EXPECT_EQ(a.next_int(), next);
    EXPECT_EQ(b.next_int(), next);
}

// Other bounds: the floor remainder of the signed word, redrawing only words
// above 2147483647 - (2^32 mod bound). Both draws agree off powers of two.
TEST(ClassicRNG, OtherBoundsUseFloorRemainderWithRejection) {
    const int32_t bounds[] = {3, 5, 7, 10, 100, 1000, 1921, 2147483647, 1610612736};
    for (int32_t m : bounds) {
        // Leaves a number of accepted words divisible by m. For m = 10, 2^32 mod 10 is 6, so the
        // threshold is 2147483641 and 4294967290 words remain. For 1610612736 a quarter of all
        // words is redrawn, which exercises the loop.
        const int64_t threshold = 2147483647LL - (4294967296LL % m);
        ClassicRNG plain(321, -1), fast(321, -1), twin(321, -1);
        for (int i = 0; i < 600; ++i) {
            int64_t v = twin.next_int();
            while (v > threshold) v = twin.next_int();
            // C++ remainders take the sign of v: -7 % 10 is -7, and adding 10 gives 3. With 64
            // bits the sum cannot overflow for the largest m.
            const int32_t want = static_cast<int32_t>(((v % m) + m) % m);
            const int32_t got = plain.next_bounded(m);
            ASSERT_EQ(got, want) << "bound " << m;
            ASSERT_GE(got, 0);
            ASSERT_LT(got, m);
            ASSERT_EQ(fast.next_bounded_fast(m), want) << "bound " << m;
        }
        EXPECT_EQ(plain.remaining(), twin.remaining());
    }
    EXPECT_EQ(2147483647LL - (4294967296LL % 3), 2147483646LL);
}

TEST(ClassicRNG, NonPositiveBoundLogsAndDrawsNothing) {
    for (int32_t bad : {0, -1, -256}) {
        LogCapture cap;
        Log::set_console(false);
        ClassicRNG rng(8, -1), twin(8, -1);
        EXPECT_EQ(rng.next_bounded(bad), 0);
        EXPECT_EQ(rng.next_bounded_fast(bad), 0);
        Log::set_console(true);
        EXPECT_TRUE(cap.contains("ClassicRNG.next_bounded: max must be positive"));
        EXPECT_TRUE(cap.contains("ClassicRNG.next_bounded_fast: max must be positive"));
        EXPECT_EQ(cap.count(LogLevel::ERROR), 2u);
        // Equal next words show that neither refused call moved the generator.
        EXPECT_EQ(rng.next_int(), twin.next_int());
    }
}

}  // namespace
}  // namespace qel
