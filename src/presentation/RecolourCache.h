#pragma once
// Recoloured outfit pictures kept by (part, index, colours, frame), least
// recently used dropped first once the pictures together pass a byte budget.
// Pressing "Random wendrel" again and again makes new colour sets without
// end; the budget keeps that bounded, and a dropped picture is simply
// recoloured again, to the same bytes.

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/image/Color8.h"
#include "platform/image/Image.h"

namespace qel {

class RecolourCache {
public:
    using Picture = std::shared_ptr<const Image>;
    using Colours = std::array<Color8, 4>;
    struct Entry {
        Picture picture;  // none: the art is missing
        int below = 0;    // empty rows under the picture's opaque area
    };
    // What an entry without pixels (missing art) counts for.
    static constexpr size_t ENTRY_OVERHEAD = 96;
    static constexpr size_t DEFAULT_BUDGET = size_t(48) << 20;

    explicit RecolourCache(size_t budget_bytes = DEFAULT_BUDGET) : _budget(budget_bytes) {}

    const Entry* find(const std::string& part, int index, const Colours& colours, int frame);
    const Entry& put(const std::string& part, int index, const Colours& colours, int frame, Entry entry);

    size_t bytes() const { return _bytes; }
    size_t size() const { return _map.size(); }
    size_t budget() const { return _budget; }
    void set_budget(size_t bytes);
    void clear();

    static int empty_rows_below(const Image& picture);

private:
    using Key = std::tuple<std::string, int, std::array<uint32_t, 4>, int>;
    struct Slot {
        Entry entry;
        size_t cost = 0;
        std::list<Key>::iterator age;
    };
    static Key _key(const std::string& part, int index, const Colours& colours, int frame);
    void _trim();

    size_t _budget;
    size_t _bytes = 0;
    std::map<Key, Slot> _map;
    std::list<Key> _ages;  // front: most recently used
};

}  // namespace qel
