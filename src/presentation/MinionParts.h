#pragma once
// A record of limb pictures for a minion kind, read from
// "animations/creatures/<folder>/<folder>_parts.json":
//
//   {
//     "part_scale": 1.0,              scale of every part (0.05 .. 20)
//     "walk_swing": 2.0,              walking swing amplitude in px (0 .. 100)
//     "body": "animations/creatures/dwarf/body.png",
//     "body_offset": [0, 0],          px from the minion's centre, facing right
//     "head": "...", "head_offset": [0, -12],
//     "zombie_head": "...",           the head of a minion raised as a zombie
//     "left_arm": "...",  "left_arm_offset": [-6, 0],
//     "right_arm": "...", "right_arm_offset": [6, 0],
//     "left_foot": "...", "left_foot_offset": [-4, 12],
//     "right_foot": "...", "right_foot_offset": [4, 12]
//   }
//
// Pictures are content paths; every key may be left out (a part without a
// picture is not drawn; offsets default to (0, 0)). A field of the wrong kind,
// an offset that is not two finite numbers within +-4096 or a picture path
// that is not a plain content path makes the record unreadable: one logged
// line and nothing drawn.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/gfx/Vector2.h"

namespace qel {

class MinionParts {
public:
    static constexpr std::array<std::string_view, 6> LAYER_ORDER{"right_arm", "body",      "head",
                                                                 "left_arm",  "left_foot", "right_foot"};
    static constexpr float MAX_OFFSET = 4096.0f;

    struct Part {
        std::string picture;
        Vector2 offset;
    };
    struct Layer {
        std::string_view name;
        std::string picture;
        Vector2 offset;
    };

    double part_scale = 1.0;
    double walk_swing = 2.0;
    std::string zombie_head;

    // The record, or none (logged once with `source`) when it is unreadable.
    static std::optional<MinionParts> parse(const nlohmann::json& record, std::string_view source);
    // The parts in drawing order, back to front.
    std::vector<Layer> get_layers() const;
    const Part* part(std::string_view name) const;

private:
    std::array<Part, LAYER_ORDER.size()> _parts{};
};

}  // namespace qel
