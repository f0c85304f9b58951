/*
 * Keeps a wendrel's state in the match: its body, hit points, shields, tower, forms and mount,
 * with changes reported through hp_changed and the look. Two nested faces give the core narrow
 * views that read and write the same object. Damage passes the shields, then the flame form's
 * split, then the tower, and only then reaches the hit points. New hit shapes wait until end_tick,
 * while position and mover change at once. A match must be attached before init_mover can make a
 * body.
 */
#include "units/Player.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"
#include "units/Familiars.h"
#include "units/TeamColors.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* TAG = "WENDREL ";

// Returns the value before the increment, so the first id is 1 << 40, or 1,099,511,627,776. The
// atomic counter keeps ids distinct even when units are made on several threads.
uint64_t next_unit_id() {
    static std::atomic<uint64_t> next{1ULL << 40};
    return next++;
}

}  // namespace

// --- the core's views of a wendrel ------------------------------------------------------

class Player::UnitFace : public UnitSurface {
public:
    // The face borrows the Player that owns it, so a pointer to it must not be kept beyond that
    // Player's life.
    explicit UnitFace(Player& p) : _p(p) {}
    uint64_t unit_id() const override { return _p._unit_id; }
    Vec2 position() const override { return _p.position; }
    std::optional<int> creature_size() const override { return std::nullopt; }
    MoverSurface* mover() const override { return _p.mover ? _p.mover->surface() : nullptr; }
    bool sinking() const override { return _p.sinking; }
    bool sunk() const override { return _p.sunk; }
    bool void_faded() const override { return _p.void_faded; }
    std::string unit_name() const override { return "seat " + std::to_string(_p._player_index); }

private:
    Player& _p;
};

// Setters write straight into the Player without checks. The mount is read through Player::mount,
// so a mount whose tracked life has ended reads as null here too.
class Player::RidingFace : public RidingUnit {
public:
    explicit RidingFace(Player& p) : _p(p) {}
    bool is_valid() const override { return _p.life()->state == LifeState::ALIVE; }
    bool is_minion() const override { return false; }
    Vec2 position() const override { return _p.position; }
    void set_position(Vec2 at) override { _p.position = at; }
    std::optional<int> creature_size() const override { return std::nullopt; }
    std::optional<int> character_size() const override { return static_cast<int>(_p.CHARACTER_SIZE); }
    std::optional<int> creature_type_id() const override { return std::nullopt; }
    int health() const override { return _p.hp; }
    bool sunk() const override { return _p.sunk; }
    bool sinking() const override { return _p.sinking; }
    bool is_in_tower() const override { return _p.is_in_tower; }
    int owner_player_index() const override { return _p._player_index; }
    bool facing_right() const override { return _p.facing_right; }
    void set_facing_right(bool right) override { _p.facing_right = right; }
    void update_outfit_facing() override { _p.look->refresh_facing(_p); }
    bool is_mounted() const override { return _p.is_mounted; }
    void set_mounted(bool on) override { _p.is_mounted = on; }
    RidingUnit* mount() const override { return _p.mount(); }
    void set_mount(RidingUnit* m) override {
        _p._mount = m;
        // Life can be tracked only if the mount is also an Object. The flag remembers whether
        // tracking began, so that mount() can tell a mount that has died from one that was never
        // tracked.
        _p._mount_life = ObjectRef<Object>(m ? dynamic_cast<Object*>(m) : nullptr);
        _p._mount_has_life = _p._mount_life.get() != nullptr;
    }
    RidingUnit* rider() const override { return _p._rider; }
    void set_rider(RidingUnit* r) override { _p._rider = r; }
    void set_jumping(bool on) override { _p.is_jumping = on; }
    PixelMover* mover() const override { return _p.mover.get(); }

private:
    Player& _p;
};

const nlohmann::json& Player::ARCANE_FORM_LOOK() {
    static const nlohmann::json v = {{"primary_color", "ccaaee"},
                                     {"secondary_color", "ffc0ff"},
                                     {"hair_color", "202020"},
                                     {"skin_color", "804080"}};
    return v;
}

