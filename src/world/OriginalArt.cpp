/*
 * Loads the art set and the cloud sprites for a content source, keeps them in process-wide caches,
 * and turns palette-index pictures into colours. A load reads the main file, appends the Ashen art
 * if that file yields any, and then computes the doodad colour views, so the views cover the
 * appended doodads too. One mutex guards both caches and is held through the file reads, so two
 * threads asking at once cause one load.
 */
#include "world/OriginalArt.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

// Every failure comes back as an empty set. report_missing silences just the absent-file case; a
// file that exists but cannot be read is logged either way.
MapResSet read_file(const MapContent& content, const char* path, bool report_missing) {
    if (!content.exists(path)) {
        if (report_missing) Log::error("OriginalMap: cannot open ", path);
        return {};
    }
    const auto text = content.read(path, Files::DEFAULT_MAX_BYTES);
    if (!text) {
        Log::error("OriginalMap: cannot open ", path);
        return {};
    }
    return MapResFile::read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
}

template <class T>
void fit(std::vector<T>& v, size_t n) {
    // Pads with empty entries or cuts the surplus, so that whatever is appended next lands on a
    // fixed index.
    v.resize(n);
}

}  // namespace

// With 8 textures in the main set, slot 8 becomes empty and the Ashen texture still lands on 9;
// Ashen doodad 2 becomes doodad 74.
MapResSet OriginalArt::merge_ashen(MapResSet main, const MapResSet& ashen) {
    fit(main.textures, 9);
    main.textures.push_back(ashen.textures.empty() ? std::nullopt : ashen.textures.front());
    fit(main.doodads, 72);
    main.doodads.insert(main.doodads.end(), ashen.doodads.begin(), ashen.doodads.end());
    fit(main.slope_limited, 72);
    main.slope_limited.insert(main.slope_limited.end(), ashen.slope_limited.begin(), ashen.slope_limited.end());
    fit(main.tilts, 72);
    main.tilts.insert(main.tilts.end(), ashen.tilts.begin(), ashen.tilts.end());
    return main;
}

std::shared_ptr<const OriginalArt::Resources> OriginalArt::resources(const MapContent& content) {
    std::lock_guard lock(cache_mutex());
    static std::map<std::string, std::shared_ptr<const Resources>> kept;
    const std::string key = content.key();
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    MapResSet set = read_file(content, MAIN_PATH, true);
    if (set.empty()) return nullptr;
    MapResSet ashen = read_file(content, ASHEN_ART_PATH, false);
    if (!ashen.empty()) set = merge_ashen(std::move(set), ashen);
    auto res = std::make_shared<Resources>();
    res->set = std::move(set);
    res->doodad_rgb.resize(res->set.doodads.size());
    for (size_t i = 0; i < res->set.doodads.size(); ++i) {
        if (res->set.doodads[i]) res->doodad_rgb[i] = colour_view(*res->set.doodads[i]);
    }
    // A set without the Ashen art is kept as well, so that file is not looked for again under this
    // key.
    kept[key] = res;
    return res;
}

std::shared_ptr<const std::vector<Pic>> OriginalArt::dodozazoz_clouds(const MapContent& content) {
    std::lock_guard lock(cache_mutex());
    static std::map<std::string, std::shared_ptr<const std::vector<Pic>>> kept;
    const std::string key = content.key();
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    MapResSet set = read_file(content, ASHEN_CLOUDS_PATH, false);
    auto out = std::make_shared<std::vector<Pic>>();
    for (auto& p : set.doodads) {
        // Gaps and empty pictures are dropped, so positions here need not match those in the file.
        if (p && !p->empty()) out->push_back(std::move(*p));
    }
    if (!out->empty()) kept[key] = out;
    return out;
}

bool OriginalArt::available(const MapContent& content) { return content.exists(MAIN_PATH); }

std::vector<uint32_t> OriginalArt::colour_view(const Pic& pic) {
    std::vector<uint32_t> out(static_cast<size_t>(std::max(0, pic.drawn_w)) * static_cast<size_t>(std::max(0, pic.drawn_h)), 0);
    for (size_t i = 0; i < out.size() && i < pic.idx.size(); ++i) out[i] = pic.colour(pic.idx[i]);
    return out;
}

Pic OriginalArt::mirrored(const Pic& pic) {
    Pic m = pic;
    // The blank margins swap sides: width 64, drawn width 40 and offset 10 give 14, and mirroring
    // again gives 10.
    m.off_x = pic.width - pic.drawn_w - pic.off_x;
    // A drawn width of 0 would make the row loop below endless.
    if (pic.drawn_w > 0) {
        for (size_t row = 0; (row + 1) * size_t(pic.drawn_w) <= m.idx.size(); ++row) {
            auto first = m.idx.begin() + static_cast<std::ptrdiff_t>(row * size_t(pic.drawn_w));
            std::reverse(first, first + pic.drawn_w);
        }
    }
    return m;
}

std::vector<uint32_t> OriginalArt::palette_of(const Resources& res, int t) {
    const Pic* tex = res.texture(t);
    if (tex == nullptr) return {};
    std::vector<uint32_t> p = tex->palette;
    if (p.size() >= 256) {
        p[251] = p[252] = 0xFFFFFF;
        p[253] = 0xAAAAAA;
        p[254] = 0x777777;
    }
    return p;
}

Image OriginalArt::to_image(std::span<const uint8_t> idx, int w, int h, const std::vector<uint32_t>& palette) {
    Image img(w, h);
    uint8_t* px = img.data();
    const size_t n = std::min(idx.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    const size_t pal = std::min<size_t>(palette.size(), 256);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = idx[i];
        if (v == 0) continue;
        // The colour is 0xRRGGBB, so 0x112233 is stored as bytes 0x11, 0x22, 0x33, 255.
        const uint32_t c = v < pal ? palette[v] : 0;
        px[i * 4 + 0] = uint8_t(c >> 16);
        px[i * 4 + 1] = uint8_t(c >> 8);
        px[i * 4 + 2] = uint8_t(c);
        px[i * 4 + 3] = 255;
    }
    return img;
}

}  // namespace qel
