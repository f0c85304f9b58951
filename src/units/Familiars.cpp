/*
 * Tracks one familiar per seat, from the spell book that makes it available, through charging paid
 * for in health, to the effects other code asks for by level. A seat's entry is made on the first
 * lookup of its key and holds the familiar, its charge and its place. Setup has to come before
 * that lookup, because a new entry settles its familiar from the match's settings and loadout at
 * that moment. Charging sets the anchor from which both the follow step and the Soul Jar's
 * resurrection start. Description texts and the icon hook are shared process-wide, while built
 * charge spells are kept per object.
 */
#include "units/Familiars.h"

#include <algorithm>
#include <set>

#include "core/ContentDir.h"
#include "core/DetMath.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/io/Json.h"
#include "platform/log/Log.h"
#include "units/MinionSurface.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* TAG = "FAMILIARS ";

// Drops the fraction towards zero, so 7.9 gives 7 and -1.5 gives -1. Pixel positions pass through
// here before any integer arithmetic.
int64_t whole(double v) { return static_cast<int64_t>(v); }

struct Texts {
    bool loaded = false;
    nlohmann::json data = nlohmann::json::object();
};
Texts& texts() {
    static Texts t;
    return t;
}

Familiars::ElementIcon& element_icon() {
    static Familiars::ElementIcon icon;
    return icon;
}

// Fallback sounds for when the match supplies none. Familiars without a case here return null, and
// their charge then stays silent.
const char* own_charge_sound(int f) {
    switch (f) {
        case Familiars::HARPY: return "Audio/Sound Effects/Flame Familiar Power Up.wav";
        case Familiars::PET_ROCK: return "Audio/Sound Effects/Stone Familiar Power Up.wav";
        case Familiars::STORM_CLOUD: return "Audio/Sound Effects/Storm Familiar Power Up.wav";
        case Familiars::FROST_SPRITE: return "Audio/Sound Effects/Frost Familiar Power Up.wav";
        case Familiars::SOUL_JAR: return "Audio/Sound Effects/Underdark Familiar Charge.wav";
        case Familiars::CHERUB: return "Audio/Sound Effects/Overlight Familiar Power Up.wav";
        case Familiars::VOID_ORB: return "Audio/Void/void_orb.wav";
        case Familiars::RAVEN: return "Audio/Smoke/raven.wav";
        default: return nullptr;
    }
}

}  // namespace

Familiars::Familiars() : Node("Familiars") {}
Familiars::~Familiars() = default;

Familiars* Familiars::of_tree(const Node* any) {
    for (const Node* n = any; n; n = n->parent()) {
        // The search begins with the children of the starting node itself. A child of that name
        // but of another type is passed over and the climb goes on.
        if (auto* f = dynamic_cast<Familiars*>(n->find_child("Familiars"))) return f;
    }
    return nullptr;
}

// --- fielding ----------------------------------------------------------------------

void Familiars::setup(UnitMatch* match) {
    _match = match;
    _read_settings();
}

void Familiars::_read_settings() {
    // Off is the starting value, so every early return below leaves familiars off. A missing
    // "rated" or "draft" entry counts as unrated and without a draft; only an entry of the wrong
    // type stops the reading.
    enabled = false;
    if (!_match) return;
    nlohmann::json settings = _match->game_settings();
    if (!settings.is_object()) settings = nlohmann::json::object();
    bool rated = false;
    std::string draft;
    if (const auto it = settings.find("rated"); it != settings.end()) {
        if (!it->is_boolean()) {
            Log::warn(TAG, "game settings \"rated\" is not a flag; familiars stay off");
            return;
        }
        rated = it->get<bool>();
    }
    if (const auto it = settings.find("draft"); it != settings.end()) {
        if (!it->is_string()) {
            Log::warn(TAG, "game settings \"draft\" is not a text; familiars stay off");
            return;
        }
        draft = it->get<std::string>();
    }
    enabled = !rated && draft.empty();
}

