#pragma once
// Packs glyph pictures into pages of one registry texture each, shelf by
// shelf. The backend uploads a page's new glyphs as changed regions, so a
// glyph costs one small upload the first time it is drawn.

#include <vector>

#include "platform/gfx/text/FontFace.h"
#include "platform/image/Image.h"

namespace qel {

class TextureRegistry;

class GlyphAtlas {
public:
    static constexpr int PAGE_SIDE = 1024;
    static constexpr int PADDING = 1;
    // 32 pages of 4 MiB hold hundreds of thousands of glyphs; past that new
    // glyphs are not drawn (logged once) rather than memory growing forever.
    static constexpr std::size_t MAX_PAGES = 32;

    explicit GlyphAtlas(TextureRegistry& registry) : _registry(registry) {}

    // Copies the picture into a page; false when it does not fit any page size.
    bool add(const Image& picture, TextureHandle& texture, Rect2& source);
    std::size_t page_count() const { return _pages.size(); }

private:
    struct Page {
        TextureHandle texture;
        int shelf_y = 0, shelf_h = 0, x = 0;
    };
    TextureRegistry& _registry;
    std::vector<Page> _pages;
    bool _full_logged = false;
};

}  // namespace qel
