/*
 * Computes the simulation's angles, wrapping, ranged draws and integer hypotenuse with a fixed
 * sequence of operations. sin, cos and sincos turn away NaN and infinity, send small angles
 * straight to the two kernels, and pass the rest through _reduce, whose quadrant number picks the
 * kernel and sign. atan2 settles its special cases first, then calls atan on a ratio and moves the
 * result to the right quadrant. hypot16 works in integers alone and reads its roots from a
 * constant table.
 */
#include "core/DetMath.h"

#include <cmath>
#include <limits>


namespace qel {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Integer square root, so the table is built from exact arithmetic.
constexpr uint64_t isqrt(uint64_t n) {
    // Bisection that keeps lo * lo <= n < hi * hi. mid stays below 2^32, so its square fits in 64
    // bits.
    uint64_t lo = 0, hi = uint64_t{1} << 32;
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (mid * mid <= n) lo = mid; else hi = mid;
    }
    return lo;
}

// round(4096 * sqrt(i)) = round(sqrt(i * 2^24)); m = floor of that root rounds
// up exactly when i * 2^24 > m^2 + m (a tie cannot occur for whole numbers).
constexpr std::array<int32_t, 256> make_sqrt_table() {
    std::array<int32_t, 256> t{};
    for (uint64_t i = 0; i < 256; ++i) {
        // For i = 2, n is 33554432 and m is 5792; n exceeds m * m + m = 33553056, so the entry
        // becomes 5793.
        const uint64_t n = i << 24;
        const uint64_t m = isqrt(n);
        t[i] = static_cast<int32_t>(n > m * m + m ? m + 1 : m);
    }
    return t;
}

bool is_nan(double x) { return x != x; }
bool is_inf(double x) { return x == std::numeric_limits<double>::infinity() ||
                               x == -std::numeric_limits<double>::infinity(); }

}  // namespace

const std::array<int32_t, 256> DetMath::SQRT_TABLE = make_sqrt_table();

double DetMath::floor(double x) { return std::floor(x); }
double DetMath::fmod(double x, double y) { return std::fmod(x, y); }

// One form for every call: no short cut for a zero tail or a tiny argument,
// so the bits never depend on which branch a compiler would have chosen.
double DetMath::_ksin(double x, double y) {
    // y is the low part of the angle that did not fit in x; callers without a reduction pass 0.0.
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double DetMath::_kcos(double x, double y) {
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    // The bracket adds back what rounding lost in 1.0 - hz, so the order of these operations must
    // stay.
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// Medium-size Cody-Waite reduction by pi/2 with both correction steps always
// taken; huge arguments are first folded into one turn.
DetMath::Reduced DetMath::_reduce(double x) {
    if (std::fabs(x) > REDUCE_LIMIT) x = std::fmod(x, TAU);
    // Adding and subtracting TOINT pushes out the fraction bits and leaves the nearest whole
    // number. For x = 2.0 the product is about 1.27, so fn is 1 and about 0.429 remains.
    const double fn = (x * INVPIO2 + TOINT) - TOINT;
    // PIO2_1 ends in zero bits, so its product with fn is exact for the sizes REDUCE_LIMIT allows.
    double r = x - fn * PIO2_1;
    const double t = r;
    double w = fn * PIO2_2;
    r = t - w;
    w = fn * PIO2_2T - ((t - r) - w);
    const double hi = r - w;
    // lo holds what rounding cut from hi; the kernels need both to keep their last bits right.
    const double lo = (r - hi) - w;
    // The mask also works below zero: fn = -1 gives quadrant 3.
    const int n = static_cast<int>(static_cast<int64_t>(fn) & 3);
    return Reduced{n, hi, lo};
}

double DetMath::sin(double x) {
    if (is_nan(x) || is_inf(x)) return NaN;
    if (std::fabs(x) < KERNEL_LIMIT) return _ksin(x, 0.0);
    const Reduced r = _reduce(x);
    switch (r.n) {
        case 0: return _ksin(r.hi, r.lo);
        case 1: return _kcos(r.hi, r.lo);
        case 2: return -_ksin(r.hi, r.lo);
        default: return -_kcos(r.hi, r.lo);
    }
}

double DetMath::cos(double x) {
    if (is_nan(x) || is_inf(x)) return NaN;
    if (std::fabs(x) < KERNEL_LIMIT) return _kcos(x, 0.0);
    const Reduced r = _reduce(x);
    switch (r.n) {
        case 0: return _kcos(r.hi, r.lo);
        case 1: return -_ksin(r.hi, r.lo);
        case 2: return -_kcos(r.hi, r.lo);
        default: return _ksin(r.hi, r.lo);
    }
}

void DetMath::sincos(double x, double& s, double& c) {
    if (is_nan(x) || is_inf(x)) {
        s = c = NaN;
        return;
    }
    // The limit and the kernels here must match sin and cos, or the results would stop being
    // bit-identical to theirs.
    if (std::fabs(x) < KERNEL_LIMIT) {
        s = _ksin(x, 0.0);
        c = _kcos(x, 0.0);
        return;
    }
    const Reduced r = _reduce(x);
    const double ks = _ksin(r.hi, r.lo), kc = _kcos(r.hi, r.lo);
    switch (r.n) {
        case 0: s = ks, c = kc; break;
        case 1: s = kc, c = -ks; break;
        case 2: s = -ks, c = -kc; break;
        default: s = -kc, c = ks; break;
    }
}

double DetMath::atan(double x) {
    if (is_nan(x)) return NaN;
    const bool neg = x < 0.0;
    double a = std::fabs(x);
    // Infinity ends here too, giving pi/2 with the sign of x.
    if (a >= P2_66) return neg ? -(AH[3] + AL[3]) : AH[3] + AL[3];
    int id;
    if (a < 0.4375) {
        if (a < P2_M27) return x;  // keeps -0
        id = -1;
    } else if (a < 0.6875) {
        id = 0;
        // Each range uses atan(a) = atan(c) + atan((a - c) / (1 + a * c)) with c = 0.5, 1, 1.5 or
        // infinity, and AH + AL hold atan(c). For a = 2, the third range leaves 0.5 / 4 = 0.125.
        a = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        id = 1;
        a = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        id = 2;
        a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        a = -1.0 / a;
    }
    const double z = a * a;
    const double w = z * z;
    const double s1 = z * (T[0] + w * (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * T[10])))));
    const double s2 = w * (T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * T[9]))));
    double r;
    if (id < 0) {
        r = a - a * (s1 + s2);
    } else {
        r = AH[id] - ((a * (s1 + s2) - AL[id]) - a);
    }
    return neg ? -r : r;
}