void Familiars::refield() {
    _read_settings();
    // A seat with a charge keeps its familiar even if its loadout or the settings have changed,
    // since the charge belongs to that familiar. Only uncharged seats are looked up again.
    for (SeatState& s : _states)
        if (s.charge == 0) s.book = _fielded_for(s.key);
}

// Finds the first complete run of twelve spell ids. Books 0 to 9 are tried in ascending order,
// then the Void and the Smoke book, so a list that completes several books fields the earliest
// one. Null entries are ignored and duplicates collapse in the set.
int Familiars::fielded_by(const SpellList& spells) {
    std::set<int> ids;
    for (const SpellPtr& s : spells)
        if (s) ids.insert(s->spell_id);
    // Spell 135 also counts as spell 72, the first id of book 6 (72 to 83). A list with 135 and 73
    // to 83 therefore completes that book and fields the Cherub.
    if (ids.count(135)) ids.insert(72);
    auto complete = [&](int first) {
        for (int id = first; id < first + 12; ++id)
            if (!ids.count(id)) return false;
        return true;
    };
    for (int b = 0; b <= 9; ++b) {
        if (complete(b * 12)) return b == 0 ? ARCANE : b - 1;
    }
    if (complete(Loadout::VOID_FIRST)) return of_book(10);
    if (complete(Loadout::SMOKE_FIRST)) return of_book(11);
    return NONE;
}

int Familiars::_fielded_for(int key) const {
    if (!enabled || !_match || key < 0) return NONE;
    const int f = fielded_by(_match->loadout_of(key));
    // A complete book 0 is not enough for Arcane Neutrality: the seat must also hold the staff,
    // otherwise it fields nothing.
    if (f == ARCANE && !_match->is_staff(key)) return NONE;
    return f;
}

// Reverses of_book for real familiars: HARPY (0) gives book 1 and TIME_BOOST (8) gives book 9.
// NONE has no book, so callers rule it out first, as charge_spell_for does.
int Familiars::book_of_familiar(int f) {
    if (f == VOID_ORB) return 10;
    if (f == RAVEN) return 11;
    if (f == ARCANE) return 0;
    return f + 1;
}

int Familiars::of_book(int book) {
    if (book == 0) return ARCANE;
    if (book == 10) return VOID_ORB;
    if (book == 11) return RAVEN;
    if (book >= 1 && book <= 9) return book - 1;
    return NONE;
}

// --- keys and levels ------------------------------------------------------------------

const Familiars::SeatState* Familiars::state_of(int key) const {
    for (const SeatState& s : _states)
        if (s.key == key) return &s;
    return nullptr;
}

// Finds or makes the entry of a key. Making one can reallocate the list, so a SeatState pointer or
// reference taken earlier must not be used after a call that may add a seat. That is why callers
// resolve the key first and fetch the state afterwards.
Familiars::SeatState* Familiars::_entry(int key) {
    if (key < 0) return nullptr;
    if (SeatState* s = _state_of(key)) return s;
    SeatState s;
    s.key = key;
    s.book = _fielded_for(key);
    _states.push_back(s);
    return &_states.back();
}

// The key is the seat number itself; the call matters for its side effect of making the entry. A
// negative seat gives -1 and adds nothing, so units without an owner leave no trace in the list.
int Familiars::key_of_index(int seat) {
    if (seat < 0) return -1;
    _entry(seat);
    return seat;
}

int Familiars::key_of(const Player* unit) { return unit ? key_of_index(unit->player_index()) : -1; }
int Familiars::key_of(const MinionSurface* unit) { return unit ? key_of_index(unit->owner_player_index()) : -1; }

// Gives 0 when the seat fields a different familiar, so callers can ask about any effect without
// checking first. For the Soul Jar this is the raw counter, not the result of jar_level.
int Familiars::level_for_index(int seat, int f) {
    const int key = key_of_index(seat);
    const SeatState* s = state_of(key);
    return (s && s->book == f) ? s->charge : 0;
}

