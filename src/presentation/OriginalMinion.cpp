/*
 * Draws and animates a creature from a sheet of square frames, either as six separately placed
 * limbs or as one whole frame. setup loads the sheet, setup_with records its geometry, and refresh
 * makes the texture and sprites. After that step samples the creature and runs fixed ticks, which
 * change the phase, offsets and swing age; layout then turns this state into sprite positions and
 * regions. Limbs and frames are laid out as if facing right, and a parent node mirrors them for
 * the left. Until setup_with succeeds, refresh, step_with, tick and layout do nothing.
 */
#include "presentation/OriginalMinion.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "units/Creature.h"

namespace qel {

namespace {

constexpr const char* TAG = "LOOKS ";
constexpr double TAU = 6.283185307179586;

// Arithmetic shifts that round toward minus infinity, whatever the compiler.
int shr(int v, int n) { return v >= 0 ? v >> n : -((-v + (1 << n) - 1) >> n); }

// Angles count 65536 to a full turn, so 16384 is a quarter turn.
float turn_radians(double turn65536) { return static_cast<float>(turn65536 / 65536.0 * TAU); }

}  // namespace

OriginalMinion::OriginalMinion(Creature& minion, TextureRegistry& textures)
    : Node2D("OriginalMinion"), _minion(&minion), _textures(textures) {
    add_to_group("hold_scenery");
}

OriginalMinion::~OriginalMinion() { _release_texture(); }

// Gives back the texture only if this object created it, then clears the handle so that a second
// call does nothing.
void OriginalMinion::_release_texture() {
    if (_owns_texture && _texture.valid()) _textures.release(_texture);
    _texture = {};
    _owns_texture = false;
}

// Returns false before touching any member when the file is missing or unreadable, so an earlier
// successful setup stays in force.
bool OriginalMinion::setup(int state, std::string_view kind, const std::string& sheet_path,
                           const std::optional<ClassicRecolour::Palette>& owner) {
    const auto file = UserPaths::resolve(sheet_path);
    if (file.empty()) {
        Log::warn(TAG, "minion sheet ", sheet_path, " missing");
        return false;
    }
    ImageLimits limits;
    limits.max_width = MAX_SHEET_SIDE;
    limits.max_height = MAX_SHEET_SIDE;
    const Image sheet = ImageIO::load(file.string(), limits);
    if (sheet.empty()) {
        Log::warn(TAG, "minion sheet ", sheet_path, " unreadable or too large");
        return false;
    }
    return setup_with(state, kind, sheet, owner);
}

bool OriginalMinion::setup_with(int state, std::string_view kind, const Image& sheet,
                                const std::optional<ClassicRecolour::Palette>& owner) {
    // A sheet of height 0 or narrower than high has no whole frame.
    if (sheet.height() <= 0 || sheet.width() < sheet.height()) {
        Log::warn(TAG, "minion sheet of state ", state, " is ", sheet.width(), " x ", sheet.height(),
                  ": no square frame; not drawn");
        return false;
    }
    _state = state;
    _kind = std::string(kind);
    _sheet = sheet;
    _size = sheet.height();
    // Frames are as wide as the sheet is high: 448 by 64 gives seven. Leftover columns are
    // ignored, so 200 by 64 gives three.
    _frames = sheet.width() / _size;
    if (Creature* m = _minion.get()) {
        _creature_size = m->creature_size();
        // Starting from the current x keeps the first tick from taking the creature's place in the
        // world for a step.
        _prev_x = m->position.x;
        _have_prev_x = true;
    }
    // Most sprites hang upward from y = 0 by one frame height, so the node goes down by half the
    // creature's size to bring their lower edge there.
    set_position({0.0f, static_cast<float>(_creature_size) / 2.0f});
    _offset = {};
    _offset[B] = {-4, 0};
    _offset[FB] = {4, 0};
    // This must be set before refresh, which returns at once while it is false.
    _ready = true;
    refresh(owner);
    return true;
}

// Rebuilds texture and sprites from the kept sheet, so the owner's colours can change without
// reading the file again. Phase, offsets and swing are untouched, and the final layout puts the
// new sprites into the current pose.
void OriginalMinion::refresh(const std::optional<ClassicRecolour::Palette>& owner) {
    if (!_ready) return;
    _release_texture();
    if (_kind == "parts") {
        // Without an owner's colours the material keeps its own.
        const ClassicRecolour::Palette palette = owner.value_or(ClassicRecolour::Palette{});
        _texture = _textures.create(ClassicRecolour::apply(_sheet, palette, false));
    } else {
        _texture = _textures.create(_sheet);
    }
    _owns_texture = _texture.valid();
    _build_pictures();
    _part_frames();
    layout();
}

void OriginalMinion::_build_pictures() {
    if (_mirror) (void)remove_child(_mirror);
    _mirror = make_child<Node2D>("Mirror");
    // These pointers led to children of the old mirror, so they are cleared before the new sprites
    // fill one set or the other.
    _limbs = {};
    _single = nullptr;
    auto sprite = [&](const char* name) {
        SpriteNode* s = _mirror->make_child<SpriteNode>(name);
        s->set_texture(_texture);
        s->set_centered(false);
        s->set_filter(TextureFilter::NEAREST);
        return s;
    };
    if (_kind == "parts") {
        for (int l = 0; l < LIMB_COUNT; ++l) _limbs[l] = sprite(LIMB_NAMES[l]);
    } else {
        _single = sprite("Frame");
    }
}

bool OriginalMinion::_undead() const {
    const Creature* m = _minion.get();
    return m && m->is_undead;
}

int OriginalMinion::head_frame(int state, bool undead, int frames) {
    // These four states keep frame 2 even when undead. Other undead states use frame 6, provided
    // the sheet has at least seven frames.
    const bool keeps = state == 6 || state == 8 || state == 11 || state == 25;
    return undead && frames > 6 && !keeps ? 6 : 2;
}

void OriginalMinion::_part_frames() {
    _limb_frame[FB] = 0;
    _limb_frame[Q] = 1;
    _limb_frame[I] = head_frame(_state, _undead(), _frames);
    _limb_frame[BB] = 3;
    _limb_frame[CB] = 4;
    _limb_frame[B] = 5;
}

// Age 0 marks a running swing and -1 none. Each tick adds one, so a swing of 3 ages shows ages 1
// and 2 on its first two ticks and ends on the third.
void OriginalMinion::swing(Vec2 vector, int ages) {
    _swing_vector = vector;
    _swing_length = ages;
    _swing_age = 0;
}

// Without a creature the default Motion is returned; without a mover the flight, ground and speed
// fields keep their defaults.
OriginalMinion::Motion OriginalMinion::motion_of_minion() const {
    Motion mo;
    const Creature* m = _minion.get();
    if (!m) return mo;
    mo.x = m->position.x;
    mo.facing_right = m->shown_facing_right();
    mo.undead = m->is_undead;
    if (m->mover) {
        mo.has_mover = true;
        mo.flying = m->mover->flight_mode;
        mo.grounded = m->mover->on_ground;
        mo.vertical_speed = m->mover->vel_y;
    }
    return mo;
}

void OriginalMinion::step(double delta) { step_with(delta, motion_of_minion()); }

void OriginalMinion::step_with(double delta, const Motion& motion) {
    if (!_ready) return;
    // A zero, negative or non-finite delta adds no time, but layout still runs and picks up other
    // changes.
    if (!(delta > 0.0) || !std::isfinite(delta)) delta = 0.0;
    _acc += delta;
    int ran = 0;
    while (_acc >= TICK && ran < MAX_CATCH_UP) {
        _acc -= TICK;
        tick(motion);
        ++ran;
    }
    // A long stall runs a bounded number of ticks rather than catching up.
    if (_acc >= TICK) _acc = 0.0;
    layout();
}

void OriginalMinion::tick(const Motion& motion) {
    if (!_ready) return;
    _facing = motion.facing_right ? 1 : -1;
    ++_frame_counter;
    if (armed && _swing_age < 0) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const double r = unit(_rng);
        // The amplitude lies between 1000 and 1500 units, about 5.5 to 8.2 degrees, and is drawn
        // anew each tick, which makes the sway uneven.
        _wobble = -std::trunc(std::sin(static_cast<double>(_frame_counter) * 0.2) * (500.0 * r + 1000.0));
    }
    if (_swing_age >= 0 && ++_swing_age >= _swing_length) _swing_age = -1;

