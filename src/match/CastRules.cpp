/*
 * Judges whether a unit may cast a spell by matching spell ids against fixed tables and reading
 * rounds, minions, books and water through _game. refusal runs its checks in order and returns the
 * text of the first that fails, with the round lock last. It does not ask about the Zero Shield, a
 * cooldown or the Gate's health price; those have queries of their own. Null spells are answered
 * before anything is read from them.
 */
#include "match/CastRules.h"

#include <algorithm>
#include <array>

#include "core/Loadout.h"
#include "core/Tuning.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"

namespace qel {

namespace {

// The Void and Smoke summons (174, 175, 197, 200, 201) are counted too:
// without them those minions would escape the cap.
constexpr std::array<int, 28> SUMMON_CAST_IDS = {6,  23, 32, 33, 42, 44,  47,  56,  57,  59,  64,  65,  67,  76,
                                                 77, 79, 90, 92, 98, 104, 107, 112, 118, 174, 175, 197, 200, 201};
// Summoning spells need no entry here: allowed_under_zero_shield also passes a spell whose
// summon_creature is set.
constexpr std::array<int, 26> ZERO_SHIELD_ALLOWED = {2,  3,  4,  5,  16, 30,  31,  38,  45,  54,  55,  60,  72,
                                                     78, 81, 87, 88, 91, 108, 109, 112, 114, 152, 157, 158, 159};
// The table names count rounds from 0, so id 20 in FIRST_ROUND_3 waits for the fourth round, and
// refusal shows that as "round 4". An id in none of these tables ships with 0.
constexpr std::array<int, 27> FIRST_ROUND_3 = {20, 26, 29, 33, 37,  39,  42,  46,  53,  57,  61,  67,  70, 73,
                                               76, 90, 93, 97, 100, 105, 109, 111, 115, 169, 173, 177, 201};
constexpr std::array<int, 2> FIRST_ROUND_4 = {202, 203};
constexpr std::array<int, 26> FIRST_ROUND_5 = {21, 22, 23, 34, 35, 43, 47,  58,  59,  65,  69,  71,  75,
                                               77, 82, 83, 94, 95, 99, 101, 106, 107, 118, 119, 178, 179};

// N is taken from the table, so tables of different lengths share this one scan. The scan is
// linear and does not rely on sorted ids.
template <size_t N>
bool listed(const std::array<int, N>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Spells cast on the caster by one confirming click, whatever their record
// says about aiming.
constexpr std::array<int, 31> SELF_CAST_IDS = {3,   8,   11,  16,  26,  38,  39,  41,  45,  54,  69,
                                               70,  71,  72,  82,  83,  95,  106, 109, 119, 120, 133,
                                               134, 135, 139, 153, 154, 171, 179, 196, 202};

// Matches by id, so a different Spell object with the same id counts as held. Empty slots in the
// book are skipped.
bool book_holds(const SpellList& book, int id) {
    return std::any_of(book.begin(), book.end(), [id](const SpellPtr& s) { return s && s->spell_id == id; });
}

}  // namespace

const Node* CastRules::active_unit() const {
    if (Creature* c = _game.unit_control().selected()) return c;
    return _game.player(_game.current_player_index());
}

// The tables give the shipped value, and Tuning::first_round has the last word on it. They are
// tried from the earliest round up, so an id entered in two tables would take the earlier round.
int CastRules::first_round(const Spell* spell) const {
    if (!spell) return 0;
    const int id = spell->spell_id;
    int shipped = 0;
    if (listed(FIRST_ROUND_3, id)) shipped = 3;
    else if (listed(FIRST_ROUND_4, id)) shipped = 4;
    else if (listed(FIRST_ROUND_5, id)) shipped = 5;
    return Tuning::first_round(id, shipped);
}

// With a first round of 3, rounds 0 to 2 block the spell and round 3 opens it. Inside the locked
// span three exceptions still let it through: a minion's own spell, Drain Bolt for certain undead,
// and spell 23 in flame form.
bool CastRules::round_blocks(const Spell* spell, const Node* unit) const {
    if (!spell || !_game.cast_rules().round_lock() || _game.turns().round() >= first_round(spell)) return false;
    if (!unit) unit = active_unit();
    if (const auto* c = dynamic_cast<const Creature*>(unit)) {
        // A minion is not held back from a spell it carries itself. The id is compared as well as
        // the pointer, because the caller may hold another object for the same spell.
        for (const SpellPtr& own : c->get_creature_spells())
            if (own.get() == spell || (own && own->spell_id == spell->spell_id)) return false;
        // These two undead kinds are let through by type, so Drain Bolt need not stand in their
        // own spell list.
        if (c->is_undead && (c->creature_type_id == 10 || c->creature_type_id == 17) &&
            spell->spell_id == DRAIN_BOLT_ID)
            return false;
    }
    if (const auto* p = dynamic_cast<const Player*>(unit); p && p->flame_form && spell->spell_id == 23) return false;
    return true;
}

// A minion whose owner is no seat enters the total for -1 but no seat's own count.
int CastRules::minion_count(int seat) const {
    int n = 0;
    for (const Creature* c : _game.state().creatures) {
        if (!c || c->creature_hp <= 0 || c->creature_type_id == WaterRules::TREE_STATE) continue;
        if (seat >= 0 && c->owner_player_index != seat) continue;
        ++n;
    }
    return n;
}

std::vector<int> CastRules::summon_cast_ids() { return {SUMMON_CAST_IDS.begin(), SUMMON_CAST_IDS.end()}; }

// The whole group must fit: a seat with 3 minions casting a summon_count of 2 would reach 5, over
// the cap of 4, and is refused. A summon_count of 0 still counts as one minion. The second test
// holds the match total to four a seat, 8 with two seats, and can refuse even when the seat itself
// has room.
bool CastRules::minion_cap_blocks(const Spell* spell, int seat) const {
    if (!spell || !listed(SUMMON_CAST_IDS, spell->spell_id)) return false;
    const int group = std::max(1, spell->summon_count);
    if (group + minion_count(seat) > MINION_CAP) return true;
    return group + minion_count(-1) > MINION_CAP * std::max(1, _game.seat_count());
}

// One book holding the spell puts the rule on the whole match, whoever is casting. It lapses once
// the turn number reaches the seat count, so with two seats it covers numbers below 2. A sandbox
// never has it.
bool CastRules::zero_shield_active() const {
    if (GameSettings::flag_of(_game.setup().settings, "sandbox", false)) return false;
    if (_game.turns().number() >= _game.seat_count()) return false;
    for (int s = 0; s < std::max(1, _game.seat_count()); ++s)
        if (book_holds(_game.loadout_of(s), Game::ARCANE_ZERO_SHIELD_ID)) return true;
    return false;
}

bool CastRules::allowed_under_zero_shield(const Spell* spell) const {
    return spell && (listed(ZERO_SHIELD_ALLOWED, spell->spell_id) || spell->summon_creature);
}

// Larger y is lower, and the test uses the body's lower edge: at y 590 with radius 12 the edge is
// 602, which is below a floor at 600. A missing player, mover or water answers false.
bool CastRules::below_floor(int seat) const {
    const Player* p = _game.player(seat);
    const Water* water = _game.water();
    return p && water && p->mover && p->position.y + p->mover->radius > water->floor_y_position;
}

// The seat range is checked before below_floor because that looks the player up by seat.
bool CastRules::gate_from_below(int seat, const Spell* spell) const {
    return spell && spell->spell_id == WaterRules::GATE_SPELL_ID && seat >= 0 && seat < _game.seat_count() &&
           below_floor(seat);
}

bool CastRules::cooldown_cast_allowed(int seat, const Spell* spell) const {
    return gate_from_below(seat, spell) || (spell && spell->spell_id == SMOKE_STEP_ID);
}

// A Gate that is in the seat's book and ready costs nothing, even from below. Health is charged
// when it is cooling down or when the book does not hold it.
bool CastRules::gate_costs_health(int seat, const Spell* spell) const {
    if (!gate_from_below(seat, spell)) return false;
    return _game.ports().services->is_cooling_down(_game, seat, *spell) ||
           !book_holds(_game.loadout_of(seat), WaterRules::GATE_SPELL_ID);
}

// 90 health pays 30; 9 pays the minimum of 5; 4 would pay 5 but is held to 3, so 1 remains. At 1
// or less the cost is 0.
int CastRules::gate_health_cost(int hp) {
    if (hp <= 1) return 0;
    return std::min(std::max(5, hp / 3), hp - 1);
}

// The book's own object comes first. The fallback lets a seat without the Gate cast it too, and
// from below gate_costs_health then asks for health.
SpellPtr CastRules::gate_spell_for(int seat) const {
    for (const SpellPtr& s : _game.loadout_of(seat))
        if (s && s->spell_id == WaterRules::GATE_SPELL_ID) return s;
    return Loadout::by_id(WaterRules::GATE_SPELL_ID);
}

// The order decides which text is shown when several rules fail. An empty string means no rule
// objected, which is also the answer for a null spell.
std::string CastRules::refusal(const Spell* spell, const Node* unit) const {
    if (!spell) return "";
    if (!unit) unit = active_unit();
    const int id = spell->spell_id;
    const auto* p = dynamic_cast<const Player*>(unit);
    const auto* c = dynamic_cast<const Creature*>(unit);
    // True exactly when p is set, so the tests below may read p after checking this flag.
    const bool wendrel = p != nullptr;
    const bool stunned = (p && p->stunned()) || (c && c->stunned());
    // Flight is left out on purpose of the test: the tower rule below adds it, while other
    // transforms stay open to a flying wendrel.
    const bool plain = p && !p->is_in_tower && p->transform_book < 0 && !p->arcane_form && !p->flame_form;
    if ((id == 124 || id == 130) && stunned) return "stunned";
    // Flurry (93) is the wendrel's own; the Pounce-like 95 stays a minion's.
    if (id == 95 && wendrel) return "only a minion can cast this";
    // Counts against the seat whose turn it is, not against the owner of the unit passed in.
    if (minion_cap_blocks(spell, _game.current_player_index())) return "too many minions: four a team";
    if (id == 87 && wendrel && p->flight_active) return "not while flying";
    // A wendrel fails this too, since c is then null.
    if (id == 150 && !(c && c->is_floating())) return "only from the water";
    if (id == Game::FLIGHT_ID && p && p->is_in_tower) return "not from a tower";
    if (id == Game::FLIGHT_ID && p && p->arcane_form) return "not in this form";
    if (wendrel && spell->is_tower && (!plain || p->flight_active)) return "not in this form";
    if (wendrel && (spell->is_transform || spell->transforms_to_lich) && !spell->is_tower && !plain)
        return "not in this form";
    // A minion's 134 and 153 depend on its owner's book holding 41 and 39. With a draft mode set,
    // or for a minion without an owning seat, this condition is dropped.
    if (c && c->owner_player_index >= 0 && GameSettings::draft_mode(_game.setup().settings).empty()) {
        if (id == 134 && !book_holds(_game.loadout_of(c->owner_player_index), 41))
            return "needs Storm Shield in your book";
        if (id == 153 && !book_holds(_game.loadout_of(c->owner_player_index), 39))
            return "needs Hurricane in your book";
    }
    // Rounds are counted from 0 inside and from 1 in the text, hence the + 1: a first round of 3
    // reads "not before round 4".
    if (round_blocks(spell, unit)) return "not before round " + std::to_string(first_round(spell) + 1);
    return "";
}

// The id list wins over the record. After it, absorbing shields, transforms and flight qualify by
// their own flag, whereas auras, terrain rings, fuses and scripts also need is_self_cast, and a
// deflection shield must follow its caster as well.
bool CastRules::casts_on_click(const Spell& s) {
    if (listed(SELF_CAST_IDS, s.spell_id)) return true;
    return s.shield_absorb_hp > 0 || s.shield_absorbs_all || s.is_transform || s.transforms_to_lich ||
           (s.is_deflection_shield && s.deflection_follows_caster && s.is_self_cast) ||
           (s.is_damage_aura && s.is_self_cast) || s.grants_flight ||
           (s.is_self_cast && (s.fuse_frames > 0 || s.behavior_script)) || (s.is_terrain_ring && s.is_self_cast);
}

void CastRules::auto_select_gate() { _game.ports().rule_hooks->auto_select_gate(_game); }

}  // namespace qel
