#include "platform/det/Pcg32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace qel {

// The reference demo program seeds with (42, 54) and prints, in one round:
// six raw outputs, 65 coin flips (bounded 2), 33 die rolls (bounded 6, plus 1)
// and a shuffled deck of 52 cards. All of it is pinned so that seeding, the
// output function, the bounded draw and the shuffle order match the reference.
TEST(Pcg32, ReferenceDemoRound) {
    Pcg32 rng(42u, 54u);
    const std::array<uint32_t, 6> raw = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                         0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t expected : raw) EXPECT_EQ(rng.next_u32(), expected);

    std::string coins;
    for (int i = 0; i < 65; ++i) coins += rng.bounded(2) ? 'H' : 'T';
    EXPECT_EQ(coins, "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT");

    std::string rolls;
    for (int i = 0; i < 33; ++i) rolls += std::to_string(rng.bounded(6) + 1) + " ";
    EXPECT_EQ(rolls, "3 4 1 1 2 2 3 2 4 3 2 4 3 3 5 2 3 1 3 1 5 1 4 1 5 6 4 6 6 2 6 3 3 ");

    std::vector<int> cards(52);
    std::iota(cards.begin(), cards.end(), 0);
    rng.shuffle(cards);
    const char number[] = "A23456789TJQK";
    const char suit[] = "hcds";
    std::string deck;
    for (int c : cards) deck += std::string{number[c / 4], suit[c % 4], ' '};
    EXPECT_EQ(deck,
              "Qd Ks 6d 3s 3d 4c 3h Td Kc 5c Jh Kd Jd As 4s 4h Ad Th Ac Jc 7s Qs 2s 7h Kh 2d 6c Ah 4d "
              "Qh 9h 6s 5s 2c 9c Ts 8d 9s 3c 8c Js 5d 2h 6h 7d 8s 9d 5h 8h Qc 7c Tc ");
}

TEST(Pcg32, DefaultStreamAndSeedsArePinned) {
    // The single-argument seed is what the simulation uses (the deterministic
    // hash of [seed, tick]); its outputs must never change.
    Pcg32 rng(static_cast<uint64_t>(int64_t{-1234567890123}));
    std::vector<uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(rng.next_u32());
    Pcg32 again(static_cast<uint64_t>(int64_t{-1234567890123}), Pcg32::DEFAULT_STREAM);
    for (uint32_t v : got) EXPECT_EQ(again.next_u32(), v);
    EXPECT_EQ(got, (std::vector<uint32_t>{3896240108u, 3438251201u, 254292040u, 2412809538u}));
}

TEST(Pcg32, RealsAreExactScaledOutputs) {
    Pcg32 a(7u), b(7u);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t u = a.next_u32();
        const double r = b.next_real();
        EXPECT_EQ(r, static_cast<double>(u) / 4294967296.0);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    // The largest output still maps below 1.
    EXPECT_LT(static_cast<double>(0xffffffffu) * (1.0 / 4294967296.0), 1.0);

    Pcg32 c(9u), d(9u);
    const double u = c.next_real();
    EXPECT_EQ(d.range_real(-2.5, 4.0), -2.5 + u * 6.5);
}

TEST(Pcg32, IntegerRangesAreInclusiveAndCoverEveryValue) {
    struct Case {
        int64_t lo, hi;
    };
    const Case cases[] = {{0, 0}, {-3, 3}, {5, 1}, {-1, 0}, {100, 101}};
    for (const Case& c : cases) {
        Pcg32 rng(11u);
        const int64_t lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::vector<int> seen(static_cast<size_t>(hi - lo + 1), 0);
        for (int i = 0; i < 2000; ++i) {
            const int64_t v = rng.range_int(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            ++seen[static_cast<size_t>(v - lo)];
        }
        for (int n : seen) EXPECT_GT(n, 0) << c.lo << ".." << c.hi;
    }
}

TEST(Pcg32, WideRangesStayInBoundsWithoutOverflow) {
    Pcg32 rng(3u);
    for (int i = 0; i < 200; ++i) {
        const int64_t full = rng.range_int(INT64_MIN, INT64_MAX);
        (void)full;  // every value is valid; this must simply not trap under UBSan
        const int64_t wide = rng.range_int(-(int64_t{1} << 40), int64_t{1} << 40);
        EXPECT_GE(wide, -(int64_t{1} << 40));
        EXPECT_LE(wide, int64_t{1} << 40);
        const int64_t i32 = rng.range_int(INT32_MIN, INT32_MAX);
        EXPECT_GE(i32, INT32_MIN);
        EXPECT_LE(i32, INT32_MAX);
    }
    // A span of exactly 2^32 values consumes exactly one output.
    Pcg32 a(5u), b(5u);
    const int64_t v = a.range_int(0, 0xffffffffLL);
    EXPECT_EQ(v, static_cast<int64_t>(b.next_u32()));
    EXPECT_EQ(a, b);
}

TEST(Pcg32, BoundedIsUnbiasedAtAWorstCaseBound) {
    // With bound 3 * 2^30 a plain modulo would give the low third of the
    // results twice the weight of the rest.
    Pcg32 rng(21u);
    const uint32_t bound = 3u << 30;
    int low = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        const uint32_t v = rng.bounded(bound);
        ASSERT_LT(v, bound);
        if (v < (1u << 30)) ++low;
    }
    EXPECT_NEAR(low / double(n), 1.0 / 3.0, 0.02);
    EXPECT_EQ(rng.bounded(0), 0u);
}

TEST(Pcg32, ShuffleIsAPermutationAndRepeatable) {
    std::vector<int> a(100), b(100);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    Pcg32 r1(99u), r2(99u);
    r1.shuffle(a);
    r2.shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    EXPECT_NE(a[0] * 1000 + a[1], 1);  // not left in order

    std::vector<int> empty, one{7};
    r1.shuffle(empty);
    r1.shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(Pcg32, NormalDrawsHaveTheRequestedMoments) {
    Pcg32 rng(1234u);
    const int n = 20000;
    double sum = 0, sq = 0;
    for (int i = 0; i < n; ++i) {
        const double v = rng.normal(10.0, 2.0);
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        sq += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 10.0, 0.1);
    EXPECT_NEAR(std::sqrt(sq / n - mean * mean), 2.0, 0.1);
}

TEST(Pcg32, RawStateRestoresTheSequence) {
    Pcg32 a(77u, 3u);
    a.next_u32();
    Pcg32 b;
    b.set_raw(a.state(), a.increment());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());
}

}  // namespace qel
