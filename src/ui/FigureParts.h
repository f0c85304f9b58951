#pragma once
// A classic figure's recoloured pictures, as OriginalFigure::parts_of builds
// them: one picture per worn piece, the animation frames of pieces that have
// more than one, both feet, the 24 mouths and the outfit's own mouth.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Image.h"

namespace qel {

struct FigureParts {
    using Picture = std::shared_ptr<const Image>;
    static constexpr std::array<std::string_view, 8> PIECES = {"robe", "head",  "staff",    "glove",
                                                               "hat",  "beard", "necklace", "earring"};
    static constexpr int MOUTHS = 24;

    int robe_index = -1;
    int beard_index = -1;
    // Part name -> picture; a part of -1 or with missing art has no entry.
    std::map<std::string, Picture, std::less<>> pieces;
    // Part name -> its frames (frame 0 first), only for pieces of more than one.
    std::map<std::string, std::vector<Picture>, std::less<>> frames;
    // Empty rows under each piece's picture (the hands' walk uses them).
    std::map<std::string, int, std::less<>> below;
    Picture foot_back;
    Picture foot_front;
    std::vector<Picture> mouths;  // MOUTHS entries, none where art is missing
    Picture mouth;
    bool mouth_chosen = false;

    bool empty() const { return pieces.empty() && !foot_back && !foot_front && !mouth; }
    Picture piece(std::string_view part) const {
        const auto it = pieces.find(part);
        return it == pieces.end() ? nullptr : it->second;
    }
    int below_of(std::string_view part) const {
        const auto it = below.find(part);
        return it == below.end() ? 0 : it->second;
    }
};

}  // namespace qel
