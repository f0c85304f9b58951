/*
 * Stores a copy of each picture under a rising id, with a list of the rectangles that changed in
 * it. Creating or replacing a picture marks it whole; a region update is checked by _region_entry,
 * copied by _copy_rows and recorded by _mark. The uploading side asks dirty_textures which
 * pictures changed, takes their regions with take_dirty, reads them through pixels, and collects
 * dead handles with take_released. Nothing here takes a lock, so callers must not change a
 * registry on one thread while another uses it.
 */
#include "platform/gfx/TextureRegistry.h"

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace qel {

TextureRegistry& TextureRegistry::shared() {
    // Built on the first call; the language guarantees a single construction even if several
    // threads arrive together.
    static TextureRegistry registry;
    return registry;
}

bool TextureRegistry::_size_ok(int width, int height) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
        Log::warn("GFX ", "texture size ", width, "x", height, " refused (1 to ", MAX_SIDE, " a side)");
        return false;
    }
    return true;
}

TextureHandle TextureRegistry::create(int width, int height, const std::uint8_t* rgba, std::size_t byte_count) {
    if (!_size_ok(width, height)) return {};
    // With both sides bounded by _size_ok, the largest product is 16384 * 16384 * 4 = 1 GiB, which
    // fits even a 32-bit size_t.
    const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!rgba || byte_count != need) {
        Log::warn("GFX ", "texture ", width, "x", height, " needs ", need, " bytes, got ", byte_count);
        return {};
    }
    Image image = Image::from_rgba(width, height, std::vector<std::uint8_t>(rgba, rgba + need));
    return create(image);
}

TextureHandle TextureRegistry::create(const Image& image) {
    if (!_size_ok(image.width(), image.height())) return {};
    // Ids start at 1 and a released id does not come back until the 32-bit counter wraps, so a
    // stale handle finds nothing instead of a newer picture.
    TextureHandle h{++_next_id};
    Entry& e = _textures[h.id];
    e.image = image;
    // The whole picture starts out dirty, so the first take_dirty covers all of it.
    e.dirty.push_back(image.rect());
    return h;
}

TextureHandle TextureRegistry::create_blank(int width, int height) {
    // Checked here as well as in create, so that a refused size never reaches the Image
    // constructor.
    if (!_size_ok(width, height)) return {};
    return create(Image(width, height));
}

TextureRegistry::Entry* TextureRegistry::_find(TextureHandle texture) {
    auto it = _textures.find(texture.id);
    return it == _textures.end() ? nullptr : &it->second;
}

const TextureRegistry::Entry* TextureRegistry::_find(TextureHandle texture) const {
    auto it = _textures.find(texture.id);
    return it == _textures.end() ? nullptr : &it->second;
}

