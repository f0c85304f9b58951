#pragma once
// Deterministic maths of the simulation.
//
// Every rule that runs inside a simulation tick takes its trigonometry and
// vector arithmetic from here, never from <cmath>: the C library's sin, cos
// and atan2 differ between libm versions and processors, and one differing bit
// splits a lockstep match. The kernels below are the classic fdlibm ones,
// written out with their coefficients given as bit patterns, evaluated one
// binary64 operation at a time in the order written (the build turns off
// contraction into fused multiply-adds). Square root, floor and fmod are exact
// IEEE operations and are taken from the C library.
//
// Vector arguments may be real (binary32 components, widened exactly) or
// integer; vector results are rounded to binary32 per component.

#include <array>
#include <bit>
#include <cstdint>

#include "core/SharedRandom.h"
#include "core/Vec2.h"

namespace qel {

template <typename V>
concept DetVector = requires(const V& v) {
    v.x;
    v.y;
};

// A binary64 value given by its bit pattern.
constexpr double f64_bits(uint64_t b) { return std::bit_cast<double>(b); }

class DetMath {
public:
    // Kernel constants, defined by their bit patterns (the published fdlibm
    // coefficient sets of k_sin, k_cos, e_rem_pio2, s_atan and e_atan2).

    static constexpr double S1 = -f64_bits(0x3FC5555555555549ULL);
    static constexpr double S2 = f64_bits(0x3F8111111110F8A6ULL);
    static constexpr double S3 = -f64_bits(0x3F2A01A019C161D5ULL);
    static constexpr double S4 = f64_bits(0x3EC71DE357B1FE7DULL);
    static constexpr double S5 = -f64_bits(0x3E5AE5E68A2B9CEBULL);
    static constexpr double S6 = f64_bits(0x3DE5D93A5ACFD57CULL);

    static constexpr double C1 = f64_bits(0x3FA555555555554CULL);
    static constexpr double C2 = -f64_bits(0x3F56C16C16C15177ULL);
    static constexpr double C3 = f64_bits(0x3EFA01A019CB1590ULL);
    static constexpr double C4 = -f64_bits(0x3E927E4F809C52ADULL);
    static constexpr double C5 = f64_bits(0x3E21EE9EBDB4B1C4ULL);
    static constexpr double C6 = -f64_bits(0x3DA8FAE9BE8838D4ULL);

    static constexpr double INVPIO2 = f64_bits(0x3FE45F306DC9C883ULL);
    static constexpr double PIO2_1 = f64_bits(0x3FF921FB54400000ULL);
    static constexpr double PIO2_1T = f64_bits(0x3DD0B4611A626331ULL);
    static constexpr double PIO2_2 = f64_bits(0x3DD0B4611A600000ULL);
    static constexpr double PIO2_2T = f64_bits(0x3BA3198A2E037073ULL);

    static constexpr std::array<double, 4> AH = {
        f64_bits(0x3FDDAC670561BB4FULL), f64_bits(0x3FE921FB54442D18ULL),
        f64_bits(0x3FEF730BD281F69BULL), f64_bits(0x3FF921FB54442D18ULL)};
    static constexpr std::array<double, 4> AL = {
        f64_bits(0x3C7A2B7F222F65E2ULL), f64_bits(0x3C81A62633145C07ULL),
        f64_bits(0x3C7007887AF0CBBDULL), f64_bits(0x3C91A62633145C07ULL)};
    static constexpr std::array<double, 11> T = {
        f64_bits(0x3FD555555555550DULL), -f64_bits(0x3FC999999998EBC4ULL),
        f64_bits(0x3FC24924920083FFULL), -f64_bits(0x3FBC71C6FE231671ULL),
        f64_bits(0x3FB745CDC54C206EULL), -f64_bits(0x3FB3B0F2AF749A6DULL),
        f64_bits(0x3FB10D66A0D03D51ULL), -f64_bits(0x3FADDE2D52DEFD9AULL),
        f64_bits(0x3FA97B4B24760DEBULL), -f64_bits(0x3FA2B4442C6A6C2FULL),
        f64_bits(0x3F90AD3AE322DA11ULL)};

