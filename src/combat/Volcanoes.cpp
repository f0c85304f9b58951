/*
 * Keeps the list of live volcano entries and connects the eruption rules to the match.
 * _spawn_volcano builds a Cast, which owns a Volcano and passes itself as host to step() and
 * hold_tick(); the rules call back through it for random numbers, terrain stamps, puffs, sounds
 * and shots. Entries taken off the list wait in _leaving, and prune() is what destroys them, so a
 * pointer to an entry outlasts its removal from the list until then.
 */
#include "combat/Volcanoes.h"

#include <algorithm>
#include <bit>
#include <span>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/ContentDir.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/Water.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "units/UnitMatch.h"
#include "world/Volcano.h"
#include "world/VolcanoStamp.h"

namespace qel {

namespace {

// Gives null when no content is loaded or the record does not exist, so callers test the result
// before use.
SpellPtr flame_record(const char* id) {
    const std::string path = std::string("Spells/Book of Flame/Spells/") + id;
    if (!SpellLoader::content() || !SpellLoader::exists(path)) return nullptr;
    return SpellLoader::fetch(path);
}

}  // namespace

// A cast volcano: the world's rules over this match's shots and terrain.
class Volcanoes::Cast : public VolcanoEntry, public VolcanoHost {
public:
    // Only stores what the callbacks need. The volcano itself is not placed until v.setup() is
    // called, which _spawn_volcano does before it starts the eruption.
    Cast(Combat& combat, UnitRef owner, int seat, std::shared_ptr<const Image> picture, SpellPtr record)
        : _combat(combat),
          _owner(std::move(owner)),
          _seat(seat),
          _picture(std::move(picture)),
          _record(std::move(record)) {}

    Volcano v;

    void tick_turn() override {
        // The state before the call is kept so that the blast goes off only on the change from
        // live to expired. expire() makes the same comparison, so ending an already expired
        // volcano does not set off a second one.
        const bool was = v.expired;
        v.tick_turn();
        if (!was && v.expired) _closing_blast();
    }
    void step() override { v.step(*this); }
    void hold_tick(double delta) override { v.hold_tick(*this, delta); }
    int owner_index() const override { return v.owner_index; }
    bool expired() const override { return v.expired; }
    bool erupting() const override { return v._erupting; }
    void expire() override {
        const bool was = v.expired;
        v.expire();
        if (!was) _closing_blast();
    }
    Point2 position() const override { return Point2{v.position.x, v.position.y}; }
    void hash_into(std::vector<int64_t>& out) const override {
        // The position goes in as the raw bits of its doubles, so a difference in the last bit
        // shows in the hash. The order of the values is part of the result.
        out.insert(out.end(),
                   {v.owner_index, v.turn_count, v.expired, v._erupting, v.eruption_tick, v.age, v.growth_gate,
                    v.shots_fired, std::bit_cast<int64_t>(v.position.x), std::bit_cast<int64_t>(v.position.y)});
    }

    // --- VolcanoHost ---
    double shared_real() override { return _combat.match().shared_randf(); }
    bool stamp_mountain(int left, int top, int h) override {
        return VolcanoStamp::stamp(_combat.terrain(), _picture.get(), left, top, h);
    }
    void add_puff(EventPoint at, EventPoint velocity, bool fire, int start_age) override {
        _combat.volcanoes.puffed.emit(Point2{at.x, at.y}, Point2{velocity.x, velocity.y}, fire, start_age);
    }
    void crater_sound(EventPoint at) override {
        if (_record) _combat._cast_sound(Point2{at.x, at.y}, *_record);
    }
    void fire_shot(VolcanoShot shot, EventPoint at, EventPoint velocity) override {
        // Both records are fetched at the first shot, whichever kind it is, and kept for later
        // ones. One that came back null is asked for again at the next shot.
        if (!_fireball) _fireball = flame_record("fireball");
        if (!_napalm) _napalm = flame_record("napalm_bomb");
        const SpellPtr& record = shot == VolcanoShot::FIREBALL ? _fireball : _napalm;
        // The shot's own cast sound, heard without a position.
        if (record) _combat._cast_sound(Point2{}, *record);
        if (!record) {
            // The flag belongs to this volcano, so a missing record is logged once for each
            // volcano and not for each shot.
            if (!_missing_logged) Log::warn("Volcano shot without its record; the salvo throws nothing");
            _missing_logged = true;
            return;
        }
        Projectile* p = _combat._make_projectile(Point2{at.x, at.y});
        if (!p) return;
        const Point2 vel{velocity.x, velocity.y};
        // The velocity is split into a direction and a speed of 50 times its length: (3, 4) has
        // length 5 and gives a speed of 250.
        p->setup_with_spell(record, Point2::of(DetMath::norm(vel)), DetMath::vlen(vel) * 50.0, _combat.terrain(),
                            _owner);
        // Written after setup_with_spell, so the eruption's own velocity is what stands when the
        // shot is registered.
        p->vel_x = vel.x;
        p->vel_y = vel.y;
        p->game_ref = &_combat;
        _combat._register_shot(*p);
        (void)_seat;
    }

private:
    // The volcano's record's explosion as it ends; the mountain stays.
    void _closing_blast() {
        if (_record && _record->explosion_sprite_sheet) _combat._spawn_explosion_at(position(), *_record, false);
    }

