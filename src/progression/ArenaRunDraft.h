#pragma once
// The player's ranked arena run as a draft source: the run is drafted on the
// lobby server, one pick at a time; this adapter shows its record (book,
// offers, kind, bonus, done) to the draft screen and sends the picks. One
// seat, no timer, no bots.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"
#include "progression/DraftSource.h"

namespace qel {

class LobbyClient;

class ArenaRunDraft : public Node, public DraftSource {
public:
    static constexpr size_t MAX_LIST = 24;
    static constexpr size_t MAX_OFFERS = 8;
    static constexpr int MAX_ID = 4095;
    static constexpr size_t MAX_KIND_NAME = 32;

    explicit ArenaRunDraft(LobbyClient& lobby);
    ~ArenaRunDraft() override;

    double pick_seconds() const override { return 0.0; }
    double seconds_left(int seat) const override {
        (void)seat;
        return -1.0;
    }
    // Sends the pick with the book's size as its round.
    void choose(int seat, int index) override;

    bool online() const override { return true; }
    int local_player_id() const override { return 0; }
    std::map<int, int> bots() const override { return {}; }
    std::string player_name(int seat) const override;

    // Takes a run record as the lobby sent it; a bad one keeps the last view.
    bool take(const nlohmann::json& run);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    LobbyClient& _lobby;
    ConnectionId _listening = 0;
};

}  // namespace qel
