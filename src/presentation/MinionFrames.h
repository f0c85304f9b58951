#pragma once
// The frame-animation look of a minion, read from
// "animations/creatures/<folder>/<folder>.json":
//
//   {
//     "sheet": "animations/creatures/imp/imp.png",  the frames' picture
//     "frame_width": 32, "frame_height": 32,          1 .. 1024 px
//     "default": {"frames": [0, 1, 2, 3], "fps": 8, "loop": true},
//     "attack":  {"frames": [4, 5, 6], "fps": 12},    plays once
//     "undead":  {"frames": [7, 8], "fps": 6}
//   }
//
// Frame numbers count the sheet's frames left to right, then row by row;
// numbers beyond the sheet are left out. "fps" defaults to 10 and is kept
// within 0.1 .. 120. An unreadable set, a missing sheet or bad frame sides:
// one logged line and nothing drawn. The start frame of "default" is the
// minion's own (drawn from the shared sequence when the look was chosen).

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Creature;
class SheetAnimation;
class TextureRegistry;

class MinionFrames : public Node2D {
public:
    static constexpr double ANIM_MOVE_SPEED_SCALE = 2.0;
    static constexpr int MAX_FRAME_SIDE = 1024;

    MinionFrames(Creature& minion, TextureRegistry& textures);
    // False (logged, nothing drawn) when the set cannot be shown.
    bool load(const nlohmann::json& set, std::string_view source, int start_frame);

    SheetAnimation* sprite() const { return _sprite; }
    bool has_attack_anim() const { return _has_attack; }
    void play_attack();
    void step_speed();
    void face(bool right);
    // Plays "undead" when the set has it (raised as a zombie).
    void refresh();

private:
    ObjectRef<Creature> _minion;
    TextureRegistry& _textures;
    SheetAnimation* _sprite = nullptr;
    bool _has_attack = false;
    bool _has_undead = false;
    double _prev_x = 0.0;
};

}  // namespace qel
