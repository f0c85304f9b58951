#pragma once
// Where each tick's input sample comes from, first that applies: a replayed
// input log (at its rate or fast-forwarding), nothing while the draft, the
// intro or the pause menu holds, the lockstep session online, else the turn's
// computer player or this machine's person (with the local charge). The
// turn's owner adds the turn clock's "timeout"; a still sample of a resting
// world is held as an idle freeze rather than played.

#include <optional>

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class SampleSource {
public:
    explicit SampleSource(Game& game) : _game(game) {}

    // This tick's sample; none holds the match.
    std::optional<nlohmann::json> take();
    // The sample with a "timeout" command once the turn clock ran out.
    nlohmann::json with_timeout(nlohmann::json sample);
    // The pause menu holds a match played on this machine alone; online the
    // match runs on behind it.
    bool menu_pause_holds() const;

private:
    // The input log's sample of this tick, its fast forward and its end.
    std::optional<nlohmann::json> _replayed();
    // The turn's computer player's or this machine's sample.
    std::optional<nlohmann::json> _played_here();

    Game& _game;
};

}  // namespace qel
