#pragma once
// Pictures that behaviours stamp into the land or read shapes from, decoded
// once from the content by path. A missing or oversized picture logs one
// line and is "none" from then on.

#include <memory>
#include <string_view>

#include "platform/image/Image.h"

namespace qel {

class SpellPictures {
public:
    // Larger pictures are refused: they would be stamps no rule expects.
    static constexpr int MAX_SIDE = 512;

    static std::shared_ptr<const Image> get(std::string_view path, int max_side = MAX_SIDE);
    // Forgets every picture (tests that swap the content folder).
    static void clear();
};

}  // namespace qel
