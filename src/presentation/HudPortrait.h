#pragma once
// The portrait holder a seat card shows for a wendrel, taken from its figure:
// with the classic look the face sprite's picture and material as they are
// now (so its frame and seat colouring follow); with the layered look copies
// of the neck, face, mouth and hat-and-hair pieces, unmirrored, whose union
// is the holder's bounds. None for a figure with neither.

#include <optional>

#include "presentation/ClassicHud.h"

namespace qel {

class WendrelLook;

class HudPortrait {
public:
    static std::optional<ClassicHud::Portrait> of(const WendrelLook& look);
};

}  // namespace qel