    // Walking is judged by the change in x since the last tick, not by speed; shifts of 0.05 or
    // less count as standing still.
    const bool moved = _have_prev_x && std::abs(motion.x - _prev_x) > 0.05;
    _prev_x = motion.x;
    _have_prev_x = true;
    // Flying advances the phase even in place, at its own rate. Standing on the ground resets it,
    // while in the air without flight it holds its last value.
    if (motion.flying) _phase += moved ? WALK_STEP : HOVER_STEP;
    else if (motion.grounded && moved) _phase += WALK_STEP;
    else if (motion.grounded) _phase = 0.0;
    if (_phase > FULL_TURN) _phase -= FULL_TURN;

    if (_kind != "parts") return;
    const int a = _size >> 2;
    // With a size of 64, a is 16. At phase 0, p is 16 and q is 0, so FB moves to (8, 0), B to (-8,
    // 0), CB to (0, -16) and Q to (0, 0).
    if (motion.grounded && moved) {
        const int p = static_cast<int>(std::trunc(std::cos(_phase) * a));
        const int q = static_cast<int>(std::trunc(std::sin(_phase) * a));
        _offset[FB] = {static_cast<float>(shr(p, 1)), static_cast<float>(shr(q, 2))};
        _offset[B] = {static_cast<float>(-shr(p, 1)), static_cast<float>(-shr(q, 2))};
        _offset[CB] = {static_cast<float>(q), static_cast<float>(p > 0 ? -p : 0)};
        _offset[Q] = {static_cast<float>(-q), static_cast<float>(p < 0 ? p : 0)};
    } else if (motion.grounded || motion.flying) {
        _offset[FB] = {static_cast<float>(a >> 1), 0};
        _offset[B] = {static_cast<float>(-(a >> 1)), 0};
        _offset[CB] = {0, 0};
        _offset[Q] = {0, 0};
    } else {
        // In the air without flight only the y offsets change; x stays as the last ground or
        // flying pose left it. With a size of 64, a vertical speed of 1 gives v = -16, so FB and B
        // get y 4 while CB and Q get y -4.
        const int half = _size >> 1;
        int v = 0;
        if (motion.has_mover) {
            const double raw = std::trunc(-motion.vertical_speed * 16.0);
            // A non-finite speed becomes 0 and the rest is clamped to half a frame before the
            // cast, as converting an out-of-range double to int is undefined.
            v = static_cast<int>(
                std::clamp(std::isfinite(raw) ? raw : 0.0, static_cast<double>(-half), static_cast<double>(half)));
        }
        _offset[FB].y = static_cast<float>(-shr(v, 2));
        _offset[B].y = static_cast<float>(-shr(v, 2));
        _offset[CB].y = static_cast<float>(shr(v, 2));
        _offset[Q].y = static_cast<float>(shr(v, 2));
    }
}

