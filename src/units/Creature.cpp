/*
 * Gives a summoned unit its body, point test, display name, look choice and links to other units.
 * Outside code reaches the unit through three adapter objects built by the constructor; they refer
 * back to it and read its fields live, so they hold no state of their own. attach() has to come
 * before init_mover(), links to players and the shared start-frame draw, which all go through the
 * match. Contact circles follow the body size from enter_match() on, and a silhouette replaces
 * them in two steps, the second in end_tick(). Drawing is passed to the look object, while state
 * that peers must agree on is settled here.
 */
#include "units/Creature.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/ContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/log/Log.h"
#include "units/MinionHost.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* TAG = "MINION ";

uint64_t next_unit_id() {
    // Above the wendrels' range, so the two kinds never share an id.
    static std::atomic<uint64_t> next{1ULL << 41};
    return next++;
}

// Half away from zero, the rounding the hashes use.
int64_t round16(double v) {
    const double s = v * 16.0;
    if (!std::isfinite(s)) return 0;
    // The negative branch floors the magnitude and puts the sign back, so both signs round alike:
    // 1.03125 scales to 16.5 and gives 17, -1.03125 gives -17. A plain floor(s + 0.5) would turn
    // the second into -16.
    const double r = s < 0.0 ? -DetMath::floor(-s + 0.5) : DetMath::floor(s + 0.5);
    // The bounds lie just inside the 64-bit range, because casting a double beyond that range is
    // undefined.
    return static_cast<int64_t>(std::clamp(r, -9.0e18, 9.0e18));
}

}  // namespace

// --- the core's views of a minion -------------------------------------------------------------

class Creature::UnitFace : public UnitSurface {
public:
    explicit UnitFace(Creature& c) : _c(c) {}
    uint64_t unit_id() const override { return _c._unit_id; }
    Vec2 position() const override { return _c.position; }
    std::optional<int> creature_size() const override { return _c._creature_size; }
    MoverSurface* mover() const override { return _c.mover ? _c.mover->surface() : nullptr; }
    bool sinking() const override { return _c.sinking; }
    // A minion that goes under is gone; it never stays sunk or fades.
    bool sunk() const override { return false; }
    bool void_faded() const override { return false; }
    std::string unit_name() const override {
        return _c.get_creature_name() + " of seat " + std::to_string(_c.owner_player_index);
    }

private:
    Creature& _c;
};

class Creature::RidingFace : public RidingUnit {
public:
    explicit RidingFace(Creature& c) : _c(c) {}
    bool is_valid() const override { return _c.life_state() == LifeState::ALIVE; }
    bool is_minion() const override { return true; }
    Vec2 position() const override { return _c.position; }
    void set_position(Vec2 at) override { _c.position = at; }
    std::optional<int> creature_size() const override { return _c._creature_size; }
    std::optional<int> character_size() const override { return std::nullopt; }
    std::optional<int> creature_type_id() const override { return _c.creature_type_id; }
    int health() const override { return _c.creature_hp; }
    bool sunk() const override { return false; }
    bool sinking() const override { return _c.sinking; }
    bool is_in_tower() const override { return false; }
    int owner_player_index() const override { return _c.owner_player_index; }
    bool facing_right() const override { return _c.facing_right; }
    void set_facing_right(bool right) override { _c.facing_right = right; }
    void update_outfit_facing() override { _c.look->refresh_facing(_c); }
    bool is_mounted() const override { return _c.is_mounted; }
    void set_mounted(bool on) override { _c.is_mounted = on; }
    RidingUnit* mount() const override { return _c.mount(); }
    void set_mount(RidingUnit* m) override { _c._mount = _c._link_to(m); }
    RidingUnit* rider() const override { return _c.rider(); }
    // A change of rider also forgets the placement remembered for the previous one, so it cannot
    // be taken for the new rider's.
    void set_rider(RidingUnit* r) override {
        _c._rider = _c._link_to(r);
        _c._rider_placed_at.reset();
    }
    void set_jumping(bool on) override { _c.is_jumping = on; }
    PixelMover* mover() const override { return _c.mover.get(); }
    Creature& creature() const { return _c; }

private:
    Creature& _c;
};

