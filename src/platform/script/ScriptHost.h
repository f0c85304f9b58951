#pragma once
// What a script needs of the window it drives beyond the input path: the
// window's size and a new one, and the picture of a frame. The window
// backend answers for a real window; a headless run answers its own way.

#include "platform/gfx/Vector2.h"

namespace qel {

class Image;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The window's size in window units, the units pointer events carry.
    virtual Vector2 window_size() const = 0;
    // Asks for a new size; window_size() answers it once the window took it.
    virtual void resize(int width, int height) = 0;
    // The next frame is also read back.
    virtual void capture_next_frame() = 0;
    // The frame read back last; empty when none could be.
    virtual const Image& captured() const = 0;
};

}  // namespace qel
