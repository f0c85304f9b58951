/*
 * Pairs a map from key to texture with a list of the keys by age; each entry holds its key's place
 * in the list, so the two must change together.
 */
#include "ui/ClassicBarCache.h"

#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"

namespace qel {

ClassicBarCache& ClassicBarCache::shared() {
    static ClassicBarCache c;
    return c;
}

TextureHandle ClassicBarCache::find(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return {};
    // Splicing moves the node itself, so the stored iterator stays valid.
    _order.splice(_order.begin(), _order, it->second.age);
    return it->second.texture;
}

TextureHandle ClassicBarCache::store(const std::string& key, const Image& picture) {
    if (auto it = _entries.find(key); it != _entries.end()) {
        // A known key keeps its handle and only gets a new picture; find then marks it as newest.
        TextureRegistry::shared().replace(it->second.texture, picture);
        return find(key);
    }
    while (_entries.size() >= CAPACITY && !_order.empty()) {
        // A copy, because pop_back destroys the string that the next two lines look up.
        const std::string oldest = _order.back();
        _order.pop_back();
        TextureRegistry::shared().release(_entries[oldest].texture);
        _entries.erase(oldest);
    }
    const TextureHandle t = TextureRegistry::shared().create(picture);
    _order.push_front(key);
    _entries[key] = Entry{t, _order.begin()};
    return t;
}

void ClassicBarCache::clear() {
    for (auto& [key, e] : _entries) TextureRegistry::shared().release(e.texture);
    _entries.clear();
    _order.clear();
}

}  // namespace qel
