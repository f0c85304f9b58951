#pragma once
// Arena runs: a player drafts a 16-spell book on the server, one pick at a
// time and across logins, then plays arena matches with it until the first
// loss. The dealing uses the kinds, schedule, rarities and pairs of the
// in-match arena draft.
//
// Retiring an unfinished run keeps its offers for the next run, and an
// account starts a limited number of runs a day, so offers cannot be
// re-rolled by retiring.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/DraftTables.h"

namespace qel {

class LobbyServer;
struct Client;

class ArenaRuns {
public:
    static constexpr size_t BOOK_SIZE = DraftTables::ROUNDS;
    static constexpr int GIVEN = DraftTables::GIVEN;
    static constexpr size_t OFFERS = 3;

    // The draft tables, shared with the in-match draft.
    using Kind = DraftTables::Kind;
    static const std::vector<Kind>& kinds() { return DraftTables::kinds(); }
    static std::string rarity_of(int id) { return DraftTables::rarity_of(id); }
    // The free partner of a paired spell, or -1.
    static int partner_of(int id) { return DraftTables::partner_of(id); }
    static bool is_partner(int id) { return DraftTables::is_partner(id); }
    static bool is_banned(int id) { return DraftTables::is_banned(id); }

    explicit ArenaRuns(LobbyServer& server);

    void on_draft(Client& c);
    void on_pick(Client& c, const nlohmann::json& msg);
    void on_retire(Client& c);

    // The run as clients see it; {} without one.
    static nlohmann::json run_view(const nlohmann::json& account);
    static bool has_book(const nlohmann::json& account);
    static nlohmann::json stats(const nlohmann::json& account);
    // Each player's book and bonus spells, for an arena match's host.
    nlohmann::json books(const std::string& a_lower, const std::string& b_lower);
    // "arena" (stats, delta, xp) then "arena_run".
    void send_stats(Client& c, int64_t delta);

    // Deals the next offers of a run (exposed for tests of the dealing).
    void deal(nlohmann::json& run);
    nlohmann::json new_run();
    void seed(uint64_t seed) { _rng.seed(seed); }

private:
    std::vector<int> _draw(std::vector<int> pool);
    void _send_run(Client& c);

    LobbyServer& _server;
    std::mt19937_64 _rng;
    // Offers and kind of a run retired unfinished, per lower-case name; the
    // next run starts with them.
    std::map<std::string, nlohmann::json> _kept;
    // Unix times of new runs per lower-case name, last 24 hours.
    std::map<std::string, std::vector<double>> _started;
};

}  // namespace qel