class Creature::MinionFace : public MinionSurface {
public:
    explicit MinionFace(Creature& c) : _c(c) {}
    UnitSurface* unit_surface() override { return _c._unit_face.get(); }
    RidingUnit* riding() override { return _c._riding_face.get(); }
    int creature_hp() const override { return _c.creature_hp; }
    int creature_max_hp() const override { return _c.creature_max_hp; }
    int owner_player_index() const override { return _c.owner_player_index; }
    int creature_type_id() const override { return _c.creature_type_id; }
    bool is_undead() const override { return _c.is_undead; }
    ShieldStack* shields() override { return &_c.shield_stack; }
    // The cached total is renewed before the event goes out, so listeners of hp_changed already
    // read the new shield_hp.
    void shields_changed() override {
        _c._recompute_shield_hp();
        _c._emit_hp();
    }

private:
    Creature& _c;
};

// The cast yields null both for a null face and for a face of another kind of unit, so callers can
// use the result as the test for a minion.
Creature* Creature::of(const RidingUnit* face) {
    const auto* f = dynamic_cast<const RidingFace*>(face);
    return f ? &f->creature() : nullptr;
}

Creature::Creature(std::string name, std::unique_ptr<CreatureLook> look)
    : Node(std::move(name)),
      look(std::move(look)),
      _unit_id(next_unit_id()),
      _unit_face(std::make_unique<UnitFace>(*this)),
      _riding_face(std::make_unique<RidingFace>(*this)),
      _minion_face(std::make_unique<MinionFace>(*this)) {}

// The match may be gone already when its scene frees the minion: the mover
// leaves its world on its own.
Creature::~Creature() {
    if (mover) mover->destroy();
}

void Creature::attach(UnitMatch* match, MinionHost* host) {
    _match = match;
    _host = host;
}

// --- links to other units -----------------------------------------------------------------------

RidingUnit* Creature::Link::get() const {
    if (!face) return nullptr;
    Object* o = life.get();
    if (!o || o->life_state() != LifeState::ALIVE) return nullptr;
    return face;
}

// Finds the object whose life guards the face. A minion's face leads straight to its creature; a
// player's is found by comparing addresses seat by seat, which needs an attached match. A null
// face gives an empty link without a warning, which is how a rider or mount is cleared.
Creature::Link Creature::_link_to(RidingUnit* face) const {
    Link l;
    if (!face) return l;
    if (Creature* c = of(face)) {
        l.face = face;
        l.life = ObjectRef<Object>(c);
        return l;
    }
    if (_match) {
        for (int s = 0; s < _match->seat_count(); ++s) {
            Player* p = _match->player(s);
            if (p && &p->riding() == face) {
                l.face = face;
                l.life = ObjectRef<Object>(p);
                return l;
            }
        }
    }
    Log::warn(TAG, "riding link to a unit that is not in the match; dropped");
    return l;
}

RidingUnit* Creature::rider() const { return _rider.get(); }
RidingUnit* Creature::mount() const { return _mount.get(); }

// --- body ---------------------------------------------------------------------------------------------

void Creature::set_creature_size(int size) {
    const int clamped = std::clamp(size, MIN_SIZE, MAX_SIZE);
    if (clamped != size) Log::warn(TAG, "body size ", size, " out of range; ", clamped, " used");
    _creature_size = clamped;
    if (_in_match) _size_hitbox();
}

void Creature::_size_hitbox() {
    const double r = _creature_size / 2.0;
    // A circle the scene lacks stays absent: the tests are for presence, and only existing values
    // are overwritten. An odd size keeps its half here (65 gives 32.5), while the mover gets the
    // whole number 32.
    if (hitbox_circle) hitbox_circle = r;
    if (terrain_circle) terrain_circle = r;
    look->hitbox_resized(*this);
}

