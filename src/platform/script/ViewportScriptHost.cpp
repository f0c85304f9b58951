/*
 * Answers a script's window requests through a viewport reference that can run out: after that the
 * size is zero and a resize does nothing.
 */
#include "platform/script/ViewportScriptHost.h"

#include "platform/ui/UiViewport.h"

namespace qel {

ViewportScriptHost::ViewportScriptHost(UiViewport& viewport) : _viewport(&viewport) {}

Vector2 ViewportScriptHost::window_size() const {
    const UiViewport* vp = _viewport.get();
    return vp ? vp->window_size() : Vector2{};
}

void ViewportScriptHost::resize(int width, int height) {
    if (UiViewport* vp = _viewport.get()) vp->set_window_size({static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace qel
