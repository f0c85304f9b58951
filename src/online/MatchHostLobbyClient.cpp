/*
 * Answers the match host from the lobby client's current state and stores nothing itself, so each
 * answer reflects what the client holds at the moment of the call.
 */
#include "online/MatchHostLobbyClient.h"

#include "online/LobbyClient.h"

namespace qel {

void MatchHostLobbyClient::login(const std::string& url, const std::string& key) {
    LobbyEndpoint endpoint;
    endpoint.url = url;
    // The lobby that started this process is the only one it serves.
    endpoint.fallback_url.clear();
    _lobby.set_endpoint(endpoint);
    _lobby.match_login(key);
}

bool MatchHostLobbyClient::accepted() const { return _lobby.match_server; }

// An id that is absent or not an integer, such as the text "12", gives 0 instead of throwing.
int64_t MatchHostLobbyClient::match_id() const {
    const auto& m = _lobby.ranked_match;
    auto it = m.find("id");
    return it != m.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

bool MatchHostLobbyClient::ranked() const { return _lobby.is_ranked(); }

bool MatchHostLobbyClient::offers_relay() const { return _lobby.is_online() && _lobby.relay_supported(); }

bool MatchHostLobbyClient::is_open() const { return _lobby.is_online(); }

void MatchHostLobbyClient::send(const nlohmann::json& msg) { _lobby.send(msg); }

}  // namespace qel
