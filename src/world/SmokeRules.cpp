/*
 * Decides who sees which unit through smoke, vanishing and night. Seats are first reduced to
 * sides, and hidden_from combines the unit's own state with the viewer's side; drawing factors and
 * the bots' memory build on that answer. Marks, vanish and reveal are tags on the unit that
 * turn_start winds down. The viewer and the books keep their memory for the whole process, tied to
 * a match serial that resets it when another match asks.
 */
#include "world/SmokeRules.h"

#include <algorithm>

#include "core/DetMath.h"

namespace qel {

namespace {

constexpr double NIGHT_SIGHT_SQ = SmokeRules::NIGHT_SIGHT * SmokeRules::NIGHT_SIGHT;  // 57600

}  // namespace

int SmokeRules::side_of(const SmokeScene& s, int seat) {
    if (seat < 0) return -2;
    if (s.team_mode && seat < static_cast<int>(s.teams.size()) && s.teams[static_cast<size_t>(seat)] >= 0)
        return 100 + s.teams[static_cast<size_t>(seat)];
    return seat;
}

bool SmokeRules::in_smoke(const SmokeScene& s, EventPoint p) {
    for (const SmokeCloud& c : s.clouds)
        if (c.holds && c.holds(p)) return true;
    return false;
}

bool SmokeRules::hidden(const SmokeScene& s, const SmokeUnit& u) {
    // A mark overrides vanish, wisp and smoke alike.
    if (u.marked) return false;
    return vanished(u) || wisp_hidden(u) || in_smoke(s, u.position);
}

bool SmokeRules::marked_by(const SmokeScene& s, const SmokeUnit& u, const SmokeUnit* attacker) {
    if (!u.marked || attacker == nullptr) return false;
    // Compares sides, so a teammate of the marking seat benefits as well.
    return side_of(s, u.mark_seat) == unit_side(s, *attacker);
}

bool SmokeRules::near_side(const SmokeScene& s, const SmokeUnit& u, int side) {
    for (const SmokeUnit& other : s.units) {
        // The id test also excludes the unit itself when the caller passes a copy from outside
        // s.units.
        if (&other == &u || other.id == u.id) continue;
        if (unit_side(s, other) != side) continue;
        // A dead seat's wendrel gives no sight, while its other units still do.
        if (other.is_wendrel && other.owner_index >= 0 && other.owner_index < static_cast<int>(s.dead.size()) &&
            s.dead[static_cast<size_t>(other.owner_index)])
            continue;
        // The limit is inclusive: 144 across and 192 down gives 20736 + 36864 = 57600, still seen.
        if (DetMath::dist2(other.position, u.position) <= NIGHT_SIGHT_SQ) return true;
    }
    return false;
}

bool SmokeRules::hidden_from(const SmokeScene& s, const SmokeUnit* u, int side) {
    if (side == SEEN_ALL || u == nullptr || u->marked) return false;
    // Own units stay visible to their side, so this must come before the smoke and night tests.
    if (unit_side(s, *u) == side) return false;
    if (hidden(s, *u)) return true;
    if (s.night && !near_side(s, *u, side)) return true;
    return false;
}

double SmokeRules::view_factor(const SmokeScene& s, const SmokeUnit& u, int side) {
    if (hidden_from(s, &u, side)) return 0.0;
    // Reached for a hidden unit the viewer may still see, such as its own, which is drawn dimmed.
    if (hidden(s, u)) return SEEN_HIDDEN;
    return 1.0;
}

int SmokeRules::damage_with_mark(const SmokeScene& s, const SmokeUnit& target, const SmokeUnit* attacker, int damage) {
    if (damage <= 0 || !marked_by(s, target, attacker)) return damage;
    // The bonus is rounded down, so damage below MARK_BONUS gains nothing.
    return damage + damage / MARK_BONUS;
}

void SmokeRules::mark(SmokeUnit& u, int seat, int turns) {
    u.marked = true;
    u.mark_seat = seat;
    u.mark_turns = turns;
}

void SmokeRules::struck(SmokeUnit& u) {
    end_vanish(u);
    // A wisp that strikes stays revealed until its owner's next turn_start.
    if (!u.is_wendrel && u.minion_type == WISP_STATE) u.revealed = true;
}

void SmokeRules::turn_start(std::vector<SmokeUnit>& units, int seat) {
    for (SmokeUnit& u : units) {
        if (u.owner_index == seat) {
            if (u.vanish_turns > 0) --u.vanish_turns;
            u.revealed = false;
        }
        // Marks count down on the marking seat's turns, not the owner's: 2 turns become 1 at that
        // seat's next start and end at the one after.
        if (u.marked && u.mark_seat == seat) {
            if (u.mark_turns <= 1) {
                u.marked = false;
                u.mark_seat = -1;
                u.mark_turns = 0;
            } else {
                --u.mark_turns;
            }
        }
    }
}

int64_t SmokeRules::next_cloud_order() {
    static int64_t counter = 0;
    return ++counter;
}

// --- viewer ------------------------------------------------------------------------------

namespace {

struct ViewerMemory {
    int64_t serial = -1;
    std::optional<int> side;
};

ViewerMemory& viewer_memory() {
    static ViewerMemory m;
    return m;
}

struct BookMemory {
    int64_t serial = -1;
    std::map<int, std::map<int64_t, EventPoint>> pages;  // side → unit id → position
};

BookMemory& book_memory() {
    static BookMemory m;
    return m;
}

}  // namespace

int SmokeViewer::viewer_side(const SmokeScene& s, const ViewerQuery& q) {
    if (q.watching) return SmokeRules::SEEN_ALL;
    if (q.online) return q.local_seat < 0 ? SmokeRules::SEEN_ALL : SmokeRules::side_of(s, q.local_seat);
    ViewerMemory& m = viewer_memory();
    if (m.serial != q.match_serial) {
        m.serial = q.match_serial;
        m.side.reset();
    }
    auto is_bot = [&q](int seat) { return seat >= 0 && seat < static_cast<int>(q.bots.size()) && q.bots[static_cast<size_t>(seat)]; };
    // The side is remembered while a human seat plays, so the view stays with that player during
    // the bot turns that follow.
    if (q.current_seat >= 0 && !is_bot(q.current_seat)) m.side = SmokeRules::side_of(s, q.current_seat);
    if (!m.side) {
        // Seats past the end of bots count as human, hence the larger of both sizes. If every seat
        // is a bot, the side stays unset and everything is shown.
        const int seats = static_cast<int>(std::max(q.bots.size(), s.dead.size()));
        for (int seat = 0; seat < seats; ++seat)
            if (!is_bot(seat)) {
                m.side = SmokeRules::side_of(s, seat);
                break;
            }
    }
    return m.side ? *m.side : SmokeRules::SEEN_ALL;
}

void SmokeViewer::forget_all() { viewer_memory() = ViewerMemory{}; }

void SmokeBooks::remember(int64_t match_serial, const SmokeScene& s, const std::vector<int>& bot_seats) {
    BookMemory& m = book_memory();
    if (m.serial != match_serial) {
        m.serial = match_serial;
        m.pages.clear();
    }
    for (int seat : bot_seats) {
        const int side = SmokeRules::side_of(s, seat);
        auto& page = m.pages[side];
        for (const SmokeUnit& u : s.units)
            if (!SmokeRules::hidden_from(s, &u, side)) page[u.id] = u.position;
    }
}

EventPoint SmokeBooks::last_seen(int64_t match_serial, int64_t unit_id, int side, EventPoint fallback) {
    const BookMemory& m = book_memory();
    // Pages of another match are ignored here; remember is what clears them.
    if (m.serial != match_serial) return fallback;
    auto p = m.pages.find(side);
    if (p == m.pages.end()) return fallback;
    auto e = p->second.find(unit_id);
    return e == p->second.end() ? fallback : e->second;
}

void SmokeBooks::forget_all() { book_memory() = BookMemory{}; }

}  // namespace qel
