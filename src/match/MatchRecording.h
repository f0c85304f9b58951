#pragma once
// Recording a match and playing a picture replay back: the recorder's start,
// the noted moments, the input record a recorder stores, the replay file read
// and the picture replay's own minions. The recorder itself lives with the
// replays (MatchRecorder); it hears the noted moments as a view of the
// match's events.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Spell.h"
#include "match/MatchRecorder.h"

namespace qel {

class Creature;
class Game;

class MatchRecording {
public:
    explicit MatchRecording(Game& game) : _game(game) {}

    // Makes and starts the root's recorder (not for a replay, the sandbox or QEL_NO_REPLAY).
    void start();
    const std::shared_ptr<MatchRecorder>& recorder() const { return _recorder; }
    // Notes a moment for the recorder (nothing while none records).
    void note(const std::string& kind, const nlohmann::json& args);
    // The input replay record of this match (what a recorder stores).
    nlohmann::json input_record() const;

    // A replay file's "data" record, none when it cannot be read.
    std::optional<nlohmann::json> read_replay(const std::string& path) const;
    // A picture replay starts: units inactive, no seat of this machine, the player added.
    void begin_picture_replay();
    // A minion of the picture replay: none when the owner is not a seat or
    // there is no record; it gets no mover, the recorded frames place it.
    Creature* spawn_replay_creature(const SpellPtr& spell, int owner);

private:
    Game& _game;
    std::shared_ptr<MatchRecorder> _recorder;
};

}  // namespace qel
