/*
 * Checks spell records for settings that clash with the behaviour they name or with the fixed
 * tables below, and turns each clash into a line of text. A rule reads the record, and at times
 * its child records, changes nothing and returns an empty list when it finds no fault. The tables
 * in the unnamed namespace are keyed by behaviour name, spell id or minion type, and the rules
 * look records up in them. Most rules stand alone and can be called in any order; all() joins the
 * results of those that need nothing but the record.
 */
#include "SpellContentRules.h"

#include <map>
#include <set>
#include <string_view>

namespace qel::test {
namespace {

using Faults = SpellContentRules::Faults;

// A negative spell_id counts as no id and is left out of the text. A record with no path and id 42
// reads "(record) (42)".
std::string who(const Spell& s) {
    std::string out = s.resource_path.empty() ? "(record)" : s.resource_path;
    if (s.spell_id >= 0) out += " (" + std::to_string(s.spell_id) + ")";
    return out;
}

// Takes a null pointer, unlike who(), so a message can speak of a child that is not there:
// strike_records prints "none" for a rod without a strike record.
std::string name_of(const SpellPtr& s) {
    if (!s) return "none";
    return s->resource_path.empty() ? s->spell_name : s->resource_path;
}

// The match is on the whole name, case included. An empty behaviour name matches no list used
// here, so records without a behaviour fall through the rules that start with this test.
bool named(const Spell& s, const std::set<std::string_view>& names) {
    return names.count(s.behavior_script.name) > 0;
}

// Behaviours that move their projectile themselves: the host must leave the
// flight to them.
const std::set<std::string_view>& owns_movement() {
    // Built on the first call and kept for the whole run. The keys are views of string literals,
    // which live as long as the program; a view of a temporary string would dangle here. A name
    // missing from the list is not reported, so a new self-moving behaviour is checked only once
    // it is added.
    static const std::set<std::string_view> names = {
        "arcane_flash_behavior",
        "imp_self_destruct_behavior",
        "steam_dragon_rake_behavior",
        "frost_giant_smash_behavior",
        "golem_wallop_behavior",
        "paladin_sunder_behavior",
        "backstab_behavior",
        "stab_behavior",
        "bite_behavior",
        "dwarf_mine_behavior",
        "dark_knight_charge_behavior",
        "vine_whip_behavior",
        "kablam_behavior",
        "arcane_arrow_carrier",
        "napalm_launcher",
        "sylph_arrow_carrier",
        "brine_bolt_behavior",
        "pebble_shot_carrier",
        "zombie_breath_behavior",
        "deluge_behavior",
        "storm_behavior",
        "blizzard_behavior",
        "rising_star_behavior",
        "english_summer_behavior",
        "conductor_rod_behavior",
        "oceans_fury_behavior",
        "chain_lightning_behavior",
        "thundershock_behavior",
        "storm_dragon_breath_behavior",
        "mega_boulder_behavior",
        "meteor_behavior",
        "cog_fall_behavior",
        "comet_behavior",
        "hook_behavior",
        "rift_behavior",
        "sky_ray_behavior",
        "arcane_arrow_flight",
        "maelstrom_behavior",
        "fissure_behavior",
        "shadow_rain_behavior",
        "thorn_mine_behavior",
        // The leaf column stands where it rose; a flying host would blast it
        // at its next contact.
        "natures_wrath_behavior",
    };
    return names;
}

// Behaviours that run an age machine on bounces: the host calls them on a
// bounce only when the record bounces.
const std::set<std::string_view>& bounce_driven() {
    // The ice fragment belongs here although settling_bounces leaves it out: it needs
    // bounce_enabled, but its bounce_count may be finite.
    static const std::set<std::string_view> names = {"mechanical_bit_behavior", "pebble_behavior",
                                                     "clockwork_bomb_behavior", "ice_fragment_behavior",
                                                     "droplet_visual",          "big_droplet_behavior"};
    return names;
}

// Behaviours that launch the record's secondary (or, for the maelstrom,
// tertiary) record; without one they have nothing to fire.
const std::set<std::string_view>& needs_secondary() {
    // The maelstrom is not in this set, because behaviour_needs tests its tertiary record in a
    // branch of its own. Names may also stand in the other sets: vine_whip_behavior is in
    // owns_movement too, so a bare record can earn two faults.
    static const std::set<std::string_view> names = {
        "snowball_behavior", "cuckoo_clock_behavior", "mechanical_arrow_behavior", "water_ball_behavior",
        "vine_whip_behavior", "arcane_arrow_carrier", "napalm_launcher", "sylph_arrow_carrier", "brine_bolt_behavior",
        "pebble_shot_carrier", "zombie_breath_behavior", "deluge_behavior", "storm_behavior", "blizzard_behavior",
        "rising_star_behavior", "english_summer_behavior", "conductor_rod_behavior", "oceans_fury_behavior",
        "clockwork_bomb_behavior", "thorn_ball_behavior", "thorn_bomb_behavior", "thundershock_behavior",
        "scatter_rock_behavior", "fissure_behavior", "frost_arrow_behavior", "sylph_arrow_behavior",
        "ice_ball_behavior", "ice_bomb_behavior", "disruption_behavior", "flame_dragon_breath_behavior",
        "frost_dragon_breath_behavior", "meteor_behavior", "shadow_rain_behavior", "comet_behavior"};
    return names;
}

// The fixed blow of each melee behaviour: damage, knockback, reach, crater.
// Backstab and stab double theirs from behind; the record holds the plain
// blow.
struct Blow {
    // A record must hold this value as both damage_min and damage_max.
    int damage;
    double knockback;
    // Compared with the record's explosion_radius.
    double reach;
    int dig;
};
const std::map<std::string_view, Blow>& melee_table() {
    static const std::map<std::string_view, Blow> table = {
        {"steam_dragon_rake_behavior", {50, 64.0, 96.0, 64}}, {"frost_giant_smash_behavior", {30, 256.0, 64.0, 42}},
        {"golem_wallop_behavior", {30, 256.0, 64.0, 42}},     {"paladin_sunder_behavior", {75, 256.0, 64.0, 42}},
        {"backstab_behavior", {30, 160.0, 32.0, 0}},          {"stab_behavior", {30, 64.0, 32.0, 0}},
        {"bite_behavior", {30, 64.0, 32.0, 0}},
    };
    return table;
}

// The diameter of the spot a click-placed summon needs, by spell id; 32 for
// every other summon. A single summon is not moved after placement, so a
// minion larger than its spot can be set into rock.
int summon_spot_size(int spell_id) {
    static const std::map<int, int> sizes = {{6, 96},  {23, 100}, {33, 64}, {42, 64}, {47, 100}, {57, 64},
                                             {59, 100}, {65, 48},  {67, 48}, {76, 80}, {77, 48},  {79, 96},
                                             {90, 64},  {92, 96},  {98, 96}, {107, 128}, {118, 100}};
    auto it = sizes.find(spell_id);
    // An id that is not listed gets 32 whether or not it is a summon, so the caller has to make
    // sure that it is one. Id 6 gives 96, id 7 gives 32.
    return it == sizes.end() ? 32 : it->second;
}

// Minion type ids that have a classic sheet, so a look of their own.
const std::set<int>& types_with_sheet() {
    // The numbers have gaps: type 12 is absent, so summon_fit wants a creature_sprite from a
    // minion of that type.
    static const std::set<int> ids = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 17,
                                      26, 28, 29, 30, 31, 32, 33, 34, 36, 37, 39, 41, 42, 44, 45};
    return ids;
}

// Ids of minion abilities. Not among them: 135 (the Overlight shield in
// slot 72, a spellbook entry), 152 (Cancel Flight, which the bar shows in
// place of Flight) and 136 (the zombie breath, which the zombie rule gives
// to raised dragons).
bool is_ability_id(int id) {
    // Has to come before the ranges, since all three ids lie inside them: 135 and 136 in 120 to
    // 139, and 152 in 148 to 155.
    if (id == 135 || id == 136 || id == 152) return false;
    return (id >= 120 && id <= 139) || (id >= 148 && id <= 155) || id == 180 || id == 181 || id == 204;
}

// Takes the list by value, so a rule's result is moved in and its strings are moved on without
// copying. The order of the faults is kept.
void append(Faults& into, Faults more) {
    for (std::string& f : more) into.push_back(std::move(f));
}

}  // namespace

