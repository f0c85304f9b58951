#pragma once
// The staff switch's lobby: whether the lobby connection is logged in with a
// staff role ("mod", "admin" or "dev"). A connection that is down or not
// logged in answers false, so the switch is not offered.

#include <optional>

#include "forms/StaffMode.h"
#include "online/LobbyClient.h"

namespace qel {

class LobbyStaff : public StaffLobby {
public:
    explicit LobbyStaff(const LobbyClient& lobby) : _lobby(lobby) {}
    std::optional<bool> is_staff() const override { return _lobby.is_staff(); }

private:
    const LobbyClient& _lobby;
};

}  // namespace qel
