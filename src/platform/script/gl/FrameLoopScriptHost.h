#pragma once
// A script's window: the frame loop's window, its size and new sizes, and
// the frames it reads back.

#include "platform/script/ScriptHost.h"

namespace qel {

class GlFrameLoop;

class FrameLoopScriptHost final : public ScriptHost {
public:
    explicit FrameLoopScriptHost(GlFrameLoop& loop) : _loop(loop) {}

    Vector2 window_size() const override;
    void resize(int width, int height) override;
    void capture_next_frame() override;
    const Image& captured() const override;

private:
    GlFrameLoop& _loop;
};

}  // namespace qel
