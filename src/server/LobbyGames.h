#pragma once
// The games directory: listings of games that players host, private games
// entered by password or by asking the host, and the games list that every
// logged-in connection sees.
//
// A listing is keyed by its host's connection id; a private listing keeps
// the SHA-256 of its password (never the password). A connection's grants
// name the listings it was let into by listing number, so a host that lists
// a new private game with another password does not carry old grants over.
// A grant to watch is kept apart from a grant to play: it lets a connection
// into the game's room only while the game is playing, as a watcher.
//
// Wrong passwords count per connection, per account and per address; a
// listing that has taken too many wrong ones takes none for a while, and its
// host is told. Changes to the games list are sent once per pass of the
// loop, however many came in it.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class LobbyGames {
public:
    static constexpr int PASSWORD_TRIES = 5;       // wrong passwords ...
    static constexpr double TRIES_WINDOW = 60.0;   // ... in this many seconds
    static constexpr double ASK_GAP = 10.0;        // seconds between two asks of one connection

    explicit LobbyGames(LobbyServer& server);

    void on_host_game(Client& c, const nlohmann::json& msg);
    void on_update_game(Client& c, const nlohmann::json& msg);
    void on_close_game(Client& c);
    void on_join_private(Client& c, const nlohmann::json& msg);
    void on_ask_join(Client& c, const nlohmann::json& msg);
    void on_join_answer(Client& c, const nlohmann::json& msg);

    bool has_listing(uint64_t host) const { return _listings.count(host) != 0; }
    // The listing fields of a host, or null.
    const nlohmann::json* listing_of(uint64_t host) const;
    bool is_private(uint64_t host) const;
    // Whether the connection was let into the host's listing to play.
    bool granted(const Client& c, uint64_t host) const;
    // Whether it may only watch it.
    bool watch_granted(const Client& c, uint64_t host) const;
    bool is_playing(uint64_t host) const;
    // Removes a host's listing; true when there was one.
    bool remove_listing(uint64_t host);
    // A listing of a server-run game under its match process's connection;
    // gives its listing number. key: the game key, "" for a public game.
    int64_t add_server_listing(uint64_t host, nlohmann::json fields, const std::string& key);
    bool is_server_listing(uint64_t host) const;
    // How many times the listing went "playing" (0 for none).
    int64_t plays(uint64_t host) const;
    // Lets the connection play in the host's listing, without a message.
    void grant(Client& c, uint64_t host);
    // True when the host has a listing (whose status is now this).
    bool set_status(uint64_t host, const std::string& status);
    // Forgets the asks of a connection that is gone.
    void forget_asker(uint64_t asker) { _asks.erase(asker); }

    nlohmann::json game_list() const;
    // Marks the games list for the next flush; the loop calls
    // flush_broadcast() once per pass, which sends it when marked.
    void broadcast_games();
    void flush_broadcast();
    // Games lists sent since start, for tools and tests.
    uint64_t broadcasts() const { return _broadcasts.load(); }

    static std::string game_key(const std::string& password);

private:
    struct Listing {
        nlohmann::json fields;
        std::string key;  // hex SHA-256 of the password for a private listing, else ""
        int wrong = 0;              // wrong passwords since the last lock
        double locked_until = 0.0;  // Unix time until which no password is taken
        int64_t plays = 0;          // times it went "playing": which game it runs
    };
    struct Ask {
        uint64_t host = 0;
        double at = 0.0;
    };

    Listing* _find_by_number(int64_t number, uint64_t* host);
    nlohmann::json _with_live_relay(uint64_t host, const nlohmann::json& fields) const;
    void _grant_access(Client& c, uint64_t host, bool watch);
    std::vector<Client*> _deciders(uint64_t host);
    // The refusal for a password try, or "" when it may be checked.
    std::string _password_refusal(Client& c, Listing& listing, double now);
    void _count_wrong_password(Client& c, uint64_t host, Listing& listing, double now);

    LobbyServer& _server;
    std::map<uint64_t, Listing> _listings;
    int64_t _next_number = 1;
    std::map<uint64_t, Ask> _asks;
    std::map<std::string, std::vector<double>> _tries_by_account;  // wrong passwords, lower-case name
    std::map<std::string, std::vector<double>> _tries_by_address;  // wrong passwords, per-address key
    bool _list_changed = false;
    std::atomic<uint64_t> _broadcasts{0};
};

}  // namespace qel