// The checks do not exclude each other, so one record can return several lines. A
// vine_whip_behavior record with neither behavior_owns_movement nor a secondary spell returns two.
Faults SpellContentRules::behaviour_needs(const Spell& s) {
    Faults out;
    const std::string_view name = s.behavior_script.name;
    if (name.empty()) return out;
    if (owns_movement().count(name) && !s.behavior_owns_movement) {
        out.push_back(who(s) + ": " + std::string(name) + " moves its projectile itself; set behavior_owns_movement");
    }
    if (bounce_driven().count(name) && !s.bounce_enabled) {
        out.push_back(who(s) + ": " + std::string(name) + " runs on bounces; set bounce_enabled");
    }
    if (needs_secondary().count(name) && !s.secondary_spell) {
        out.push_back(who(s) + ": " + std::string(name) + " launches a secondary record; it has none");
    }
    // The three conditions share one message: a maelstrom that lacks any of them gets the same
    // line, and one that lacks all of them still gets only one.
    if (name == "maelstrom_behavior" && (!s.tertiary_spell || !s.is_overhead_emitter || !s.emitter_persists)) {
        out.push_back(who(s) + ": the maelstrom drops its tertiary record from a persisting overhead emitter");
    }
    return out;
}

Faults SpellContentRules::strike_records(const Spell& s) {
    Faults out;
    // A missing strike record passes here, because behaviour_needs already reports it for both
    // names. Only the direct child is looked at; its own children are checked when that record is
    // passed in itself.
    if (named(s, {"thundershock_behavior", "storm_behavior"}) && s.secondary_spell &&
        s.secondary_spell->behavior_script) {
        out.push_back(who(s) + ": its strike record " + name_of(s.secondary_spell) + " runs " +
                      s.secondary_spell->behavior_script.name +
                      "; a strike is a plain blast (the lightning makes any chain ball itself)");
    }
    if (named(s, {"conductor_rod_behavior"}) &&
        (!s.secondary_spell || s.secondary_spell->behavior_script.name != "thundershock_behavior")) {
        out.push_back(who(s) + ": its strike record " + name_of(s.secondary_spell) +
                      " must march a sky strike (thundershock_behavior)");
    }
    return out;
}

