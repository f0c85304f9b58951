/*
 * Builds creatures for a match and hands them to its host. The summon, seed and replay entry
 * points each fill a freshly allocated creature, give up its ownership through _enter and from
 * then on work with the raw pointer that comes back. Fields are complete before that hand-over,
 * while the animation, behaviour, mover and silhouette follow it. A missing spell record or a
 * refusal by the host ends in null, whereas odd record values are logged and the making goes on.
 */
#include "units/MinionMaker.h"

#include <cmath>
#include <memory>

#include "core/ContentDir.h"
#include "core/TowerShape.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/CreatureTypes.h"
#include "units/MinionHost.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* TAG = "MINION ";

// An empty asset becomes no sound at all instead of a SoundRef with an empty path, so a caller can
// test the result like any other optional sound.
OptSound sound_of(const SpellAsset& a) {
    if (a.empty()) return std::nullopt;
    return SoundRef{a.path, 1.0};
}

Vec2 checked_rect(const SpellVector& v, const std::string& name) {
    const double w = v.x, h = v.y;
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0.0 || h < 0.0) {
        Log::warn(TAG, name, ": hit box (", w, ", ", h, ") is not a size; the disc is used");
        return Vec2{};
    }
    return Vec2{v.x, v.y};
}

// The letters may stand anywhere in the name, so "Shrimp" matches as well as "Imp". A new spell
// name with these letters in it lets its minion explode.
bool name_holds_imp(const std::string& name) {
    return CreatureTypes::trimmed_lower(name).find("imp") != std::string::npos;
}

// Returns null for each failure, which plant_seed passes on as it is. A spell without a sprite
// path is normal and stays silent; the other failures log a line.
TowerShapePtr picture_shape(const ContentDir* content, const Spell& spell) {
    if (spell.creature_sprite.empty()) return nullptr;
    if (!content) {
        Log::warn(TAG, spell.spell_name, ": no content to read the silhouette from");
        return nullptr;
    }
    // The limit is 64 << 20, which is 67,108,864 bytes.
    const auto bytes = content->read(spell.creature_sprite.path, MinionMaker::MAX_PICTURE_BYTES);
    if (!bytes) {
        Log::warn(TAG, spell.spell_name, ": cannot read ", spell.creature_sprite.path, "; the disc body is kept");
        return nullptr;
    }
    // The span only borrows the file's bytes, so they must stay alive until decode has returned.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const Image picture = ImageIO::decode(std::span<const uint8_t>(data, bytes->size()));
    if (picture.empty()) {
        Log::warn(TAG, spell.spell_name, ": ", spell.creature_sprite.path, " is no picture; the disc body is kept");
        return nullptr;
    }
    return TowerShape::for_texture(picture);
}

}  // namespace

Color MinionMaker::owner_colour(const UnitMatch& match, int seat) {
    if (const Player* p = match.player(seat)) return p->player_color;
    return Color{1.0f, 0.0f, 0.0f};
}

// The host's own sound comes first and the spell's asset fills in where the host has none. The hit
// sound has no such fallback and may stay unset.
void MinionMaker::assign_sounds(Creature& c, const MinionHost& host, const Spell& spell) {
    const int state = c.original_state();
    c.select_sound = host.original_unit_sound(state, 0);
    if (!c.select_sound) c.select_sound = sound_of(spell.select_sound);
    c.death_sound = host.original_unit_sound(state, 1);
    if (!c.death_sound) c.death_sound = sound_of(spell.death_sound);
    c.hit_sound = host.original_unit_sound(state, 2);
    c.sound_pitch = CreatureTypes::sound_pitch(c.creature_type_id);
    c.high_jump_sound = host.jump_sound(true);
    if (!c.high_jump_sound) c.high_jump_sound = sound_of(spell.high_jump_sound);
    c.long_jump_sound = host.jump_sound(false);
    if (!c.long_jump_sound) c.long_jump_sound = sound_of(spell.long_jump_sound);
}

// The handlers keep the creature's bare address and a reference to the host. Moving the unique_ptr
// later does not move the creature, so connecting before _enter is fine, but the host must outlive
// these connections.
void MinionMaker::connect_events(Creature& c, MinionHost& host) {
    Creature* self = &c;
    c.fired_projectile.connect([&host, self](Vec2 s, Vec2 d, double p) { host.on_creature_fired(*self, s, d, p); });
    c.aim_cancelled.connect([&host, self]() { host.on_creature_aim_cancelled(*self); });
    // The host takes the creature by reference, so an explosion reported without one is dropped
    // here.
    c.creature_exploded.connect([&host](Vec2 at, int hp, Creature* who) {
        if (who) host.on_creature_exploded(at, hp, *who);
    });
}

