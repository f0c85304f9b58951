/*
 * Runs a spell draft as a small state machine on the host and mirrors it on the other machines. On
 * the host, start() seeds the generator, shuffles the kind schedules and deals. After that, picks
 * from the local player, peers, bots and passed deadlines all go through host_pick, which updates
 * _seats, deals again, then publishes or finishes. _seats is the host's full record, while the
 * inherited picks, offers, kinds, bonus and chooser are only a view, rewritten by _set_view and
 * _end. Peers fill that same view from checked remote calls. setup() must come before start(),
 * because it sizes every per-seat list.
 */
#include "progression/Draft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bot/BotPlayer.h"
#include "combat/MatchRules.h"
#include "core/Loadout.h"
#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

// Differs from every seat number, so state_for can tell the given spell from a drafted one and
// show it to every viewer.
constexpr int GIVEN_ORIGIN = -2;

nlohmann::json ids_json(const std::vector<int>& ids) {
    nlohmann::json out = nlohmann::json::array();
    for (int id : ids) out.push_back(id);
    return out;
}

}  // namespace

Draft::Draft() : Node("Draft") {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

// The draft handed back is set up but has dealt nothing; dealing begins with start().
void Draft::add_rules(MatchRules& rules) {
    rules.draft_make = [](Game& game, const std::string& mode, int seats, bool is_host) -> std::unique_ptr<Node> {
        auto draft = std::make_unique<Draft>();
        draft->setup(&game, mode, seats, is_host);
        return draft;
    };
}

// Any mode name other than "clash" becomes "arena", and a negative seat count becomes 0. Each book
// starts with one pick, so picks.size() - 1 is the number of rounds a seat has completed;
// _deal_kind and the clash turn order both build on that. picks and origins must grow together,
// since state_for reads them by the same index.
void Draft::setup(Game* game, const std::string& draft_mode, int seat_count, bool is_host) {
    _game = game;
    mode = draft_mode == "clash" ? "clash" : "arena";
    seats = std::max(0, seat_count);
    host = is_host;
    done = false;
    _chooser = -1;
    chooser = -1;
    _seats.assign(static_cast<size_t>(seats), Seat{});
    for (Seat& s : _seats) {
        s.picks = {GIVEN};
        s.origins = {GIVEN_ORIGIN};
    }
    picks.assign(static_cast<size_t>(seats), std::vector<int>{GIVEN});
    offers.assign(static_cast<size_t>(seats), {});
    kinds.assign(static_cast<size_t>(seats), "");
    bonus.assign(static_cast<size_t>(seats), {});
    set_name("Draft");
}

// --- the match side ----------------------------------------------------------------

bool Draft::online() const { return _game && _game->online(); }

int Draft::local_player_id() const { return _game ? _game->local_seat() : 0; }

// Maps seat to bot level. The seating's list is read first and wins; a bot seat with no matching
// entry in the level list gets level 2.
std::map<int, int> Draft::bots() const {
    std::map<int, int> out;
    if (!_game) return out;
    const Seating& seats = _game->seating();
    for (size_t k = 0; k < seats.bot_seats().size(); ++k)
        out[seats.bot_seats()[k]] = k < seats.bot_levels().size() ? seats.bot_levels()[k] : 2;
    // Adds seats the list did not name but which have a player object here: a BotPlayer brings its
    // own level, and another kind of player counts as level 2.
    for (const auto& [seat, player] : _game->ports().seat_players)
        if (player && !out.count(seat)) {
            const auto* bot = dynamic_cast<const BotPlayer*>(player.get());
            out[seat] = bot ? bot->level : 2;
        }
    return out;
}

std::string Draft::player_name(int seat) const {
    return _game ? _game->player_name(seat) : "Player " + std::to_string(seat + 1);
}

// Milliseconds. Deadlines, bot delays and the receive times in _left are all stamped and compared
// with this clock, so only differences between two readings matter.
double Draft::_now() const {
    if (clock_ms) return clock_ms();
    // A clock the match was handed (a script, a probe) wins over the frames.
    if (_game && _game->ports().wall_seconds) return _game->ports().wall_seconds() * 1000.0;
    return _frame_ms;
}

// True also means that _game and its connection are non-null, which is why callers use both
// without a further check.
bool Draft::_session_open() const {
    return _game && _game->online() && _game->ports().connection && _game->ports().connection->open();
}

double Draft::pick_seconds() const {
    const std::string dev = Env::dev_get("QEL_DRAFT_SECONDS");
    if (!dev.empty()) {
        char* end = nullptr;
        const double v = std::strtod(dev.c_str(), &end);
        if (end && *end == '\0' && std::isfinite(v) && v > 0.0) return v;
    }
    return mode == "arena" ? ARENA_SECONDS : CLASH_SECONDS;
}

// Counts down locally from the last view received, so the host's and a peer's clocks need not
// agree. With 12 seconds received at 5000 ms, a reading at 8000 ms gives 12 - 3 = 9. The result
// stops at 0; -1 means no time is known for the seat.
double Draft::seconds_left(int seat) const {
    auto it = _left.find(seat);
    if (it == _left.end()) return -1.0;
    return std::max(0.0, it->second.first - (_now() - it->second.second) / 1000.0);
}

// --- dealing ------------------------------------------------------------------------

std::vector<int> Draft::_pool(const std::set<int>& excluded) const {
    std::vector<int> ids;
    if (catalog_ids) {
        ids = catalog_ids();
    } else {
        for (const auto& [id, spell] : Loadout::catalog()) ids.push_back(id);
    }
    // Partner spells are left out because a book gets them only through _grant, beside the spell
    // that brings them.
    std::vector<int> out;
    for (int id : ids) {
        if (DraftTables::kind_of(id).empty() || DraftTables::is_never(id) || DraftTables::is_banned(id) ||
            DraftTables::is_partner(id) || excluded.count(id))
            continue;
        out.push_back(id);
    }
    // Sorting makes a draw depend on the set of ids and not on the order the source lists them in,
    // so equal rolls give equal spells. Removing duplicates keeps one id from being offered twice
    // or drawn more often.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Draws up to n spells without putting any back: first a tier by weight, then an even choice
// inside that tier. It returns fewer than n when the candidates run out, and nothing for an empty
// list.
std::vector<int> Draft::_draw_from(std::vector<int> candidates, size_t n) {
    std::vector<int> out;
    while (out.size() < n && !candidates.empty()) {
        // Tiers present, sorted by name.
        std::map<std::string, std::vector<size_t>> tiers;
        // Rebuilt for each draw, because the erase below shifts the indexes and may empty a tier.
        // Only tiers still present count towards the total, so an exhausted tier's share passes to
        // the others.
        for (size_t i = 0; i < candidates.size(); ++i) tiers[DraftTables::rarity_of(candidates[i])].push_back(i);
        int total = 0;
        for (const auto& [tier, members] : tiers) total += DraftTables::weight_of(tier);
        // Stands when the weights add up to nothing; the loop condition guarantees at least one
        // tier.
        const std::vector<size_t>* chosen = &tiers.begin()->second;
        if (total > 0) {
            // The roll is used up tier by tier until it drops below zero. With weights 3 and 1 the
            // roll is 0 to 3: rolls 0 to 2 go negative at the first tier, while 3 leaves 0 there
            // and goes negative at the second.
            int64_t roll = _rng.range_int(0, total - 1);
            for (const auto& [tier, members] : tiers) {
                roll -= DraftTables::weight_of(tier);
                if (roll < 0) {
                    chosen = &members;
                    break;
                }
            }
        }
        const size_t at = (*chosen)[static_cast<size_t>(_rng.range_int(0, static_cast<int64_t>(chosen->size()) - 1))];
        out.push_back(candidates[at]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

// Picks the first kind that can supply n spells, trying the seat's schedule from the current round
// on and then the full list of kinds. The seat must already hold its given spell, or the round
// index would wrap below zero. A clash deal always passes seat 0, so that seat's schedule serves
// both players.
std::vector<int> Draft::_deal_kind(int s, size_t n, const std::set<int>& excluded, std::string& kind) {
    Seat& seat = _seats[static_cast<size_t>(s)];
    const std::vector<int> pool = _pool(excluded);
    const size_t r = seat.picks.size() - 1;
    std::vector<std::string> candidates;
    for (size_t i = r; i < seat.schedule.size(); ++i) candidates.push_back(seat.schedule[i]);
    for (const DraftTables::Kind& k : DraftTables::kinds()) candidates.emplace_back(k.name);
    for (size_t c = 0; c < candidates.size(); ++c) {
        std::vector<int> of_kind;
        for (int id : pool)
            if (DraftTables::kind_of(id) == candidates[c]) of_kind.push_back(id);
        if (of_kind.size() < n) continue;
        // Candidate 0 is the kind that was due, so a later one means the due kind was short. With
        // A, B, C left and A short, B is dealt and the schedule becomes B, A, C; A is then tried
        // again next round. A kind found only in the full list leaves the schedule as it is.
        if (c != 0 && r < seat.schedule.size()) {
            // The kind comes forward: its first later place takes the kind that was due.
            for (size_t later = r + 1; later < seat.schedule.size(); ++later) {
                if (seat.schedule[later] == candidates[c]) {
                    std::swap(seat.schedule[later], seat.schedule[r]);
                    break;
                }
            }
        }
        kind = candidates[c];
        return _draw_from(std::move(of_kind), n);
    }
    // No single kind has enough spells, so the offer mixes kinds under an empty kind name. It may
    // hold fewer than n spells, or none, and callers must handle both.
    kind.clear();
    return _draw_from(pool, n);
}

std::set<int> Draft::_held_by(int s) const {
    const Seat& seat = _seats[static_cast<size_t>(s)];
    std::set<int> out(seat.picks.begin(), seat.picks.end());
    out.insert(seat.bonus.begin(), seat.bonus.end());
    return out;
}

// The caller sets _chooser first, as the offer and its deadline go to that seat. Both seats' old
// offers and all deadlines are dropped before anything can return early, so a finished draft
// leaves no timer running.
void Draft::_deal_clash() {
    for (Seat& s : _seats) {
        s.offer.clear();
        s.kind.clear();
    }
    _deadlines.clear();
    if (seats < 2 || _seat_full(0)) {
        _chooser = -1;
        return;
    }
    // Spells held by either seat are excluded, so the two books never draft the same one. Arena
    // excludes only the seat's own book, so there different seats may end up with equal spells.
    std::set<int> excluded = _held_by(0);
    const std::set<int> other = _held_by(1);
    excluded.insert(other.begin(), other.end());
    std::string kind;
    std::vector<int> offer = _deal_kind(0, 2, excluded, kind);
    if (offer.empty()) {
        // Nothing left to deal: both books are finished with what they hold.
        Log::warn("Draft: nothing is left to deal; the books keep what they hold");
        _seats[0].stuck = _seats[1].stuck = true;
        _chooser = -1;
        return;
    }
    if (offer.size() == 1) Log::info("Draft: only one spell is left to deal; the other seat gets nothing this round");
    Seat& c = _seats[static_cast<size_t>(_chooser)];
    c.offer = std::move(offer);
    c.kind = kind;
    _arm(_chooser);
}

// Each arena seat runs at its own pace: its next offer comes as soon as it has picked, without
// waiting for the others. Clearing the deadline first leaves a full or stuck seat with nothing
// that step() could fire.
void Draft::_deal_arena(int s) {
    Seat& seat = _seats[static_cast<size_t>(s)];
    seat.offer.clear();
    seat.kind.clear();
    _deadlines.erase(s);
    if (_seat_full(s) || seat.stuck) return;
    std::string kind;
    std::vector<int> offer = _deal_kind(s, 3, _held_by(s), kind);
    if (offer.empty()) {
        Log::warn("Draft: nothing is left to deal to seat ", s, "; its book keeps what it holds");
        seat.stuck = true;
        return;
    }
    seat.offer = std::move(offer);
    seat.kind = kind;
    _arm(s);
}

// Stores absolute times. For a clash offer armed at 10000 ms with the standard time, the deadline
// is 22000 and a bot's pick falls due at 10600.
void Draft::_arm(int s) {
    const double now = _now();
    _deadlines[s] = now + pick_seconds() * 1000.0;
    if (bots().count(s)) _bot_due[s] = now + BOT_DELAY * 1000.0;
}

// The given spell counts towards ROUNDS; free partners sit in bonus and do not.
bool Draft::_seat_full(int s) const { return static_cast<int>(_seats[static_cast<size_t>(s)].picks.size()) >= ROUNDS; }

bool Draft::_all_finished() const {
    for (int s = 0; s < seats; ++s)
        if (!_seat_full(s) && !_seats[static_cast<size_t>(s)].stuck) return false;
    return true;
}

// The order of generator calls is part of the result: all schedules are shuffled before the first
// deal, and later deals, bot choices and timed-out picks draw from the same stream. An extra call
// anywhere changes everything dealt after it for a given seed.
void Draft::start() {
    if (!host || done || seats <= 0) return;
    if (_game) _rng.seed(static_cast<uint64_t>(_game->setup().sim_seed) ^ SEED_SALT);
    else _rng.seed(SEED_SALT);
    for (Seat& seat : _seats) {
        seat.schedule = DraftTables::plain_schedule();
        // Fisher-Yates shuffle from the back. The unsigned counter stops at 1, and the schedule
        // must hold at least one entry for size() - 1 to be valid.
        for (size_t i = seat.schedule.size() - 1; i >= 1; --i) {
            const size_t j = static_cast<size_t>(_rng.range_int(0, static_cast<int64_t>(i)));
            std::swap(seat.schedule[i], seat.schedule[j]);
        }
    }
    if (mode == "clash") {
        _chooser = 0;
        _deal_clash();
    } else {
        for (int s = 0; s < seats; ++s) _deal_arena(s);
    }
    // Reached when the first deal finds no spell for any seat; the draft then ends with the given
    // spells alone.
    if (_all_finished()) {
        _finish();
        return;
    }
    _publish();
}

// --- picks ---------------------------------------------------------------------------

void Draft::_grant(int s, int id, int from) {
    // A negative partner means the spell has none. A partner already in the book is not added
    // again. bonus_from runs parallel to bonus and holds the seat that made the pick, which
    // state_for needs for masking.
    const int partner = DraftTables::partner_of(id);
    if (partner < 0) return;
    Seat& seat = _seats[static_cast<size_t>(s)];
    if (std::find(seat.picks.begin(), seat.picks.end(), partner) != seat.picks.end()) return;
    if (std::find(seat.bonus.begin(), seat.bonus.end(), partner) != seat.bonus.end()) return;
    seat.bonus.push_back(partner);
    seat.bonus_from.push_back(from);
}

// Every pick is applied here, whoever made it. A refused pick returns false before anything has
// changed. An accepted one has already dealt the next offer, and published or finished, by the
// time this returns true, so iterators and references into the deadlines or offers must not be
// used afterwards.
bool Draft::host_pick(int s, int index) {
    if (!host || done || s < 0 || s >= seats) return false;
    Seat& seat = _seats[static_cast<size_t>(s)];
    if (index < 0 || index >= static_cast<int>(seat.offer.size())) return false;
    if (mode == "clash" && s != _chooser) return false;
    const bool bot_was_due = _bot_due.count(s) > 0;
    if (mode == "clash") {
        const int other = 1 - s;
        const int taken = seat.offer[static_cast<size_t>(index)];
        const int left_index = 1 - index;
        // A clash offer has at most two spells, so index 0 leaves 1 and index 1 leaves 0. When
        // only one was dealt there is no leftover and the other seat gains nothing this round.
        const bool left_exists = left_index >= 0 && left_index < static_cast<int>(seat.offer.size());
        const int left = left_exists ? seat.offer[static_cast<size_t>(left_index)] : -1;
        seat.picks.push_back(taken);
        seat.origins.push_back(s);
        _grant(s, taken, s);
        if (left_exists) {
            Seat& o = _seats[static_cast<size_t>(other)];
            o.picks.push_back(left);
            // The origin is the chooser, not the receiver: the chooser saw this spell in its
            // offer, so state_for may go on showing it to that seat.
            o.origins.push_back(s);
            _grant(other, left, s);
        }
        if (bot_was_due) _bot_due.erase(s);
        // Turns alternate with the round. After the first pick seat 0 holds 2 spells, (2 - 1) % 2
        // = 1, and seat 1 chooses; after the second, (3 - 1) % 2 = 0 gives the turn back.
        _chooser = static_cast<int>(_seats[0].picks.size() - 1) % 2;
        _deal_clash();
    } else {
        const int taken = seat.offer[static_cast<size_t>(index)];
        seat.picks.push_back(taken);
        seat.origins.push_back(s);
        _grant(s, taken, s);
        // Must come before the deal, which arms the same seat again; erasing afterwards would
        // throw away the new due time.
        if (bot_was_due) _bot_due.erase(s);
        _deal_arena(s);
    }
    if (_all_finished()) _finish();
    else _publish();
    return true;
}

// Scores each spell 0 if the bot cannot use it at its level, 1 if its charges are limited, 2 if
// they are unlimited or no record exists, then picks at random among the best. If none is usable
// all score 0 and any may be taken. An empty offer gives 0, which host_pick refuses.
int Draft::_bot_choice(int s) {
    const std::vector<int>& offer = _seats[static_cast<size_t>(s)].offer;
    if (offer.empty()) return 0;
    const std::map<int, int> levels = bots();
    const int level = levels.count(s) ? levels.at(s) : 2;
    std::vector<int> value(offer.size(), 0);
    for (size_t i = 0; i < offer.size(); ++i) {
        const int id = offer[i];
        if (!BotPlayer::can_use(id, level)) continue;
        int charges = -1;
        bool has_record = true;
        if (charges_of) {
            charges = charges_of(id);
        } else {
            const auto& cat = Loadout::catalog();
            auto it = cat.find(id);
            has_record = it != cat.end() && it->second;
            if (has_record) charges = it->second->charges;
        }
        value[i] = (!has_record || charges < 0) ? 2 : 1;
    }
    const int best = *std::max_element(value.begin(), value.end());
    std::vector<int> top;
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i] == best) top.push_back(static_cast<int>(i));
    return top[static_cast<size_t>(_rng.range_int(0, static_cast<int64_t>(top.size()) - 1))];
}

// Returns after one action because host_pick changes both maps while they are being walked.
void Draft::step() {
    if (!host || done) return;
    const double now = _now();
    for (auto it = _bot_due.begin(); it != _bot_due.end(); ++it) {
        if (it->second > now) continue;
        const int s = it->first;
        // Erased before the pick, so a refused one is not tried again every frame; the seat's
        // deadline still settles it.
        _bot_due.erase(it);
        host_pick(s, _bot_choice(s));
        return;
    }
    for (const auto& [s, at] : _deadlines) {
        if (at > now) continue;
        // A copy, since s refers into a map entry that host_pick erases.
        const int seat = s;
        const std::vector<int>& offer = _seats[static_cast<size_t>(seat)].offer;
        int index = 0;
        if (bots().count(seat)) {
            index = _bot_choice(seat);
        } else if (!offer.empty()) {
            index = static_cast<int>(_rng.range_int(0, static_cast<int64_t>(offer.size()) - 1));
        }
        if (!host_pick(seat, index)) {
            // An offer that cannot be picked would hold the match for ever.
            Log::warn("Draft: seat ", seat, " has nothing to pick; its book keeps what it holds");
            _seats[static_cast<size_t>(seat)].stuck = true;
            _deadlines.erase(seat);
            if (_all_finished()) _finish();
            else _publish();
        }
        return;
    }
}

// A negative or non-finite delta is ignored, so the frame clock never runs backwards; the step is
// still taken.
void Draft::on_process(double delta) {
    if (std::isfinite(delta) && delta > 0.0) _frame_ms += delta * 1000.0;
    step();
}

// --- views -------------------------------------------------------------------------

nlohmann::json Draft::state_for(int viewer) const {
    // Hidden spells become -1 instead of being dropped, so list lengths stay true and a peer can
    // still tell the round from them. If seat 0 takes A from an offer of A and B, viewer 1 sees
    // seat 0's new pick as -1 but its own B, while viewer 0 sees both.
    nlohmann::json p = nlohmann::json::array(), o = nlohmann::json::array(), k = nlohmann::json::array(),
                   b = nlohmann::json::array();
    for (int s = 0; s < seats; ++s) {
        const Seat& seat = _seats[static_cast<size_t>(s)];
        const bool full = viewer < 0 || viewer == s;
        nlohmann::json sp = nlohmann::json::array(), so = nlohmann::json::array(), sb = nlohmann::json::array();
        for (size_t i = 0; i < seat.picks.size(); ++i) {
            const int origin = seat.origins[i];
            sp.push_back(full || origin == viewer || origin == GIVEN_ORIGIN ? seat.picks[i] : -1);
        }
        for (int id : seat.offer) so.push_back(full ? id : -1);
        for (size_t i = 0; i < seat.bonus.size(); ++i)
            sb.push_back(full || seat.bonus_from[i] == viewer ? seat.bonus[i] : -1);
        p.push_back(sp);
        o.push_back(so);
        k.push_back(seat.kind);
        b.push_back(sb);
    }
    nlohmann::json left = nlohmann::json::object();
    const double now = _now();
    // Sent as seconds remaining, not as a time, because the receiver's clock has its own zero. A
    // deadline of 22000 read at 13000 goes out as 9.
    for (const auto& [s, at] : _deadlines) left[std::to_string(s)] = std::max(0.0, at - now) / 1000.0;
    return {{"mode", mode},        {"picks", p},   {"offers", o}, {"kinds", k},
            {"chooser", _chooser}, {"left", left}, {"bonus", b}};
}

int Draft::_seat_of_peer(int64_t peer) const {
    if (!_game) return -1;
    for (const auto& [seat, p] : _game->seating().peers())
        if (p == peer) return seat;
    return -1;
}

// Sends each connected peer a state masked for its own seat, then refreshes the local view. A peer
// without a seat is viewer -1 and gets the unmasked state, as does the local view offline.
void Draft::_publish() {
    if (_session_open()) {
        for (const nlohmann::json& entry : _game->ports().connection->roster()) {
            if (!entry.is_object() || !entry.contains("peer") || !entry["peer"].is_number_integer()) continue;
            const int64_t peer = entry["peer"].get<int64_t>();
            // Peer 1 is this host, whose view is set directly below.
            if (peer == 1) continue;
            _game->ports().connection->send_call(peer, "draft_state",
                                                 nlohmann::json::array({state_for(_seat_of_peer(peer))}));
        }
        _set_view(state_for(_seat_of_peer(1) >= 0 ? _game->local_seat() : -1));
    } else {
        _set_view(state_for(-1));
    }
}

// Reads every key without checking, so a state from the network must have passed _read_state
// first. Remaining times are stamped with the local clock for seconds_left to count from.
void Draft::_set_view(const nlohmann::json& state) {
    const double now = _now();
    mode = state["mode"].get<std::string>();
    auto lists = [](const nlohmann::json& v) {
        std::vector<std::vector<int>> out;
        for (const auto& l : v) out.push_back(l.get<std::vector<int>>());
        return out;
    };
    picks = lists(state["picks"]);
    offers = lists(state["offers"]);
    bonus = lists(state["bonus"]);
    kinds = state["kinds"].get<std::vector<std::string>>();
    chooser = state["chooser"].get<int>();
    for (const auto& [key, value] : state["left"].items()) _left[std::stoi(key)] = {value.get<double>(), now};
    // Seats without a running deadline keep no time.
    if (host)
        for (auto it = _left.begin(); it != _left.end();)
            it = state["left"].contains(std::to_string(it->first)) ? std::next(it) : _left.erase(it);
    emit_changed();
}

// Allows -1, the mark for a hidden spell; a caller that needs real ids must refuse negatives
// itself. After a false return, out may hold part of the list.
bool Draft::_read_ids(const nlohmann::json& list, std::vector<int>& out) {
    out.clear();
    if (!list.is_array() || list.size() > MAX_LIST) return false;
    for (const auto& v : list) {
        if (!v.is_number_integer()) return false;
        const int64_t id = v.get<int64_t>();
        if (id < -1 || id > MAX_ID) return false;
        out.push_back(static_cast<int>(id));
    }
    return true;
}

// Copies only the checked keys into a new record, so extra ones never reach the view. Each
// per-seat list must match this machine's seat count. On failure, why names the offending key and
// out is incomplete and not to be used.
bool Draft::_read_state(const nlohmann::json& state, nlohmann::json& out, std::string& why) const {
    if (!state.is_object()) {
        why = "not a record";
        return false;
    }
    out = nlohmann::json::object();
    if (!state.contains("mode") || !state["mode"].is_string() ||
        (state["mode"] != "clash" && state["mode"] != "arena")) {
        why = "mode";
        return false;
    }
    out["mode"] = state["mode"];
    for (const char* key : {"picks", "offers", "bonus"}) {
        const auto it = state.find(key);
        if (it == state.end() || !it->is_array() || it->size() != static_cast<size_t>(seats)) {
            why = key;
            return false;
        }
        nlohmann::json lists = nlohmann::json::array();
        std::vector<int> ids;
        for (const auto& l : *it) {
            if (!_read_ids(l, ids)) {
                why = key;
                return false;
            }
            lists.push_back(ids_json(ids));
        }
        out[key] = lists;
    }
    const auto kinds_it = state.find("kinds");
    if (kinds_it == state.end() || !kinds_it->is_array() || kinds_it->size() != static_cast<size_t>(seats)) {
        why = "kinds";
        return false;
    }
    for (const auto& k : *kinds_it)
        if (!k.is_string() || k.get_ref<const std::string&>().size() > MAX_KIND_NAME) {
            why = "kinds";
            return false;
        }
    out["kinds"] = *kinds_it;
    const auto ch = state.find("chooser");
    if (ch == state.end() || !ch->is_number_integer() || ch->get<int64_t>() < -1 || ch->get<int64_t>() >= seats) {
        why = "chooser";
        return false;
    }
    out["chooser"] = *ch;
    // The remaining times are optional; leaving them out gives an empty record, which _set_view
    // accepts.
    out["left"] = nlohmann::json::object();
    if (const auto left = state.find("left"); left != state.end()) {
        if (!left->is_object()) {
            why = "left";
            return false;
        }
        for (const auto& [key, value] : left->items()) {
            char* end = nullptr;
            const long seat = std::strtol(key.c_str(), &end, 10);
            if (key.empty() || key.size() > 2 || !end || *end != '\0' || seat < 0 || seat >= seats ||
                !value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
                value.get<double>() > MAX_LEFT_SECONDS) {
                why = "left";
                return false;
            }
            // The key is written again from the parsed number, so "07" becomes "7" and the
            // std::stoi in _set_view gets plain digits.
            out["left"][std::to_string(seat)] = value.get<double>();
        }
    }
    return true;
}

// The host takes only picks, and the other machines take states and results only from peer 1. Once
// the draft is done all three calls are ignored.
void Draft::receive(const std::string& call, int64_t sender, const nlohmann::json& args) {
    if (call == "draft_pick") {
        if (!host || done) return;
        if (!args.is_array() || args.size() != 2 || !args[0].is_number_integer() || !args[1].is_number_integer()) {
            Log::warn("Draft: a malformed pick from peer ", sender, " was dropped");
            return;
        }
        // The seat comes from the sender, not from the message, so a peer can pick only for its
        // own seat.
        const int seat = _seat_of_peer(sender);
        if (seat < 0 || seat >= seats) return;
        const int64_t round = args[0].get<int64_t>();
        // Drops late or repeated picks. If a double click sends round 3 twice, the first raises
        // the count to 4 and the second no longer matches, so it cannot take a spell from the next
        // offer.
        if (round != static_cast<int64_t>(_seats[static_cast<size_t>(seat)].picks.size())) return;
        const int64_t index = args[1].get<int64_t>();
        // A coarse limit that makes the narrowing to int lossless; host_pick checks the index
        // against the actual offer.
        if (index < 0 || index > 16) return;
        host_pick(seat, static_cast<int>(index));
    } else if (call == "draft_state") {
        if (host || done || sender != 1) return;
        nlohmann::json state;
        std::string why;
        if (!args.is_array() || args.size() != 1 || !_read_state(args[0], state, why)) {
            Log::warn("Draft: a bad draft state from the host was dropped (", why.empty() ? "shape" : why, ")");
            return;
        }
        _set_view(state);
    } else if (call == "draft_done") {
        if (host || done || sender != 1) return;
        if (!args.is_array() || args.size() != 1 || !args[0].is_array() ||
            args[0].size() != static_cast<size_t>(seats)) {
            Log::warn("Draft: bad drafted lists from the host were dropped");
            return;
        }
        std::vector<std::vector<int64_t>> lists;
        std::vector<int> ids;
        for (const auto& l : args[0]) {
            // Final lists must be complete, so the hidden mark -1 is refused here although
            // _read_ids lets it through.
            if (!_read_ids(l, ids) || std::any_of(ids.begin(), ids.end(), [](int id) { return id < 0; })) {
                Log::warn("Draft: bad drafted lists from the host were dropped");
                return;
            }
            lists.emplace_back(ids.begin(), ids.end());
        }
        _end(lists);
    }
}

// Away from the host this only sends a request, and the view changes when the next state arrives.
// The round sent is the length of the seat's viewed picks; a seat out of range sends -1, which
// never equals the host's count.
void Draft::choose(int seat, int index) {
    if (host) {
        host_pick(seat, index);
        return;
    }
    if (!_session_open() || done) return;
    const int64_t round = seat >= 0 && seat < static_cast<int>(picks.size())
                              ? static_cast<int64_t>(picks[static_cast<size_t>(seat)].size())
                              : -1;
    _game->ports().connection->send_call(1, "draft_pick", nlohmann::json::array({round, index}));
}

// --- the end -------------------------------------------------------------------------

void Draft::_finish() {
    // Set first, so later picks and steps are refused; both timer maps are emptied with it.
    done = true;
    _deadlines.clear();
    _bot_due.clear();
    _chooser = -1;
    std::vector<std::vector<int64_t>> lists;
    nlohmann::json wire = nlohmann::json::array();
    for (const Seat& seat : _seats) {
        std::vector<int64_t> l(seat.picks.begin(), seat.picks.end());
        l.insert(l.end(), seat.bonus.begin(), seat.bonus.end());
        // Copied to the wire before the next line moves the list away; the other order would send
        // empty lists.
        wire.push_back(l);
        lists.push_back(std::move(l));
    }
    if (_session_open()) _game->ports().connection->send_call(0, "draft_done", nlohmann::json::array({wire}));
    _end(lists);
}

// Shared by the host and the peers, so each hands its match lists in the same order: picks first,
// then free partners. Afterwards picks holds both joined and bonus is empty, so its length no
// longer tells the round.
void Draft::_end(const std::vector<std::vector<int64_t>>& lists) {
    done = true;
    chooser = -1;
    _left.clear();
    picks.clear();
    for (const auto& l : lists) picks.emplace_back(l.begin(), l.end());
    picks.resize(static_cast<size_t>(seats));
    bonus.assign(static_cast<size_t>(seats), {});
    offers.assign(static_cast<size_t>(seats), {});
    kinds.assign(static_cast<size_t>(seats), "");
    emit_changed();
    // Comes last, when the view is already final and listeners have been told.
    if (_game) _game->draft().finished(lists);
}

}  // namespace qel
