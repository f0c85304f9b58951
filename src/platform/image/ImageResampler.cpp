/*
 * Resamples RGBA8 pictures with a nearest, bilinear or Lanczos filter. resize turns away unusable
 * sizes and empty pictures, then hands over to one filter. The bilinear and Lanczos filters first
 * build one table per axis, with an entry for each output column or row, so the weights are worked
 * out once and not again for each pixel. All four channels go through the same arithmetic, alpha
 * included.
 */
#include "platform/image/ImageResampler.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace qel {

namespace {

// One destination coordinate of the bilinear filter: the two source indices
// and the weight (0..256) of the second.
struct Tap {
    int i0;
    int i1;
    uint32_t w1;
};

// Maps the centre of output pixel x to the source position (x + 0.5) * src / dst - 0.5, kept as
// the exact fraction num / den. With src 4 and dst 2, den is 4 and x = 0 gives num 2: whole 0,
// remainder 2, weight (512 + 2) / 4 = 128, an even mix of pixels 0 and 1.
std::vector<Tap> bilinear_taps(int src, int dst) {
    std::vector<Tap> taps(static_cast<size_t>(dst));
    const int64_t den = int64_t{2} * dst;
    for (int x = 0; x < dst; ++x) {
        const int64_t num = (int64_t{2} * x + 1) * src - dst;
        Tap t{0, 0, 0};
        // When enlarging, the first positions fall left of the first source centre (src 2, dst 4,
        // x = 0 gives num -2). They keep index 0 with weight 0, which also avoids dividing a
        // negative number.
        if (num > 0) {
            const int64_t whole = num / den;
            const int64_t frac = num % den;
            t.i0 = static_cast<int>(whole);
            // Rounding to nearest can give 256 when the remainder is close to den; all the weight
            // then lies on i1, which the blend handles.
            t.w1 = static_cast<uint32_t>((frac * 256 + den / 2) / den);
        }
        t.i0 = std::min(t.i0, src - 1);
        // At the far edge both indices name the last pixel, so it blends with itself and nothing
        // past the row is read. A source one pixel wide works the same way.
        t.i1 = std::min(t.i0 + 1, src - 1);
        taps[static_cast<size_t>(x)] = t;
    }
    return taps;
}

// The value at 0 is the limit of the formula, which would otherwise divide zero by zero.
double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = 3.14159265358979323846 * x;
    return std::sin(px) / px;
}

double lanczos(double x) {
    const double a = ImageResampler::LANCZOS_A;
    if (x <= -a || x >= a) return 0.0;
    return sinc(x) * sinc(x / a);
}

// Normalised weights of one output coordinate: the first source index and a
// run of weights.
struct Kernel {
    int first;
    std::vector<float> weights;
};

// Builds the weights for one axis. With src 6 and dst 3, scale and stretch are 2 and support is 6;
// x = 0 has its centre at 0.5 and taps -5 to 6. Taps -5 to 0 add up on pixel 0 and tap 6 joins
// pixel 5, leaving six weights.
std::vector<Kernel> lanczos_kernels(int src, int dst) {
    const double scale = static_cast<double>(src) / dst;
    const double stretch = std::max(1.0, scale);  // widen when shrinking
    const double support = ImageResampler::LANCZOS_A * stretch;
    std::vector<Kernel> kernels(static_cast<size_t>(dst));
    for (int x = 0; x < dst; ++x) {
        const double centre = (x + 0.5) * scale - 0.5;
        // The + 1 here and the - 1 below leave out a tap lying exactly at the support distance,
        // where the filter is zero.
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        // Taps past the border fold onto the edge pixel.
        const int lo = std::clamp(first, 0, src - 1);
        const int hi = std::clamp(last, 0, src - 1);
        std::vector<double> folded(static_cast<size_t>(hi - lo + 1), 0.0);
        double total = 0.0;
        for (int i = first; i <= last; ++i) {
            const double w = lanczos((i - centre) / stretch);
            folded[static_cast<size_t>(std::clamp(i, 0, src - 1) - lo)] += w;
            total += w;
        }
        Kernel& k = kernels[static_cast<size_t>(x)];
        k.first = lo;
        // With no total to divide by, the nearest source pixel is taken whole.
        if (total == 0.0) {
            k.first = std::clamp(static_cast<int>(std::lround(centre)), 0, src - 1);
            k.weights = {1.0f};
            continue;
        }
        // Dividing by the total makes the weights sum to 1, so an area of one colour keeps its
        // brightness.
        for (double w : folded) k.weights.push_back(static_cast<float>(w / total));
    }
    return kernels;
}

// Lanczos weights can be negative, so a sum may leave 0..255 near sharp edges. The clamp must come
// before the cast, since converting an out-of-range float to an integer is undefined.
uint8_t to_byte(float v) {
    const float r = std::round(v);
    return static_cast<uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

}  // namespace

