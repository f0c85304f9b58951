/*
 * Forwards each call to the LobbyClient it refers to and keeps no state, so that client must
 * outlive it.
 */
#include "LobbyAchievementReports.h"

#include "online/LobbyClient.h"

namespace qel {

bool LobbyAchievementReports::logged_in() const { return _lobby.is_logged_in(); }

bool LobbyAchievementReports::is_ranked() const { return _lobby.is_ranked(); }

void LobbyAchievementReports::report_achievements(const nlohmann::json& report) { _lobby.report_achievements(report); }

}  // namespace qel
