#pragma once
// The match's ranked reports over this process's lobby client.

#include "match/MatchLobby.h"

namespace qel {

class LobbyClient;

class LobbyMatchLink : public MatchLobby {
public:
    explicit LobbyMatchLink(LobbyClient& lobby) : _lobby(lobby) {}
    bool is_ranked() const override;
    void report_result(const std::string& winner) override;
    void match_leave() override;

private:
    LobbyClient& _lobby;
};

}  // namespace qel
