#pragma once
// Textures of painted classic bars, keyed by "width:state". Bounded: when
// full, the bar drawn least recently goes (its texture is released; a button
// that still names it fetches it anew at its next draw).

#include <cstddef>
#include <list>
#include <map>
#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class Image;

class ClassicBarCache {
public:
    static constexpr std::size_t CAPACITY = 96;

    static ClassicBarCache& shared();

    // The texture under the key, marked as drawn now; invalid when absent.
    TextureHandle find(const std::string& key);
    bool contains(const std::string& key) const { return _entries.count(key) != 0; }
    TextureHandle store(const std::string& key, const Image& picture);
    std::size_t size() const { return _entries.size(); }
    void clear();

private:
    struct Entry {
        TextureHandle texture;
        std::list<std::string>::iterator age;
    };
    std::map<std::string, Entry> _entries;
    std::list<std::string> _order;  // most recently drawn first
};

}  // namespace qel