    static constexpr double PI_LO = f64_bits(0x3CA1A62633145C07ULL);
    static constexpr double PI_D = f64_bits(0x400921FB54442D18ULL);
    static constexpr double PIO2 = f64_bits(0x3FF921FB54442D18ULL);
    static constexpr double TAU = f64_bits(0x401921FB54442D18ULL);
    static constexpr double TOINT = f64_bits(0x4338000000000000ULL);
    static constexpr double P2_66 = f64_bits(0x4410000000000000ULL);
    static constexpr double P2_M27 = f64_bits(0x3E40000000000000ULL);
    static constexpr double P2_60 = f64_bits(0x43B0000000000000ULL);
    static constexpr double P2_M60 = f64_bits(0x3C30000000000000ULL);

    // Below this the kernels run on the argument directly; a little under pi/4.
    static constexpr double KERNEL_LIMIT = f64_bits(0x3FE921FB52713C02ULL);
    // Above this the argument is first brought into one turn with fmod.
    static constexpr double REDUCE_LIMIT = 1000000.0;

    // round(4096 * sqrt(i)), the table of the classic integer hypotenuse.
    static const std::array<int32_t, 256> SQRT_TABLE;

    // Trigonometry.
    static double sin(double x);
    static double cos(double x);
    // Both of one angle, reduced once: the very bits of sin(x) and cos(x).
    static void sincos(double x, double& s, double& c);
    static double atan(double x);
    static double atan2(double y, double x);

    // Vectors.
    template <DetVector V>
    static double vlen2(const V& v) {
        const double x = wide(v.x), y = wide(v.y);
        return x * x + y * y;
    }
    template <DetVector V>
    static double vlen(const V& v) { return sqrt(vlen2(v)); }

    template <DetVector A, DetVector B>
    static double dist2(const A& a, const B& b) {
        const double p = wide(a.x) - wide(b.x);
        const double q = wide(a.y) - wide(b.y);
        return p * p + q * q;
    }
    template <DetVector A, DetVector B>
    static double dist(const A& a, const B& b) { return sqrt(dist2(a, b)); }

    template <DetVector V>
    static Vec2 norm(const V& v) {
        const double x = wide(v.x), y = wide(v.y);
        double l = x * x + y * y;
        if (l == 0.0) return Vec2{};
        l = sqrt(l);
        return make(x / l, y / l);
    }

    template <DetVector A, DetVector B>
    static double dot(const A& a, const B& b) {
        return wide(a.x) * wide(b.x) + wide(a.y) * wide(b.y);
    }

    template <DetVector V>
    static double angle(const V& v) { return atan2(wide(v.y), wide(v.x)); }

    template <DetVector V>
    static Vec2 rotated(const V& v, double a) {
        const double s = sin(a), c = cos(a);
        const double x = wide(v.x), y = wide(v.y);
        return make(x * c - y * s, x * s + y * c);
    }

    // Scalars.
    static double wrapf(double value, double lo, double hi);

    // from + u * (to - from) for one uniform draw u of the shared sequence
    // (the world's SharedSequence). Exactly one draw per call: the number and
    // order of calls in a tick are part of the match state.
    static double randf_range(SharedRandom& sequence, double from, double to);

    // Integer hypotenuse of the classic fixed-point rules; |a|, |b| < 2^31.
    static int64_t hypot16(int64_t a, int64_t b);

    // Exact IEEE helpers, exposed so callers need no <cmath>.
    // Inline, as square roots are asked in every inner loop; correctly
    // rounded by IEEE 754 on every compiler and level.
    static double sqrt(double x) { return __builtin_sqrt(x); }
    static double floor(double x);
    static double fmod(double x, double y);

    // A binary64 pair rounded to a binary32 vector.
    static Vec2 make(double x, double y) {
        return Vec2{static_cast<float>(x), static_cast<float>(y)};
    }

    template <typename C>
    static double wide(C c) { return static_cast<double>(c); }

private:
    struct Reduced {
        int n;
        double hi;
        double lo;
    };
    static double _ksin(double x, double y);
    static double _kcos(double x, double y);
    static Reduced _reduce(double x);
};

}  // namespace qel