void MinionMaker::configure(Creature& c, UnitMatch& match, MinionHost& host, const Spell& spell, int seat,
                            Vec2 position) {
    c.attach(&match, &host);
    c.owner_player_index = seat;
    if (spell.creature_hp <= 0) Log::warn(TAG, spell.spell_name, ": record gives ", spell.creature_hp, " hit points");
    // Current and maximum hit points start equal, so the minion enters at full health. A record
    // with zero or less is logged above and still used unchanged.
    c.creature_hp = spell.creature_hp;
    c.creature_max_hp = spell.creature_hp;
    c.set_creature_size(spell.creature_size);
    if (spell.creature_health_display_multiplier < 1)
        Log::warn(TAG, spell.spell_name, ": display multiplier ", spell.creature_health_display_multiplier);
    c.health_display_multiplier = spell.creature_health_display_multiplier;
    c.halves_damage = spell.creature_halves_damage;
    c.flat_resistance = spell.creature_flat_resistance;
    c.hitbox_rect = checked_rect(spell.creature_hitbox_rect, spell.spell_name);
    c.player_color = owner_colour(match, seat);
    c.decay_per_turn = spell.creature_decay_per_turn;
    // This hook sees the hit points, size, resistances and colour already set and may adjust them.
    // Fields assigned further down, such as the kind and the flying flag, would overwrite whatever
    // it did to them.
    host.flame_form_on_summoned(c, spell, seat);
    // Only the imp summon's name holds "imp"; the content lint keeps it so.
    c.can_explode = name_holds_imp(spell.spell_name);
    // Null entries are left out so that creature_spells gains no null from the record. They are
    // counted and logged once: three entries with one null give two spells and one warning.
    size_t missing = 0;
    for (const SpellPtr& s : spell.creature_spells) {
        if (s) {
            c.creature_spells.push_back(s);
        } else {
            ++missing;
        }
    }
    if (missing > 0) Log::warn(TAG, spell.spell_name, ": ", missing, " of its own spells are missing; left out");
    if (!CreatureTypes::is_known(spell.creature_type_id))
        Log::info(TAG, spell.spell_name, ": kind ", spell.creature_type_id, " carries no rule of its own");
    c.creature_type_id = spell.creature_type_id;
    c.is_undead = spell.creature_starts_undead;
    c.is_flying = spell.creature_is_flying;
    c.puff_body = spell.creature_puff_body;
    c.is_mountable = spell.creature_is_mountable;
    // Has to follow the assignment of creature_type_id, because the sound pitch is looked up by
    // that kind.
    assign_sounds(c, host, spell);
    c.position = position;
    connect_events(c, host);
}

// Ownership goes to the host here, and the caller's unique_ptr is empty afterwards. Callers must
// test the result for null before they touch the minion again.
Creature* MinionMaker::_enter(MinionHost& host, std::unique_ptr<Creature> c) {
    Creature* raw = host.add_creature(std::move(c));
    if (!raw) {
        Log::warn(TAG, "the match refused a minion");
        return nullptr;
    }
    // The host may already have entered the creature while adding it; the test keeps enter_match
    // from running a second time.
    if (!raw->in_match()) raw->enter_match();
    return raw;
}

Creature* MinionMaker::summon(UnitMatch& match, MinionHost& host, const SpellPtr& spell, int seat, Vec2 position) {
    if (!spell) {
        Log::warn(TAG, "summon without a spell record; nothing made");
        return nullptr;
    }
    auto owned = std::make_unique<Creature>("Creature", host.creature_look());
    owned->summon_spell = spell;
    configure(*owned, match, host, *spell, seat, position);
    Creature* c = _enter(host, std::move(owned));
    if (!c) return nullptr;
    c->set_animation_from_spell(spell->spell_name);
    host.attach_creature_behavior(*c, *spell);
    c->init_mover();
    // Flight mode lives on the mover, so it can only be set after init_mover, and only if that
    // made one.
    if (c->is_flying && c->mover) c->mover->flight_mode = true;
    return c;
}

// Sets up less than configure does: no sounds, own spells, behaviour or flame form adjustment. The
// kind is fixed to PLANTED_TREE, whatever kind the record names.
Creature* MinionMaker::plant_seed(UnitMatch& match, MinionHost& host, const SpellPtr& spell, int seat, Vec2 position) {
    if (!spell) {
        Log::warn(TAG, "seed without a spell record; nothing planted");
        return nullptr;
    }
    auto owned = std::make_unique<Creature>("Creature", host.creature_look());
    Creature& t = *owned;
    t.attach(&match, &host);
    t.owner_player_index = seat;
    t.creature_type_id = CreatureTypes::PLANTED_TREE;
    if (spell->creature_hp <= 0)
        Log::warn(TAG, spell->spell_name, ": record gives ", spell->creature_hp, " hit points");
    t.creature_hp = spell->creature_hp;
    t.creature_max_hp = spell->creature_hp;
    t.set_creature_size(spell->creature_size);
    t.hitbox_rect = checked_rect(spell->creature_hitbox_rect, spell->spell_name);
    t.player_color = owner_colour(match, seat);
    t.summon_spell = spell;
    t.decay_per_turn = spell->creature_decay_per_turn;
    t.stamps_terrain_on_death = spell->stamps_terrain_on_death;
    t.position = position;
    connect_events(t, host);
    Creature* c = _enter(host, std::move(owned));
    if (!c) return nullptr;
    c->set_animation_from_spell(spell->spell_name);
    c->init_mover();
    c->set_silhouette_body(picture_shape(host.content(), *spell));
    return c;
}

// Copies the recorded fields as they are, without the hit box check or the hit point warning. None
// of the three events is connected, so the copy's shots and explosions do not reach the host
// through them.
Creature* MinionMaker::replay(UnitMatch& match, MinionHost& host, const ReplayFields& f) {
    auto owned = std::make_unique<Creature>("Creature", host.creature_look());
    Creature& c = *owned;
    c.attach(&match, &host);
    c.owner_player_index = f.owner_player_index;
    c.creature_hp = f.creature_hp;
    c.creature_max_hp = f.creature_max_hp;
    c.set_creature_size(f.creature_size);
    c.health_display_multiplier = f.health_display_multiplier;
    c.hitbox_rect = f.hitbox_rect;
    c.player_color = f.player_color;
    c.creature_type_id = f.creature_type_id;
    c.is_flying = f.is_flying;
    c.puff_body = f.puff_body;
    c.summon_spell = f.summon_spell;
    c.position = f.position;
    Creature* made = _enter(host, std::move(owned));
    if (!made) return nullptr;
    // A replayed minion may have no spell record; the look is then asked for with an empty name.
    made->set_animation_from_spell(f.summon_spell ? f.summon_spell->spell_name : std::string());
    return made;
}

}  // namespace qel