Faults SpellContentRules::emitter_children(const Spell& s) {
    Faults out;
    if (!named(s, {"storm_behavior", "blizzard_behavior", "rising_star_behavior", "english_summer_behavior"})) {
        return out;
    }
    // The braces make a temporary list holding copies of both pointers, which lives until the loop
    // ends. Either may be null: these four behaviours must have a secondary record by
    // behaviour_needs, while no rule asks them for a tertiary one.
    for (const SpellPtr& c : {s.secondary_spell, s.tertiary_spell}) {
        // Only a gravity of exactly 0 counts, so a weak pull passes. A child that owns its
        // movement is let off, since its behaviour and not gravity brings it along.
        if (c && c->gravity_strength == 0.0 && !c->behavior_owns_movement) {
            out.push_back(who(s) + ": its child " + name_of(c) +
                          " has gravity_strength 0 and would hang above the arena");
        }
    }
    return out;
}

Faults SpellContentRules::planted_auras(const Spell& s) {
    Faults out;
    // There are two ways to plant: destroys_all_minions is enough by itself, but aura_on_explode
    // counts only together with is_damage_aura. A record with aura_on_explode alone is not asked
    // for a decay aura.
    const bool plants = s.destroys_all_minions || (s.aura_on_explode && s.is_damage_aura);
    if (plants && !s.aura_is_decay) {
        out.push_back(who(s) + ": plants its aura where a minion stood or a blast went off; set aura_is_decay "
                               "(any other aura is a storm shield round the caster)");
    }
    return out;
}

Faults SpellContentRules::settling_bounces(const Spell& s) {
    Faults out;
    // The ice fragment is not here: it takes every terrain contact itself,
    // so running out of bounces only makes it stop and settle.
    if (named(s, {"mechanical_bit_behavior", "pebble_behavior", "clockwork_bomb_behavior", "droplet_visual",
                  "big_droplet_behavior"}) &&
        !(s.bounce_enabled && s.bounce_count == 0)) {
        out.push_back(who(s) + ": settles by bouncing; bounce_count " + std::to_string(s.bounce_count) +
                      " runs out and blasts it instead (0 = unlimited)");
    }
    return out;
}