int Familiars::level(const Player* unit, int f) { return unit ? level_for_index(unit->player_index(), f) : 0; }
int Familiars::level(const MinionSurface* unit, int f) {
    return unit ? level_for_index(unit->owner_player_index(), f) : 0;
}

// The jar's counter packs both its charges and its losses. Each added charge raises the level by
// 1, and each block of five passed lowers it by 1. Counters 1 to 5 give levels 1 to 5, 6 gives 0,
// 7 gives 1 and 10 gives 4, so adding 5 always costs exactly one level. The result can be
// negative: 11 gives -1.
int Familiars::jar_level(int c) {
    if (c <= 0) return 0;
    return ((c - 1) % 5) + 1 - ((c - 1) / 5);
}

// The cap is the end of the current block of five: counter 7 may grow to 10, and a counter of 10
// is already full. At 0 or below the first block applies, so the cap is 5.
int Familiars::jar_cap(int c) {
    if (c <= 0) return 5;
    if (c % 5 == 0) return c;
    return (c / 5 + 1) * 5;
}

int Familiars::cap(int key) {
    const SeatState* s = state_of(key);
    if (s && s->book == SOUL_JAR) return jar_cap(s->charge);
    return CHARGE_CAP;
}

// --- charging -------------------------------------------------------------------------------

bool Familiars::can_charge(Player& unit) {
    const int key = key_of(&unit);
    const SeatState* s = state_of(key);
    // The comparison is strict, so paying cannot kill: a unit with 21 health is left with 1, and
    // one with 20 may not charge.
    if (!s || unit.hp <= CHARGE_COST || s->book == NONE) return false;
    if (s->book == ARCANE) return unit.arcane_form && unit.hp > NEUTRALITY_COST;
    return s->charge < cap(key);
}

bool Familiars::do_charge(Player& unit) {
    if (!can_charge(unit)) return false;
    // The dereference relies on can_charge, which has just made the entry and returned true only
    // because it exists.
    SeatState& s = *_state_of(unit.player_index());
    if (s.book == ARCANE) {
        unit.hp -= NEUTRALITY_COST;
        unit.hp_changed.emit(unit.hp, unit.MAX_HP);
        // Arcane Neutrality wipes every seat's charge, teammates and its own seat included. It
        // keeps no charge itself, so it can be used again whenever the health allows.
        for (SeatState& other : _states) other.charge = 0;
        return true;
    }
    unit.hp -= CHARGE_COST;
    unit.hp_changed.emit(unit.hp, unit.MAX_HP);
    s.charge += s.book == SOUL_JAR ? 1 : CHARGE_STEP;
    // A jar is put down anew at the unit's feet with every charge, while the others get their
    // anchor on the first charge only and then follow from there. The charge is raised before this
    // step because _settle_jar reads the jar's level from it.
    if (s.book == SOUL_JAR || s.charge == CHARGE_STEP) {
        s.anchor = Point{static_cast<double>(unit.position.x), static_cast<double>(unit.position.y) + 16.0};
        s.shown = Vec2i{static_cast<int32_t>(whole(s.anchor->x)), static_cast<int32_t>(whole(s.anchor->y))};
        if (s.book == SOUL_JAR) _settle_jar(s);
    }
    if (_match) {
        OptSound sound = _match->familiar_charge_sound(s.book);
        if (!sound) {
            if (const char* own = own_charge_sound(s.book)) sound = SoundRef{own, 1.0};
        }
        if (sound) _match->play_sound(*sound, unit.position);
    }
    return true;
}

