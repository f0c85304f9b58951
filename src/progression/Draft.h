#pragma once
// The in-match spell draft. In "clash" (two seats) the chooser is shown two
// spells a round, keeps one, and the other seat receives the one left; in
// "arena" every seat is shown three spells of one kind a round and keeps one.
// Every book starts with the given spell and grows to 16; some spells bring
// their partner free.
//
// The machine that hosts the match (or the only one, offline) deals and
// decides with a generator of its own seeded from the simulation seed; it is
// no part of the lockstep, and neither are the wall-clock deadlines and bot
// delays. Other peers see a state masked for their seat and send picks by
// remote call. The result enters the match only through the match's draft phase.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/MatchDraft.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/Node.h"
#include "progression/DraftSource.h"

namespace qel {

class Game;
class MatchRules;

class Draft : public Node, public MatchDraft, public DraftSource {
public:
    static constexpr double CLASH_SECONDS = 12.0;
    static constexpr double ARENA_SECONDS = 15.0;
    static constexpr double BOT_DELAY = 0.6;
    static constexpr uint64_t SEED_SALT = 381351;  // 0x5D1A7
    // Longest list a peer's call may carry (16 picks and the free spells fit).
    static constexpr size_t MAX_LIST = 24;
    static constexpr int MAX_ID = 4095;
    static constexpr size_t MAX_KIND_NAME = 32;
    static constexpr double MAX_LEFT_SECONDS = 3600.0;

    Draft();

    // The maker the match calls, as part of its rules.
    static void add_rules(MatchRules& rules);

    void setup(Game* game, const std::string& mode, int seat_count, bool is_host);
    void start() override;
    bool is_done() const override { return done; }
    void receive(const std::string& call, int64_t sender, const nlohmann::json& args) override;

    void choose(int seat, int index) override;
    bool host_pick(int seat, int index);
    double pick_seconds() const override;
    double seconds_left(int seat) const override;
    // Host: the first due bot pick, else the first passed deadline; at most one a call.
    void step();

    static std::string rarity_of(int id) { return DraftTables::rarity_of(id); }
    static std::string kind_of(int id) { return DraftTables::kind_of(id); }

    // The state masked for a viewer seat (-1: everything).
    nlohmann::json state_for(int viewer) const;

    // --- the match side ----------------------------------------------------------
    bool online() const override;
    int local_player_id() const override;
    std::map<int, int> bots() const override;
    std::string player_name(int seat) const override;

    // --- what the tests and tools set ----------------------------------------------
    // The ids that may be dealt from; the spell catalogue's when empty.
    std::function<std::vector<int>()> catalog_ids;
    // A spell's charges (below 0 unlimited); the catalogue's record when empty.
    std::function<int(int id)> charges_of;
    // Clock in milliseconds. When empty, the match's own clock if it was
    // handed one, else the time of the frames the draft has run: real time
    // in a window, the match's fixed steps when headless, so a headless run
    // that never waits for the wall still reaches the picks.
    std::function<double()> clock_ms;

    bool host = false;
    // The seat's kind schedule (15 names), for tests.
    const std::vector<std::string>& schedule_of(int seat) const {
        return _seats.at(static_cast<size_t>(seat)).schedule;
    }
    const std::vector<int>& origins_of(int seat) const { return _seats.at(static_cast<size_t>(seat)).origins; }
    bool has_deadline(int seat) const { return _deadlines.count(seat) > 0; }
    bool has_bot_due(int seat) const { return _bot_due.count(seat) > 0; }

protected:
    void on_process(double delta) override;

private:
    struct Seat {
        std::vector<int> picks;
        std::vector<int> origins;
        std::vector<int> offer;
        std::string kind;
        std::vector<int> bonus;
        std::vector<int> bonus_from;
        std::vector<std::string> schedule;
        // Nothing could be dealt to it: it keeps what it holds.
        bool stuck = false;
    };

    double _now() const;
    bool _session_open() const;
    std::vector<int> _pool(const std::set<int>& excluded) const;
    std::vector<int> _deal_kind(int s, size_t n, const std::set<int>& excluded, std::string& kind);
    std::vector<int> _draw_from(std::vector<int> candidates, size_t n);
    void _deal_clash();
    void _deal_arena(int s);
    void _arm(int s);
    void _grant(int s, int id, int from);
    int _bot_choice(int s);
    bool _all_finished() const;
    bool _seat_full(int s) const;
    void _publish();
    void _set_view(const nlohmann::json& state);
    void _finish();
    void _end(const std::vector<std::vector<int64_t>>& lists);
    std::set<int> _held_by(int s) const;
    int _seat_of_peer(int64_t peer) const;
    bool _read_state(const nlohmann::json& state, nlohmann::json& out, std::string& why) const;
    static bool _read_ids(const nlohmann::json& list, std::vector<int>& out);

    Game* _game = nullptr;
    std::vector<Seat> _seats;
    int _chooser = -1;
    Pcg32 _rng;
    std::map<int, double> _deadlines;
    std::map<int, double> _bot_due;
    // Milliseconds of the frames run so far (the clock when none is given).
    double _frame_ms = 0.0;
    // The view's seconds left per seat and when they were received.
    std::map<int, std::pair<double, double>> _left;
};

}  // namespace qel
