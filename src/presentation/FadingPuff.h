#pragma once
// A still trail puff that fades out: its alpha falls linearly from the tint's
// own to nothing over its duration of wall time, also while the match is
// held, and then it frees itself.

#include "platform/gfx/SpriteNode.h"

namespace qel {

class FadingPuff : public SpriteNode {
public:
    FadingPuff(double duration, Color tint);

    void advance(double dt);
    double left() const { return _left; }

protected:
    void on_process(double delta) override { advance(delta); }

private:
    double _duration;
    double _left;
    Color _tint;
};

}  // namespace qel