// Coordinates outside the int range are rejected before the narrowing casts, and without terrain
// nothing is solid.
bool Familiars::_solid(int64_t x, int64_t y) const {
    const PixelTerrain* t = _match ? _match->terrain() : nullptr;
    if (!t || x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
    return t->is_solid(static_cast<int>(x), static_cast<int>(y));
}

void Familiars::_settle_jar(SeatState& s) {
    const PixelTerrain* t = _match ? _match->terrain() : nullptr;
    if (!t || !s.anchor) return;
    Point p = *s.anchor;
    // The jar drops in steps of 2 px until the pixel 2 below it is solid. A jar whose level is 0
    // or less does not fall at all.
    while (!_solid(whole(p.x), whole(p.y) + 2) && jar_level(s.charge) > 0) {
        p.y += 2.0;
        if (p.y > t->height) {
            // Falling past the bottom of the terrain costs one level. A counter of 3 becomes 8,
            // level 2; a counter of 1 becomes 6, level 0, and is reported as destroyed.
            s.charge += 5;
            if (jar_level(s.charge) <= 0) _report_jar_destroyed(s.key);
            break;
        }
    }
    s.anchor = p;
}

void Familiars::_report_jar_destroyed(int key) {
    if (!_match || !_match->player(key)) return;
    _match->ach_jar_destroyed(key, _match->current_player_index());
}

// Brings the unit back at the jar with 20 health per level, and returns false without touching it
// when there is no jar with a level above 0. A counter of 8 is level 2 and gives 40 health.
bool Familiars::try_resurrect(Player& w) {
    SeatState* s = _state_of(key_of(&w));
    if (!s || s->book != SOUL_JAR || s->charge <= 0 || !s->anchor) return false;
    const int level = jar_level(s->charge);
    if (level <= 0) return false;
    // Kept before the move, because one of the two effects plays where the unit fell.
    const Vec2 old = w.position;
    w.hp = 20 * level;
    // The anchor lies at foot height, 16 px below a unit's centre, so the centre goes 16 px above
    // it.
    const Vec2 at = DetMath::make(s->anchor->x, s->anchor->y - 16.0);
    w.position = at;
    if (w.mover) {
        // The mover holds its own position and velocity. Both are set here so that the unit does
        // not carry on from the old place with the speed it had there.
        w.mover->set_position(at.x, at.y);
        w.mover->vel_x = 0.0;
        w.mover->vel_y = 0.0;
    }
    if (_match) {
        _match->spawn_arcane_effect(old);
        _match->spawn_arcane_effect(at);
    }
    while (jar_level(s->charge) > 0) s->charge += 5;
    // The loop above has used up all levels but kept the losses: a counter of 3 goes through 8 and
    // 13 to 18, which is level 0. Recharging to the cap of 20 then reaches only level 2.
    w.hp_changed.emit(w.hp, w.MAX_HP);
    return true;
}

// Unlike a resurrection, this clears the counter, so past losses are forgotten and the next jar
// can reach level 5 again. Only a jar that still had a level is reported.
void Familiars::break_jar(Player& w) {
    SeatState* s = _state_of(key_of(&w));
    if (!s || s->book != SOUL_JAR) return;
    if (s->charge > 0 && jar_level(s->charge) > 0) _report_jar_destroyed(s->key);
    s->charge = 0;
}

void Familiars::set_element_icon(ElementIcon icon) { element_icon() = std::move(icon); }

void Familiars::_forget_texts() { texts() = Texts{}; }

std::string Familiars::original_text(int f) {
    if (f == VOID_ORB) {
        return "Void Orb\n(drains 20 health per charge)\nYour team is knocked back less and your Void spells pull "
               "harder - by half at full charge.";
    }
    if (f == RAVEN) {
        return "Raven\n(drains 20 health per charge)\nWhile your units are hidden they take less damage - half at "
               "full charge.";
    }
    int id = -1;
    if (f >= HARPY && f <= SEAHORSE) id = 140 + f;
    if (f == TIME_BOOST) id = 156;
    if (f == ARCANE) id = 157;
    if (id < 0) return "";
    Texts& t = texts();
    if (!t.loaded) {
        // Set before reading, so a missing or malformed file is tried and logged once and texts
        // then stay empty until _forget_texts.
        t.loaded = true;
        const ContentDir* content = SpellLoader::content();
        if (const auto text = content ? content->read(DESCRIPTIONS_PATH, MAX_DESCRIPTIONS_BYTES) : std::nullopt) {
            auto parsed = Json::parse(*text, JsonLimits{MAX_DESCRIPTIONS_BYTES, 16}, "familiar descriptions");
            if (parsed && parsed->is_object()) {
                t.data = std::move(*parsed);
            } else if (parsed) {
                Log::warn(TAG, DESCRIPTIONS_PATH, " is not an object; familiar texts are empty");
            }
        } else {
            Log::warn(TAG, "no ", DESCRIPTIONS_PATH, "; familiar texts are empty");
        }
    }
    const auto entry = t.data.find(std::to_string(id));
    if (entry == t.data.end() || !entry->is_object()) return "";
    const auto desc = entry->find("description");
    if (desc == entry->end() || !desc->is_string()) return "";
    std::string text = desc->get<std::string>();
    if (f == ARCANE) {
        const std::string from = "drains 100 health", to = "drains " + std::to_string(NEUTRALITY_COST) + " health";
        // Each search resumes behind the inserted text, so the loop ends even if the replacement
        // contained the searched phrase.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

std::string Familiars::_describe(int f) {
    switch (f) {
        case HARPY: return "Harpy Flame: flame spells gain up to +50% damage and +100% radius.";
        case PET_ROCK: return "Pet Rock: every hit on your team loses charge/20 (never below 1).";
        case STORM_CLOUD: return "Storm Cloud: faster Storm, stronger Thunder Shock, longer Conductor Rod.";
        case FROST_SPRITE: return "Frost Sprite: longer jumps, and your team skids on water.";
        case SOUL_JAR: return "Soul Jar: a lethal hit returns you to the jar with 20 health per level.";
        case CHERUB: return "Cherub: each turn your team gains charge/20 shielding, up to 50.";
        case FUNGUS: return "Fungus: bigger Vine and Thorn Bombs, larger Elf volleys.";
        case SEAHORSE: return "Seahorse: your team swims, and takes less water damage.";
        case TIME_BOOST: return "Time Boost: 30 extra seconds a turn at full charge.";
        case VOID_ORB: return "Void Orb: your team gets knocked back less, and your Void spells pull harder.";
        case RAVEN: return "Raven: your hidden units take less damage.";
        default: return "";
    }
}

// The record is recognised by its id, not its file name: if the expected file is absent or carries
// another id, the whole directory is searched for one that matches.
SpellPtr Familiars::_template() {
    static const std::string path = std::string(FAMILIARS_DIR) + "/familiar_charge.json";
    SpellPtr t = SpellLoader::fetch(path);
    if (t && t->spell_id == FAMILIAR_CHARGE_ID) return t;
    if (const ContentDir* content = SpellLoader::content()) {
        for (const std::string& name : content->files(FAMILIARS_DIR, "json")) {
            SpellPtr s = SpellLoader::fetch(std::string(FAMILIARS_DIR) + "/" + name);
            if (s && s->spell_id == FAMILIAR_CHARGE_ID) return s;
        }
    }
    return nullptr;
}

SpellPtr Familiars::charge_spell_for(int seat) {
    const int key = key_of_index(seat);
    const SeatState* s = state_of(key);
    if (!s || s->book == NONE) return nullptr;
    const int f = s->book;
    // One copy per familiar is shared by all seats that field it. A copy already made keeps its
    // text and icon, so an icon hook set later does not reach it. A failed template lookup is not
    // stored and is tried again on the next call.
    if (const auto it = _charge_spells.find(f); it != _charge_spells.end()) return it->second;
    const SpellPtr tpl = _template();
    if (!tpl) {
        static bool warned = false;
        if (!warned) Log::warn(TAG, "no charge spell record (id 159); no familiar can be charged by a pick");
        warned = true;
        return nullptr;
    }
    // Name, text and icon are changed on a duplicate, so the loaded template stays neutral for the
    // next familiar.
    SpellPtr copy = tpl->duplicate();
    copy->spell_name = f == ARCANE ? "Arcane Neutrality" : "Charge " + std::string(NAMES[static_cast<size_t>(f)]);
    const std::string text = original_text(f);
    copy->description = text.empty() ? tpl->description + "\n\n" + _describe(f) : text;
    if (element_icon()) {
        if (auto icon = element_icon()(book_of_familiar(f))) copy->icon = *icon;
    }
    _charge_spells[f] = copy;
    return copy;
}

// --- effects ---------------------------------------------------------------------------------

Vec2 Familiars::frost_jump(Vec2 v, bool long_jump, int level) {
    const int n = level / 20;
    if (n <= 0) return v;
    const double x = v.x, y = v.y;
    if (long_jump) return DetMath::make(std::min(x + 0.5 * n, 6.0), std::min(y + 0.5 * n, 8.0));
    return DetMath::make(std::min(x + 0.25 * n, 2.0), std::min(y + 0.5 * n, 12.25));
}

int Familiars::water_mode(const Player* unit) {
    if (!unit) return WATER_NONE;
    if (level(unit, SEAHORSE) > 0) return WATER_SWIM;
    // Skidding needs more than 5 health; a unit with exactly 5 gets WATER_NONE.
    if (level(unit, FROST_SPRITE) > 0 && unit->hp > 5) return WATER_SKID;
    return WATER_NONE;
}

int Familiars::water_mode(const MinionSurface* unit) {
    if (!unit) return WATER_NONE;
    if (level(unit, SEAHORSE) > 0) return WATER_SWIM;
    if (level(unit, FROST_SPRITE) > 0 && unit->creature_hp() > 5) return WATER_SKID;
    return WATER_NONE;
}

void Familiars::_shield(ShieldStack* stack, int n) {
    if (n <= 0 || !stack) return;
    if (!stack->empty()) {
        ShieldRecord& top = stack->records().back();
        // Shielding is restored by lowering what the newest record has absorbed, and the floor of
        // 0 keeps it from exceeding its full strength.
        top.absorbed = std::max(0, top.absorbed - n);
    } else {
        // A new record starts almost used up, so only n points are left. With a charge of 60, n is
        // 3 and it begins with 47 of 50 absorbed; the next turn lowers that to 44.
        stack->push(ShieldRecord{CHERUB_SHIELD, CHERUB_SHIELD - n, 0.0, true});
    }
}

void Familiars::on_turn_start(int seat) {
    const int key = key_of_index(seat);
    SeatState* s = _state_of(key);
    if (!s || s->charge == 0 || !_match) return;
    if (s->book == CHERUB) {
        const int n = s->charge / 20;
        for (int i = 0; i < _match->seat_count(); ++i) {
            Player* p = _match->player(i);
            if (!p || p->player_index() != key || p->hp <= 0 || p->is_undead || n <= 0) continue;
            _shield(&p->shield_stack, n);
            p->_recompute_shield_hp();
            p->hp_changed.emit(p->hp, p->MAX_HP);
        }
        for (size_t i = 0; i < _match->creature_count(); ++i) {
            MinionSurface* m = _match->creature(i);
            if (!m || m->owner_player_index() != key || m->creature_hp() <= 0) continue;
            if (m->creature_type_id() == PLANTED_TREE || m->is_undead() || n <= 0 || !m->shields()) continue;
            _shield(m->shields(), n);
            m->shields_changed();
        }
    } else if (s->book == TIME_BOOST) {
        // Only a full charge counts, and a match without a turn time limit gets no extra time.
        if (s->charge >= CHARGE_CAP && _match->turn_time_limit() > 0.0) _match->add_turn_time(TIME_BOOST_SECONDS);
    }
}

// --- following ----------------------------------------------------------------------------------

void Familiars::step(double delta) {
    _accumulator += delta;
    // Leftover time is carried over, so the number of ticks depends on the total time and not on
    // the call rate: a delta of 0.05 runs two ticks and keeps about 0.01. The counters advance
    // first, because _follow reads sim_counter.
    while (_accumulator >= TICK) {
        _accumulator -= TICK;
        ++sim_counter;
        ++draw_counter;
        for (SeatState& s : _states) _follow(s);
    }
}

void Familiars::_follow(SeatState& s) {
    // Arcane Neutrality and NONE have no body to move, and an uncharged familiar stays where it
    // was.
    if (!(s.book < ARCANE || ours(s.book)) || s.charge <= 0 || !s.anchor) return;
    const Vec2i anchor_px{static_cast<int32_t>(whole(s.anchor->x)), static_cast<int32_t>(whole(s.anchor->y))};
    if (s.book == SOUL_JAR) {
        s.shown = anchor_px;
        return;
    }
    Player* owner = nullptr;
    if (_match) {
        for (int i = 0; i < _match->seat_count() && !owner; ++i) {
            Player* p = _match->player(i);
            if (p && p->player_index() == s.key) owner = p;
        }
    }
    if (!owner) return;
    const Vec2i start = s.shown.value_or(anchor_px);
    int64_t cur_x = start.x, cur_y = start.y;
    const int64_t feet_x = whole(owner->position.x);
    const int64_t feet_y = whole(static_cast<double>(owner->position.y) + 16.0);
    const int64_t facing = owner->facing_right ? 1 : -1;
    // Compared with the previous tick's position, so it must be worked out before last_owner is
    // overwritten. The first tick has nothing to compare and counts as not busy.
    const bool busy = s.last_owner && DetMath::dist(owner->position, *s.last_owner) > 0.2;
    s.last_owner = owner->position;

    int64_t tx = feet_x - facing * 16, ty = feet_y - 16;
    if (s.book == PET_ROCK || s.book == SEAHORSE || s.book == FROST_SPRITE) {
        tx = feet_x - facing * 16;
        ty = feet_y;
        // Feels for the ground from foot height in 16 steps of 2 px, up out of solid pixels and
        // down through free ones, so it reaches 32 px either way. If there is still no ground
        // underneath, the familiar moves in to 8 px behind the owner at foot height.
        for (int i = 0; i < 16; ++i) ty += _solid(tx, ty) ? -2 : 2;
        if (!_solid(tx, ty + 2)) {
            tx = feet_x - facing * 8;
            ty = feet_y;
        }
        // The extra pixel closes the gap that the rounding below would leave: from 100 towards
        // 110, easing alone gives 100 again, but starting from 101 it gives 101.
        if (cur_y < ty) ++cur_y;
        else if (cur_y > ty) --cur_y;
    } else if (s.book == FUNGUS || s.book == STORM_CLOUD) {
        const bool fungus = s.book == FUNGUS;
        // These two stand still and jump to the owner only during the last frame of their cycle,
        // and only while the owner rests. A frame lasts 10 ticks, so the Fungus gets its chance
        // every 140 ticks and the Storm Cloud every 170.
        const int64_t frame = (sim_counter / 10) % (fungus ? 14 : 17);
        const bool blank = frame == (fungus ? 13 : 16);
        if (blank && !busy) {
            cur_x = feet_x;
            cur_y = fungus ? feet_y : feet_y - 48;
        }
        tx = cur_x;
        ty = cur_y;
    }
    // Moves a sixteenth of the way per tick in whole pixels: from 100 towards 116 gives 101. The
    // shift rounds down, so a target less than 16 px to the right causes no movement, while one to
    // the left is reached exactly.
    s.shown = Vec2i{static_cast<int32_t>((cur_x * 15 + tx) >> 4), static_cast<int32_t>((cur_y * 15 + ty) >> 4)};
}

}  // namespace qel
