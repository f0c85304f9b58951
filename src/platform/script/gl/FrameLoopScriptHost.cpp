/*
 * Passes each request on to the frame loop or its window; the loop is held by plain reference, so
 * it must outlive this host.
 */
#include "platform/script/gl/FrameLoopScriptHost.h"

#include "platform/gfx/gl/GlFrameLoop.h"

namespace qel {

Vector2 FrameLoopScriptHost::window_size() const {
    GlWindow& w = _loop.window();
    return {static_cast<float>(w.width()), static_cast<float>(w.height())};
}

void FrameLoopScriptHost::resize(int width, int height) { _loop.window().set_size(width, height); }

void FrameLoopScriptHost::capture_next_frame() { _loop.capture_next_frame(); }

const Image& FrameLoopScriptHost::captured() const { return _loop.captured(); }

}  // namespace qel
