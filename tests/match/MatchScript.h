#pragma once
// A scripted seat for scenario runs: each turn walks, jumps and then ends
// by a skip, or by letting the turn clock run out. The script reads only the
// match state, so a replay of its log meets the same decisions.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/SimInput.h"
#include "match/Game.h"
#include "match/InputLog.h"

namespace qel::test {

inline std::shared_ptr<Image> script_arena() {
    const int w = 1280, h = 480;
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x) {
        // Rolling hills with a step, so walks climb and fall.
        const int top = 330 + ((x / 64) % 4) * 10 - (x > 600 && x < 700 ? 40 : 0);
        for (int y = top; y < h; ++y) img->set_pixel(x, y, Color8{100, 130, 70, 255});
    }
    return img;
}

class MatchScript {
public:
    nlohmann::json next(Game& g, double& wall) {
        if (g.turns().number() != _turn || g.turn_phase() != TurnPhase::MOVE) {
            if (g.turns().number() != _turn) {
                _turn = g.turns().number();
                _ticks = 0;
            }
            return idle();
        }
        ++_ticks;
        const int kind = _turn % 4;
        int64_t held = 0, pressed = 0;
        if (_ticks < 40) held = (kind % 2 == 0) ? bit("move_right") : bit("move_left");
        if (_ticks == 20 && kind != 3) pressed = held |= bit("high_jump");
        if (_ticks == 45 && kind == 2) pressed = held |= bit("long_jump");
        if (_ticks == 90) {
            if (kind == 1) {
                // This turn ends by the clock.
                wall += 10.0;
            } else {
                return with("skip");
            }
        }
        return nlohmann::json::array({held, pressed, 0, 200 + _turn * 7, 150, nlohmann::json::array()});
    }

private:
    static int64_t bit(std::string_view a) { return SimInput::_bit(a); }
    static nlohmann::json idle() { return nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()}); }
    static nlohmann::json with(const std::string& name) {
        nlohmann::json s = idle();
        s[5].push_back(nlohmann::json::array({name, nlohmann::json::array()}));
        return s;
    }
    int _turn = -1;
    int _ticks = 0;
};

}  // namespace qel::test
