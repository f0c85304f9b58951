#pragma once
// The neighbours and callbacks of one match: what the composition root (and,
// for a few, the site that asked for the match) binds before the match plays.
// A plain value: the match keeps its copy private, reads it through
// `Game::ports()` and takes a changed copy whole through `Game::bind`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/MatchLobby.h"
#include "match/MatchPresentation.h"
#include "match/MatchRecorder.h"
#include "match/MatchRuleHooks.h"
#include "match/MatchSeams.h"
#include "match/MatchSinks.h"
#include "match/MatchViews.h"
#include "platform/image/Image.h"
#include "units/UnitLooks.h"

namespace qel {

class Game;
class MapRegistry;
class SimProfiler;

struct MatchPorts {
    // The registry the settings and replay keys are read from; the process's
    // one by default.
    MapRegistry* registry = nullptr;
    // A prepared arena picture (tests, tools); without one the map generator
    // builds the land from the seed.
    std::shared_ptr<Image> arena_picture;
    // The neighbours (a match without one does not start).
    std::shared_ptr<GameConnection> connection;
    std::shared_ptr<MatchServices> services;
    // The match's rule answers to its units and start-up.
    std::shared_ptr<MatchRuleHooks> rule_hooks;
    // The drawing steps its new units start with.
    std::shared_ptr<UnitLooks> unit_looks;
    // The tally's read side, bound with the tally (none: no rows, shields alone);
    // the tally itself is a view of the events.
    std::shared_ptr<AchievementLog> ach_log;
    std::shared_ptr<AwardsTable> awards;
    // The presentation's sound bank and flight sounds (a match built without
    // one sounds nothing of the bank).
    std::shared_ptr<MatchPresentation> presentation;
    // What the screen builds around the match as it starts (a match without a
    // screen builds none).
    std::shared_ptr<MatchViews> views;
    // The lobby the ranked verdict goes to (none: nothing is reported).
    std::shared_ptr<MatchLobby> match_lobby;
    // Computer players by seat (a scripted one in tests).
    std::vector<std::pair<int, std::shared_ptr<SeatPlayer>>> seat_players;
    // This machine's seat sample when no computer plays it.
    std::function<nlohmann::json(Game&)> local_sample;
    // The profiler the fixed callback reports to; the process's one when null.
    SimProfiler* profiler = nullptr;
    // Makes the computer player of a bot seat (level, profile row, difficulty);
    // none: the seat keeps its book and plays from the local sample.
    std::function<std::shared_ptr<SeatPlayer>(int seat, int level, int profile, int difficulty)> bot_factory;
    // Profiles dealt from a salt for bot seats the settings name none for
    // (the same deal on every peer); none: profile 0.
    std::function<std::vector<int>(int count, int64_t salt)> bot_profile_deal;
    // A bot profile's persona for a level, alike on every peer:
    // {"name", "outfit", "book": [spell ids]}; none: default name, look and book.
    std::function<nlohmann::json(int profile, int level)> bot_persona;
    // The wall clock of the turn clock and the joiner's waits (tests drive it).
    std::function<double()> wall_seconds;
    // Loads the match screen anew (the late land check's restart); the
    // tree's reload by default.
    std::function<void()> reload_screen;
    // The results stage at the match's end (presentation; none headless).
    std::function<void(Game&, int winner)> show_win_screen;
    // Ends the program (the re-simulation probe).
    std::function<void(int code)> quit_program;
    // Recording: the recorder a match makes (none: nothing recorded).
    std::function<std::shared_ptr<MatchRecorder>(Game&)> make_recorder;
    // Reads a replay file's record {"meta", "data"} ({} when it cannot); the
    // services' reader when unset.
    std::function<nlohmann::json(const std::string& path)> replay_reader;
    // Queues a command into this machine's next sample (the client's input).
    std::function<void(const std::string&, std::vector<double>)> queue_command;
    // What only this machine's client knows of staff seats (unset: no): the
    // lobby account it is logged in with is staff, and its staff switch is on.
    std::function<bool()> lobby_staff;
    // The lobby's current hotfix table (unset: none).
    std::function<nlohmann::json()> lobby_tuning;
    std::function<bool()> staff_switch_on;
};

// A site's change of a match's ports (a test's scripted seat, the window's
// clock): the bound set copied, changed and bound back whole.
template <class Match, class Change>
void change_ports(Match& match, Change&& change) {
    MatchPorts ports = match.ports();
    change(ports);
    match.bind(std::move(ports));
}

}  // namespace qel
