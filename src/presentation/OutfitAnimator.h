#pragma once
// Steps the animated pieces of a figure together, 8 times a second of wall
// time, each track through its own number of pictures; also while the match
// is held. The first frame shows picture 0.

#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Vector2.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class SpriteNode;

class OutfitAnimator : public Node {
public:
    static constexpr double ANIM_FPS = 8.0;

    struct Track {
        ObjectRef<SpriteNode> sprite;
        std::vector<TextureHandle> pictures;
        Vector2 size;
    };

    OutfitAnimator();
    std::vector<Track> tracks;

    void advance(double dt);
    int shown() const { return _shown; }

protected:
    void on_process(double delta) override { advance(delta); }

private:
    double _t = 0;
    int _shown = -1;
};

}  // namespace qel
