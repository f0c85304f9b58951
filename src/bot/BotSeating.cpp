#include "bot/BotSeating.h"

#include <memory>

#include "bot/BotPlayer.h"
#include "bot/BotProfiles.h"
#include "match/Game.h"

namespace qel {

namespace {

class SeatedBot : public BotPlayer {
public:
    SeatedBot(int seat, int level, int profile) : BotPlayer(seat, level), _profile(profile) {}
    std::vector<int64_t> book() const override {
        std::vector<int64_t> out;
        for (int id : loadout_for(level, _profile)) out.push_back(id);
        return out;
    }
    std::string display_name() const override { return BotProfiles::display_name(_profile); }

private:
    int _profile;
};

}  // namespace

void BotSeating::install(Game& game, BotClock clock, int64_t budget_usec) {
    game.bot_profile_deal = [](int count, int64_t salt) { return BotProfiles::dealt(count, salt); };
    game.bot_factory = [clock, budget_usec](int seat, int level, int profile, int difficulty) {
        auto bot = std::make_shared<SeatedBot>(seat, level, profile);
        bot->difficulty = difficulty;
        bot->think_budget_usec = budget_usec;
        bot->clock = clock;
        return bot;
    };
}

}  // namespace qel