Faults SpellContentRules::melee_blows(const Spell& s) {
    Faults out;
    auto it = melee_table().find(s.behavior_script.name);
    if (it == melee_table().end()) return out;
    const Blow& b = it->second;
    // The exact comparison of doubles works because the table holds whole numbers, which a double
    // stores without rounding. Both ends of the damage range must match: 20 to 40 averages 30 but
    // is still a fault for stab_behavior.
    if (s.damage_min != b.damage || s.damage_max != b.damage || s.knockback_force != b.knockback ||
        s.explosion_radius != b.reach || s.dig_radius != b.dig) {
        // The line gives the expected blow, not the field that differs. The casts to int print 64
        // instead of 64.000000, and would cut the fraction off any table value that had one.
        out.push_back(who(s) + ": " + std::string(it->first) + " strikes with damage " + std::to_string(b.damage) +
                      ", knockback " + std::to_string(static_cast<int>(b.knockback)) + ", reach " +
                      std::to_string(static_cast<int>(b.reach)) + ", crater " + std::to_string(b.dig) +
                      "; the record says otherwise");
    }
    return out;
}

Faults SpellContentRules::solver_arrows(const Spell& s) {
    Faults out;
    // Either sign of homing is enough: a homing_target_speed above 0 is a fault even with
    // homing_enabled off. A volley or flurry without a secondary record has no arrow to judge and
    // passes.
    if (named(s, {"volley", "flurry"}) && s.secondary_spell &&
        (s.secondary_spell->homing_enabled || s.secondary_spell->homing_target_speed > 0.0)) {
        out.push_back(who(s) + ": its arrow " + name_of(s.secondary_spell) +
                      " homes, but the elves aim it with a ballistic solver");
    }
    return out;
}

Faults SpellContentRules::arcane_bomb_fuse(const Spell& s) {
    Faults out;
    // Counted in steps. The message below spells the number out as text, so a change here has to
    // be made there too.
    constexpr int LENS_FULL = 250;
    if (!named(s, {"arcane_bomb_behavior"})) return out;
    const bool short_frames = s.fuse_frames > 0 && s.fuse_frames < LENS_FULL;
    // The timed fuse counts only when fuse_frames is not set, so 300 frames pass whatever
    // fuse_time says. Times 50 turns it into steps: 4.9 gives 245 and is too short, 5.0 gives 250
    // and passes. With neither fuse set nothing is reported.
    const bool short_time = s.fuse_frames <= 0 && s.fuse_time > 0.0 && s.fuse_time * 50.0 < LENS_FULL;
    if (short_frames || short_time) {
        out.push_back(who(s) + ": its fuse ends it before its lens is full at step 250");
    }
    return out;
}

// Does not look at the behaviour, so pass it only records that a death is meant to set off; an
// ordinary record without a timed fuse would be reported too.
Faults SpellContentRules::death_bomb(const Spell& s) {
    Faults out;
    // A frame fuse is a fault even when fuse_time is set as well.
    if (s.fuse_frames > 0 || s.fuse_time <= 0.0) {
        out.push_back(who(s) + ": a death sets it off by zeroing its timed fuse; use fuse_time, not fuse_frames");
    }
    return out;
}

Faults SpellContentRules::flag_placement(const Spell& s) {
    Faults out;
    // Works one way only: a carpet bomb without the boost is fine.
    if (s.harpy_napalm_boost && !s.carpet_bomb_spell) {
        out.push_back(who(s) + ": harpy_napalm_boost acts only on a carpet bomb; it has no carpet_bomb_spell");
    }
    return out;
}

Faults SpellContentRules::summon_fit(const Spell& s) {
    Faults out;
    // The spot table is keyed by spell id, so a summon without one has no entry to be measured
    // against and is skipped.
    if (!s.summon_creature || s.spell_id < 0) return out;
    const int spot = summon_spot_size(s.spell_id);
    // Equal sizes fit: spell 23 may have a creature_size of 100 but not 101. Summons of two or
    // more minions are not measured.
    if (s.summon_count <= 1 && s.creature_size > spot) {
        out.push_back(who(s) + ": creature_size " + std::to_string(s.creature_size) + " is larger than its " +
                      std::to_string(spot) + "-px summon spot, so it can be set into rock");
    }
    // The decoy copies its summoner's look.
    if (!s.creature_sprite && !types_with_sheet().count(s.creature_type_id) &&
        s.creature_behavior_script.name != "decoy_behavior") {
        out.push_back(who(s) + ": minion type " + std::to_string(s.creature_type_id) +
                      " has no classic sheet and the record no creature_sprite, so the minion has no look");
    }
    return out;
}

Faults SpellContentRules::ability_icons(const Spell& s) {
    Faults out;
    // Null entries are skipped, and an ability listed twice without an icon is reported twice.
    for (const SpellPtr& a : s.creature_spells) {
        if (a && !a->icon) out.push_back(who(s) + ": its ability " + name_of(a) + " has no icon for the bar");
    }
    return out;
}

