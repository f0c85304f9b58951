#pragma once
// The eight rune glyphs as textures: full size for the arcane glyphs, a
// quarter for the portal's pips and the staff orb's ring. Each is made once
// per process from the shipped pictures; a missing picture gives no texture
// and its user draws its stand-in.

#include "platform/gfx/GfxHandles.h"

namespace qel {

class RunePictures {
public:
    static TextureHandle full(int k);
    static TextureHandle quarter(int k);
    // Hands the textures to the glyphs and portals that draw them.
    static void install();
};

}  // namespace qel
