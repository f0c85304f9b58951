#pragma once
// Who cannot see whom: smoke clouds, vanished units, unrevealed wisps and the
// night, with marks that cancel every kind of hiding. The rules read a plain
// snapshot of the match's units, so the damage pipeline, the view, the bots
// and the tests ask the same code. Hiding never moves the simulation; only the
// tags (vanish, mark, reveal) change, and only inside ticks.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "world/EventPoint.h"

namespace qel {

struct SmokeUnit {
    int64_t id = 0;             // stable within the match (for the bots' books)
    bool is_wendrel = false;
    int owner_index = -1;       // seat; -1 for anything else
    int minion_type = -1;
    EventPoint position;
    int vanish_turns = 0;
    bool revealed = false;      // "smoke_revealed"
    bool marked = false;        // "smoke_mark"
    int mark_seat = -1;
    int mark_turns = 0;
};

struct SmokeCloud {
    int64_t born = 0;
    std::function<bool(EventPoint)> holds;
};

struct SmokeScene {
    bool team_mode = false;
    std::vector<int> teams;             // per seat; -1 for none
    std::vector<bool> dead;             // per seat
    std::vector<SmokeUnit> units;       // wendrels in seat order, then minions in list order
    std::vector<SmokeCloud> clouds;     // live clouds only
    bool night = false;
};

class SmokeRules {
public:
    static constexpr int SEEN_ALL = -1;
    static constexpr int WISP_STATE = 44;
    static constexpr double NIGHT_SIGHT = 240.0;
    static constexpr int MARK_BONUS = 4;
    static constexpr double SEEN_HIDDEN = 0.42;

    static int side_of(const SmokeScene& s, int seat);
    static int unit_side(const SmokeScene& s, const SmokeUnit& u) { return side_of(s, u.owner_index); }
    static bool in_smoke(const SmokeScene& s, EventPoint p);
    static bool vanished(const SmokeUnit& u) { return u.vanish_turns > 0; }
    static bool wisp_hidden(const SmokeUnit& u) { return !u.is_wendrel && u.minion_type == WISP_STATE && !u.revealed; }
    static bool hidden(const SmokeScene& s, const SmokeUnit& u);
    static bool marked_by(const SmokeScene& s, const SmokeUnit& u, const SmokeUnit* attacker);
    static bool near_side(const SmokeScene& s, const SmokeUnit& u, int side);
    static bool hidden_from(const SmokeScene& s, const SmokeUnit* u, int side);
    // The screen factor of a unit for the viewing side: 0, 0.42 or 1.
    static double view_factor(const SmokeScene& s, const SmokeUnit& u, int side);
    // The damage a hit deals once the mark bonus applies.
    static int damage_with_mark(const SmokeScene& s, const SmokeUnit& target, const SmokeUnit* attacker, int damage);

    static void mark(SmokeUnit& u, int seat, int turns);
    static void end_vanish(SmokeUnit& u) { u.vanish_turns = 0; }
    static void struck(SmokeUnit& u);
    // The countdowns at a seat's turn start, over every unit in order.
    static void turn_start(std::vector<SmokeUnit>& units, int seat);
    static int64_t next_cloud_order();
};

// The side a machine shows, kept per match serial (a new match never inherits
// an old one's memory, whatever address its controller lands on).
struct ViewerQuery {
    int64_t match_serial = 0;
    bool watching = false;         // spectator, picture or input replay
    bool online = false;
    int local_seat = -1;
    int current_seat = -1;
    std::vector<bool> bots;        // per seat
};

class SmokeViewer {
public:
    static int viewer_side(const SmokeScene& s, const ViewerQuery& q);
    static void forget_all();
};

// The bots' memory: per match serial, side → unit id → last seen position.
class SmokeBooks {
public:
    static void remember(int64_t match_serial, const SmokeScene& s, const std::vector<int>& bot_seats);
    static EventPoint last_seen(int64_t match_serial, int64_t unit_id, int side, EventPoint fallback);
    static void forget_all();
};

}  // namespace qel