Image ImageResampler::resize(const Image& src, int width, int height, Interpolation interpolation) {
    if (width < 1 || height < 1) {
        Log::warn("Image: cannot resize to ", width, "x", height);
        return {};
    }
    if (src.empty()) {
        Log::warn("Image: cannot resize an empty picture");
        return {};
    }
    // An unchanged size returns a copy of the source and skips the filters.
    if (width == src.width() && height == src.height()) return src;
    switch (interpolation) {
    case Interpolation::NEAREST: return _nearest(src, width, height);
    case Interpolation::BILINEAR: return _bilinear(src, width, height);
    case Interpolation::LANCZOS: return _lanczos(src, width, height);
    }
    return {};
}

Image ImageResampler::_nearest(const Image& src, int width, int height) {
    Image out(width, height);
    if (out.empty()) return out;
    std::vector<int> xs(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Takes the source pixel under the output pixel's centre: from 4 to 2 columns, x = 0 gives
        // 4 / 4 = 1 and x = 1 gives 12 / 4 = 3. As 2x + 1 is less than 2 * width, the index stays
        // below the source width.
        xs[static_cast<size_t>(x)] = static_cast<int>(((int64_t{2} * x + 1) * src.width()) / (int64_t{2} * width));
    }
    const uint8_t* s = src.data();
    uint8_t* d = out.data();
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(((int64_t{2} * y + 1) * src.height()) / (int64_t{2} * height));
        const uint8_t* row = s + static_cast<size_t>(sy) * src.width() * 4;
        uint8_t* dst = d + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) std::memcpy(dst + x * 4, row + xs[static_cast<size_t>(x)] * 4, 4);
    }
    return out;
}

Image ImageResampler::_bilinear(const Image& src, int width, int height) {
    Image out(width, height);
    if (out.empty()) return out;
    const std::vector<Tap> xt = bilinear_taps(src.width(), width);
    const std::vector<Tap> yt = bilinear_taps(src.height(), height);
    const size_t src_stride = static_cast<size_t>(src.width()) * 4;
    const uint8_t* s = src.data();
    uint8_t* d = out.data();
    for (int y = 0; y < height; ++y) {
        const Tap& ty = yt[static_cast<size_t>(y)];
        const uint8_t* r0 = s + static_cast<size_t>(ty.i0) * src_stride;
        const uint8_t* r1 = s + static_cast<size_t>(ty.i1) * src_stride;
        const uint32_t fy = ty.w1, gy = 256 - fy;
        for (int x = 0; x < width; ++x) {
            const Tap& tx = xt[static_cast<size_t>(x)];
            const uint32_t fx = tx.w1, gx = 256 - fx;
            const size_t o0 = static_cast<size_t>(tx.i0) * 4, o1 = static_cast<size_t>(tx.i1) * 4;
            for (int c = 0; c < 4; ++c) {
                // The weights of each axis sum to 256, so the final sum is scaled by 65536; adding
                // 32768 before the shift rounds to nearest. The largest value, 255 * 65536 +
                // 32768, fits easily in 32 bits.
                const uint32_t top = r0[o0 + c] * gx + r0[o1 + c] * fx;
                const uint32_t bottom = r1[o0 + c] * gx + r1[o1 + c] * fx;
                *d++ = static_cast<uint8_t>((top * gy + bottom * fy + 32768) >> 16);
            }
        }
    }
    return out;
}

// Filters the axes one after the other, which needs far fewer products than a full two-dimensional
// kernel. The intermediate stays in float, unrounded and unclamped, so overshoot from the first
// pass still counts in the second.
Image ImageResampler::_lanczos(const Image& src, int width, int height) {
    Image out(width, height);
    if (out.empty()) return out;
    const std::vector<Kernel> kx = lanczos_kernels(src.width(), width);
    const std::vector<Kernel> ky = lanczos_kernels(src.height(), height);
    const int sh = src.height();

    // Horizontal pass into floats (width x source height), then vertical.
    std::vector<float> mid(static_cast<size_t>(width) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* row = src.data() + static_cast<size_t>(y) * src.width() * 4;
        float* m = mid.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const Kernel& k = kx[static_cast<size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            // lanczos_kernels has folded outside taps inward, so first plus the run of weights
            // stays within the row and needs no bounds check.
            const uint8_t* p = row + static_cast<size_t>(k.first) * 4;
            for (float w : k.weights) {
                for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
                p += 4;
            }
            for (int c = 0; c < 4; ++c) m[x * 4 + c] = acc[c];
        }
    }
    const size_t mid_stride = static_cast<size_t>(width) * 4;
    std::vector<float> acc(mid_stride);
    for (int y = 0; y < height; ++y) {
        const Kernel& k = ky[static_cast<size_t>(y)];
        std::fill(acc.begin(), acc.end(), 0.0f);
        // Adds whole weighted rows at a time, which walks the intermediate in memory order.
        for (size_t t = 0; t < k.weights.size(); ++t) {
            const float w = k.weights[t];
            const float* m = mid.data() + (static_cast<size_t>(k.first) + t) * mid_stride;
            for (size_t i = 0; i < mid_stride; ++i) acc[i] += w * m[i];
        }
        uint8_t* d = out.data() + static_cast<size_t>(y) * mid_stride;
        for (size_t i = 0; i < mid_stride; ++i) d[i] = to_byte(acc[i]);
    }
    return out;
}

}  // namespace qel