// In the constructor body the name look means the parameter, which is empty after the move; code
// added there must use this->look. The faces only store a reference, so they can be made before
// the Player is complete.
Player::Player(std::string name, std::unique_ptr<PlayerLook> look)
    : Node(std::move(name)),
      look(std::move(look)),
      _unit_id(next_unit_id()),
      _unit_face(std::make_unique<UnitFace>(*this)),
      _riding_face(std::make_unique<RidingFace>(*this)) {
    // Half the size plus half a unit, so a size of 64 gives 32.5. set_unit_size uses the same
    // formula, and the two must agree.
    hit_shapes.circle_radius = CHARACTER_SIZE / 2.0 + 0.5;
    _default_rect_size = hit_shapes.rect_size;
    _default_rect_centre = hit_shapes.rect_centre;
}

Player::~Player() { release_mover(); }

// Attaching null only clears the match and leaves the sounds alone. A jump sound is replaced only
// when the match supplies one.
void Player::attach(UnitMatch* match) {
    _match = match;
    if (!match) return;
    if (OptSound up = match->unit_sound(JUMP_UPWARDS_SOUND)) high_jump_sound = std::move(up);
    if (OptSound forward = match->unit_sound(JUMP_FORWARDS_SOUND)) long_jump_sound = std::move(forward);
}

// The mover's render position is used only when the mover drives the wendrel. A mounted one, or a
// networked one with a target, is drawn exactly at position.
void Player::update_draw_position(double host_fraction, double host_rate) {
    if (is_mounted) {
        draw_position = position;
        return;
    }
    if (is_network_controlled && _net_target) {
        draw_position = position;
        return;
    }
    if (!mover) {
        draw_position = position;
        return;
    }
    draw_position =
        DetMath::make(mover->get_render_x(host_fraction, host_rate), mover->get_render_y(host_fraction, host_rate));
}

// May be called again: the old mover leaves its world before a new one replaces it. The radius is
// cut to a whole number, so a size of 65 gives 32, and the new mover starts at the current
// position.
void Player::init_mover() {
    if (!_match) {
        Log::warn(TAG, "init_mover without a match; no body made");
        return;
    }
    release_mover();
    mover = std::make_unique<PixelMover>();
    _match->init_mover(*mover, static_cast<int>(CHARACTER_SIZE / 2.0));
    mover->set_position(position.x, position.y);
}

// The mover leaves its world by itself (through its weak world handle), so
// this never asks a match that may already be gone.
void Player::release_mover() {
    // The pointer stays set after destroy, so a later null test on mover does not tell that it was
    // released.
    if (mover) mover->destroy();
}

void Player::set_player_index(int seat) {
    _player_index = seat;
    // The colour comes from the seat, so this also replaces a colour set by a form. It must be set
    // before the rebuild, which is handed the whole Player.
    player_color = TeamColors::get_ffa_color(seat);
    look->rebuild(*this);
}

void Player::set_outfit(Outfit o) {
    // Each outfit is a new constant object, so anyone still holding the previous one sees no
    // change in it.
    outfit = std::make_shared<const Outfit>(std::move(o));
    look->rebuild(*this);
}

RidingUnit* Player::mount() const {
    if (!_mount) return nullptr;
    if (_mount_has_life && !_mount_life.get()) return nullptr;
    return _mount;
}

bool Player::_mount_gone() const {
    RidingUnit* m = mount();
    return m == nullptr || !m->is_valid();
}

void Player::_set_hit_shapes(HitShapes shapes) { _pending_hit_shapes = std::move(shapes); }

// Takes over the shapes staged during the tick; if several were staged, the last one counts.
void Player::end_tick() {
    if (_pending_hit_shapes) {
        hit_shapes = std::move(*_pending_hit_shapes);
        _pending_hit_shapes.reset();
    }
}

void Player::_emit_hp() { hp_changed.emit(hp, MAX_HP); }

// --- stun --------------------------------------------------------------------------------------

void Player::set_stunned(bool on) {
    _stunned = on;
    _update_birds();
}

void Player::_update_birds() {
    // The stun flag stays set while a shield, a standing tower or sinking out of sight hides the
    // birds. Code that changes one of these inputs has to call this again, or the birds keep their
    // old state.
    const bool want = _stunned && shield_hp <= 0 && !shield_absorbs_all && !(is_in_tower && tower_hp > 0) && !sunk;
    if (want != birds_shown) {
        birds_shown = want;
        look->show_stun_birds(*this, want, mover ? 2.0 * mover->radius : 32.0);
    }
}

// --- size and forms -----------------------------------------------------------------------------

