// The touch controls' layout, states, event passes, gestures and cast step.
#include <algorithm>
#include <cmath>

#include "core/LocalInput.h"
#include "match/Game.h"
#include "platform/gfx/Camera2D.h"
#include "platform/input/InputMap.h"
#include "platform/input/InputRouter.h"
#include "platform/log/Log.h"
#include "presentation/GameCamera.h"
#include "presentation/TouchControls.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

// Range checks alone do not catch a NaN, because every comparison such as x <= 0 is false for it.
bool finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
float len(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TouchControls::TouchControls() : CanvasItem("TouchControls") { set_process(true); }

// LocalInput holds a plain pointer to this object, so it has to be unhooked before the memory
// goes.
TouchControls::~TouchControls() { detach(); }

// May be called again. The router's emulation setting is saved only when the router is a different
// one; saving it twice would record the forced true as the setting to give back. A former router
// gets its own setting back first.
void TouchControls::attach(LocalInput& input, InputRouter* router, bool mobile) {
    _registered = &input;
    input.touch = this;
    if (mobile != _mobile) {
        _mobile = mobile;
        // The safe rectangle depends on _mobile, so the buttons must be placed again. Before the
        // first valid set_size there is nothing to place.
        if (_size.x > 0 && _size.y > 0) _layout();
    }
    if (router && !mobile && _router.get() != router) {
        if (InputRouter* was = _router.get()) was->set_emulate_touch_from_mouse(_router_emulated_before);
        _router = router;
        _router_emulated_before = router->emulates_touch_from_mouse();
        router->set_emulate_touch_from_mouse(true);
    }
}

// Runs on leaving the tree and again from the destructor, so each step clears what it has undone
// and a second call changes nothing.
void TouchControls::detach() {
    // Another object may have registered itself since, and its pointer must be left alone.
    if (_registered && _registered->touch == this) _registered->touch = nullptr;
    _registered = nullptr;
    if (InputRouter* r = _router.get()) r->set_emulate_touch_from_mouse(_router_emulated_before);
    _router.reset();
    // Held actions are let go before the counts are dropped. In the other order the input map
    // would keep them pressed with no finger left to release them.
    for (auto& [id, n] : _button_fingers)
        if (n > 0) _release(id);
    _button_fingers.clear();
    _finger_button.clear();
    if (charge_preview && _previewed) charge_preview(false, 0);
    _previewed = nullptr;
}

void TouchControls::on_exit_tree() { detach(); }

// Queued values go first, one per call, then the held state. A tap on the cast button queues true
// and false together, and this spreads them over two calls so the reader sees both the press and
// the release.
bool TouchControls::take_fire() {
    if (!_fire_queue.empty()) {
        const bool f = _fire_queue.front();
        _fire_queue.erase(_fire_queue.begin());
        return f;
    }
    return _held_fire;
}

// Without an attached camera the tree's current one is used, and without either the screen point
// is returned as it is.
Vector2 TouchControls::_screen_to_world(Vector2 at) const {
    const Camera2D* cam = camera;
    if (!cam && tree()) cam = Camera2D::current(tree());
    return cam ? cam->screen_to_world(at) : at;
}

Vec2 TouchControls::pointer_world() {
    const Vector2 w = _screen_to_world(pointer);
    return Vec2{w.x, w.y};
}

// Moves a point up, as y grows downward, so that the finger does not cover it. At a height of 1080
// this is 119 pixels.
Vector2 TouchControls::lift() const { return {0, -std::round(0.11f * _size.y)}; }

// A refused size leaves the previous layout in force. The same size again returns early, which
// spares the buttons a new layout.
void TouchControls::set_size(Vector2 size) {
    if (!finite(size) || size.x <= 0 || size.y <= 0) {
        Log::warn("TOUCH ", "ignoring an overlay size of ", size.x, " x ", size.y);
        return;
    }
    if (size.x == _size.x && size.y == _size.y) return;
    _size = size;
    _layout();
}

// The small buttons on the right have their centres 1.5 S from the edge and take touches 1.25 S
// around them, which makes 2.75 S. At a height of 1080, S is 56 and the result is 162.
float TouchControls::right_column_width() const {
    const float S = std::round(0.052f * _size.y);
    return 2.75f * S + 8.0f;
}

// Measured from the home places and without asking shown(), so the width stays the same while
// buttons come and go.
float TouchControls::right_side_width() const {
    constexpr float GAP = 8.0f;
    float left = _size.x - right_column_width();
    for (const Button& b : _buttons)
        if (b.home.x > _size.x / 2) left = std::min(left, b.home.x - 1.25f * b.radius);
    // The grab area reaches 0.6 of the track's width past its sides; the percentage sits inside it.
    if (_slider.size.x > 0) left = std::min(left, _slider.position.x - 0.6f * _slider.size.x);
    return std::max(0.0f, _size.x - left + GAP);
}

// Scales the safe area from window pixels to overlay units. With a window 2400 wide and an overlay
// 1200 wide, an inset of 100 becomes 50. Any missing or unusable input gives the whole overlay.
Rect2 TouchControls::safe_rect_for(std::optional<Rect2> window_safe, Vector2 window, Vector2 overlay, bool mobile) {
    const Rect2 whole{0, 0, overlay.x, overlay.y};
    if (!mobile || !window_safe || !finite(window) || window.x <= 0 || window.y <= 0) return whole;
    const Rect2 w = *window_safe;
    if (!finite(w.position) || !finite(w.size) || w.size.x <= 0 || w.size.y <= 0) return whole;
    const auto sx = [&](float x) { return x * overlay.x / window.x; };
    const auto sy = [&](float y) { return y * overlay.y / window.y; };
    const float left = std::clamp(sx(w.position.x), 0.0f, overlay.x);
    const float top = std::clamp(sy(w.position.y), 0.0f, overlay.y);
    // Clamping from left upward keeps the width from going negative when the area lies outside the
    // overlay.
    const float right = std::clamp(sx(w.position.x + w.size.x), left, overlay.x);
    const float bottom = std::clamp(sy(w.position.y + w.size.y), top, overlay.y);
    // A safe area that leaves nothing is taken as none.
    if (right <= left || bottom <= top) return whole;
    return Rect2{left, top, right - left, bottom - top};
}

Rect2 TouchControls::safe_rect() const {
    const std::optional<Rect2> area = safe_area ? safe_area() : std::nullopt;
    // Without a window size the overlay's own is used, which makes the scale 1.
    const Vector2 window = window_pixels ? window_pixels() : _size;
    return safe_rect_for(area, window, _size, _mobile);
}

void TouchControls::_layout() {
    const float H = _size.y;
    const float B = std::round(0.075f * H), S = std::round(0.052f * H), M = 0.6f * H;
    const Rect2 safe = safe_rect();
    const float L = safe.position.x, R = safe.position.x + safe.size.x;
    // Some buttons share a place: cast lies on high_jump, and retarget and far lie on long_jump.
    // This works because shown() hides both jumps whenever the slider or a click cast is on.
    _buttons = {
        {"move_left", {L + 1.4f * B, M}, B, "move_left", "left", {}},
        {"move_right", {L + 3.8f * B, M}, B, "move_right", "right", {}},
        {"cancel", {L + 1.4f * B, M - 2.6f * B}, S, "cancel_aim", "cross", {}},
        {"long_jump", {R - 1.4f * B, M}, B, "long_jump", "long", {}},
        {"high_jump", {R - 3.8f * B, M}, B, "high_jump", "up", {}},
        {"cycle", {R - 1.5f * S, M - 2 * B}, S, "", "cycle", {}},
        {"menu", {R - 1.5f * S, M - 2 * B - 2.3f * S}, S, "", "menu", {}},
        {"cast", {R - 3.8f * B, M}, B, "", "cast", {}},
        {"retarget", {R - 1.4f * B, M}, B, "", "target", {}},
        {"far", {R - 1.4f * B, M}, B, "", "far", {}},
    };
    for (Button& b : _buttons) b.home = b.centre;
    const float W = std::round(0.8f * B), T = safe.position.y + 0.12f * H;
    // The track ends 1.6 B above the cast button's centre and is at least B high. At a height of
    // 1080 with no top inset, B is 81, M is 648 and T is 129.6, so the track is 389 high.
    _slider = Rect2{std::round(R - 3.8f * B - W / 2), std::round(T), W, std::round(std::max(B, M - 1.6f * B - T))};
    // No computed shift is negative, so this value makes _keep_clear apply its result to the fresh
    // buttons even if the shift is the same as before.
    _shift = -1;
    _keep_clear();
}

// Slides the three left buttons to the right until their touch areas miss the circle, given as x,
// y and radius. All three take the largest shift needed, which keeps their spacing. A radius of
// zero sends them home.
void TouchControls::_keep_clear() {
    if (!familiar_circle) return;
    const auto circle = familiar_circle();
    float shift = 0;
    if (circle[2] > 0)
        for (const Button& b : _buttons) {
            if (b.id != "move_left" && b.id != "move_right" && b.id != "cancel") continue;
            const float reach = circle[2] + 1.25f * b.radius + 4;
            const float dy = std::abs(b.home.y - circle[1]);
            // Solves for the x at which the two circles just clear. With the circle at x 100 and
            // radius 60, and a button of radius 40 level with it at x 150, reach is 114 and the
            // shift is 64.
            if (dy < reach) shift = std::max(shift, circle[0] + std::sqrt(reach * reach - dy * dy) - b.home.x);
        }
    if (shift == _shift) return;
    _shift = shift;
    for (Button& b : _buttons)
        if (b.id == "move_left" || b.id == "move_right" || b.id == "cancel") b.centre = {b.home.x + shift, b.home.y};
}

// The result points into _buttons, so it holds only until _layout assigns a new list. An unknown
// id gives null.
const TouchControls::Button* TouchControls::button(const std::string& id) const {
    for (const Button& b : _buttons)
        if (b.id == id) return &b;
    return nullptr;
}

// Also the null check for game: the other queries call this first and then use the pointer freely.
bool TouchControls::_started() const { return game && game->game_started(); }

// The local_input callback, when set, decides alone; otherwise a current player who is not a bot
// counts as driving.
bool TouchControls::_driving() const {
    if (!_started()) return false;
    return local_input ? local_input() : !game->is_bot(game->current_player_index());
}

bool TouchControls::picking_point() const { return _started() && game->click_mode() != Game::NO_MODE; }

bool TouchControls::pick_open() const {
    return picking_point() || (_started() && game->turn_phase() == TurnPhase::AIM);
}

namespace {

// A selected creature decides alone, even if the player is aiming too. The click mode matters only
// in the player's case.
bool plain_aim(const Game& g) {
    const Player* p = g.unit_control().active_wendrel();
    if (Creature* m = g.unit_control().selected()) return m->phase == Creature::Phase::AIM && g.current_spell();
    return p && p->phase == Player::Phase::AIM && g.current_spell() && g.click_mode() == Game::NO_MODE;
}

bool fixed_strength(const Game& g) {
    if (const Creature* m = g.unit_control().selected()) return m->fixed_strength;
    const Player* p = g.unit_control().active_wendrel();
    return p && p->fixed_strength;
}

}  // namespace

// _driving() must come first, since it proves that game is set before its state is read.
bool TouchControls::slider_shown() const {
    if (!_driving() || game->state().game_over || (menu_open && menu_open())) return false;
    // Asked again although _driving() has passed, because the local_input callback can say yes
    // during a bot's turn.
    if (game->is_bot(game->current_player_index())) return false;
    return plain_aim(*game) && !fixed_strength(*game);
}

// Covers the casts that take a point and no strength: picking a point, or a plain aim of a unit
// whose strength is fixed. It holds the same guards as slider_shown().
bool TouchControls::click_cast() const {
    if (!_driving() || game->state().game_over || (menu_open && menu_open())) return false;
    if (game->is_bot(game->current_player_index())) return false;
    return picking_point() || (plain_aim(*game) && fixed_strength(*game));
}

bool TouchControls::needs_aim() const {
    return click_cast() && game->click_mode() != Game::CONFIRM && game->click_mode() != Game::TOWER;
}

bool TouchControls::arrow_spell() const {
    const Spell* s = _started() ? game->current_spell() : nullptr;
    return s && s->spell_category == SpellCategory::ARROW;
}

bool TouchControls::flash_spell() const {
    const Spell* s = _started() ? game->current_spell() : nullptr;
    return s && s->spell_id == FLASH_ID;
}

// Drawing and hit testing both go through this, so a hidden button takes no touches. The menu
// stays available on other players' turns and after the game is over; an unknown id is never
// shown.
bool TouchControls::shown(const std::string& id) const {
    if (!_started()) return false;
    if (id == "menu") return true;
    if (game->state().game_over || !_driving()) return false;
    const bool slider = slider_shown(), click = click_cast();
    if (id == "cancel") return pick_open();
    if (id == "cast") return slider || click;
    if (id == "retarget") return slider && arrow_spell();
    if (id == "far") return click && flash_spell();
    if (id == "move_left" || id == "move_right" || id == "long_jump" || id == "high_jump") return !slider && !click;
    if (id == "cycle") return game->turn_phase() == TurnPhase::MOVE || game->turn_phase() == TurnPhase::AIM;
    return false;
}

// Where touch areas overlap, the earlier button in the list wins.
const TouchControls::Button* TouchControls::_hit_button(Vector2 at) const {
    for (const Button& b : _buttons)
        if (shown(b.id) && len(at, b.centre) <= 1.25f * b.radius) return &b;
    return nullptr;
}

// first_pass calls this for the first finger on a button only. Buttons with an action hold it down
// in the input map until _release; the others act once, on the press.
void TouchControls::_press(const std::string& id) {
    const Button* b = button(id);
    if (!b) return;
    InputMap& map = input_map ? *input_map : InputMap::shared();
    if (!b->action.empty()) {
        map.press(b->action);
    } else if (id == "cycle") {
        if (local) local->push("cycle");
    } else if (id == "menu") {
        if (toggle_menu) toggle_menu();
    } else if (id == "cast") {
        cast_step();
    } else if (id == "retarget") {
        _retarget = !_retarget;
    } else if (id == "far") {
        _far = !_far;
        // The action stays pressed for as long as the toggle is on, not just while the finger is
        // down. A second tap or frame() releases it.
        if (map.has_action("far_flash")) _far ? map.press("far_flash") : map.release("far_flash");
    }
}

void TouchControls::_release(const std::string& id) {
    const Button* b = button(id);
    if (!b || b->action.empty()) return;
    InputMap& map = input_map ? *input_map : InputMap::shared();
    map.release(b->action);
}

// The bottom of the track is 0 and the top is 1. With the top at 130 and a height of 400, a touch
// at y 430 gives 0.25. The lower limit of 1 avoids dividing by zero before a layout exists.
void TouchControls::_set_power(float y) {
    const float bottom = _slider.position.y + _slider.size.y;
    power_frac = std::clamp((bottom - y) / std::max(1.0f, _slider.size.y), 0.0f, 1.0f);
}

// Claims touches that belong to the slider or a button, consumes them and returns true. A finger
// stays bound to what it pressed until it lifts, wherever it moves. The rest return false,
// unconsumed.
bool TouchControls::first_pass(InputEvent& event) {
    const TouchInput* t = event.as_touch();
    const DragInput* d = event.as_drag();
    if (!t && !d) return false;
    const int finger = t ? t->index : d->index;
    const Vector2 at = t ? t->position : d->position;
    if (!finite(at) || finger < 0) {
        Log::warn("TOUCH ", "dropping a touch event of finger ", finger, " at a position that is not a number");
        event.consume();
        return true;
    }
    // The slider is asked before the buttons, so its widened grab area wins where the two meet.
    // While one finger holds it, further fingers go on to the button test.
    if (t && t->pressed && _slider_finger < 0 && slider_shown()) {
        const float W = _slider.size.x;
        const Rect2 grab{_slider.position.x - 0.6f * W, _slider.position.y - 0.5f * W, _slider.size.x + 1.2f * W,
                         _slider.size.y + 0.8f * W};
        if (grab.contains(at)) {
            _slider_finger = finger;
            _set_power(at.y);
            event.consume();
            return true;
        }
    }
    // Tested without slider_shown(), so the finger is still followed and let go if the slider
    // disappears under it.
    if (finger == _slider_finger) {
        if (d) _set_power(at.y);
        if (t && !t->pressed) _slider_finger = -1;
        event.consume();
        return true;
    }
    if (t && t->pressed) {
        if (const Button* b = _hit_button(at)) {
            const std::string id = b->id;
            _finger_button[finger] = id;
            // Only the step from zero to one presses. A second finger on the same button adds to
            // the count without repeating the action.
            if (_button_fingers[id]++ == 0) _press(id);
            event.consume();
            return true;
        }
        return false;
    }
    const auto bound = _finger_button.find(finger);
    if (bound == _finger_button.end()) return false;
    if (t && !t->pressed) {
        // A copy is needed, because erasing the entry destroys the string it refers to.
        const std::string id = bound->second;
        _finger_button.erase(bound);
        if (--_button_fingers[id] <= 0) {
            _button_fingers[id] = 0;
            _release(id);
        }
    }
    event.consume();
    return true;
}

// Handles fingers on the open screen. The first one is the primary and its landing chooses the
// mode; a second can only turn a pan into a pinch. Positions are kept for each finger in _touches.
bool TouchControls::second_pass(InputEvent& event) {
    if (!_started()) return false;
    const TouchInput* t = event.as_touch();
    const DragInput* d = event.as_drag();
    if (!t && !d) return false;
    const int finger = t ? t->index : d->index;
    const Vector2 at = t ? t->position : d->position;
    if (!finite(at)) return false;
    if (t && t->pressed) {
        _touches[finger] = at;
        // The mode is chosen only when no other finger is down. If the primary lifts while others
        // stay, a new gesture has to wait until they are all gone.
        if (_touches.size() == 1) {
            _primary = finger;
            _lifted = false;
            if (_driving() && !game->state().game_over && !(menu_open && menu_open()) && pick_open()) {
                // An open pick with neither slider nor click cast becomes HOLD, where the fire
                // signal lasts as long as the finger is down.
                _mode = slider_shown() || click_cast() ? Mode::AIM : Mode::HOLD;
                if (_mode == Mode::AIM && _retarget && arrow_spell()) _mode = Mode::TARGET;
                // Picking a point or a homing target works above the finger. A plain aim with the
                // slider keeps the pointer right under it.
                _lifted = _mode == Mode::TARGET || (_mode == Mode::AIM && picking_point());
                if (_mode == Mode::HOLD) _held_fire = true;
                if (_mode == Mode::AIM) _aimed = true;
                if (_mode == Mode::TARGET) {
                    const Vector2 p{at.x + lift().x, at.y + lift().y};
                    _homing = _screen_to_world(p);
                }
            } else {
                _mode = Mode::PAN;
            }
            _primary_pos = at;
            // TARGET leaves the pointer alone, so choosing a homing point does not disturb the aim
            // already set.
            if (_mode != Mode::TARGET) pointer = _lifted ? Vector2{at.x + lift().x, at.y + lift().y} : at;
        } else if (_mode == Mode::PAN && _touches.size() >= 2) {
            auto it = _touches.begin();
            const Vector2 a = it->second, b = (++it)->second;
            _mode = Mode::PINCH;
            // The starting distance later divides the current one, so it may not be zero.
            _pinch_dist = std::max(1.0f, len(a, b));
            _pinch_zoom = camera ? camera->zoom().x : 1.0f;
        }
        return true;
    }
    if (t && !t->pressed) {
        // Fingers that were never recorded here, such as those first_pass claimed on landing, are
        // not handled.
        if (!_touches.erase(finger)) return false;
        if (finger == _primary) {
            const Vector2 p = _lifted ? Vector2{at.x + lift().x, at.y + lift().y} : at;
            if (_mode == Mode::TARGET) {
                _homing = _screen_to_world({at.x + lift().x, at.y + lift().y});
                // Retargeting is good for one touch; the next one aims again.
                _retarget = false;
            } else {
                pointer = p;
            }
            if (_mode == Mode::HOLD) _held_fire = false;
            _primary = -1;
            _mode = Mode::NONE;
            _lifted = false;
        } else if (_mode == Mode::PINCH) {
            // The primary is still down, so the gesture goes back to panning.
            _mode = Mode::PAN;
        }
        return true;
    }
    // A drag.
    auto it = _touches.find(finger);
    if (it == _touches.end()) return false;
    const Vector2 was = it->second;
    it->second = at;
    if (_mode == Mode::PINCH && _touches.size() >= 2) {
        auto i = _touches.begin();
        const Vector2 a = i->second, b = (++i)->second;
        if (camera) {
            // The zoom is worked out from the start of the pinch and not from the last event, so
            // errors do not add up. Fingers going from 200 to 300 apart multiply the starting zoom
            // by 1.5, within the limits.
            const float z =
                std::clamp(_pinch_zoom * len(a, b) / _pinch_dist, GameCamera::ZOOM_MIN, GameCamera::ZOOM_MAX);
            camera->set_zoom({z, z});
        }
        return true;
    }
    // Other fingers have had their position stored above, which is all a pinch needs from them.
    if (finger != _primary) return true;
    _primary_pos = at;
    const Vector2 p = _lifted ? Vector2{at.x + lift().x, at.y + lift().y} : at;
    if (_mode == Mode::PAN && camera) {
        const Vector2 rel{at.x - was.x, at.y - was.y};
        const Vector2 pos = camera->position();
        // The camera moves against the finger, so the world follows it. Dividing by the zoom turns
        // pixels into world units: 30 pixels at zoom 2 are 15 units.
        camera->take_manual({pos.x - rel.x / camera->zoom().x, pos.y - rel.y / camera->zoom().y});
    } else if (_mode == Mode::TARGET) {
        _homing = _screen_to_world(p);
    } else if (_mode == Mode::AIM || _mode == Mode::HOLD) {
        pointer = p;
    }
    return true;
}

// Finds by halving the smallest count whose power equals that of FULL_INCREMENTS, so the slider
// has no dead stretch at its top. If power stops growing at 40, the result is 40. It relies on
// power never falling as the count grows.
int64_t TouchControls::full_increments(const std::function<double(int64_t)>& charge_power) {
    if (!charge_power) return 0;
    const double top = charge_power(FULL_INCREMENTS);
    int64_t lo = 0, hi = FULL_INCREMENTS;
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (charge_power(mid) >= top) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Half power with _full at 40 gives 20. With no unit to aim _full is 0, and so is the result.
int64_t TouchControls::increments() const {
    return std::llround(std::clamp(power_frac, 0.0, 1.0) * static_cast<double>(_full));
}

// A click cast queues a press and a release for take_fire; a slider cast pushes one complete
// "cast" command. Either does nothing while a needed aim is missing.
void TouchControls::cast_step() {
    if (click_cast()) {
        if (_aimed || !needs_aim()) {
            _fire_queue.push_back(true);
            _fire_queue.push_back(false);
        }
        return;
    }
    if (!slider_shown() || !_aimed || !local) return;
    const Vector2 w = _screen_to_world(pointer);
    // The order is x, y and increments, then the homing x and y only for an arrow with a target,
    // so the list has three or five entries.
    std::vector<double> args{std::round(w.x), std::round(w.y), static_cast<double>(increments())};
    if (arrow_spell() && _homing) {
        args.push_back(std::round(_homing->x));
        args.push_back(std::round(_homing->y));
    }
    local->push("cast", std::move(args));
}

// Brings everything derived from the game state up to date once per step: button places, aim
// flags, the far toggle, the homing mark and the charge preview.
void TouchControls::frame() {
    _keep_clear();
    const bool slider = slider_shown(), click = click_cast();
    // The aim is dropped only at the moment a mode begins, so an aim left from an earlier cast
    // cannot fire the new one.
    if (click && !_was_click_cast) _aimed = false;
    if (slider && !_was_slider) {
        _aimed = false;
        _homing.reset();
        _retarget = false;
    }
    _was_slider = slider;
    _was_click_cast = click;
    const bool far_applies = click && flash_spell() && _started() && !game->state().game_over && _driving();
    // When the flash cast ends with the toggle still on, its action has to be released too, or it
    // would stay pressed in the input map.
    if (_far && !far_applies) {
        _far = false;
        InputMap& map = input_map ? *input_map : InputMap::shared();
        if (map.has_action("far_flash")) map.release("far_flash");
    }
    // Where the homing mark is drawn: the finger's target while the slider
    // shows for an arrow; none otherwise (the mark then shows the pending point).
    _arrow_target_view = slider && arrow_spell() ? _homing : std::nullopt;
    game->set_arrow_target_view(
        _arrow_target_view ? std::optional<Vec2>(Vec2{_arrow_target_view->x, _arrow_target_view->y}) : std::nullopt);
    // The charge preview of the unit the slider aims.
    const Node* unit = nullptr;
    std::function<double(int64_t)> power;
    if (slider) {
        if (Creature* m = game->unit_control().selected()) {
            unit = m;
            power = [m](int64_t n) { return m->charge_power(n); };
        } else if (Player* p = game->unit_control().active_wendrel()) {
            unit = p;
            power = [p](int64_t n) { return p->charge_power(n); };
        }
    }
    // The search for the full count runs only when the aimed unit changes. The old preview is
    // switched off before the new unit is stored.
    if (unit != _previewed) {
        if (_previewed && charge_preview) charge_preview(false, 0);
        _previewed = unit;
        _full = full_increments(power);
    }
    // Sent on every step, because the slider may have moved since the last one.
    if (unit && power && charge_preview) charge_preview(true, power(increments()));
}

void TouchControls::on_process(double delta) {
    // A single NaN added to the clock would stay in it for good and spoil every animation, so such
    // a step counts as zero, as does a negative one.
    _clock += std::isfinite(delta) ? std::max(0.0, delta) : 0.0;
    frame();
    queue_redraw();
}

}  // namespace qel
