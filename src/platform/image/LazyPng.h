#pragma once
// A picture kept as it was when handed over, whose PNG is made only when
// something first reads it. Encoding a whole terrain costs far more than the
// copy, and most runs (headless matches, tests) never read it.

#include "platform/image/Image.h"

#include <cstdint>
#include <vector>

namespace qel {

class LazyPng {
public:
    // Keeps a copy of the picture: later edits of the original do not reach it.
    void keep(const Image& picture);
    void clear();
    bool has_picture() const { return !_picture.empty(); }
    // The PNG of the kept picture, encoded on the first read; empty when no
    // picture is kept or the encoding failed.
    const std::vector<uint8_t>& bytes() const;

private:
    Image _picture;
    mutable std::vector<uint8_t> _png;
    mutable bool _encoded = false;
};

}  // namespace qel