Vec2 Player::free_spot(const PixelTerrain* terrain, Vec2 p, int r) {
    // The lambda uses terrain without a test, so the null test below has to stay ahead of its
    // first call.
    auto free_at = [&](double x, double y) {
        return !terrain->is_solid_circle(static_cast<int>(x), static_cast<int>(y), r);
    };
    if (!terrain || free_at(p.x, p.y)) return p;
    // Searches upwards and to both sides for the free spot with the lowest score, where a sideways
    // unit costs four times a lifted one: a lift of 12 scores 12 and beats a shift of 4, which
    // scores 16. On equal scores the first found stays. If nothing is free, the original point is
    // returned.
    int best = -1;
    Vec2 at = p;
    for (int t = 0; t <= FREE_LIFT_MAX; t += FREE_LIFT_STEP) {
        for (int s = -FREE_SHIFT_MAX; s <= FREE_SHIFT_MAX; s += FREE_SHIFT_STEP) {
            const int score = t + 4 * std::abs(s);
            if (best >= 0 && score >= best) continue;
            const double x = static_cast<double>(p.x) + s, y = static_cast<double>(p.y) - t;
            if (free_at(x, y)) {
                best = score;
                at = DetMath::make(x, y);
            }
        }
    }
    return at;
}

void Player::set_unit_size(double size) {
    if (!std::isfinite(size) || size <= 0.0 || size > MAX_TOWER_SIDE) {
        Log::warn(TAG, "unit size ", size, " refused");
        return;
    }
    // A size that is already in place ends here, without a rebuild of the look.
    if (std::fabs(size - CHARACTER_SIZE) <= 1e-5) return;
    // Moves the centre by half the growth so that the lower edge stays put. Growing from 64 to 96
    // at y 100 gives a rise of 16 and y 84; the edge is at 132 both before and after.
    const double rise = (size - CHARACTER_SIZE) / 2.0;
    CHARACTER_SIZE = size;
    position = DetMath::make(position.x, static_cast<double>(position.y) - rise);
    if (mover) {
        mover->radius = static_cast<int>(size / 2.0);
        mover->player_collision_radius = size / 2.0;
        // Only growth can push the body into solid ground, since a shrunken one stays within its
        // former room. The search uses the new radius, and the mover is placed after it.
        if (rise > 0.0) position = free_spot(_match ? _match->terrain() : nullptr, position, mover->radius);
        mover->set_position(position.x, position.y);
    }
    // Starts from shapes already staged in this tick, if there are any, so that an earlier change
    // is not lost.
    HitShapes shapes = _pending_hit_shapes.value_or(hit_shapes);
    shapes.circle_radius = size / 2.0 + 0.5;
    _set_hit_shapes(std::move(shapes));
    look->rebuild(*this);
}

void Player::_become_uber_health() {
    if (MAX_HP == UBER_HP) return;
    if (MAX_HP > 0) {
        // Keeps the filled share of the bar, rounded down. Multiplying first keeps the fraction,
        // the 64-bit product cannot overflow, and MAX_HP must hold the old maximum until after
        // this line.
        hp = static_cast<int>(int64_t{hp} * UBER_HP / MAX_HP);
    } else {
        hp = UBER_HP;
    }
    MAX_HP = UBER_HP;
}

void Player::enter_arcane_form() {
    if (arcane_form) return;
    arcane_form = true;
    player_color = ARCANE_FORM_COLOUR;
    set_unit_size(ARCANE_FORM_SIZE);
    nlohmann::json look_record = ARCANE_FORM_LOOK();
    look_record["original"] = Outfit::ORIGINAL_DEFAULT();
    set_outfit(Outfit::from_dict(look_record));
    _become_uber_health();
    _emit_hp();
}

void Player::enter_flame_form() {
    if (flame_form) return;
    flame_form = true;
    player_color = FLAME_FORM_COLOUR;
    if (_match) {
        if (auto record = _match->flame_form_look()) set_outfit(Outfit::from_dict(*record));
    }
    look->flame_aura(*this);
    // Called explicitly because the outfit may not have been set above, and set_unit_size returns
    // early when the size already fits.
    look->rebuild(*this);
    set_unit_size(ARCANE_FORM_SIZE);
    _become_uber_health();
    _emit_hp();
}

// --- damage, healing, shields ------------------------------------------------------------------

void Player::add_shield(int amount) {
    shield_stack.add_shield(amount);
    _recompute_shield_hp();
}

