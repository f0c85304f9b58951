#pragma once
// The two ladders: accounts with ranked games by rating, and accounts with
// arena games on the streak board (best streak, then current streak, then
// arena rating). Both orders are built on first use and dropped when a save
// changes a field that one of them sorts by (or takes an account on or off
// it); other saves keep them.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;

class LobbyLadders {
public:
    static constexpr size_t LADDER_SIZE = 25;

    explicit LobbyLadders(LobbyServer& server);

    void invalidate();
    // After a save of these accounts (lower-case names); an empty list means
    // the whole table may have changed.
    void saved(const std::vector<std::string>& names);
    // Times either order was built, for tools and tests.
    uint64_t builds() const { return _builds.load(); }
    // The first count entries: profile records with "rank" and "online".
    nlohmann::json rating_ladder(size_t count);
    nlohmann::json arena_ladder(size_t count);
    // 0 without ranked games; else 1 + the accounts rated strictly higher.
    int64_t rating_rank(const std::string& lower_name);
    // The same for an account record already at hand.
    int64_t rating_rank_of(const nlohmann::json& record);
    // Place on the streak board from 1, or 0 when not on it.
    int64_t arena_place(const std::string& lower_name);

    // The streak board's order key, in 64 bits so a long streak cannot wrap.
    static int64_t streak_key(const nlohmann::json& record);

private:
    const std::vector<std::string>& _ratings();
    const std::vector<std::string>& _streaks();
    nlohmann::json _entries(const std::vector<std::string>& order, size_t count);

    LobbyServer& _server;
    std::optional<std::vector<std::string>> _rating_order;
    std::vector<int64_t> _rating_values;  // descending, beside the order
    std::optional<std::vector<std::string>> _streak_order;
    // The sort key of every account on each order when it was built.
    std::map<std::string, int64_t> _rating_keys;
    std::map<std::string, int64_t> _streak_keys;
    std::atomic<uint64_t> _builds{0};
};

}  // namespace qel