// Keeps any region in the list from lying inside another. With {0, 0, 10, 10} held, adding {2, 2,
// 4, 4} changes nothing, while adding {0, 0, 20, 20} replaces it. Regions that overlap only in
// part are both kept, so some pixels may be listed twice.
void TextureRegistry::_mark(Entry& e, RectI region) {
    for (const RectI& r : e.dirty)
        if (r.intersection(region) == region) return;  // already covered
    // Drop the regions the new one covers.
    e.dirty.erase(std::remove_if(e.dirty.begin(), e.dirty.end(),
                                 [&](const RectI& r) { return region.intersection(r) == r; }),
                  e.dirty.end());
    e.dirty.push_back(region);
    // Checked after the push, so the 257th region triggers the collapse. The box may include
    // unchanged pixels: {0, 0, 10, 10} and {90, 40, 10, 10} alone would give {0, 0, 100, 50}.
    if (e.dirty.size() > MAX_DIRTY_REGIONS) {
        RectI box = e.dirty.front();
        for (const RectI& r : e.dirty) {
            const int x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
            const int x1 = std::max(box.right(), r.right()), y1 = std::max(box.bottom(), r.bottom());
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        e.dirty.assign(1, box);
    }
}

bool TextureRegistry::update_region(TextureHandle texture, RectI region, const std::uint8_t* rgba,
                                    std::size_t byte_count) {
    Entry* e = _region_entry(texture, region);
    if (!e) return false;
    // _region_entry has already refused widths and heights below 1, so these casts cannot turn a
    // negative number into a huge one.
    const std::size_t row = static_cast<std::size_t>(region.w) * 4;
    const std::size_t need = row * static_cast<std::size_t>(region.h);
    if (!rgba || byte_count != need) {
        Log::warn("GFX ", "texture ", texture.id, ": region needs ", need, " bytes, got ", byte_count);
        return false;
    }
    _copy_rows(*e, region, rgba, row);
    return true;
}

TextureRegistry::Entry* TextureRegistry::_region_entry(TextureHandle texture, RectI region) {
    Entry* e = _find(texture);
    if (!e) {
        Log::warn("GFX ", "update of unknown texture ", texture.id);
        return nullptr;
    }
    // Compared without forming x + w, which could overflow for wild values.
    const bool inside = region.w > 0 && region.h > 0 && region.x >= 0 && region.y >= 0 &&
                        region.w <= e->image.width() - region.x && region.h <= e->image.height() - region.y;
    // In a texture 100 wide, x = 90 leaves 10 columns, so w = 10 passes and w = 20 is refused.
    if (!inside) {
        Log::warn("GFX ", "texture ", texture.id, ": region ", region.x, ",", region.y, " ", region.w, "x", region.h,
                  " outside ", e->image.width(), "x", e->image.height());
        return nullptr;
    }
    return e;
}

// Expects a region and buffer the caller has checked; it tests neither. Source rows start stride
// bytes apart, destination rows a full texture width apart. In a 256-wide texture, a region at
// (10, 5) starts at byte 5 * 1024 + 40 = 5160.
void TextureRegistry::_copy_rows(Entry& e, RectI region, const std::uint8_t* rgba, std::size_t stride) {
    const std::size_t row = static_cast<std::size_t>(region.w) * 4;
    const std::size_t dst_stride = static_cast<std::size_t>(e.image.width()) * 4;
    std::uint8_t* dst = e.image.data();
    for (int y = 0; y < region.h; ++y) {
        std::memcpy(dst + static_cast<std::size_t>(region.y + y) * dst_stride + static_cast<std::size_t>(region.x) * 4,
                    rgba + static_cast<std::size_t>(y) * stride, row);
    }
    _mark(e, region);
}

bool TextureRegistry::update_region(TextureHandle texture, RectI region, const std::uint8_t* rgba,
                                    std::size_t byte_count, std::size_t stride) {
    Entry* e = _region_entry(texture, region);
    if (!e) return false;
    const std::size_t row = static_cast<std::size_t>(region.w) * 4;
    // The last row needs only its own pixels, not a full stride: w = 2, h = 3 and stride = 100
    // need 2 * 100 + 8 = 208 bytes. The height is at least 1 here, so the subtraction cannot wrap.
    const std::size_t need = (static_cast<std::size_t>(region.h) - 1) * stride + row;
    if (!rgba || stride < row || byte_count < need) {
        Log::warn("GFX ", "texture ", texture.id, ": rows ", stride, " bytes apart need ", need, " bytes, got ",
                  byte_count);
        return false;
    }
    _copy_rows(*e, region, rgba, stride);
    return true;
}

bool TextureRegistry::update_region(TextureHandle texture, int x, int y, const Image& source) {
    // Goes through the packed overload and its checks, so a source that sticks out over an edge is
    // refused whole, not clipped.
    return update_region(texture, RectI{x, y, source.width(), source.height()}, source.data(), source.byte_size());
}

bool TextureRegistry::replace(TextureHandle texture, const Image& image) {
    Entry* e = _find(texture);
    if (!e) {
        Log::warn("GFX ", "replace of unknown texture ", texture.id);
        return false;
    }
    if (!_size_ok(image.width(), image.height())) return false;
    e->image = image;
    // Earlier regions are dropped because the new picture covers them, and they might lie outside
    // it if it is smaller.
    e->dirty.assign(1, image.rect());
    return true;
}

// Erasing the entry frees its pixels and pending regions, so a pointer obtained from pixels for
// this texture dangles afterwards. A second release finds no entry and returns false, which keeps
// the handle from being queued twice.
bool TextureRegistry::release(TextureHandle texture) {
    auto it = _textures.find(texture.id);
    if (it == _textures.end()) return false;
    _textures.erase(it);
    _released.push_back(texture);
    return true;
}

bool TextureRegistry::is_valid(TextureHandle texture) const { return _find(texture) != nullptr; }

int TextureRegistry::width(TextureHandle texture) const {
    const Entry* e = _find(texture);
    return e ? e->image.width() : 0;
}

int TextureRegistry::height(TextureHandle texture) const {
    const Entry* e = _find(texture);
    return e ? e->image.height() : 0;
}

const Image* TextureRegistry::pixels(TextureHandle texture) const {
    const Entry* e = _find(texture);
    return e ? &e->image : nullptr;
}

std::vector<TextureHandle> TextureRegistry::dirty_textures() const {
    std::vector<TextureHandle> out;
    // The map is sorted by id and ids rise with each create, which gives the creation order.
    for (const auto& [id, e] : _textures)
        if (!e.dirty.empty()) out.push_back(TextureHandle{id});
    return out;
}

std::vector<RectI> TextureRegistry::take_dirty(TextureHandle texture) {
    Entry* e = _find(texture);
    if (!e) return {};
    std::vector<RectI> out;
    // The swap leaves the entry's list empty, so the caller now holds the only record of these
    // changes and must upload every region it gets.
    out.swap(e->dirty);
    return out;
}

std::vector<TextureHandle> TextureRegistry::take_released() {
    std::vector<TextureHandle> out;
    out.swap(_released);
    return out;
}

}  // namespace qel