void Creature::enter_match() {
    _in_match = true;
    _size_hitbox();
}

void Creature::init_mover() {
    if (!_match) {
        Log::warn(TAG, "init_mover without a match; no body made");
        return;
    }
    // The old body has to leave its world before the pointer is replaced. The new one starts at
    // the unit's current position.
    release_mover();
    mover = std::make_unique<PixelMover>();
    _match->init_mover(*mover, _creature_size / 2);
    mover->set_position(position.x, position.y);
}

// The mover leaves its world by itself (through its weak world handle), so
// this never asks a match that may already be gone.
void Creature::release_mover() {
    if (mover) mover->destroy();
}

// A null shape is ignored silently and one without points is refused with a warning, both before
// any field changes. The circles stay on until end_tick(), so contacts do not change halfway
// through a tick.
void Creature::set_silhouette_body(TowerShapePtr shape) {
    if (!shape) return;
    if (shape->points.empty()) {
        Log::warn(TAG, get_creature_name(), ": blank silhouette; the disc body is kept");
        return;
    }
    tower_shape = shape;
    if (mover) mover->set_tower_mask(shape);
    _circles_off_pending = true;
    hitbox_polygons = shape->polygons();
    // Puts the shape's bottom edge at the feet and centres it sideways. With a body size of 64 and
    // a shape size of 100 the offset is (-50, -68), and -68 + 100 = 32 is half the body below the
    // centre.
    polygon_offset = DetMath::make(-(shape->size / 2), _creature_size / 2.0 - shape->size);
    look->silhouette_set(*this);
    look->redraw(*this);
}

void Creature::end_tick() {
    if (_circles_off_pending) {
        _circles_off_pending = false;
        circles_enabled = false;
    }
}

Vec2 Creature::feet() const {
    return DetMath::make(position.x, static_cast<double>(position.y) + _creature_size / 2.0);
}

// The most specific body wins: silhouette, then rectangle, then disc. The rectangle includes its
// edge and the disc does not, so with a size of 64 a point exactly 32 away misses the disc.
bool Creature::overlaps_point(Vec2 point) const {
    const double px = point.x, py = point.y;
    if (tower_shape) {
        const Vec2 f = feet();
        const double ox = DetMath::floor(f.x) - (tower_shape->size / 2);
        const double oy = static_cast<double>(f.y) - tower_shape->size;
        // Turns the point into a cell of the shape. With feet at (200, 332) and a shape size of
        // 100 the origin is (150, 232), so the point (200.5, 331.5) falls in column 50, row 99,
        // the last row above the feet.
        const double lx = DetMath::floor(px - ox), ly = DetMath::floor(py - oy);
        return tower_shape->contains_local(lx, ly);
    }
    const double cx = position.x, cy = position.y;
    if (hitbox_rect.x > 0.0f && hitbox_rect.y > 0.0f) {
        return std::fabs(px - cx) <= hitbox_rect.x / 2.0 && std::fabs(py - cy) <= hitbox_rect.y / 2.0;
    }
    return DetMath::dist(position, point) < _creature_size / 2.0;
}

// A set creature_type wins and is put in title case, so "ice DRAGON" gives "Ice Dragon"; only
// spaces start a word and only ASCII letters change. Otherwise the first spell's name is used, and
// "Summon Rock" gives "Golem".
std::string Creature::get_creature_name() const {
    if (!creature_type.empty()) {
        std::string out = creature_type;
        bool start = true;
        for (char& c : out) {
            if (c == ' ') {
                start = true;
                continue;
            }
            if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            start = false;
        }
        return out;
    }
    if (!creature_spells.empty() && creature_spells.front()) {
        std::string name = creature_spells.front()->spell_name;
        auto replace_all = [&name](std::string_view from, std::string_view to) {
            // The search resumes after the inserted text, so a replacement is not searched again.
            for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
                name.replace(at, from.size(), to);
        };
        replace_all("Rock", "Golem");
        replace_all("Summon ", "");
        return name;
    }
    return "Creature";
}

