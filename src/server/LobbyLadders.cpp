/*
 * Ranks accounts on two boards by scanning the whole account table, sorting by an integer key and
 * keeping the result until a save changes such a key. Requests for a ladder, rank or place go
 * through _ratings() or _streaks(), which build their order only when it is absent. The key maps
 * remember what each account was sorted by, so saved() can compare and drop just the board
 * concerned. An order and its side tables are filled by appending, so they have to be cleared
 * together.
 */
#include "server/LobbyLadders.h"

#include <algorithm>

#include "server/AccountRecord.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"

namespace qel {

using nlohmann::json;

LobbyLadders::LobbyLadders(LobbyServer& server) : _server(server) {}

void LobbyLadders::invalidate() {
    _rating_order.reset();
    _rating_values.clear();
    _rating_keys.clear();
    _streak_order.reset();
    _streak_keys.clear();
}

namespace {

std::optional<int64_t> rating_key(const json& record) {
    if (AccountRecord::games(record) <= 0) return std::nullopt;
    return AccountRecord::rating(record);
}

std::optional<int64_t> arena_key(const json& record) {
    if (AccountRecord::arena_games(record) <= 0) return std::nullopt;
    return LobbyLadders::streak_key(record);
}

// Whether an account's key differs from the one the order was built with.
bool moved(const std::map<std::string, int64_t>& keys, const std::string& name, std::optional<int64_t> now) {
    auto it = keys.find(name);
    // An account that was off the board has moved only if it has a key now; one that was on it has
    // moved if its key is gone or different.
    if (it == keys.end()) return now.has_value();
    return !now || *now != it->second;
}

}  // namespace

void LobbyLadders::saved(const std::vector<std::string>& names) {
    if (names.empty()) return invalidate();
    for (const std::string& name : names) {
        const json* record = _server.store().find(name);
        if (!record) continue;
        if (_rating_order && moved(_rating_keys, name, rating_key(*record))) {
            _rating_order.reset();
            _rating_values.clear();
            _rating_keys.clear();
        }
        if (_streak_order && moved(_streak_keys, name, arena_key(*record))) {
            _streak_order.reset();
            _streak_keys.clear();
        }
    }
}

int64_t LobbyLadders::streak_key(const json& record) {
    // Streaks and ratings are clamped to what the key's fields hold.
    int64_t best = std::clamp<int64_t>(AccountRecord::arena_best(record), 0, 9000000);
    int64_t streak = std::clamp<int64_t>(AccountRecord::arena_streak(record), 0, 9999);
    int64_t rating = std::clamp<int64_t>(AccountRecord::arena_rating(record), 0, 99999);
    // Each field is weighted above the largest value of those below it: 9999 * 100000 + 99999 is
    // 999999999, one short of a single step of best. Best 12, streak 3 and rating 1040 give
    // 12000301040, which beats any key with best 11.
    return best * 1000000000 + streak * 100000 + rating;
}

const std::vector<std::string>& LobbyLadders::_ratings() {
    if (!_rating_order) {
        ++_builds;
        std::vector<std::pair<int64_t, std::string>> rows;
        for (const auto& [lower, record] : _server.store().table()) {
            if (auto key = rating_key(record)) {
                rows.push_back({*key, lower});
                _rating_keys[lower] = *key;
            }
        }
        // Equal ratings keep the order in which the table was walked, so repeated builds from the
        // same table agree.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        _rating_order.emplace();
        for (auto& row : rows) {
            _rating_values.push_back(row.first);
            _rating_order->push_back(std::move(row.second));
        }
    }
    return *_rating_order;
}

const std::vector<std::string>& LobbyLadders::_streaks() {
    if (!_streak_order) {
        ++_builds;
        std::vector<std::pair<int64_t, std::string>> rows;
        for (const auto& [lower, record] : _server.store().table()) {
            if (auto key = arena_key(record)) {
                rows.push_back({*key, lower});
                _streak_keys[lower] = *key;
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        _streak_order.emplace();
        for (auto& row : rows) _streak_order->push_back(std::move(row.second));
    }
    return *_streak_order;
}

json LobbyLadders::_entries(const std::vector<std::string>& order, size_t count) {
    json out = json::array();
    for (size_t i = 0; i < order.size() && i < count; ++i) {
        json entry = _server.social().profile(order[i]);
        // The rank here is the position in the order, so two accounts with equal ratings show
        // different ranks, while rating_rank() gives them the same one.
        entry["rank"] = static_cast<int64_t>(i + 1);
        entry["online"] = _server.client_of(order[i]) != nullptr;
        out.push_back(std::move(entry));
    }
    return out;
}

json LobbyLadders::rating_ladder(size_t count) {
    return _entries(_ratings(), count);
}

json LobbyLadders::arena_ladder(size_t count) {
    return _entries(_streaks(), count);
}

int64_t LobbyLadders::rating_rank(const std::string& lower_name) {
    const json* acc = _server.store().find(lower_name);
    return acc ? rating_rank_of(*acc) : 0;
}

int64_t LobbyLadders::rating_rank_of(const json& record) {
    if (AccountRecord::games(record) <= 0) return 0;
    // Called for its side effect: it fills _rating_values if the order was dropped.
    _ratings();
    int64_t rating = AccountRecord::rating(record);
    // Values descend: the first not strictly higher marks the place.
    auto it = std::lower_bound(_rating_values.begin(), _rating_values.end(), rating,
                               [](int64_t value, int64_t r) { return value > r; });
    // With values 1500, 1400, 1400, 1300, a rating of 1400 stops at index 1 and ranks 2, for both
    // accounts that hold it.
    return 1 + static_cast<int64_t>(it - _rating_values.begin());
}

int64_t LobbyLadders::arena_place(const std::string& lower_name) {
    // Unlike rating_rank_of() this searches by name from the top, so accounts with equal keys get
    // separate places that agree with the ladder's ranks.
    const auto& order = _streaks();
    auto it = std::find(order.begin(), order.end(), lower_name);
    return it == order.end() ? 0 : 1 + static_cast<int64_t>(it - order.begin());
}

}  // namespace qel
