/*
 * Pairs a map of entries with a list of keys in order of use, each slot holding the iterator of
 * its own list node, so the two must gain and lose keys together. Lookups and inserts move a key
 * to the front, and trimming takes from the back.
 */
#include "presentation/RecolourCache.h"

namespace qel {

RecolourCache::Key RecolourCache::_key(const std::string& part, int index, const Colours& colours, int frame) {
    // Each colour is packed as one integer so that keys can be ordered: (255, 128, 0, 255) becomes
    // 0xFF8000FF.
    std::array<uint32_t, 4> c{};
    for (size_t i = 0; i < 4; ++i)
        c[i] = uint32_t(colours[i].r) << 24 | uint32_t(colours[i].g) << 16 | uint32_t(colours[i].b) << 8 | colours[i].a;
    return {part, index, c, frame};
}

const RecolourCache::Entry* RecolourCache::find(const std::string& part, int index, const Colours& colours, int frame) {
    const auto it = _map.find(_key(part, index, colours, frame));
    if (it == _map.end()) return nullptr;
    // Splicing relinks the node without copying it, so the slot's stored iterator stays valid.
    _ages.splice(_ages.begin(), _ages, it->second.age);
    return &it->second.entry;
}

const RecolourCache::Entry& RecolourCache::put(const std::string& part, int index, const Colours& colours, int frame,
                                               Entry entry) {
    Key key = _key(part, index, colours, frame);
    // The old entry leaves the map, the list and the byte count first; otherwise its cost would
    // count twice and its key stay in the list.
    if (const auto old = _map.find(key); old != _map.end()) {
        _bytes -= old->second.cost;
        _ages.erase(old->second.age);
        _map.erase(old);
    }
    // Taken before the entry is moved into the slot, after which its picture pointer would be
    // null.
    const size_t cost = ENTRY_OVERHEAD + part.size() + (entry.picture ? entry.picture->byte_size() : 0);
    _ages.push_front(key);
    Slot& slot = _map[key];
    slot.entry = std::move(entry);
    slot.cost = cost;
    slot.age = _ages.begin();
    _bytes += cost;
    // The newest entry stays even when it alone passes the budget: callers
    // hold a reference to it.
    _trim();
    return slot.entry;
}

void RecolourCache::set_budget(size_t bytes) {
    _budget = bytes;
    _trim();
}

void RecolourCache::clear() {
    _map.clear();
    _ages.clear();
    _bytes = 0;
}

void RecolourCache::_trim() {
    while (_bytes > _budget && _ages.size() > 1) {
        // Found by the key still in the list, so the node is popped last. With a budget of 1000, a
        // second entry costing 600 drops the first and leaves 600.
        const auto it = _map.find(_ages.back());
        _bytes -= it->second.cost;
        _map.erase(it);
        _ages.pop_back();
    }
}

// Any alpha above 0 counts as opaque. With height 96 and the lowest such pixel in row 89 the
// answer is 6; a fully transparent picture gives 0, not its height.
int RecolourCache::empty_rows_below(const Image& picture) {
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.get_pixel(x, y).a > 0) return picture.height() - 1 - y;
    return 0;
}

}  // namespace qel
