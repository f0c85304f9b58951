#pragma once
// The shots a picture frame lists: every shot of the match that has a spell,
// has not exploded and is not leaving, as [id, spell index, x, y, angle x
// 100] with the position and the angle rounded. Ids are the recording's own
// (one per shot, in the order first seen, never reused); the angle is the one
// the shot's look turns its picture by. Reads the shots, never writes them.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ObjectRef.h"

namespace qel {

class Projectile;
struct Spell;

class RecordedShots {
public:
    using Shots = std::function<std::vector<Projectile*>()>;
    using SpellIndex = std::function<int(const Spell*)>;

    // `shots`: the match's shots in container order.
    explicit RecordedShots(Shots shots);
    // A match without shots of its own (a bare controller): frames list none.
    static Shots none();

    // The rows of the frame taken now; an empty array when nothing flies.
    nlohmann::json rows(const SpellIndex& spell_index);

private:
    struct Seen {
        ObjectRef<Projectile> shot;
        int64_t id = 0;
        float turn = 0.0f;
    };
    Shots _shots;
    std::vector<Seen> _seen;
    int64_t _next_id = 1;
};

}  // namespace qel