int Creature::original_state() const {
    if (creature_type_id > 0) return creature_type_id;
    return CreatureLookSource::state_for(creature_type_id, get_creature_name());
}

OptSound Creature::original_sound(int kind) const {
    if (!_host || kind < 0 || kind > 2) return std::nullopt;
    return _host->original_unit_sound(original_state(), kind);
}

std::array<int64_t, 3> Creature::light_hash_entry() const {
    // The mover's coordinates are preferred because position also carries visual_offset, a shift
    // that is not part of the body's place.
    const double x = mover ? mover->pos_x : static_cast<double>(position.x);
    const double y = mover ? mover->pos_y : static_cast<double>(position.y);
    return {round16(x), round16(y), creature_hp};
}

// --- stun -----------------------------------------------------------------------------------------------

void Creature::set_stunned(bool on) {
    _stunned = on;
    _update_birds();
}

void Creature::_update_birds() {
    // Stun, shield and hit points all decide this, so a change to any of them should be followed
    // by a call here. A shield hides the birds without ending the stun, and they return once it is
    // used up.
    const bool want = _stunned && CreatureTypes::has_stun_birds(creature_type_id) && creature_hp > 0 && shield_hp <= 0;
    if (want == _birds_shown) return;
    _birds_shown = want;
    look->stun_birds(*this, want);
}

void Creature::_emit_hp() { hp_changed.emit(creature_hp, creature_max_hp); }

// --- look decisions ---------------------------------------------------------------------------------

void Creature::set_animation_from_spell(std::string_view spell_name) {
    // A spell without a known type leaves creature_type as it was; the sprite is set up either
    // way.
    if (std::optional<std::string_view> type = CreatureTypes::type_for_spell(spell_name)) creature_type = *type;
    _setup_creature_sprite();
}

void Creature::_setup_creature_sprite() {
    const std::string name = get_creature_name();
    CreatureLookSource::Input in;
    in.summon_spell = summon_spell.get();
    in.type_id = creature_type_id;
    in.creature_type = creature_type;
    in.display_name = name;
    in.undead = is_undead;
    const ContentDir* content = _host ? _host->content() : SpellLoader::content();
    CreatureLookChoice choice = CreatureLookSource::choose(in, content);
    if (choice.source == CreatureLookChoice::Source::FRAME_ANIMATION) {
        // One draw from the shared sequence on every peer, whether or not
        // this host can show the frames.
        const uint32_t draw = _match ? _match->shared_u32() : 0u;
        // A draw of 17 with 6 frames starts at frame 5. The lower bound of 1 avoids a division by
        // zero when no frame count is given.
        choice.start_frame = static_cast<int>(draw % static_cast<uint32_t>(std::max(1, choice.default_frames)));
    }
    // Stored before the look is rebuilt, since has_original_minion() answers from this field.
    look_choice = std::move(choice);
    look->rebuild(*this, look_choice);
    look->refresh_facing(*this);
}

void Creature::_play_attack_anim() { look->play_attack(*this); }

void Creature::swing(Vec2 vector, int ages) {
    // Cleared whatever the look, because the offset feeds the unit's position; only the drawing
    // below depends on the classic sheet.
    visual_offset = Vec2{};
    visual_spin = 0.0;
    if (has_original_minion()) look->swing(*this, vector, ages);
}

void Creature::show_fist_armed(bool armed) {
    if (has_original_minion()) look->fist_armed(*this, armed);
}

bool Creature::shown_facing_right() const {
    // Tested ahead of the local aim preview, so during a private turn the active unit shows its
    // held facing even while ui_aim_on is set.
    if (phase == Phase::AIM && is_active && _match && _match->turn_is_private()) return _held_facing;
    if (phase == Phase::AIM && ui_aim_on) return ui_facing;
    return facing_right;
}

}  // namespace qel
