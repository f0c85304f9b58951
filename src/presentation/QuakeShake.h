#pragma once
// How far the live quakes shake the view: the sum of the offsets their shots
// hold now. A quake's offset is zero once it has ended, however it ended, so
// the view comes back to rest by itself. Read by the camera each frame; never
// written.

#include "platform/gfx/Vector2.h"

namespace qel {

class Combat;

class QuakeShake {
public:
    static Vector2 of(const Combat& combat);
};

}  // namespace qel
