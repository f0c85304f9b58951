#pragma once
// The achievement report of a finished match goes to the lobby this client
// is logged in to; offline nothing is reported.

#include "progression/Achievements.h"

namespace qel {

class LobbyClient;

class LobbyAchievementReports : public AchievementReportSink {
public:
    explicit LobbyAchievementReports(LobbyClient& lobby) : _lobby(lobby) {}
    bool logged_in() const override;
    bool is_ranked() const override;
    void report_achievements(const nlohmann::json& report) override;

private:
    LobbyClient& _lobby;
};

}  // namespace qel