    // A plain reference, so the match's Combat must outlive this entry. The owner below is a weak
    // handle instead, and may go null while the volcano lives.
    Combat& _combat;
    UnitRef _owner;
    int _seat;
    std::shared_ptr<const Image> _picture;
    SpellPtr _record;
    SpellPtr _fireball;
    SpellPtr _napalm;
    bool _missing_logged = false;
};

Volcanoes::Volcanoes(Combat& combat) : _combat(combat) {}
Volcanoes::~Volcanoes() = default;

std::shared_ptr<const Image> Volcanoes::_mountain() {
    if (!_mountain_picture) {
        // Loaded once; a missing picture skips the stamps.
        Image picture;
        if (const ContentDir* content = SpellLoader::content())
            if (auto bytes = content->read("Spells/Misc/volcano.png", 16u << 20))
                picture = ImageIO::decode(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        // An empty picture is stored too when the read gives nothing. The pointer is then set, so
        // later casts do not try the file again.
        _mountain_picture = std::make_shared<const Image>(std::move(picture));
    }
    return _mountain_picture;
}

Point2 Volcanoes::volcano_point(Point2 target_pos) const {
    // Only the x of the target counts. A target of (300, 120) over terrain 800 high, without
    // water, gives (300, 800); with neither water nor terrain y is 0.
    double floor_y = 0.0;
    if (const Water* w = _combat.match().water()) floor_y = w->floor_y_position;
    else if (const PixelTerrain* t = _combat.terrain()) floor_y = t->height;
    return Point2{target_pos.x, floor_y};
}

VolcanoEntry* Volcanoes::_spawn_volcano(int player_index, Point2 target_pos, const UnitRef& firing_entity,
                                        const SpellPtr& spell) {
    _combat._update_hud();
    const Point2 at = volcano_point(target_pos);
    auto made = std::make_unique<Cast>(_combat, firing_entity, player_index, _mountain(), spell);
    made->v.setup(EventPoint{at.x, at.y}, player_index);
    // The raw pointer is taken before the move. Moving the unique_ptr or growing the vector leaves
    // the Cast where it is, so the pointer stays good for the calls below and for the caller.
    Cast* c = made.get();
    active_volcanos.push_back(std::move(made));
    if (spell) {
        _combat._cast_sound(at, *spell);
        if (spell->explosion_sprite_sheet) _combat._spawn_explosion_at(at, *spell, true);
    }
    // No resolution here: the FIRE phase waits while any volcano erupts.
    c->v.start_eruption();
    return c;
}

void Volcanoes::add(std::unique_ptr<VolcanoEntry> entry) {
    if (entry) active_volcanos.push_back(std::move(entry));
}

void Volcanoes::_reactivate_volcanos(int player_idx) {
    // Entries are reached by index and the size is read again each round, so one appended during
    // tick_turn() does not invalidate the loop as it would an iterator. step() and hold_tick()
    // loop the same way.
    for (size_t i = 0; i < active_volcanos.size(); ++i) {
        VolcanoEntry* e = active_volcanos[i].get();
        if (e && !e->expired() && e->owner_index() == player_idx) e->tick_turn();
    }
}

void Volcanoes::_remove_volcanos_for_owner(int owner_idx) {
    // The owner's entries are noted first and each is looked up again by address, because every
    // erase below shifts the positions behind it.
    std::vector<VolcanoEntry*> theirs;
    for (const auto& e : active_volcanos)
        if (e && e->owner_index() == owner_idx) theirs.push_back(e.get());
    for (VolcanoEntry* e : theirs) {
        auto it = std::find_if(active_volcanos.begin(), active_volcanos.end(),
                               [e](const std::unique_ptr<VolcanoEntry>& x) { return x.get() == e; });
        if (it == active_volcanos.end()) continue;
        (*it)->expire();
        // Moved aside instead of destroyed, so the object survives if the removal happens while
        // one of its own methods is still running.
        _leaving.push_back(std::move(*it));
        active_volcanos.erase(it);
    }
}

bool Volcanoes::any_erupting() const {
    return std::any_of(active_volcanos.begin(), active_volcanos.end(),
                       [](const std::unique_ptr<VolcanoEntry>& e) { return e && e->erupting(); });
}

void Volcanoes::step() {
    for (size_t i = 0; i < active_volcanos.size(); ++i)
        if (VolcanoEntry* e = active_volcanos[i].get()) e->step();
}

void Volcanoes::hold_tick(double delta) {
    for (size_t i = 0; i < active_volcanos.size(); ++i)
        if (VolcanoEntry* e = active_volcanos[i].get()) e->hold_tick(delta);
}

// Moving an expired entry out leaves a null slot, which erase_if then drops while keeping the
// order of the rest. The clear destroys these entries and those set aside by
// _remove_volcanos_for_owner, so this must not run from inside an entry's own call.
void Volcanoes::prune() {
    for (auto& e : active_volcanos)
        if (e && e->expired()) _leaving.push_back(std::move(e));
    std::erase_if(active_volcanos, [](const std::unique_ptr<VolcanoEntry>& e) { return !e; });
    _leaving.clear();
}

void Volcanoes::hash_into(std::vector<int64_t>& out) const {
    out.push_back(static_cast<int64_t>(active_volcanos.size()));
    // Entries are used without a null check, which relies on add() refusing null and prune()
    // dropping the slots it empties.
    for (const auto& e : active_volcanos) e->hash_into(out);
}

}  // namespace qel
