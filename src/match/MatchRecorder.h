#pragma once
// What the match controller hands its recorder: the start (after the match
// has begun, before the first turn), each recorded match event, and the
// picture clock's frames. The recorder itself lives with the replays.

#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class Game;
struct Spell;

class MatchRecorder {
public:
    virtual ~MatchRecorder() = default;
    virtual void begin(Game& game) = 0;
    // A match event: [frame index, kind, arguments...] once stored; "end" saves.
    virtual void event(const std::string& kind, const nlohmann::json& args) = 0;
    // Every controller callback (1/60 s of the picture clock), held or not.
    virtual void picture_tick(Game& game) { (void)game; }
    // A blast at a point of the world, with the record that made it (may be none).
    virtual void boom(double x, double y, const Spell* spell) {
        (void)x;
        (void)y;
        (void)spell;
    }
};

}  // namespace qel
