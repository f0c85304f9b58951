#pragma once
// A script's window in a tree without one (tests of menu flows, headless
// runs): the viewport's window size stands for the window's and a resize
// takes at once; no frame can be read back, so a screenshot step fails.

#include "platform/image/Image.h"
#include "platform/scene/ObjectRef.h"
#include "platform/script/ScriptHost.h"

namespace qel {

class UiViewport;

class ViewportScriptHost final : public ScriptHost {
public:
    explicit ViewportScriptHost(UiViewport& viewport);

    Vector2 window_size() const override;
    void resize(int width, int height) override;
    void capture_next_frame() override {}
    const Image& captured() const override { return _none; }

private:
    NodeRef<UiViewport> _viewport;
    Image _none;
};

}  // namespace qel
