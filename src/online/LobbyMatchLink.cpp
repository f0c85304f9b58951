/*
 * Passes a match's ranked calls to the borrowed lobby client, counting as ranked only while logged
 * in.
 */
#include "online/LobbyMatchLink.h"

#include "online/LobbyClient.h"

namespace qel {

bool LobbyMatchLink::is_ranked() const { return _lobby.is_logged_in() && _lobby.is_ranked(); }

void LobbyMatchLink::report_result(const std::string& winner) { _lobby.report_result(winner); }

void LobbyMatchLink::match_leave() { _lobby.match_leave(); }

}  // namespace qel
