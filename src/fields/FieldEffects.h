#pragma once
// Where the fields' visual effects go: the pooled puff field of the match
// when presentation installs one, nothing otherwise. The draws that place a
// puff are made by the rules whether or not a sink exists, so a sink never
// decides a draw; a sink only shows.

#include <functional>

#include "combat/Point2.h"

namespace qel {

class Combat;

class FieldEffects {
public:
    // Kind of puff: a still stone puff (quake), a storm puff moving by
    // `velocity` px per step (hurricane).
    enum class Puff { STONE, STORM };
    using PuffSink = std::function<void(Combat& combat, Puff kind, Point2 at, Point2 velocity)>;

    static void set_puff_sink(PuffSink sink);
    static void puff(Combat& combat, Puff kind, Point2 at, Point2 velocity = {});
};

}  // namespace qel
