/*
 * Runs the arena draft, in which a player builds a spell book one pick at a time from dealt
 * offers. The run lives inside the account record: on_draft creates it, on_pick adds a spell and
 * deals the next offers, and on_retire removes it. Each handler saves the account after changing
 * it and then sends the client the stored state, which also answers a refused request. Two tables
 * outside the record, keyed by lower-case name, hold recent run starts and the offers left by
 * unfinished runs.
 */
#include "server/ArenaRuns.h"

#include <algorithm>
#include <map>
#include <set>

#include "server/AccountRecord.h"
#include "server/Client.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyRanked.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"
#include "server/SecureRandom.h"

namespace qel {

using nlohmann::json;

namespace {

std::vector<int> ids_of(const json& run, const char* key) {
    std::vector<int> out;
    auto it = run.find(key);
    if (it == run.end() || !it->is_array()) return out;
    for (const json& v : *it) {
        // Entries of another type are dropped, so a damaged list comes out shorter instead of
        // throwing.
        if (v.is_number_integer()) out.push_back(v.get<int>());
    }
    return out;
}

std::vector<std::string> names_of(const json& run, const char* key) {
    std::vector<std::string> out;
    auto it = run.find(key);
    if (it == run.end() || !it->is_array()) return out;
    for (const json& v : *it) {
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

// An empty object counts as no run, just like a missing field.
const json* run_of(const json& account) {
    auto it = account.find(AccountRecord::ARENA_RUN);
    return it != account.end() && it->is_object() && !it->empty() ? &*it : nullptr;
}

}  // namespace

ArenaRuns::ArenaRuns(LobbyServer& server) : _server(server) {}

// Draws without repeats by taking spells out of its own copy of the pool, so a pool smaller than
// OFFERS gives fewer offers.
std::vector<int> ArenaRuns::_draw(std::vector<int> pool) {
    std::vector<int> out;
    while (out.size() < OFFERS && !pool.empty()) {
        std::map<std::string, std::vector<size_t>> tiers;  // sorted by name
        // The tiers are rebuilt for each draw, because erasing a spell shifts the indexes after it
        // and may empty a tier, whose weight must then no longer count.
        for (size_t i = 0; i < pool.size(); ++i) tiers[rarity_of(pool[i])].push_back(i);
        int total = 0;
        for (const auto& [tier, members] : tiers) total += DraftTables::weight_of(tier);
        int roll = static_cast<int>(std::uniform_int_distribution<int>(0, total - 1)(_rng));
        const std::vector<size_t>* chosen = nullptr;
        for (const auto& [tier, members] : tiers) {
            // With tiers weighing 70 and 30, a roll of 75 leaves 5 after the first and -25 after
            // the second, so the second is chosen. A tier's weight does not grow with its number
            // of spells.
            roll -= DraftTables::weight_of(tier);
            if (roll < 0) {
                chosen = &members;
                break;
            }
        }
        size_t pick = (*chosen)[std::uniform_int_distribution<size_t>(0, chosen->size() - 1)(_rng)];
        out.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<long>(pick));
    }
    return out;
}

// Sets the offers and kind for the next pick from the book stored in the run, and empties both
// once the book is full.
void ArenaRuns::deal(json& run) {
    std::vector<int> book = ids_of(run, "book");
    if (book.size() >= BOOK_SIZE) {
        run["offers"] = json::array();
        run["kind"] = "";
        return;
    }
    std::vector<int> bonus = ids_of(run, "bonus");
    std::set<int> taken(book.begin(), book.end());
    taken.insert(bonus.begin(), bonus.end());
    std::map<std::string, std::vector<int>> pool;
    std::vector<int> whole;
    for (const Kind& kind : kinds()) {
        for (int id : kind.spells) {
            // Partners are not offered, since they come as a bonus with the spell they belong to.
            if (taken.count(id) || is_partner(id) || is_banned(id)) continue;
            pool[kind.name].push_back(id);
            whole.push_back(id);
        }
    }
    std::vector<std::string> schedule = names_of(run, "schedule");
    // The book starts with the given spell, so a book of one is at schedule entry 0. The book must
    // not be empty here.
    size_t r = book.size() - 1;
    std::vector<std::string> order;
    for (size_t i = r; i < schedule.size(); ++i) order.push_back(schedule[i]);
    for (const Kind& kind : kinds()) order.push_back(kind.name);
    // The kinds still due are tried first, in schedule order, then every kind. One with fewer than
    // OFFERS spells left is passed over.
    for (const std::string& k : order) {
        if (pool[k].size() < OFFERS) continue;
        if (r < schedule.size() && schedule[r] != k) {
            // k takes this round; the kind that was due moves to k's later place.
            for (size_t later = r + 1; later < schedule.size(); ++later) {
                if (schedule[later] == k) {
                    // With A, B, C scheduled and too few spells of A in the first round, B is
                    // dealt and the schedule becomes B, A, C, so A gets another chance next round.
                    std::swap(schedule[r], schedule[later]);
                    break;
                }
            }
        }
        run["schedule"] = schedule;
        run["kind"] = k;
        run["offers"] = _draw(pool[k]);
        return;
    }
    // No kind can fill an offer alone, so the offers mix whatever is left and carry no kind.
    run["kind"] = "";
    run["offers"] = _draw(whole);
}

json ArenaRuns::new_run() {
    std::vector<std::string> schedule = DraftTables::plain_schedule();
    std::vector<uint8_t> seed_bytes = SecureRandom::bytes(8);
    uint64_t seed_value = 0;
    for (uint8_t ch : seed_bytes) seed_value = (seed_value << 8) | ch;
    _rng.seed(seed_value);
    // A Fisher-Yates shuffle: each entry swaps with one at or before it, which makes every order
    // of the schedule equally likely.
    for (size_t i = schedule.size() - 1; i >= 1; --i) {
        size_t j = std::uniform_int_distribution<size_t>(0, i)(_rng);
        std::swap(schedule[i], schedule[j]);
    }
    json run = {{"book", json::array({GIVEN})}, {"schedule", schedule}, {"offers", json::array()}, {"kind", ""},
                {"bonus", json::array()}};
    deal(run);
    return run;
}

// The view leaves out the schedule, so the client is not told which kinds come later. Its "wins"
// is the account's arena streak, which starts at 0 with each run.
json ArenaRuns::run_view(const json& account) {
    const json* run = run_of(account);
    if (!run) return json::object();
    std::vector<int> book = ids_of(*run, "book");
    return {{"book", book},
            {"offers", ids_of(*run, "offers")},
            {"kind", LobbyJson::text_of(*run, "kind")},
            {"done", book.size() >= BOOK_SIZE},
            {"wins", AccountRecord::arena_streak(account)},
            {"bonus", ids_of(*run, "bonus")}};
}

bool ArenaRuns::has_book(const json& account) {
    const json* run = run_of(account);
    return run && ids_of(*run, "book").size() >= BOOK_SIZE;
}

json ArenaRuns::stats(const json& r) {
    return {{"rating", AccountRecord::arena_rating(r)},
            {"games", AccountRecord::arena_games(r)},
            {"wins", AccountRecord::arena_wins(r)},
            {"losses", AccountRecord::arena_losses(r)},
            {"streak", AccountRecord::arena_streak(r)},
            {"best", AccountRecord::arena_best(r)}};
}

// Both names get an entry, an empty list when the account or its run is missing. Bonus spells
// follow the picked ones.
json ArenaRuns::books(const std::string& a_lower, const std::string& b_lower) {
    json out = json::object();
    for (const std::string& name : {a_lower, b_lower}) {
        json book = json::array();
        if (const json* acc = _server.store().find(name); acc && run_of(*acc)) {
            for (int id : ids_of(*run_of(*acc), "book")) book.push_back(id);
            for (int id : ids_of(*run_of(*acc), "bonus")) book.push_back(id);
        }
        out[name] = std::move(book);
    }
    return out;
}

void ArenaRuns::_send_run(Client& c) {
    const json* acc = _server.store().find(c.user);
    _server.send(c, {{"t", "arena_run"}, {"run", acc ? run_view(*acc) : json::object()}});
}

void ArenaRuns::send_stats(Client& c, int64_t delta) {
    const json* acc = _server.store().find(c.user);
    if (!acc) return;
    json msg = stats(*acc);
    msg["t"] = "arena";
    msg["delta"] = delta;
    msg["xp"] = AccountRecord::xp(*acc);
    _server.send(c, msg);
    _send_run(c);
}

// A run already under way is only sent again and does not count as a new start.
void ArenaRuns::on_draft(Client& c) {
    json* acc = _server.store().find(c.user);
    if (!acc) return;
    if (!run_of(*acc)) {
        std::string me = LobbyText::lower(c.user);
        double now = LobbyClock::unix_now();
        std::vector<double>& started = _started[me];
        // The limit covers a sliding 86400 seconds, not a calendar day: with a cap of 3 and starts
        // at hours 0, 1 and 2, the next is possible at hour 24.
        started.erase(std::remove_if(started.begin(), started.end(), [now](double t) { return now - t >= 86400.0; }),
                      started.end());
        int cap = std::max(0, _server.config().arena_runs_per_day);
        if (started.size() >= static_cast<size_t>(cap)) {
            _server.error(c, "You have started " + std::to_string(cap) + " arena runs today. Try again tomorrow.");
            return _send_run(c);
        }
        started.push_back(now);
        json run = new_run();
        // A run given up unfinished leaves its offers to the next one, so
        // retiring never buys a fresh deal.
        if (auto kept = _kept.find(me); kept != _kept.end()) {
            std::string kind = LobbyJson::text_of(kept->second, "kind");
            json& schedule = run["schedule"];
            // The kept kind is swapped into the first round, so the schedule agrees with the
            // offers put in place below and the other kinds keep their number of rounds.
            if (!kind.empty() && schedule.is_array() && !schedule.empty() && schedule[0] != kind) {
                for (size_t i = 1; i < schedule.size(); ++i) {
                    if (schedule[i] == kind) {
                        std::swap(schedule[0], schedule[i]);
                        break;
                    }
                }
            }
            run["offers"] = kept->second["offers"];
            run["kind"] = kind;
            _kept.erase(kept);
        }
        (*acc)[AccountRecord::ARENA_RUN] = std::move(run);
        (*acc)[AccountRecord::ARENA_STREAK] = 0;
        _server.save(&c, {c.user});
    }
    _send_run(c);
}

void ArenaRuns::on_pick(Client& c, const json& msg) {
    json* acc = _server.store().find(c.user);
    if (!acc || !run_of(*acc)) return;
    json& run = (*acc)[AccountRecord::ARENA_RUN];
    std::vector<int> book = ids_of(run, "book");
    std::vector<int> offers = ids_of(run, "offers");
    int64_t round = LobbyJson::int_of(msg, "round", -1);
    int64_t index = LobbyJson::int_of(msg, "index", -1);
    // The round must equal the book's size. With three spells in the book the client sends round
    // 3; a repeat of that message finds four and only gets the run back, so one click cannot pick
    // twice.
    if (round != static_cast<int64_t>(book.size()) || index < 0 || index >= static_cast<int64_t>(offers.size()) ||
        book.size() >= BOOK_SIZE) {
        return _send_run(c);
    }
    int spell = offers[static_cast<size_t>(index)];
    book.push_back(spell);
    run["book"] = book;
    // A partner goes to the bonus list and so does not use up one of the BOOK_SIZE places.
    if (int partner = partner_of(spell); partner >= 0) {
        std::vector<int> bonus = ids_of(run, "bonus");
        if (std::find(bonus.begin(), bonus.end(), partner) == bonus.end()) bonus.push_back(partner);
        run["bonus"] = bonus;
    }
    // The deal reads the book and bonus from the run, so both must be stored there first.
    deal(run);
    _server.save(&c, {c.user});
    _send_run(c);
}

void ArenaRuns::on_retire(Client& c) {
    // A queued or playing client keeps its run, and the request is dropped without an answer.
    if (_server.ranked().in_queue(c) || _server.ranked().in_match(c.id) >= 0) return;
    json* acc = _server.store().find(c.user);
    if (!acc) return;
    if (const json* run = run_of(*acc)) {
        if (ids_of(*run, "book").size() < BOOK_SIZE) {
            // The offers are copied out before the run is erased below, as the pointer leads into
            // the account. A finished book leaves nothing to keep.
            _kept[LobbyText::lower(c.user)] = {{"offers", ids_of(*run, "offers")}, {"kind", LobbyJson::text_of(*run, "kind")}};
        }
    }
    // Nothing to write when there is no run and no streak to end.
    if (run_of(*acc) || AccountRecord::arena_streak(*acc) != 0) {
        acc->erase(AccountRecord::ARENA_RUN);
        (*acc)[AccountRecord::ARENA_STREAK] = 0;
        _server.save(&c, {c.user});
    }
    send_stats(c, 0);
}

}  // namespace qel
