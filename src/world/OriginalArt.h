#pragma once
// The art-file resource set of the classic arenas and the operations that
// turn a finished palette-index picture into an RGBA picture.
//
// The set is read once per content (root and override pack) and kept for the
// life of the process; the fill is locked, because the background prebuild may be the
// first to ask for it while the main thread is about to.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/image/Image.h"
#include "world/MapContent.h"
#include "world/MapResFile.h"
#include "world/Pic.h"

namespace qel {

class OriginalArt {
public:
    static constexpr const char* MAIN_PATH = "Map Assets/Original/map_resources.bin";
    static constexpr const char* ASHEN_ART_PATH = "Map Assets/Maps/Levels/Ashen_Shrines/ashen_shrines_art.bin";
    static constexpr const char* ASHEN_CLOUDS_PATH =
        "Map Assets/Maps/Levels/Ashen_Shrines/ashen_shrines_clouds.bin";
    static constexpr int DODOZAZOZ = 9;
    static constexpr uint8_t LAND = 251;

    // The set with each doodad's colour view (palette colour per block
    // pixel), computed once.
    struct Resources {
        MapResSet set;
        std::vector<std::vector<uint32_t>> doodad_rgb;

        const Pic* texture(int t) const { return pick(set.textures, t); }
        const Pic* doodad(int i) const { return pick(set.doodads, i); }
        const Pic* bank(int i) const { return pick(set.bank16, i); }
        const std::vector<uint32_t>* rgb(int i) const {
            return i >= 0 && size_t(i) < doodad_rgb.size() && doodad(i) ? &doodad_rgb[size_t(i)] : nullptr;
        }
        bool flag(const std::vector<uint8_t>& flags, int i) const {
            return i >= 0 && size_t(i) < flags.size() && flags[size_t(i)] != 0;
        }
        static const Pic* pick(const std::vector<std::optional<Pic>>& arr, int i) {
            if (i < 0 || size_t(i) >= arr.size() || !arr[size_t(i)]) return nullptr;
            return &*arr[size_t(i)];
        }
    };

    // Null (and one logged line) when the main file is missing or bad; a
    // failed read is not kept, so the next call tries again.
    static std::shared_ptr<const Resources> resources(const MapContent& content);
    // The Ashen Shrines cloud sprites; empty when their file is missing or bad.
    static std::shared_ptr<const std::vector<Pic>> dodozazoz_clouds(const MapContent& content);
    static bool available(const MapContent& content);

    // The main set with the Ashen Shrines art appended: its texture becomes
    // texture 9, its doodads start at 72, its flags follow the first 72.
    static MapResSet merge_ashen(MapResSet main, const MapResSet& ashen);

    static std::vector<uint32_t> colour_view(const Pic& pic);
    static Pic mirrored(const Pic& pic);
    // Texture t's palette with 251 and 252 white, 253 and 254 greys when it
    // has 256 entries or more.
    static std::vector<uint32_t> palette_of(const Resources& res, int t);
    // Index 0 transparent, any other index its colour from the first 256
    // palette entries, opaque; an index past the palette opaque black.
    static Image to_image(std::span<const uint8_t> idx, int w, int h, const std::vector<uint32_t>& palette);
};

}  // namespace qel
