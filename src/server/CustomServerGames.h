#pragma once
// Custom server games: unrated games of two to six seats that a player asks
// this server to host on a match process, and runs from the waiting room as
// their owner. The game is listed like any other once its match process has
// opened its relay room, and stays out of the games list until someone
// besides the process is in that room.
//
// The requested settings are taken by key from a fixed list and checked by
// kind and range, since they reach the match process's settings file. An
// account has one custom server game at a time, and an address (over all its
// accounts) a few, so one machine cannot take every match slot.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class CustomServerGames {
public:
    static constexpr const char* CUSTOM_KEYS[] = {
        "players",      "turn_time", "map",         "random_map",     "map_events",      "zombie_monkeys",
        "spell_rounds", "game_name", "online_bots", "private",        "spectators",      "sim_seed",
        "seed",         "teams",     "draft",       "bot_difficulty", "bot_difficulties"};

    struct Game {
        int64_t mid = 0;
        uint64_t owner = 0;  // connection id
        std::string owner_name;
        std::string owner_address;  // the owner's address key when it asked
        std::string title;
        std::string map;
        int64_t max = 2;
        bool is_private = false;
        bool teams = false;
        std::string key_hash;  // of the game password, "" when public
        bool spectate = true;
        bool reported = false;
        double created = 0.0;
        std::string key;  // the process's one-time key, "" once used
        int proc = 0;
        uint64_t conn = 0;
        int64_t relay = 0;
    };

    explicit CustomServerGames(LobbyServer& server);

    void on_host(Client& c, const nlohmann::json& msg);
    // The settings a request makes (the kept keys, checked).
    static nlohmann::json settings_of(const nlohmann::json& msg, const std::string& owner);

    bool has(int64_t mid) const { return _games.count(mid) != 0; }
    Game* game(int64_t mid);
    void remove(int64_t mid);
    // The game's process was refused or ended before its game was over: the
    // owner is told (custom_server_fail) and the game removed.
    void failed(int64_t mid);
    // The game waiting for its process's login with this key, or null.
    Game* unclaimed(const std::string& key);

    // From the game's match process.
    void list(Client& process);
    void set_map(int64_t mid, const std::string& map);
    void started(Client& process);
    void report(Client& process, const nlohmann::json& result);

private:
    LobbyServer& _server;
    std::map<int64_t, Game> _games;
};

}  // namespace qel
