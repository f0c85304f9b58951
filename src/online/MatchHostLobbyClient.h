#pragma once
// The match host's lobby connection over the lobby client: one address, no
// fallback, and the one-time key presented after "hello".

#include "online/MatchHost.h"

namespace qel {

class LobbyClient;

class MatchHostLobbyClient : public MatchHostLobby {
public:
    explicit MatchHostLobbyClient(LobbyClient& lobby) : _lobby(lobby) {}
    void login(const std::string& url, const std::string& key) override;
    bool accepted() const override;
    int64_t match_id() const override;
    bool ranked() const override;
    bool offers_relay() const override;
    bool is_open() const override;
    void send(const nlohmann::json& msg) override;

private:
    LobbyClient& _lobby;
};

}  // namespace qel
