#pragma once
// The eight rune glyphs, full size and reduced to a quarter, each loaded and
// reduced at most once per process. A rune index keeps its lowest three bits
// (-1 is 7, 9 is 1); a missing or unusable picture is cached as none.

#include <memory>

#include "platform/image/Image.h"

namespace qel {

class Runes {
public:
    static constexpr const char* FOLDER = "Character Sprites/Original/runes/";
    static constexpr int COUNT = 8;
    // A rune picture larger than this is refused (one logged line).
    static constexpr int MAX_SIDE = 256;
    static constexpr size_t MAX_BYTES = size_t(1) << 20;

    static int index(int k) { return k & 7; }
    static std::shared_ptr<const Image> full(int k);
    static std::shared_ptr<const Image> quarter(int k);
    // The quarter copy: each 4 × 4 block's opaque pixels (alpha byte 128 or
    // more), their mean colour rounded to nearest, alpha n ÷ 16.
    static Image quarter_of(const Image& picture);
    // Forgets both caches (tests swap the content).
    static void reset();
};

}  // namespace qel
