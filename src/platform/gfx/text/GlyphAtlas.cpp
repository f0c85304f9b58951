/*
 * Places each picture at the cursor of the newest page, moving to a new shelf and then a new page
 * when room runs out; earlier pages are not revisited.
 */
#include "platform/gfx/text/GlyphAtlas.h"

#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"

namespace qel {

bool GlyphAtlas::add(const Image& picture, TextureHandle& texture, Rect2& source) {
    const int w = picture.width() + PADDING, h = picture.height() + PADDING;
    if (picture.empty() || w > PAGE_SIDE || h > PAGE_SIDE) return false;
    Page* page = _pages.empty() ? nullptr : &_pages.back();
    // At x 1000 a picture 40 wide needs 41 with padding, passes 1024 and starts the next shelf.
    if (page && page->x + w > PAGE_SIDE) {  // next shelf
        page->shelf_y += page->shelf_h;
        page->shelf_h = 0;
        page->x = 0;
    }
    if (!page || page->shelf_y + h > PAGE_SIDE) {
        if (_pages.size() >= MAX_PAGES) {
            if (!_full_logged) Log::warn("TEXT ", "the glyph atlas is full: new glyphs are not drawn");
            _full_logged = true;
            return false;
        }
        Page fresh;
        fresh.texture = _registry.create_blank(PAGE_SIDE, PAGE_SIDE);
        if (!fresh.texture.valid()) return false;
        _pages.push_back(fresh);
        page = &_pages.back();
    }
    if (!_registry.update_region(page->texture, page->x, page->shelf_y, picture)) return false;
    texture = page->texture;
    source = Rect2{static_cast<float>(page->x), static_cast<float>(page->shelf_y), static_cast<float>(picture.width()),
                   static_cast<float>(picture.height())};
    // The cursor moves only after a successful upload, so a failed one uses no space. The tallest
    // picture sets the shelf's height.
    page->x += w;
    if (h > page->shelf_h) page->shelf_h = h;
    return true;
}

}  // namespace qel
