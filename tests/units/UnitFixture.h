#pragma once
// Small arenas and scripted input samples for the unit tests.

#include <initializer_list>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/SimInput.h"
#include "platform/image/Image.h"
#include "support/HeadlessMatch.h"

namespace qel::test {

// Ground from row `ground` down over the whole width; `steps` raises columns
// from x = step_x on by `step_h` pixels per `step_w` columns.
inline std::shared_ptr<Image> flat_arena(int w, int h, int ground, int step_x = -1, int step_w = 16, int step_h = 0) {
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x) {
        int top = ground;
        if (step_x >= 0 && x >= step_x) top -= ((x - step_x) / step_w + 1) * step_h;
        for (int y = std::max(top, 0); y < h; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    }
    return img;
}

// Solid everywhere but a pocket (a cave) of the given box.
inline std::shared_ptr<Image> cave_arena(int w, int h, int x0, int y0, int x1, int y1) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(x >= x0 && x < x1 && y >= y0 && y < y1)) img->set_pixel(x, y, Color8{90, 90, 90, 255});
    return img;
}

class Sample {
public:
    Sample& hold(std::string_view a) {
        _held |= SimInput::_bit(a);
        return *this;
    }
    Sample& press(std::string_view a) {
        _held |= SimInput::_bit(a);
        _pressed |= SimInput::_bit(a);
        return *this;
    }
    Sample& at(double x, double y) {
        _x = x;
        _y = y;
        return *this;
    }
    Sample& command(std::string_view name, nlohmann::json args) {
        _commands.push_back(nlohmann::json::array({std::string(name), std::move(args)}));
        return *this;
    }
    operator nlohmann::json() const { return nlohmann::json::array({_held, _pressed, 0, _x, _y, _commands}); }

private:
    int64_t _held = 0;
    int64_t _pressed = 0;
    double _x = 0.0;
    double _y = 0.0;
    nlohmann::json _commands = nlohmann::json::array();
};

inline nlohmann::json idle() { return Sample(); }

// Runs idle ticks until the wendrel stands (at most `limit`).
inline void settle(HeadlessMatch& m, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        bool all = true;
        for (int s = 0; s < m.seat_count(); ++s) {
            const Player* p = m.player(s);
            if (p->mover && !p->mover->on_ground) all = false;
        }
        if (all && i > 2) return;
        m.tick(idle());
    }
}

}  // namespace qel::test