// Gives the displacement and turn for one age of a swing, chosen by state; states not listed get
// the default pose. States 2 and 30 go out and back through k, which is 11 at age 11, 13 at age 12
// and 0 at age 25. The others grow with age, except that state 7 holds a fixed displacement while
// it turns.
OriginalMinion::SwingPose OriginalMinion::swing_pose(int state, Vec2 vector, int age, int facing, int size) {
    SwingPose sp;
    const double y = age;
    const double k = age < 12 ? y : 25.0 - y;
    const double u = vector.x, f = vector.y;
    auto at = [](double dx, double dy) { return Vec2{static_cast<float>(dx), static_cast<float>(dy)}; };
    auto turning = [&](double per_age, Vector2 pivot) {
        sp.turns = true;
        sp.turn = static_cast<int>(-facing * per_age * y);
        sp.pivot = pivot;
    };
    switch (state) {
        case 2: sp.displacement = at(u * k / 100.0, f * k / 100.0); break;
        case 30: sp.displacement = at(-u * 5.0 * k / 50.0, -f * 5.0 * k / 50.0); break;
        case 5:
        case 9:
            sp.displacement = at(u * y / 200.0, f * y / 200.0);
            turning(4000.0, {32, 48});
            break;
        case 28:
        case 29:
            sp.displacement = at(-u * y / 100.0, -f * y / 100.0);
            turning(4000.0, {static_cast<float>(size) / 2.0f, static_cast<float>(size) * 3.0f / 4.0f});
            break;
        case 7:
            sp.displacement = at(u / 2.0, f / 2.0);
            turning(8000.0, {32, 48});
            break;
        default: break;
    }
    return sp;
}

