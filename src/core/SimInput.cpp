#include "core/SimInput.h"

#include <cmath>
#include <string>

#include "core/WorldClick.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

bool SimInput::keys_blocked = false;
TouchSource* SimInput::touch = nullptr;
int64_t SimInput::_held = 0;
int64_t SimInput::_pressed = 0;
int64_t SimInput::_released = 0;
Vec2 SimInput::_pointer{};
json SimInput::_commands = json::array();
json SimInput::_queue = json::array();
bool SimInput::_click_taken = false;
bool SimInput::_touch_prev_fire = false;
int32_t SimInput::_arena_w = 0;
int32_t SimInput::_arena_h = 0;

namespace {

// Collects what was wrong with one outside sample, for a single log line.
class Complaints {
public:
    void add(std::string_view what) {
        if (!_text.empty()) _text += "; ";
        _text += what;
    }
    bool any() const { return !_text.empty(); }
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

// A mask field: an integer whose bits beyond the known actions are dropped.
int64_t read_mask(const json& v, const char* name, Complaints& bad) {
    if (!v.is_number_integer()) {
        bad.add(std::string(name) + " is not an integer");
        return 0;
    }
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(SimInput::ALL_ACTIONS)) {
        bad.add(std::string(name) + " has unknown bits");
        return static_cast<int64_t>(v.get<uint64_t>() & static_cast<uint64_t>(SimInput::ALL_ACTIONS));
    }
    const int64_t m = v.get<int64_t>();
    if ((m & ~SimInput::ALL_ACTIONS) != 0) {
        bad.add(std::string(name) + " has unknown bits");
        return m & SimInput::ALL_ACTIONS;
    }
    return m;
}

// A pointer component: a finite number, or nothing.
bool read_coord(const json& v, const char* name, double& out, Complaints& bad) {
    if (!v.is_number()) {
        bad.add(std::string(name) + " is not a number");
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
        bad.add(std::string(name) + " is not finite");
        return false;
    }
    out = d;
    return true;
}

bool command_is_sound(const json& c) {
    if (!c.is_array() || c.size() != 2) return false;
    if (!c[0].is_string() || c[0].get_ref<const std::string&>().size() > SimInput::MAX_COMMAND_NAME) return false;
    if (!c[1].is_array() || c[1].size() > SimInput::MAX_COMMAND_ARGS) return false;
    for (const json& a : c[1]) {
        if (!a.is_number()) return false;
        if (a.is_number_float() && !std::isfinite(a.get<double>())) return false;
    }
    return true;
}

double clamp_to(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Halves away from zero.
int64_t round_half_away(double v) { return static_cast<int64_t>(std::round(v)); }

}  // namespace

int64_t SimInput::_bit(std::string_view action) {
    for (size_t i = 0; i < ACTIONS.size(); ++i) {
        if (ACTIONS[i] == action) return int64_t{1} << i;
    }
    return 0;
}

bool SimInput::is_action_pressed(std::string_view action) { return (_held & _bit(action)) != 0; }
bool SimInput::is_action_just_pressed(std::string_view action) { return (_pressed & _bit(action)) != 0; }
bool SimInput::is_action_just_released(std::string_view action) { return (_released & _bit(action)) != 0; }
Vec2 SimInput::mouse() { return _pointer; }
bool SimInput::world_click() { return (_pressed & FIRE) != 0 && !_click_taken; }
void SimInput::take_click() { _click_taken = true; }
const json& SimInput::commands() { return _commands; }

void SimInput::push(std::string_view command, json args) {
    if (!args.is_array()) args = json::array();
    _queue.push_back(json::array({std::string(command), std::move(args)}));
}

void SimInput::drop_queued() { _queue = json::array(); }

void SimInput::set_arena_size(int32_t width, int32_t height) {
    _arena_w = width > 0 ? width : 0;
    _arena_h = height > 0 ? height : 0;
}

SimInput::Bounds SimInput::_pointer_bounds() {
    if (_arena_w > 0 && _arena_h > 0) {
        return Bounds{-POINTER_MARGIN, -POINTER_MARGIN, static_cast<double>(_arena_w) + POINTER_MARGIN,
                      static_cast<double>(_arena_h) + POINTER_MARGIN};
    }
    return Bounds{-POINTER_LIMIT, -POINTER_LIMIT, POINTER_LIMIT, POINTER_LIMIT};
}

bool SimInput::within_pointer_bounds(double x, double y) {
    const Bounds b = _pointer_bounds();
    return x >= b.lo_x && x <= b.hi_x && y >= b.lo_y && y <= b.hi_y;
}

Vec2 SimInput::clamp_pointer(double x, double y) {
    const Bounds b = _pointer_bounds();
    return Vec2{static_cast<float>(clamp_to(x, b.lo_x, b.hi_x)), static_cast<float>(clamp_to(y, b.lo_y, b.hi_y))};
}

json SimInput::live_sample(const InputDevice& device) {
    int64_t held = 0, pressed = 0, released = 0;
    for (size_t i = 0; i < ACTIONS.size(); ++i) {
        const std::string_view a = ACTIONS[i];
        if (!device.defines(a)) continue;
        const int64_t b = int64_t{1} << i;
        if (device.is_down(a)) held |= b;
        if (device.went_down(a)) pressed |= b;
        if (device.went_up(a)) released |= b;
    }
    if (keys_blocked) {
        held &= ~KEYBOARD_ACTIONS;
        pressed &= ~KEYBOARD_ACTIONS;
        released &= ~KEYBOARD_ACTIONS;
    }
    if (WorldClick::is_swallowed()) pressed &= ~FIRE;

    Vec2 p{};
    if (touch != nullptr) {
        held &= ~FIRE;
        pressed &= ~FIRE;
        released &= ~FIRE;
        const bool down = touch->take_fire();
        if (down) held |= FIRE;
        if (down && !_touch_prev_fire) pressed |= FIRE;
        if (_touch_prev_fire && !down) released |= FIRE;
        _touch_prev_fire = down;
        p = touch->pointer_world();
    } else if (const std::optional<Vec2> wp = device.world_pointer()) {
        p = *wp;
    }

    json cmds = std::move(_queue);
    _queue = json::array();
    if (!cmds.is_array()) cmds = json::array();

    // Round first, then clamp: the clamp bounds are whole numbers, so the
    // sample carries exactly what apply() will make current here and on peers.
    const double px = std::isfinite(p.x) ? static_cast<double>(round_half_away(clamp_to(p.x, -2.0 * POINTER_LIMIT, 2.0 * POINTER_LIMIT))) : 0.0;
    const double py = std::isfinite(p.y) ? static_cast<double>(round_half_away(clamp_to(p.y, -2.0 * POINTER_LIMIT, 2.0 * POINTER_LIMIT))) : 0.0;
    const Vec2 c = clamp_pointer(px, py);
    return json::array({held, pressed, released, static_cast<int64_t>(c.x), static_cast<int64_t>(c.y), std::move(cmds)});
}

bool SimInput::apply(const json& sample) {
    Complaints bad;
    int64_t held = 0, pressed = 0, released = 0;
    double px = _pointer.x, py = _pointer.y;
    json cmds = json::array();

    if (!sample.is_array()) {
        bad.add("not an array");
    } else {
        const size_t n = sample.size();
        if (n < 5) bad.add("only " + std::to_string(n) + " fields");
        if (n > 0) held = read_mask(sample[0], "held", bad);
        if (n > 1) pressed = read_mask(sample[1], "pressed", bad);
        if (n > 2) released = read_mask(sample[2], "released", bad);
        double v = 0.0;
        if (n > 3 && read_coord(sample[3], "pointer x", v, bad)) px = v;
        if (n > 4 && read_coord(sample[4], "pointer y", v, bad)) py = v;
        if (n > 5) {
            const json& list = sample[5];
            if (!list.is_array()) {
                bad.add("commands is not a list");
            } else {
                size_t dropped = 0;
                for (const json& c : list) {
                    if (cmds.size() < MAX_COMMANDS && command_is_sound(c)) {
                        cmds.push_back(c);
                    } else {
                        ++dropped;
                    }
                }
                if (dropped > 0) bad.add(std::to_string(dropped) + " malformed or surplus commands dropped");
            }
        }
    }

    const Vec2 clamped = clamp_pointer(px, py);
    if (!within_pointer_bounds(px, py)) bad.add("pointer clamped to the arena");

    _held = held;
    _pressed = pressed;
    _released = released;
    _pointer = clamped;
    _commands = std::move(cmds);
    _click_taken = false;

    if (bad.any()) {
        Log::warn("SimInput: input sample repaired (", bad.text(), ")");
        return false;
    }
    return true;
}

json SimInput::idle_sample() {
    return json::array({0, 0, 0, static_cast<int64_t>(std::trunc(_pointer.x)),
                        static_cast<int64_t>(std::trunc(_pointer.y)), json::array()});
}

void SimInput::reset() {
    keys_blocked = false;
    touch = nullptr;
    _held = _pressed = _released = 0;
    _pointer = Vec2{};
    _commands = json::array();
    _queue = json::array();
    _click_taken = false;
    _touch_prev_fire = false;
    _arena_w = _arena_h = 0;
    WorldClick::reset();
}

}  // namespace qel