// shield_hp is a copy of the stack's total, so each change to the stack has to be followed by this
// call.
void Player::_recompute_shield_hp() {
    shield_hp = shield_stack.total();
    _update_birds();
}

// Each layer gets what the one before let through. With a shield up, absorb returns the remainder,
// and a hit it swallows whole neither stuns nor reaches the tower.
void Player::take_damage(int amount) {
    if (shield_absorbs_all) return;
    int damage = amount;
    if (shield_hp > 0) {
        damage = shield_stack.absorb(amount);
        _recompute_shield_hp();
        if (damage <= 0) {
            _emit_hp();
            return;
        }
    }
    if (flame_form && damage > 0 && _match) damage = _match->flame_split(_player_index, damage);
    if (damage > 0) set_stunned(true);
    if (is_in_tower && tower_hp > 0) {
        double mult = tower_damage_multiplier;
        if (!std::isfinite(mult)) {
            Log::warn(TAG, "tower damage multiplier is not finite; counted as 1.0");
            mult = 1.0;
        }
        // The product is clamped before the cast and then rounded up, so 5 damage at 0.5 costs the
        // tower 3.
        const double product = std::clamp(static_cast<double>(damage) * mult, -2147483648.0, 2147483647.0);
        const int64_t effective = static_cast<int64_t>(std::ceil(product));
        tower_hp = static_cast<int>(std::clamp<int64_t>(int64_t{tower_hp} - effective, 0, std::max(tower_max_hp, 0)));
        if (tower_hp <= 0) {
            // The tower's shape and origin are recorded before _exit_tower, while the mover still
            // has its silhouette. The frame is -1 without a match.
            if (mover && mover->has_silhouette()) {
                double ox = 0.0, oy = 0.0;
                mover->_tower_origin(mover->pos_x, mover->pos_y, ox, oy);
                broken_tower =
                    BrokenTower{_match ? _match->sim_frame() : -1, mover->tower_shape, DetMath::make(ox, oy)};
            }
            _exit_tower();
        } else {
            hp_changed.emit(hp + tower_hp, MAX_HP + tower_max_hp);
        }
        // The hit has already stunned the wendrel, but a standing tower hides the birds; they can
        // appear once it has fallen. Damage beyond the tower's last points is not passed on: 50
        // against a tower with 10 leaves hp untouched.
        _update_birds();
        return;
    }
#ifdef QEL_DEVELOPER_BUILD
    if (damage < 0) Log::info(TAG, "seat ", _player_index, " takes negative damage ", damage, ": heals");
#endif
    // The 64-bit difference cannot overflow, and the max with 0 keeps the clamp's bounds in order.
    // With 30 hit points, 45 damage leaves 0.
    hp = static_cast<int>(std::clamp<int64_t>(int64_t{hp} - damage, 0, std::max(MAX_HP, 0)));
    _emit_hp();
    // Only calls that got past the shield and the tower reach this line.
    if (flight_active && transform_regen_per_turn <= 0 && transform_book < 0) _flight_ends_at_rest = true;
}

void Player::heal(int amount) {
    if (amount <= 0) return;
    hp = static_cast<int>(std::clamp<int64_t>(int64_t{hp} + amount, 0, std::max(MAX_HP, 0)));
    _emit_hp();
}

void Player::tick_undead_rot() {
    if (!is_undead || is_lich || hp <= 1) return;
    // Rot stops at 1 hit point and so cannot kill by itself.
    hp = std::max(1, hp - UNDEAD_ROT_PER_TURN);
    _emit_hp();
}

void Player::apply_knockback(Vec2 direction, double force) {
    const Vec2 n = DetMath::norm(direction);
    const double ix = static_cast<double>(n.x) * force, iy = static_cast<double>(n.y) * force;
    if (is_in_tower) {
        if (!mover) return;
        // Inside a tower the sideways part of the push is dropped. Only a downward push, where iy
        // is positive, reaches the mover; otherwise it just checks whether the tower should fall.
        if (iy > 0.0) {
            mover->knock(0.0, iy);
        } else {
            mover->check_should_fall();
        }
        return;
    }
    // The rider leaves the mount before the push, even when there is no mover to receive it.
    if (is_mounted) dismount();
    if (!mover) return;
    mover->knock(ix, iy);
    is_jumping = true;
}

}  // namespace qel
