/*
 * Turns rune pictures into textures on first request and hands the glyph and portal code the
 * functions that fetch them, with a separate cache for each size so that the two never mix.
 */
#include "presentation/RunePictures.h"

#include <array>
#include <memory>
#include <optional>

#include "forms/Runes.h"
#include "platform/gfx/TextureRegistry.h"
#include "spells/arcane/ArcaneGlyph.h"
#include "spells/arcane/ArcanePortal.h"

namespace qel {

namespace {

using Cache = std::array<std::optional<TextureHandle>, Runes::COUNT>;

TextureHandle cached(Cache& cache, int k, std::shared_ptr<const Image> (*picture)(int)) {
    std::optional<TextureHandle>& slot = cache[static_cast<size_t>(Runes::index(k))];
    // An empty handle is stored too, so a missing picture is looked up once and not again on each
    // draw.
    if (!slot) {
        const std::shared_ptr<const Image> image = picture(k);
        slot = image ? TextureRegistry::shared().create(*image) : TextureHandle{};
    }
    return *slot;
}

}  // namespace

TextureHandle RunePictures::full(int k) {
    static Cache cache;
    return cached(cache, k, &Runes::full);
}

TextureHandle RunePictures::quarter(int k) {
    static Cache cache;
    return cached(cache, k, &Runes::quarter);
}

void RunePictures::install() {
    ArcaneGlyph::set_rune_pictures(&RunePictures::full);
    ArcanePortal::set_rune_pictures(&RunePictures::quarter);
}

}  // namespace qel
