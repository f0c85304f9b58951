/*
 * Hands out rune pictures from one cache shared by the process, with a single mutex over both
 * sizes. A request for a quarter picture first gets the full one, then shrinks it into its own
 * slot. Callers receive shared pointers, so a picture they hold outlives a reset.
 */
#include "forms/Runes.h"

#include <array>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "core/SpellLoader.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

struct Cache {
    std::mutex lock;
    // An empty optional means not tried yet; one holding a null pointer means tried and failed, so
    // a failure is neither loaded nor logged again until reset.
    std::array<std::optional<std::shared_ptr<const Image>>, Runes::COUNT> full, quarter;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::shared_ptr<const Image> load(int k) {
    const std::string path = std::string(Runes::FOLDER) + std::to_string(k) + ".png";
    const ContentDir* content = SpellLoader::content();
    // This null is cached by the caller too, so the content must be set before the first request,
    // or reset called afterwards.
    if (!content) return nullptr;
    const std::optional<std::string> bytes = content->read(path, Runes::MAX_BYTES);
    if (!bytes) {
        Log::warn("Rune picture ", path, " is missing or too large");
        return nullptr;
    }
    ImageLimits limits;
    limits.max_width = Runes::MAX_SIDE;
    limits.max_height = Runes::MAX_SIDE;
    Image picture = ImageIO::decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), limits);
    if (picture.width() <= 0 || picture.height() <= 0) {
        Log::warn("Rune picture ", path, " could not be decoded");
        return nullptr;
    }
    return std::make_shared<const Image>(std::move(picture));
}

}  // namespace

std::shared_ptr<const Image> Runes::full(int k) {
    const int i = index(k);
    Cache& c = cache();
    // Held during the load as well, so two threads asking for one rune load it once.
    std::lock_guard<std::mutex> guard(c.lock);
    auto& slot = c.full[static_cast<size_t>(i)];
    if (!slot) slot = load(i);
    return *slot;
}

std::shared_ptr<const Image> Runes::quarter(int k) {
    const int i = index(k);
    // Must come before the lock below: full takes the same mutex, which is not recursive, and
    // would deadlock.
    const std::shared_ptr<const Image> source = full(i);
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    auto& slot = c.quarter[static_cast<size_t>(i)];
    if (!slot) slot = source ? std::make_shared<const Image>(quarter_of(*source)) : nullptr;
    return *slot;
}

// Sides are divided by 4 rounding down, so leftover columns and rows are dropped: a width of 67
// gives 16.
Image Runes::quarter_of(const Image& picture) {
    const int w = picture.width() / 4;
    const int h = picture.height() / 4;
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    const Color8 p = picture.get_pixel(4 * x + dx, 4 * y + dy);
                    // See-through pixels are left out of the sum so their colour cannot tint the
                    // glyph's edge.
                    if (p.a < 128) continue;
                    ++n;
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            if (n == 0) continue;
            // Adding half the divisor rounds to nearest. With 5 opaque pixels alpha is (1275 + 8)
            // / 16 = 80; with all 16 it is 255.
            out.set_pixel(x, y,
                          Color8{static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                                 static_cast<uint8_t>((b + n / 2) / n), static_cast<uint8_t>((n * 255 + 8) / 16)});
        }
    return out;
}

void Runes::reset() {
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.full.fill(std::nullopt);
    c.quarter.fill(std::nullopt);
}

}  // namespace qel
