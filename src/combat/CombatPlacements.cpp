// The combat side's lasting placements: shots registered from outside the
// spawners, the end-of-tick pruning, the canonical hash entries, and the
// neutral answers of the neighbours these rules call.

#include <span>

#include "combat/Combat.h"
#include "combat/FieldMakers.h"
#include "combat/LastingEntity.h"
#include "combat/Projectile.h"
#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "core/Water.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Spell pictures are small; anything larger is refused.
constexpr size_t MAX_PICTURE_BYTES = 16u << 20;

// Content is tested before the path, and a path the content lacks gives null rather than a fetch.
// Callers get null both when no content is loaded and when the record is absent.
SpellPtr fetch_if_present(const char* path) {
    if (!SpellLoader::content() || !SpellLoader::exists(path)) return nullptr;
    return SpellLoader::fetch(path);
}

}  // namespace

// Makes a new record each call, so what the caller keeps outlives the match's current spell and is
// not replaced when that changes. Null when no spell is current.
SpellPtr Combat::_current_spell_copy() const {
    const Spell* cur = match().current_spell();
    return cur ? std::make_shared<Spell>(*cur) : nullptr;
}

// Call once per shot: nothing here looks for an earlier registration, and a second call would list
// the shot twice. The handlers hold a bare pointer to this object, so it must outlive the shot's
// signals.
void Combat::_register_shot(Projectile& p) {
    p.exploded.connect([this](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        _on_projectile_exploded(at, r, s, hit, v);
    });
    p.child_projectile_spawned.connect([this](Projectile* b) { _on_carpet_bomb_dropped(b); });
    // These two links depend on the shot's spell, so the spell must be set before registering. A
    // shot without one still gets the explosion and child links.
    if (p.spell && p.spell->carpet_bomb_spell)
        p.carpet_bomb_dropped.connect([this](Projectile* b) { _on_carpet_bomb_dropped(b); });
    if (p.spell && p.spell->sticks_to_terrain) p.became_mine.connect([this](Projectile* m) { _on_became_mine(m); });
    active_projectiles.emplace_back(&p);
}

void Combat::prune_placements() {
    deflectors.prune();
    volcanoes.prune();
}

// The order of the blocks is part of the result, so two runs agree only if they append in the same
// order. The mine count goes before the mines: one with 3 turns left and one whose object is gone
// add 2, 3, -2.
std::vector<int64_t> Combat::placement_hash_entries() const {
    std::vector<int64_t> out;
    deflectors.hash_into(out);
    volcanoes.hash_into(out);
    out.push_back(static_cast<int64_t>(persistent_mines.size()));
    for (const ObjectRef<Projectile>& m : persistent_mines) {
        const Projectile* p = m.get();
        // A mine that is gone keeps its slot in the list as -2, so the entries of later mines do
        // not shift.
        out.push_back(p ? p->mine_turns_remaining : -2);
    }
    placements.hash_into(out);
    targeting.hash_into(out);
    return out;
}

// --- the pictures, the sanctuary's fields and the moves' own answers ------------------------------

std::shared_ptr<const Image> Combat::_spell_picture(const SpellAsset& asset) const {
    // Null covers each way of having no picture: no asset, no content, a read that fails and bytes
    // that decode to an empty image.
    if (!asset) return nullptr;
    const ContentDir* content = SpellLoader::content();
    if (!content) return nullptr;
    auto bytes = content->read(asset.path, MAX_PICTURE_BYTES);
    if (!bytes) return nullptr;
    // The span only views the bytes just read, so that buffer has to live until the decode is
    // done.
    Image picture =
        ImageIO::decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (picture.empty()) return nullptr;
    return std::make_shared<const Image>(std::move(picture));
}

// Takes the reach squared, while the cloud dispel below takes it plain: for a reach of 50, pass
// 2500 here and 50 there. Entities whose field is already gone are not asked, and the count holds
// only those that answered true.
int Combat::_sanctuary_release_fields(Point2 centre, double reach_sq) {
    int n = 0;
    for (LastingEntity* e : lasting_entities())
        if (!e->field_gone() && e->sanctuary_release(centre, reach_sq)) ++n;
    return n;
}

int Combat::_sanctuary_dispel_clouds(Point2 centre, double reach) {
    int n = 0;
    for (LastingEntity* e : lasting_entities())
        if (!e->field_gone() && e->sanctuary_dispel(centre, reach)) ++n;
    return n;
}

// True only for the gate spell, cast by a wendrel strictly below the water floor (y grows
// downward), when the seat has it on cooldown or does not carry it. At exactly the floor's height
// it costs nothing.
bool Combat::_gate_costs_health(int seat, const Spell& spell) {
    if (spell.spell_id != Targeting::ARCANE_GATE_ID) return false;
    const Player* p = match().player(seat);
    const Water* w = match().water();
    if (!p || !w || p->position.y <= w->floor_y_position) return false;
    // Asked before the loadout, so a gate the seat does carry still costs health while it cools
    // down.
    if (_is_on_cooldown(seat, spell)) return true;
    for (const SpellPtr& s : match().loadout_of(seat))
        if (s && s->spell_id == spell.spell_id) return false;
    return true;
}

// The maker is looked up at each call; while none is set, no cloud is made and nothing is
// reported. The portal, glyph and launcher hooks below behave the same way.
void Combat::_smoke_cloud(Point2 at, int owner_seat, double radius, int turns) {
    if (FieldMakers::SmokeCloudMaker make = FieldMakers::smoke_cloud()) make(*this, at, owner_seat, radius, turns);
}
void Combat::_spawn_smoke_burst(Point2 at) { _spawn_arcane_effect(at); }
void Combat::_open_arcane_portal(const UnitRef& caster, Point2 target) {
    if (portal_open) portal_open(*this, caster, target);
}
void Combat::_glyph_ring(const UnitRef& caster) {
    if (glyph_ring_start) glyph_ring_start(*this, caster);
}
void Combat::_place_glyph(const UnitRef& caster, Point2 at) {
    if (glyph_place) glyph_place(*this, caster, at);
}
// Null when the content lacks the record, so callers have to test the result.
SpellPtr Combat::_pounce_spell() { return fetch_if_present("Spells/Book of Void/Spells/pounce_strike"); }
SpellPtr Combat::_arrow_launcher_spell() { return fetch_if_present(Placements::ARCANE_ARROW_LAUNCHER); }
void Combat::_set_launcher_start_age(Projectile& launcher, int age) {
    if (launcher_start_age) launcher_start_age(launcher, age);
}

}  // namespace qel
