#include "core/DetMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/log/Log.h"

namespace qel {
namespace {

uint64_t bits_of(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}
double from_bits(uint64_t u) { return f64_bits(u); }

// Distance in units in the last place from a long double reference.
double ulps_from(double got, long double ref) {
    const double r = static_cast<double>(ref);
    const double ulp = std::nextafter(std::fabs(r), INFINITY) - std::fabs(r);
    return static_cast<double>(fabsl(static_cast<long double>(got) - ref)) / ulp;
}

struct BitCase {
    uint64_t in;
    uint64_t out;
};

// Results pinned by bit pattern. They are within one ulp of the true values
// (checked against long double below); pinning the bits is what keeps every
// compiler and optimisation level on the same match.
constexpr BitCase SIN_CASES[] = {
    {0x0000000000000000ULL, 0x0000000000000000ULL},  // +0
    {0x8000000000000000ULL, 0x8000000000000000ULL},  // -0 keeps its sign
    {0x3FE0000000000000ULL, 0x3FDEAEE8744B05F0ULL},  // 0.5
    {0x3FF0000000000000ULL, 0x3FEAED548F090CEEULL},  // 1
    {0xBFF0000000000000ULL, 0xBFEAED548F090CEEULL},  // -1
    {0x4000000000000000ULL, 0x3FED18F6EAD1B446ULL},  // 2
    {0x4008000000000000ULL, 0x3FC210386DB6D55BULL},  // 3
    {0x3FE921FB323AE5AFULL, 0x3FE6A09E4E6E03C8ULL},  // 0.7853981: direct kernel
    {0x3FE921FB52713C02ULL, 0x3FE6A09E65350E50ULL},  // the kernel limit itself: reduced, quadrant 0
    {0x3FE921FB54442D18ULL, 0x3FE6A09E667F3BCCULL},  // pi/4: quadrant 0
    {0x3FE921FB54442D19ULL, 0x3FE6A09E667F3BCDULL},  // just above pi/4: quadrant 1
    {0x3FE921FB67EACAE5ULL, 0x3FE6A09E74646AA0ULL},  // 0.7853982
    {0x3FF921FB54442D18ULL, 0x3FF0000000000000ULL},  // pi/2
    {0x400921FB54442D18ULL, 0x3CA1A62633145C07ULL},  // pi
    {0xC004000000000000ULL, 0xBFE326AF0DCFCAB0ULL},  // -2.5
    {0x4010000000000000ULL, 0xBFE837B9DDDC1EAEULL},  // 4
    {0x4018000000000000ULL, 0xBFD1E1F18AB0A2C0ULL},  // 6
    {0x4024000000000000ULL, 0xBFE1689EF5F34F52ULL},  // 10
    {0x4059000000000000ULL, 0xBFE03425B78C4DB8ULL},  // 100
    {0x40C81CD6C8B43958ULL, 0xBFE687D5890974A5ULL},  // 12345.678
    {0x412E847E00000000ULL, 0xBFEF4677C48458B4ULL},  // 999999
    {0x412E848000000000ULL, 0xBFD6664B2568D867ULL},  // 1000000: not folded
    {0x412E848300000000ULL, 0x3FED1BD619FA2B7DULL},  // 1000001.5: folded by fmod first
    {0xC17C9C3800000000ULL, 0xBFEEDA27C8272AB9ULL},  // -3e7: folded, sign of x kept
    {0x3E112E0BE826D695ULL, 0x3E112E0BE826D695ULL},  // 1e-9
    {0x01A56E1FC2F8F359ULL, 0x01A56E1FC2F8F359ULL},  // 1e-300
};

constexpr BitCase COS_CASES[] = {
    {0x0000000000000000ULL, 0x3FF0000000000000ULL},
    {0x8000000000000000ULL, 0x3FF0000000000000ULL},
    {0x3FE0000000000000ULL, 0x3FEC1528065B7D50ULL},  // 0.5
    {0x3FF0000000000000ULL, 0x3FE14A280FB5068CULL},  // 1
    {0xBFF0000000000000ULL, 0x3FE14A280FB5068CULL},  // -1
    {0x4000000000000000ULL, 0xBFDAA22657537205ULL},  // 2
    {0x4008000000000000ULL, 0xBFEFAE04BE85E5D2ULL},  // 3
    {0x3FE921FB323AE5AFULL, 0x3FE6A09E7E9073B8ULL},  // 0.7853981
    {0x3FE921FB52713C02ULL, 0x3FE6A09E67C96948ULL},  // kernel limit
    {0x3FE921FB54442D18ULL, 0x3FE6A09E667F3BCDULL},  // pi/4
    {0x3FE921FB54442D19ULL, 0x3FE6A09E667F3BCCULL},  // just above pi/4
    {0x3FF921FB54442D18ULL, 0x3C91A62633145C07ULL},  // pi/2
    {0x400921FB54442D18ULL, 0xBFF0000000000000ULL},  // pi
    {0xC004000000000000ULL, 0xBFE9A2F7EF858B7DULL},  // -2.5
    {0x4010000000000000ULL, 0xBFE4EAA606DB24C1ULL},  // 4
    {0x4018000000000000ULL, 0x3FEEB9B7097822F5ULL},  // 6
    {0x4024000000000000ULL, 0xBFEAD9AC890C6B1FULL},  // 10
    {0x4059000000000000ULL, 0x3FEB981DBF665FDFULL},  // 100
    {0x40C81CD6C8B43958ULL, 0x3FE6B94C3BBE24B8ULL},  // 12345.678
    {0x412E848000000000ULL, 0x3FEDF9DF9906D32CULL},  // 1000000
    {0x412E848300000000ULL, 0x3FDA9595F1D7871DULL},  // 1000001.5
    {0xC17C9C3800000000ULL, 0xBFD0FCCB9DF0E4EDULL},  // -3e7
    {0x01A56E1FC2F8F359ULL, 0x3FF0000000000000ULL},  // 1e-300
};

TEST(DetMath, SinMatchesPinnedBits) {
    for (const BitCase& c : SIN_CASES) {
        EXPECT_EQ(bits_of(DetMath::sin(from_bits(c.in))), c.out) << std::hex << "sin of 0x" << c.in;
    }
}

TEST(DetMath, CosMatchesPinnedBits) {
    for (const BitCase& c : COS_CASES) {
        EXPECT_EQ(bits_of(DetMath::cos(from_bits(c.in))), c.out) << std::hex << "cos of 0x" << c.in;
    }
}

TEST(DetMath, NonFiniteTrigArgumentsGiveNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {nan, inf, -inf}) {
        EXPECT_TRUE(std::isnan(DetMath::sin(x)));
        EXPECT_TRUE(std::isnan(DetMath::cos(x)));
    }
    EXPECT_TRUE(std::isnan(DetMath::atan(nan)));
    EXPECT_TRUE(std::isnan(DetMath::atan2(nan, 1.0)));
    EXPECT_TRUE(std::isnan(DetMath::atan2(1.0, nan)));
}

// A wrong coefficient or a swapped branch shows as a large error somewhere in
// a dense sweep, even where no pinned case lands.
TEST(DetMath, TrigStaysWithinOneUlpOverTheReducedRange) {
    double worst = 0.0;
    for (int i = -100000; i <= 100000; ++i) {
        const double x = i * 0.0031377;  // about -314 to 314
        worst = std::max(worst, ulps_from(DetMath::sin(x), sinl(static_cast<long double>(x))));
        worst = std::max(worst, ulps_from(DetMath::cos(x), cosl(static_cast<long double>(x))));
    }
    EXPECT_LT(worst, 1.0);
}

TEST(DetMath, HugeArgumentsAreFoldedIntoOneTurnFirst) {
    // Above the limit the argument is taken modulo 2*pi (a rule of the game,
    // not an accurate reduction); at the limit itself it is not.
    for (double x : {1000000.5, 2.5e7, -9.75e8}) {
        const double folded = std::fmod(x, DetMath::TAU);
        EXPECT_EQ(bits_of(DetMath::sin(x)), bits_of(DetMath::sin(folded)));
        EXPECT_EQ(bits_of(DetMath::cos(x)), bits_of(DetMath::cos(folded)));
    }
    EXPECT_NE(bits_of(DetMath::sin(1000000.0)), bits_of(DetMath::sin(std::fmod(1000000.0, DetMath::TAU))));
}

// Both at once are the very bits of each alone: in every quadrant, at the
// kernel's edge, for folded huge arguments and for non-finite ones.
TEST(DetMath, SinCosTogetherAreEachAlone) {
    std::vector<double> xs = {0.0,
                              -0.0,
                              1e-300,
                              -1e-300,
                              DetMath::PIO2,
                              -DetMath::PIO2,
                              DetMath::PI_D,
                              -DetMath::PI_D,
                              1000000.0,
                              1000000.5,
                              -9.75e8,
                              1e300,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (int i = -20000; i <= 20000; ++i) xs.push_back(i * 0.0031377);
    // The doubles either side of where the kernel alone stops serving.
    double below = from_bits(0x3FE921FB52713C02ULL), above = below;
    for (int i = 0; i < 64; ++i) {
        xs.push_back(below = std::nextafter(below, 0.0));
        xs.push_back(above = std::nextafter(above, 10.0));
        xs.push_back(-below);
        xs.push_back(-above);
    }
    for (const double x : xs) {
        double s = 0.0, c = 0.0;
        DetMath::sincos(x, s, c);
        EXPECT_EQ(bits_of(s), bits_of(DetMath::sin(x))) << x;
        EXPECT_EQ(bits_of(c), bits_of(DetMath::cos(x))) << x;
    }
}

struct Atan2Case {
    double y;
    double x;
    uint64_t out;
};

TEST(DetMath, Atan2SpecialCasesAndPinnedBits) {
    const double inf = std::numeric_limits<double>::infinity();
    const uint64_t PI = 0x400921FB54442D18ULL, NEG_PI = 0xC00921FB54442D18ULL;
    const uint64_t HALF_PI = 0x3FF921FB54442D18ULL, NEG_HALF_PI = 0xBFF921FB54442D18ULL;
    const Atan2Case cases[] = {
        {0.0, -0.0, PI},
        {-0.0, -0.0, NEG_PI},
        {-0.0, -1.0, NEG_PI},
        {0.0, -1.0, PI},
        {-0.0, 1.0, 0x8000000000000000ULL},
        {0.0, 0.0, 0},
        {-0.0, 0.0, 0x8000000000000000ULL},
        {-0.0, 3.0, 0x8000000000000000ULL},
        {1.0, 0.0, HALF_PI},
        {-1.0, -0.0, NEG_HALF_PI},
        {inf, -inf, bits_of((3.0 * DetMath::PIO2) * 0.5)},
        {-inf, -inf, bits_of(-((3.0 * DetMath::PIO2) * 0.5))},
        {inf, inf, bits_of(DetMath::PIO2 * 0.5)},
        {2.0, inf, 0},
        {-2.0, inf, 0x8000000000000000ULL},
        {2.0, -inf, PI},
        {-2.0, -inf, NEG_PI},
        {inf, 5.0, HALF_PI},
        {-inf, -5.0, NEG_HALF_PI},
        {1.0, 1.0, 0x3FE921FB54442D18ULL},
        {1.0, -1.0, 0x4002D97C7F3321D2ULL},
        {-1.0, -1.0, 0xC002D97C7F3321D2ULL},
        {-1.0, 1.0, 0xBFE921FB54442D18ULL},
        {0.5, 2.0, 0x3FCF5B75F92C80DDULL},
        {3.0, 4.0, 0x3FE4978FA3269EE1ULL},
        {-3.0, 4.0, 0xBFE4978FA3269EE1ULL},
        {2.0, 1.0, 0x3FF1B6E192EBBE44ULL},  // x = 1 goes straight to atan
        {1.0, 0.3, 0x3FF4782CBABC8157ULL},
        {-7.25, 0.125, 0xBFF8DB5E3944965EULL},
        {0.3, 1.0, 0x3FD2A73A661EAF06ULL},
        {1e-20, -5.0, PI},       // tiny quotient with x < 0: z = 0
        {5.0, 1e-20, HALF_PI},   // quotient above 2^60
        {1e20, 1.0, HALF_PI},
    };
    for (const Atan2Case& c : cases) {
        EXPECT_EQ(bits_of(DetMath::atan2(c.y, c.x)), c.out) << "atan2(" << c.y << ", " << c.x << ")";
    }
}

TEST(DetMath, AtanBranchesAndSmallArgumentsKeepTheirBits) {
    // One value inside each reduction interval, both signs.
    for (double a : {0.1, 0.5, 0.9, 1.8, 3.0, 1e10, 1e30}) {
        EXPECT_LT(ulps_from(DetMath::atan(a), atanl(static_cast<long double>(a))), 1.0) << a;
        EXPECT_EQ(bits_of(DetMath::atan(-a)), bits_of(-DetMath::atan(a))) << a;
    }
    EXPECT_EQ(bits_of(DetMath::atan(-0.0)), 0x8000000000000000ULL);
    EXPECT_EQ(DetMath::atan(1e-10), 1e-10);
    EXPECT_EQ(DetMath::atan(1e25), DetMath::AH[3] + DetMath::AL[3]);
}

TEST(DetMath, Atan2StaysAccurateOverAGrid) {
    double worst = 0.0;
    for (int i = -300; i <= 300; ++i) {
        for (int j = -30; j <= 30; ++j) {
            const double y = i * 0.0437, x = j * 0.31;
            if (x == 0.0 && y == 0.0) continue;
            worst = std::max(worst, ulps_from(DetMath::atan2(y, x), atan2l(y, x)));
        }
    }
    EXPECT_LT(worst, 2.0);
}

TEST(DetMath, VectorOperations) {
    const Vec2 v{3.0f, 4.0f};
    EXPECT_EQ(DetMath::vlen(v), 5.0);
    EXPECT_EQ(DetMath::vlen2(v), 25.0);
    EXPECT_EQ(DetMath::vlen(Vec2i{-6, 8}), 10.0);
    EXPECT_EQ(DetMath::dist(Vec2{1.0f, 1.0f}, Vec2i{4, 5}), 5.0);
    EXPECT_EQ(DetMath::dist2(Vec2i{0, 0}, Vec2i{40, 0}), 1600.0);
    EXPECT_EQ(DetMath::dot(Vec2{2.0f, -1.0f}, Vec2{0.5f, 3.0f}), -2.0);
    EXPECT_EQ(DetMath::norm(Vec2{0.0f, 0.0f}), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(DetMath::norm(Vec2{0.0f, -7.0f}), (Vec2{0.0f, -1.0f}));
    // Only an exactly zero squared length gives the zero vector; 1e-30 squared
    // is still a normal binary64.
    const Vec2 tiny = DetMath::norm(Vec2{1e-30f, 1e-30f});
    EXPECT_GT(tiny.x, 0.7f);
    EXPECT_EQ(tiny.x, tiny.y);
    EXPECT_EQ(DetMath::angle(Vec2{0.0f, 1.0f}), DetMath::PIO2);
    EXPECT_EQ(DetMath::angle(Vec2i{-1, 0}), DetMath::PI_D);
}

TEST(DetMath, VectorResultsAreRoundedPerComponentToBinary32) {
    // The binary64 components are exact only before the final rounding.
    const Vec2 r = DetMath::rotated(Vec2{10.0f, 0.0f}, DetMath::PIO2);
    EXPECT_EQ(r.x, static_cast<float>(10.0 * DetMath::cos(DetMath::PIO2)));
    EXPECT_EQ(r.y, 10.0f);
    const Vec2 q = DetMath::rotated(Vec2{1.0f, 2.0f}, 0.3);
    const double s = DetMath::sin(0.3), c = DetMath::cos(0.3);
    EXPECT_EQ(q.x, static_cast<float>(1.0 * c - 2.0 * s));
    EXPECT_EQ(q.y, static_cast<float>(1.0 * s + 2.0 * c));
    const Vec2 n = DetMath::norm(Vec2{1.0f, 3.0f});
    const double l = std::sqrt(10.0);
    EXPECT_EQ(n.x, static_cast<float>(1.0 / l));
    EXPECT_EQ(n.y, static_cast<float>(3.0 / l));
}

TEST(DetMath, Wrapf) {
    struct Case {
        double value, lo, hi, out;
    };
    const Case cases[] = {
        {1.0, 0.0, 1.0, 0.0},        // hi wraps to lo
        {0.9999999, 0.0, 1.0, 0.0},  // within the tolerance of hi
        {0.5, 0.0, 1.0, 0.5},
        {1.25, 0.0, 1.0, 0.25},
        {-0.25, 0.0, 1.0, 0.75},
        {7.0, -1.0, 1.0, -1.0},
        {370.0, 0.0, 360.0, 10.0},
        {-30.0, 0.0, 360.0, 330.0},
        {5.0, 2.0, 2.000001, 2.0},   // range narrower than the tolerance
        {-100.0, 3.0, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DetMath::wrapf(c.value, c.lo, c.hi), c.out)
            << "wrapf(" << c.value << ", " << c.lo << ", " << c.hi << ")";
    }
    // Exact result of the written order: value - r * floor((value - lo) / r).
    const double tau = DetMath::TAU;
    EXPECT_EQ(bits_of(DetMath::wrapf(20.0, 0.0, tau)), bits_of(20.0 - tau * 3.0));
}

class CountingRandom : public SharedRandom {
public:
    double randf() override {
        ++calls;
        return next;
    }
    int calls = 0;
    double next = 0.25;
};

TEST(DetMath, RandfRangeDrawsExactlyOnceAndScales) {
    CountingRandom rnd;
    EXPECT_EQ(DetMath::randf_range(rnd, 10.0, 20.0), 12.5);
    rnd.next = 0.5;
    EXPECT_EQ(DetMath::randf_range(rnd, -4.0, 4.0), 0.0);
    EXPECT_EQ(DetMath::randf_range(rnd, 3.0, 3.0), 3.0);  // an empty range still draws
    EXPECT_EQ(rnd.calls, 3);
}

TEST(DetMath, SqrtTable) {
    ASSERT_EQ(DetMath::SQRT_TABLE.size(), 256u);
    EXPECT_EQ(DetMath::SQRT_TABLE[0], 0);
    EXPECT_EQ(DetMath::SQRT_TABLE[1], 4096);
    EXPECT_EQ(DetMath::SQRT_TABLE[2], 5793);
    EXPECT_EQ(DetMath::SQRT_TABLE[3], 7094);
    EXPECT_EQ(DetMath::SQRT_TABLE[4], 8192);
    EXPECT_EQ(DetMath::SQRT_TABLE[254], 65279);
    EXPECT_EQ(DetMath::SQRT_TABLE[255], 65408);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(DetMath::SQRT_TABLE[i], std::lround(4096.0L * sqrtl(i))) << i;
    }
}

TEST(DetMath, Hypot16) {
    struct Case {
        int64_t a, b, out;
    };
    const Case cases[] = {
        {0, 0, 0},
        {3, 4, 5},
        {-3, 4, 5},
        {4, -3, 5},
        {100, 0, 100},          // smaller side under 1/32: the larger side
        {0, -77, 77},
        {1000, 1000, 1413},
        {5000, 12000, 12993},
        {40000, 30000, 49998},  // scaled down by one step
        {int64_t{1} << 30, int64_t{1} << 30, 1518501888},
        {2147483647, -2147483647, 3025141760},
        {int64_t{1} << 30, 0, int64_t{1} << 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetMath::hypot16(c.a, c.b), c.out) << "hypot16(" << c.a << ", " << c.b << ")";
    }
    // Large results stay near the true length: the table entry is shifted
    // once by the combined amount.
    for (int64_t a = 1; a < (int64_t{1} << 31); a = a * 3 + 7) {
        const int64_t b = a / 2 + 1;
        const double exact = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
        EXPECT_NEAR(static_cast<double>(DetMath::hypot16(a, b)), exact, exact * 0.01 + 2.0) << a;
    }
}

}  // namespace
}  // namespace qel
