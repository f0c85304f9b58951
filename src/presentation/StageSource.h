#pragma once
// What the match stages read of the match, and the few calls they make on
// it, gathered in one place: `of(game)` fills it from a running match, tests
// fill it by hand. Every entry has a neutral answer when left empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "presentation/ResultsSource.h"

namespace qel {

class Game;

// A figure's recoloured pictures, by piece ("robe", "head", ..., "foot_back",
// "foot_front"), the 24 mouths and the outfit's own mouth.
struct StageFigure {
    std::vector<std::pair<std::string, TextureHandle>> pieces;
    std::vector<TextureHandle> mouths;
    TextureHandle mouth;
    bool mouth_chosen = false;
    int robe_index = -1;
    int beard_index = -1;
    TextureHandle piece(std::string_view part) const;
};

struct StageSource {
    int seats = 0;
    std::function<bool(int seat)> has_wendrel;
    std::function<std::string(int seat)> name;
    // 1 arcane form due (or in it), 2 flame form due (or in it), 0 plain.
    std::function<int(int seat)> form;
    // The seat colour for a form state.
    std::function<Color(int seat, int form)> colour;
    std::function<StageFigure(int seat, int form)> figure;
    std::function<int()> first_turn_seat;
    // (spell id, icon) of the seat's book in order.
    std::function<std::vector<std::pair<int, TextureHandle>>(int seat)> book;
    bool online = false;
    int local_player_id = 0;
    bool team_mode = false;
    std::vector<int> player_teams;
    int64_t sim_seed = 0;
    std::function<int64_t()> sim_frame;
    std::function<int()> turn_number;
    // The entrances (which release the intro hold when done); none: release_hold.
    std::function<void()> play_entrances;
    std::function<void()> release_hold;
    std::function<void()> return_to_hub;
    // The lobby connection: open, and the log sender (false: refused as too big).
    std::function<bool()> lobby_online;
    std::function<bool(const std::string& note)> send_logs;
    std::shared_ptr<const ResultsSource> results = std::make_shared<ResultsSource>();

    static StageSource of(Game& game);
};

}  // namespace qel
