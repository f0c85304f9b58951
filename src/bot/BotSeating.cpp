/*
 * Connects computer players to a match by filling in the match's ports. Each installer copies the
 * current ports, sets its own entries and binds the copy back, so the other entries carry over.
 * The bot and its persona record take their spells from the same loadout call and thus agree.
 */
#include "bot/BotSeating.h"

#include <memory>

#include "bot/BotPlayer.h"
#include "bot/BotProfiles.h"
#include "match/Game.h"
#include "platform/os/Device.h"

namespace qel {

namespace {

// Adds the profile's book and name, which the plain bot leaves empty.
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

BotSeating::Machine BotSeating::this_machine() { return Machine{false, Device::is_mobile()}; }

int64_t BotSeating::budget_usec(const Machine& machine) {
    // Tested first, so a host that is also marked mobile gets the host's budget.
    if (machine.dedicated_host) return BotPlayer::THINK_BUDGET_HOST_USEC;
    if (machine.mobile) return BotPlayer::THINK_BUDGET_MOBILE_USEC;
    return BotPlayer::THINK_BUDGET_USEC;
}

void BotSeating::install_personas(Game& game) {
    MatchPorts ports = game.ports();
    ports.bot_profile_deal = [](int count, int64_t salt) { return BotProfiles::dealt(count, salt); };
    ports.bot_persona = [](int profile, int level) {
        nlohmann::json book = nlohmann::json::array();
        for (int id : BotPlayer::loadout_for(level, profile)) book.push_back(id);
        return nlohmann::json{{"name", BotProfiles::display_name(profile)},
                              {"outfit", BotProfiles::outfit(profile)},
                              {"book", book}};
    };
    game.bind(std::move(ports));
}

void BotSeating::install(Game& game, BotClock clock, Machine machine) {
    install_personas(game);
    const int64_t budget = budget_usec(machine);
    // Read again after install_personas: an earlier copy would lack the persona ports just bound.
    MatchPorts ports = game.ports();
    // Captures by value, because the factory is called after install's parameters are gone.
    ports.bot_factory = [clock, budget, machine](int seat, int level, int profile, int difficulty) {
        auto bot = std::make_shared<SeatedBot>(seat, level, profile);
        bot->difficulty = difficulty;
        bot->think_budget_usec = budget;
        bot->mobile = machine.mobile && !machine.dedicated_host;
        bot->clock = clock;
        return bot;
    };
    game.bind(std::move(ports));
}

}  // namespace qel
