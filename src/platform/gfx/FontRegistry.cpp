/*
 * Keeps one shared table of font sources and hands out a handle for each distinct kind and
 * location.
 */
#include "platform/gfx/FontRegistry.h"

#include "platform/log/Log.h"

namespace qel {

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

FontHandle FontRegistry::add(const FontSource& source) {
    if (source.location.empty()) {
        Log::warn("GFX ", "font without a location refused");
        return {};
    }
    for (const auto& [id, s] : _fonts)
        if (s.kind == source.kind && s.location == source.location) return FontHandle{id};
    // Incremented before use, so the first id is 1 and 0 stays the invalid handle.
    FontHandle h{++_next_id};
    _fonts[h.id] = source;
    return h;
}

const FontSource* FontRegistry::source(FontHandle font) const {
    auto it = _fonts.find(font.id);
    return it == _fonts.end() ? nullptr : &it->second;
}

}  // namespace qel
