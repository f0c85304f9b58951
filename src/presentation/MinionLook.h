#pragma once
// How a minion is drawn until its classic sheets exist: the owner-coloured
// bubble, its summon spell's picture mirrored by the facing it shows, the
// ground marker (green on the ground, red off it) and the bob of a floating
// swimmer. Reads the minion, never writes it.

#include <functional>

#include "platform/gfx/Color.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Creature;
class SpriteNode;
class TextureRegistry;

class MinionLook : public Node2D {
public:
    static constexpr float DISC_ALPHA = 128.0f / 255.0f;
    static constexpr int PRACTICE_TARGET = 40;
    // The colour of a minion whose owner seat is out of range.
    static constexpr Color NO_OWNER{0.8f, 0.8f, 0.8f, 1.0f};

    MinionLook(Creature& minion, TextureRegistry& textures);

    // The owner's colour, or none when the seat is out of range.
    std::function<const Color*(int seat)> seat_colour;
    // Wall-clock milliseconds, for the swim bob.
    std::function<double()> wall_ms;

    // Set by a look that stands in for this one (a decoy's copied figure):
    // the bubble and picture are not shown, the ground marker is.
    bool own_look_hidden = false;

    void sync();
    // b = -(8 sin(pi t / 64) + 2) with t = wall ms x 0.05.
    static float swim_bob(double wall_ms);
    SpriteNode* sprite() const { return _sprite; }
    float bob() const { return _bob; }

protected:
    void on_draw(CanvasCommandList& c) override;
    void on_process(double delta) override;

private:
    ObjectRef<Creature> _minion;
    SpriteNode* _sprite = nullptr;
    float _bob = 0;
};

}  // namespace qel
