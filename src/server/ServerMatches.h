#pragma once
// The lobby side of server-run matches: a ranked pair handed to a match
// process, the login of a match process with its one-time key, the messages
// a logged-in match process sends, and its result report, which alone
// settles a server-run ranked match (the players' own reports are ignored).
//
// A match process may log in only from this machine (it is started here) and
// its key is compared in constant time; a key works once.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class ServerMatches {
public:
    static constexpr size_t KEY_MIN = 32;

    explicit ServerMatches(LobbyServer& server);

    // From pairing: true when a match process takes the pair.
    bool start(uint64_t a, uint64_t b);
    void on_login(Client& c, const nlohmann::json& msg);
    void on_message(Client& c, const std::string& type, const nlohmann::json& msg);
    // The process of a match ended or its connection dropped.
    void process_lost(int64_t mid);

    // Every logged-in member of the relay room that c opened, by lower-case
    // name; else c alone when it is logged in.
    static std::map<std::string, uint64_t> room_members(LobbyServer& server, const Client& c);

private:
    void _report(Client& c, int64_t mid, const nlohmann::json& result);

    LobbyServer& _server;
};

}  // namespace qel
