#pragma once
// What a match is set up with before it plays: the settings the start-up
// reads from the registry (the match's own copy, no password), the seed the
// simulation draws from, whether the input log and the turn hashes are kept,
// the round limit and the map events' switches, and which HUD is built. A plain value: the match
// keeps its copy private, reads it through `Game::setup()` and takes a changed
// copy whole through `Game::configure` while it is not yet in a tree; the
// start-up settles the rest from the settings as the match enters.

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "match/MapEventSettings.h"

namespace qel {

struct MatchSetup {
    nlohmann::json settings = nlohmann::json::object();
    int64_t sim_seed = 0;
    // The samples played are kept for the match's input record.
    bool record_input = true;
    // The full state hash of each turn start is taken and kept for the
    // record; peers and a replay checked against its record take it anyway.
    bool keep_turn_hashes = true;
    // The sea does not rise between rounds in this version of the rules.
    int water_rise_per_round = 0;
    int round_limit = 60;
    MapEventSettings map_event_settings;
    // Whether the classic HUD is built; it draws the bars itself, so the
    // bars are then headless.
    bool use_classic_hud = true;
};

// A site's change of a match's setup before it plays (a test's settings):
// the given set copied, changed and given back whole.
template <class Match, class Change>
bool change_setup(Match& match, Change&& change) {
    MatchSetup setup = match.setup();
    change(setup);
    return match.configure(std::move(setup));
}

}  // namespace qel