// Cannot tell from the record whether a map event casts it, so the caller picks the records to
// pass in.
Faults SpellContentRules::event_icon(const Spell& s) {
    Faults out;
    if (!s.icon) out.push_back(who(s) + ": a map event casts it, and it has no icon for the event indicator");
    return out;
}

// Needs the complete list of records: an ability whose summon is left out of the list is reported
// as uncast. Two passes are made because an ability may stand in the list before the summon that
// gives it.
Faults SpellContentRules::uncast_abilities(const std::vector<SpellPtr>& records) {
    std::set<int> cast;
    for (const SpellPtr& r : records) {
        if (!r) continue;
        for (const SpellPtr& a : r->creature_spells) {
            // Abilities are matched by id and not by pointer, so another record object with the
            // same id counts as given. Ids of -1 may land in the set without effect, since
            // is_ability_id turns them away below.
            if (a) cast.insert(a->spell_id);
        }
    }
    Faults out;
    for (const SpellPtr& r : records) {
        if (r && is_ability_id(r->spell_id) && !cast.count(r->spell_id)) {
            out.push_back(who(*r) + ": no summon gives this ability to a minion, so nothing can cast it");
        }
    }
    return out;
}

// The caller supplies size_of, which keeps file reading out of the rule. It must hold a function,
// because calling an empty std::function throws.
Faults SpellContentRules::look_sheets(const Spell& s, const PictureSizes& size_of) {
    struct Sheet {
        const char* field;
        // Refers to the sheet inside the record, which is fine as long as the array does not
        // outlive the call.
        const SpellAsset& sheet;
        int frames;
        SpellVector frame;
    };
    const Sheet sheets[] = {
        {"explosion_sprite_sheet", s.explosion_sprite_sheet, s.explosion_frame_count, s.explosion_frame_size},
        {"puff_sprite_sheet", s.puff_sprite_sheet, s.puff_frame_count, s.puff_frame_size},
        {"secondary_puff_sprite_sheet", s.secondary_puff_sprite_sheet, s.secondary_puff_frame_count,
         s.secondary_puff_frame_size},
    };
    Faults out;
    for (const Sheet& k : sheets) {
        if (!k.sheet) continue;
        const std::string at = who(s) + ": " + k.field + " " + k.sheet.path;
        // Must come before the size test: zero frames would need a width of 0, which any picture
        // satisfies. It also spares the lookup of a picture that could not be shown anyway.
        if (k.frames < 1 || k.frame.x < 1 || k.frame.y < 1) {
            out.push_back(at + " has " + std::to_string(k.frames) + " frames of " +
                          std::to_string(static_cast<int>(k.frame.x)) + " x " +
                          std::to_string(static_cast<int>(k.frame.y)) + ", so nothing is shown");
            continue;
        }
        const std::optional<PictureSize> size = size_of(k.sheet.path);
        if (!size) {
            out.push_back(at + " is missing or no PNG");
            continue;
        }
        // Multiplied as doubles, so a huge frame count cannot overflow an int. Eight frames of 64
        // x 64 need a picture at least 512 wide and 64 high; a larger one passes, a 500 wide one
        // does not.
        const double need_w = k.frames * static_cast<double>(k.frame.x);
        if (size->width < need_w || size->height < k.frame.y) {
            out.push_back(at + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                          ", too small for " + std::to_string(k.frames) + " frames of " +
                          std::to_string(static_cast<int>(k.frame.x)) + " x " +
                          std::to_string(static_cast<int>(k.frame.y)));
        }
    }
    return out;
}

// Runs the rules that suit any single record. The others are called on their own: death_bomb and
// event_icon hold only for records used in that role, uncast_abilities needs the whole list, and
// look_sheets needs a source of picture sizes. The order of the calls sets only the order of the
// lines.
Faults SpellContentRules::all(const Spell& s) {
    Faults out;
    append(out, behaviour_needs(s));
    append(out, strike_records(s));
    append(out, emitter_children(s));
    append(out, planted_auras(s));
    append(out, settling_bounces(s));
    append(out, melee_blows(s));
    append(out, solver_arrows(s));
    append(out, arcane_bomb_fuse(s));
    append(out, flag_placement(s));
    append(out, summon_fit(s));
    append(out, ability_icons(s));
    return out;
}

}  // namespace qel::test
