#pragma once
// The one place a match is put together. Every program, tool, benchmark and
// test that plays a match asks the root for one of a profile's kind; what a
// site brings of its own (its connection, its window's sample, its lobby)
// comes in `MatchNeeds`, everything else the profile decides. The port sheet
// says what answers each port, so a port left unbound shows in a test.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MatchProfile.h"
#include "match/MatchSetup.h"

namespace qel {

class AchievementReportSink;
class Game;
class GameConnection;
class MatchCombat;
class MatchEventLog;
class MatchLobby;
class MatchViews;
class MapRegistry;
class NullPortMarker;

struct MatchNeeds {
    // Peers of the match (lockstep, online, match host); none: one machine.
    std::shared_ptr<GameConnection> connection;
    // The lobby the ranked verdict goes to; none: nothing ranked.
    std::shared_ptr<MatchLobby> lobby;
    // Where the achievement report goes (logged-in window client).
    std::shared_ptr<AchievementReportSink> achievement_reports;
    // What the screen builds around the match as it starts (the window's
    // backdrop, replay player, get-ready stage, re-simulation bar); none: no screen.
    std::shared_ptr<MatchViews> views;
    // This machine's seat sample (a window's input, a scripted seat).
    std::function<nlohmann::json(Game&)> local_sample;
    // Ends the program (the re-simulation probe asks for it).
    std::function<void(int code)> quit_program;
    // The registry the settings, replay keys and re-simulation trace are read
    // from (a probe's or test's own); none: the process's.
    MapRegistry* registry = nullptr;
    std::string trace_path;
    bool trace_exact = false;
    // A computer seat thinks with the dedicated host's budget (the lobby's
    // relay says so); the profile's own choice when unset.
    std::optional<bool> dedicated_host;
    // False on a joining peer: the host's samples play the computer seats.
    bool thinks_for_bots = true;
    // Loads the match screen anew (a joiner's late land check, a resync, the
    // sandbox re-roll, a window replay's fallback and seeking back): the site
    // puts a fresh match of the same kind in place of this one once the
    // frame is over; the keys it starts from are on the registry by then.
    std::function<void()> reload_screen;
    // What the match is set up with before it plays (a test's HUD, a host's
    // input record), given whole; none: the kind's own (its input record).
    std::optional<MatchSetup> setup;
    // The sound's wall clock in milliseconds on a drawn match (a test's
    // standing clock); none: the steady clock.
    std::function<std::int64_t()> sound_clock_ms;
};

// What answers one port of an assembled match.
struct PortBinding {
    std::string port;
    // The class or routine that answers it; empty: nothing does.
    std::string answered_by;
    // Set when a null object answers it.
    std::shared_ptr<const NullPortMarker> null;
};

struct AssembledMatch {
    // The log the match tells its views through (screen, recorder).
    std::shared_ptr<MatchEventLog> events;
    std::unique_ptr<Game> game;
    std::shared_ptr<MatchCombat> combat;
    std::vector<PortBinding> ports;

    // The binding of the port; null when the sheet has no such port.
    const PortBinding* binding(const std::string& port) const;
};

class MatchAssembly {
public:
    // The match of that kind, not yet in a tree.
    static AssembledMatch build(MatchKind kind, MatchNeeds needs = {});
    // Binds the null objects of a match whose controller runs alone (no
    // combat side, no peer, the rules still to be built): a probe, benchmark or
    // fixture of the controller binds them on purpose, then sets what it tests.
    static void bind_controller_only(Game& game);
};

}  // namespace qel