double DetMath::atan2(double y, double x) {
    if (is_nan(x) || is_nan(y)) return NaN;
    if (x == 1.0) return atan(y);
    if (y == 0.0) {
        // Returning y itself keeps the sign of a zero.
        if (x > 0.0 || (x == 0.0 && !std::signbit(x))) return y;
        return std::signbit(y) ? -PI_D : PI_D;
    }
    if (x == 0.0) return y < 0.0 ? -PIO2 : PIO2;
    if (is_inf(x)) {
        if (is_inf(y)) {
            const double q = x > 0.0 ? PIO2 * 0.5 : (3.0 * PIO2) * 0.5;
            return y < 0.0 ? -q : q;
        }
        const double e = x > 0.0 ? 0.0 : PI_D;
        return y < 0.0 ? -e : e;
    }
    if (is_inf(y)) return y < 0.0 ? -PIO2 : PIO2;
    const double q = std::fabs(y / x);
    double z;
    // A quotient that overflowed to infinity is caught here as well.
    if (q > P2_60) {
        z = PIO2 + 0.5 * PI_LO;
    } else if (x < 0.0 && q < P2_M60) {
        z = 0.0;
    } else {
        z = atan(q);
    }
    if (x > 0.0) return y < 0.0 ? -z : z;
    // z is the angle to the negative x axis, so it is taken from pi: y = 1, x = -1 turns pi/4 into
    // 3pi/4. PI_LO makes up for the rounding of PI_D.
    if (y > 0.0) return PI_D - (z - PI_LO);
    return (z - PI_LO) - PI_D;
}

double DetMath::wrapf(double value, double lo, double hi) {
    const double r = hi - lo;
    // A range of almost no width would make the division below meaningless.
    if (std::fabs(r) < 0.00001) return lo;
    const double f = std::floor((value - lo) / r);
    const double out = value - r * f;
    const double diff = std::fabs(out - hi);
    const double tol = std::fmax(0.00001, 0.00001 * std::fabs(out));
    // hi is excluded, and values within the tolerance of it count as lo: in 0..360, 370 gives 10
    // but 359.999 gives 0.
    if (out == hi || diff < tol) return lo;
    return out;
}

double DetMath::randf_range(SharedRandom& sequence, double from, double to) {
    // The draw happens even when from equals to, so the sequence advances equally for every range.
    const double u = sequence.randf();
    return from + u * (to - from);
}

int64_t DetMath::hypot16(int64_t a, int64_t b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    if (a > b) {
        const int64_t t = a;
        a = b;
        b = t;
    }
    // The shifts bring b below 2^15, so s stays below 2^31; e remembers how far to scale back.
    int e = 0;
    if (b >= 32768) {
        if (b >= (int64_t{1} << 30)) { e += 16; b >>= 16; }
        if (b >= (int64_t{1} << 22)) { b >>= 8; e += 8; }
        if (b >= (int64_t{1} << 18)) { b >>= 4; e += 4; }
        if (b >= (int64_t{1} << 16)) { b >>= 2; e += 2; }
        if (b >= (int64_t{1} << 15)) { b >>= 1; e += 1; }
        a >>= e;
    }
    // With b over 32 times a, the shorter side adds too little to matter, and b alone is the
    // answer.
    if (b > (a << 5)) return b << e;
    const int64_t s = b * b + a * a;
    int k = 0;
    while (k < 12 && s >= (int64_t{1} << (2 * k + 8))) ++k;
    // k is the smallest scale that puts the index under 256. Sides 3 and 4 give s = 25, k = 0,
    // entry 20480, and 20480 >> 12 = 5. Larger sides lose low bits: 300 and 400 give 499.
    const int64_t root = SQRT_TABLE[static_cast<size_t>(s >> (2 * k))];
    const int shift = e + k - 12;
    return shift >= 0 ? root << shift : root >> (-shift);
}

}  // namespace qel