void OriginalMinion::_place_limb(Limb limb, Vector2 top_left, float turn, Vector2 pivot) {
    SpriteNode* s = _limbs[limb];
    if (!s) return;
    const int frame = _limb_frame[limb];
    // A frame beyond the sheet is not drawn.
    if (frame < 0 || frame >= _frames) {
        s->hide();
        return;
    }
    s->show();
    s->set_region(Rect2(static_cast<float>(frame * _size), 0, static_cast<float>(_size), static_cast<float>(_size)));
    // Turning about a pivot of the frame: the corner moves so the pivot stays.
    const float c = std::cos(turn), sn = std::sin(turn);
    // For a quarter turn about (32, 48), turned is about (-48, 32), so the corner moves by (80,
    // 16) and the pivot stays put.
    const Vector2 turned{pivot.x * c - pivot.y * sn, pivot.x * sn + pivot.y * c};
    s->set_position({top_left.x + pivot.x - turned.x, top_left.y + pivot.y - turned.y});
    s->set_rotation(turn);
}

void OriginalMinion::layout() {
    if (!_ready || !_mirror) return;
    _mirror->set_scale({static_cast<float>(_facing), 1.0f});
    const float s = static_cast<float>(_size);
    if (_kind == "parts") {
        // Frames are chosen again on each layout, so a creature that becomes undead changes its
        // head without a refresh.
        _part_frames();
        const Vector2 base{-s / 2, -s};
        // The limbs were created in enum order, so the order of these calls sets positions only,
        // not which sprite covers which.
        _place_limb(B, Vector2{-s / 4, -s} + _offset[B], 0, {});
        _place_limb(CB, base + _offset[CB], 0, {});
        _place_limb(BB, base, 0, {});
        const Vector2 head{-s / 2 + (_state == 32 ? 12.0f : 0.0f), -s - (_state == 37 ? 10.0f : 0.0f)};
        // The wobble applies to three states, and only between swings.
        const bool wobbles = armed && _swing_age < 0 && (_state == 28 || _state == 29 || _state == 30);
        _place_limb(I, head, wobbles ? turn_radians(_wobble) : 0.0f, {s / 2, s / 4});
        _place_limb(Q, base + _offset[Q], 0, {});
        Vector2 hand = Vector2{-3 * s / 4, -s} + _offset[FB];
        float turn = 0;
        Vector2 pivot;
        if (_swing_age >= 0) {
            const SwingPose sp = swing_pose(_state, _swing_vector, _swing_age, _facing, _size);
            // Inside the mirror a world displacement's x is scaled by the facing.
            hand.x += static_cast<float>(sp.displacement.x) * static_cast<float>(_facing);
            hand.y += static_cast<float>(sp.displacement.y);
            if (sp.turns) {
                // swing_pose has already multiplied by the facing, so this second factor cancels
                // it: the local angle is the same either way, and the mirror reverses it on the
                // left.
                turn = turn_radians(static_cast<double>(sp.turn) * _facing);
                pivot = sp.pivot;
            }
        }
        _place_limb(FB, hand, turn, pivot);
        return;
    }
    int frame = 0;
    if (_kind == "swarm") {
        frame = static_cast<int>(std::trunc(_phase / 0.75));
    } else if (_phase < 0) {
        // For a dragon, phases of -0.5, -1.5 and -2.5 show frames 6, 5 and 4; other kinds show
        // frame 0 below zero.
        frame = _kind == "dragon" ? (_phase > -1 ? 6 : _phase > -2 ? 5 : 4) : 0;
    } else {
        frame = _phase > 4.5 ? 3 : _phase > 3.0 ? 2 : _phase > 1.5 ? 1 : 0;
    }
    if (_kind == "pegasus" && _undead()) frame += 4;
    // The clamp covers sheets with fewer frames than the rules above assume: an undead pegasus
    // with four frames shows the last one, 3.
    frame = std::clamp(frame, 0, std::max(0, _frames - 1));
    _shown_frame = frame;
    _single->set_region(Rect2(static_cast<float>(frame * _size), 0, s, s));
    _single->set_position(_kind == "swarm" ? Vector2{-24, -36} : Vector2{-s / 2, -s});
}

}  // namespace qel
