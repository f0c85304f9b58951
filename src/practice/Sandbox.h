#pragma once
// The sandbox: an offline practice match where nothing runs out and nobody
// dies. Seat 0 plays; seat 1 is the dummy, which takes no turn unless the
// player chooses to play it. Every tick cooldowns are cleared and, in MOVE,
// charges refilled and fallen or sunk seats stood up again near their start.
//
// The panel's buttons change the match directly rather than through the
// input samples: the sandbox is offline and never recorded, so no peer or
// replay has to agree with them. Only the switch of who plays goes through a
// queued "skip", because it ends the turn.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Vec2.h"
#include "match/PracticeRules.h"
#include "platform/scene/Node.h"

namespace qel {

class Game;
class MapRegistry;
class Player;

class Sandbox : public Node, public PracticeRules {
public:
    static constexpr int DUMMY = 1;
    static constexpr int START_HP = 250;
    static constexpr const char* DUMMY_NAME = "Dummy";
    static constexpr const char* PLACE_HINT = "Click where the dummy should stand   (right-click: cancel)";
    static constexpr const char* SWITCH_TIP = "Take the dummy's turn: you control it, then the turn comes back to you.";
    // Registry key counting reloads for want of a standing spot in this sandbox start.
    static constexpr const char* RELOADS_KEY = "sandbox_reloads";
    static constexpr int MAX_RELOADS = 1;

    // The game settings record of a sandbox match.
    static nlohmann::json settings_for();
    // Writes the settings for a sandbox; the caller opens the match screen
    // with them on the arena it picked.
    static void start(MapRegistry& reg);

    Sandbox();
    void setup(Game& g);

    void tick(Game& g) override;
    bool seat_plays(const Game& g, int seat, bool standing) const override;

    // Restores a seat (out of the tower, up, full health, near its start);
    // false when no spot was found.
    bool restore(Game& g, int seat);
    // The panel's actions.
    void reset_dummy(Game& g);
    void heal_me(Game& g);
    bool switch_player(Game& g);
    bool remove_dummy(Game& g);
    void start_placing(Game& g);
    // A left press at p while placing; false (placing goes on) when refused.
    bool place_dummy(Game& g, Vec2 p);
    void cancel_placing() { placing = false; }
    // The reticle's rule: the dummy's disc standing on p is a valid spot.
    bool spot_valid(Game& g, Vec2 p) const;

    // Button states.
    std::string switch_label(const Game& g) const;
    bool switch_disabled(const Game& g) const;
    std::string remove_label() const { return removed ? "Place Dummy" : "Remove Dummy"; }
    bool remove_disabled(const Game& g) const;

    // State.
    Game* game = nullptr;
    bool begun = false;
    std::vector<Vec2> start_spots;
    int dummy_hp = START_HP;
    bool dummy_plays = false;
    bool removed = false;
    bool placing = false;
    std::string health_line;
    int reloads_asked = 0;
    // The seat left down because no spot was found after the one reload.
    std::vector<int> left_down;

private:
    void _begin(Game& g);
    void _update_health_line(Game& g);
    void _dummy_line(const Player& d);
    void _bring_back(Game& g, int seat);
};

}  // namespace qel
