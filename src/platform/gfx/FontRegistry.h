#pragma once
// Fonts that text runs name by handle. The recording side only knows where a
// font comes from; a backend opens it (a TTF file at any size, a system
// font by family name, or a bitmap font of our own format) when it draws.

#include <cstdint>
#include <map>
#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

enum class FontKind { TTF_FILE = 0, SYSTEM = 1, BITMAP = 2 };

struct FontSource {
    FontKind kind = FontKind::TTF_FILE;
    std::string location;  // file path, or the family name of a system font
};

class FontRegistry {
public:
    static FontRegistry& shared();

    // The same source gives the same handle; an empty location is refused.
    FontHandle add(const FontSource& source);
    const FontSource* source(FontHandle font) const;
    bool is_valid(FontHandle font) const { return source(font) != nullptr; }

private:
    std::map<std::uint32_t, FontSource> _fonts;
    std::uint32_t _next_id = 0;
};

}  // namespace qel
