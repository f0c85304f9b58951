/*
 * Turns a spell, a creature state or an event into a sound id, and that id into a loaded sound.
 * Most lookups fetch a table of the JSON description through `_key`, convert the entry found with
 * `_int` and end in `stream`, which builds the file path and caches the result. A missing table or
 * one of the wrong shape gives null rather than an error. The description, its retry times, the
 * cache and the pitch generator live in one `State`, which `reset` replaces as a whole.
 */
#include "presentation/OriginalSounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/Loadout.h"
#include "core/Spell.h"
#include "platform/audio/AudioBuses.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/SfxPlayer.h"
#include "presentation/SoundFiles.h"

namespace qel {

// Pitch factors by creature state; `pitch_of_state` gives 1.0 for a state not listed here.
const std::map<int, double> OriginalSounds::PITCHED_STATES = {{28, 2.0}, {29, 1.0}, {30, 0.5}};
// Spell id to the owner state whose entry of "strike_by_owner_state" holds the strike sound: spell
// 123 reads entry "5".
const std::map<int, int> OriginalSounds::STRIKE_OWNER_STATE = {{123, 5}, {137, 2}, {138, 9}, {155, 39}};
// State to the state whose "unit_sounds" entry it borrows. `unit` asks `OUR_UNIT_SOUNDS` first, so
// for a state in both maps this one matters only at positions other than 0 to 2.
const std::map<int, int> OriginalSounds::VOID_SOUND_STATES = {{41, 8}, {42, 7}, {43, 0}, {44, 10}, {45, 1}};
// The order inside each entry must match `SELECT`, `DEATH` and `HIT`, since `unit` indexes it with
// those values.
const std::map<int, std::array<std::string_view, 3>> OriginalSounds::OUR_UNIT_SOUNDS = {
    {41, {"Audio/Void/shade_select.wav", "Audio/Void/shade_death.wav", "Audio/Void/shade_hit.wav"}},
    {42, {"Audio/Void/stalker_select.wav", "Audio/Void/stalker_death.wav", "Audio/Void/stalker_hit.wav"}},
    {44, {"Audio/Smoke/wisp_select.wav", "Audio/Smoke/wisp_death.wav", "Audio/Smoke/wisp_hit.wav"}},
    {45, {"Audio/Smoke/assassin_select.wav", "Audio/Smoke/assassin_death.wav", "Audio/Smoke/assassin_hit.wav"}},
};
// Rows are books 0 to 9, columns the variant 0 to 2; the values are ids in the "spell" bank.
// `impact` also takes the last id of the last row for particle type 77.
const std::array<std::array<int, 3>, 10> OriginalSounds::BOOK_IMPACTS = {{
    {25, 26, 27}, {28, 29, 30}, {31, 32, 33}, {34, 35, 36}, {37, 38, 39},
    {40, 41, 42}, {45, 46, 47}, {48, 49, 50}, {61, 62, 62}, {40, 41, 42},
}};

OriginalSounds::State& OriginalSounds::_state() {
    static State s;
    return s;
}

// Replacing the state also empties the sound cache and reseeds the pitch generator, so pitches
// repeat from the start. Pointers obtained from `_key` before this call must not be used after it.
// The clock is set last because the fresh state would wipe it.
void OriginalSounds::reset(std::function<std::int64_t()> clock) {
    State& s = _state();
    s = State{};
    s.clock = std::move(clock);
}

// Gives the loaded description or null. Once loaded it stays in place until `reset`, so the
// pointers handed out by `_key` remain valid between calls.
const nlohmann::json* OriginalSounds::_description() {
    State& s = _state();
    if (s.loaded) return &s.description;
    const std::int64_t now =
        s.clock ? s.clock()
                : std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    // `tried` lets the very first read through even when the clock starts near 0. After a failed
    // try at 5000 ms, calls up to 5999 return null at once and the one at 6000 reads again.
    if (s.tried && now - s.last_try_ms < RETRY_MS) return nullptr;
    s.tried = true;
    s.last_try_ms = now;
    // Counts attempts, not successes: a file that cannot be resolved counts too.
    ++s.reads;
    std::optional<nlohmann::json> parsed;
    const auto file = UserPaths::resolve(DESCRIPTION);
    if (!file.empty()) {
        if (auto text = Files::read(file, MAX_DESCRIPTION_BYTES)) {
            JsonLimits limits;
            limits.max_bytes = MAX_DESCRIPTION_BYTES;
            limits.max_depth = MAX_DESCRIPTION_DEPTH;
            parsed = Json::parse(*text, limits, "sound description");
        }
    }
    // Valid JSON whose top level is not an object is treated as a failed read, because `_key`
    // looks names up in an object.
    if (parsed && parsed->is_object()) {
        s.description = std::move(*parsed);
        s.loaded = true;
        return &s.description;
    }
    if (!s.failure_logged) {
        s.failure_logged = true;
        Log::warn("SOUND ", "no usable sound description \"", DESCRIPTION, "\"; classic sounds are off until it reads");
    }
    return nullptr;
}

const nlohmann::json* OriginalSounds::_key(std::string_view key) {
    const nlohmann::json* d = _description();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &*it;
}

std::optional<int> OriginalSounds::_int(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

// An entry that is no whole number converts to an empty optional, which never equals `value`, so
// it is passed over without spoiling the rest of the list.
bool OriginalSounds::_lists(const nlohmann::json* list, int value) {
    if (!list || !list->is_array()) return false;
    for (const auto& v : *list)
        if (_int(v) == value) return true;
    return false;
}

// Refusing a leading dot covers "." and ".." as well as hidden files. The cast to unsigned char
// keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so as control
// characters.
bool OriginalSounds::_plain_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_BYTES || name.front() == '.') return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The bank name is both the key of its table in the description and the prefix of the cache key,
// so id 220 of "spell" is cached as "spell220".
SoundPtr OriginalSounds::stream(std::string_view bank, int id) {
    if (bank != "spell" && bank != "unit") return nullptr;
    State& s = _state();
    std::string key(bank);
    key += std::to_string(id);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    const nlohmann::json* banks = _key(bank);
    // Without a description nothing is cached: the lookup is tried again once
    // the description reads.
    if (!_description()) return nullptr;
    SoundPtr result;
    if (banks && banks->is_object()) {
        auto e = banks->find(std::to_string(id));
        if (e != banks->end() && e->is_object()) {
            auto name = e->find("name");
            if (name != e->end() && name->is_string()) {
                const std::string n = name->get<std::string>();
                // Volumes run from 0 to 256, with 256 as full and as the value for a missing or
                // non-numeric one; 128 loads the sound at a gain of 0.5.
                double volume = 256.0;
                if (auto v = e->find("volume"); v != e->end() && v->is_number()) volume = v->get<double>();
                if (!std::isfinite(volume)) volume = 256.0;
                volume = std::clamp(volume, 0.0, 256.0);
                if (_plain_name(n)) {
                    result = SoundFiles::load(std::string(FOLDER) + n + ".wav", volume / 256.0);
                } else {
                    Log::warn("SOUND ", "bank entry ", key, " names \"", n, "\", not a plain file name; ignored");
                }
            }
        }
    }
    // Null is cached too, so an unknown id or a refused name is looked up, and warned about, once
    // until `reset`.
    s.cache.emplace(std::move(key), result);
    return result;
}

// Ids 0 to 159 map to bank entries 64 to 223; spell 10 uses entry 74.
SoundPtr OriginalSounds::cast(const Spell* spell) {
    if (!spell || spell->spell_id < 0 || spell->spell_id >= CAST_IDS) return nullptr;
    return stream("spell", CAST_BASE + spell->spell_id);
}

// The type set on the spell record wins, 0 included; only a negative one falls back to the
// "spell_particle" table by spell id. A result of -1 means no known type, and it is also the
// answer for a null spell.
int OriginalSounds::particle_type(const Spell* spell) {
    if (!spell) return -1;
    if (spell->original_particle_type >= 0) return spell->original_particle_type;
    if (spell->spell_id < 0) return -1;
    const nlohmann::json* table = _key("spell_particle");
    if (!table || !table->is_object()) return -1;
    auto it = table->find(std::to_string(spell->spell_id));
    if (it == table->end()) return -1;
    const auto t = _int(*it);
    return t ? *t : -1;
}

SoundPtr OriginalSounds::impact(const Spell* spell) {
    const int t = particle_type(spell);
    // A type of 0 or more also proves that `spell` is not null, which the lines below rely on.
    if (t < 0) return nullptr;
    // These two types take their sound from the spell's owner state. They return before
    // `impact_sound_off` is read, so that flag does not silence them.
    if (t == 78 || t == 139) {
        auto owner = STRIKE_OWNER_STATE.find(spell->spell_id);
        if (owner == STRIKE_OWNER_STATE.end()) return nullptr;
        const nlohmann::json* strikes = _key("strike_by_owner_state");
        if (!strikes || !strikes->is_object()) return nullptr;
        auto e = strikes->find(std::to_string(owner->second));
        return e == strikes->end() ? nullptr : _spell(_int(*e));
    }
    if (spell->impact_sound_off) return nullptr;
    if (t == 77) return book_impact(9, 2);
    const nlohmann::json* impacts = _key("impact");
    if (!impacts || !impacts->is_object()) return nullptr;
    auto e = impacts->find(std::to_string(t));
    if (e == impacts->end() || !e->is_array() || e->empty()) return nullptr;
    // Only the first id of the list is used; further ones are ignored.
    return _spell(_int(e->front()));
}

SoundPtr OriginalSounds::whoosh(const Spell* spell, int age) {
    const int t = particle_type(spell);
    if (t < 0 || !_lists(_key("whoosh_types"), t)) return nullptr;
    // The second sound needs both lists to hold the type and an age from 26 to 249; at 25 or 250
    // the plain whoosh is given.
    if (_lists(_key("whoosh_unnatural_types"), t) && age > 25 && age < 250) return stream("spell", WHOOSH_UNNATURAL);
    return stream("spell", WHOOSH);
}

// The lists are tried in the order water, clam, plain, so a type in several takes the first. Water
// and clam need both a sound and a gain and are marked as pitched; plain ones play at gain 1
// without it. The `sound` inside a returned `Bounce` can still be null.
std::optional<OriginalSounds::Bounce> OriginalSounds::bounce(const Spell* spell) {
    const int t = particle_type(spell);
    if (t < 0) return std::nullopt;
    const nlohmann::json* b = _key("bounce");
    if (!b || !b->is_object() || b->empty()) return std::nullopt;
    auto field = [&](const char* k) -> const nlohmann::json* {
        auto it = b->find(k);
        return it == b->end() ? nullptr : &*it;
    };
    auto gain_of = [&](const char* k) -> std::optional<double> {
        const nlohmann::json* g = field(k);
        if (!g || !g->is_number()) return std::nullopt;
        const double v = g->get<double>();
        if (!std::isfinite(v)) return std::nullopt;
        return std::clamp(v, 0.0, 16.0);
    };
    auto id_of = [&](const char* k) -> std::optional<int> {
        const nlohmann::json* v = field(k);
        return v ? _int(*v) : std::nullopt;
    };
    if (_lists(field("water_types"), t)) {
        const auto id = id_of("water_sound");
        const auto g = gain_of("water_gain");
        if (!id || !g) return std::nullopt;
        return Bounce{stream("spell", *id), *g, true};
    }
    if (_lists(field("clam_types"), t)) {
        const auto id = id_of("clam_sound");
        const auto g = gain_of("clam_gain");
        if (!id || !g) return std::nullopt;
        return Bounce{stream("spell", *id), *g, true};
    }
    if (_lists(field("types"), t)) {
        const auto id = id_of("sound");
        if (!id) return std::nullopt;
        return Bounce{stream("spell", *id), 1.0, false};
    }
    return std::nullopt;
}

// Each call draws from the shared generator, so the order of calls decides the pitches. With the
// default values a draw of 0 gives 200 / 256 = 0.78 and one of 0.5 gives 450 / 256 = 1.76.
double OriginalSounds::bounce_pitch() {
    double from = 200.0;
    double span = 500.0;
    if (const nlohmann::json* b = _key("bounce"); b && b->is_object()) {
        if (auto f = b->find("pitch_from"); f != b->end() && f->is_number() && std::isfinite(f->get<double>()))
            from = std::clamp(f->get<double>(), 1.0, 4096.0);
        if (auto p = b->find("pitch_span"); p != b->end() && p->is_number() && std::isfinite(p->get<double>()))
            span = std::clamp(p->get<double>(), 0.0, 4096.0);
    }
    return (from + _state().pitch_rng.next_real() * span) / 256.0;
}

SoundPtr OriginalSounds::fist(int state) {
    const nlohmann::json* fists = _key("fist_by_owner_state");
    if (!fists || !fists->is_object()) return nullptr;
    auto e = fists->find(std::to_string(state));
    return e == fists->end() ? nullptr : _spell(_int(*e));
}

SoundPtr OriginalSounds::book_impact(int book, int n) {
    if (book < 0 || book >= static_cast<int>(BOOK_IMPACTS.size()) || n < 0 || n > 2) return nullptr;
    return stream("spell", BOOK_IMPACTS[static_cast<std::size_t>(book)][static_cast<std::size_t>(n)]);
}

SoundPtr OriginalSounds::unit(int state, int which) {
    // These files load by path, so they work without the description and bypass the cache of
    // `stream`.
    if (auto own = OUR_UNIT_SOUNDS.find(state); own != OUR_UNIT_SOUNDS.end() && which >= 0 && which < 3)
        return SoundFiles::load(own->second[static_cast<std::size_t>(which)]);
    if (auto v = VOID_SOUND_STATES.find(state); v != VOID_SOUND_STATES.end()) state = v->second;
    // Must come before the casts to size_t below, where a negative position would turn into a huge
    // one.
    if (which < 0) return nullptr;
    const nlohmann::json* sounds = _key("unit_sounds");
    if (!sounds || !sounds->is_object()) return nullptr;
    auto e = sounds->find(std::to_string(state));
    if (e == sounds->end() || !e->is_array() || e->size() <= static_cast<std::size_t>(which)) return nullptr;
    const auto id = _int((*e)[static_cast<std::size_t>(which)]);
    return id ? stream("unit", *id) : nullptr;
}

SoundPtr OriginalSounds::familiar_charge(int familiar) {
    const nlohmann::json* list = _key("familiar_charge");
    if (!list || !list->is_array() || familiar < 0 || static_cast<std::size_t>(familiar) >= list->size())
        return nullptr;
    return _spell(_int((*list)[static_cast<std::size_t>(familiar)]));
}

SoundPtr OriginalSounds::charge_up(const Spell* spell) {
    const nlohmann::json* list = _key("charge_up");
    if (!list || !list->is_array() || list->empty() || !spell || spell->spell_id < 0) return nullptr;
    const int n = spell->spell_id - 12;
    // Groups of twelve ids starting at 12 pick the position: spell 36 gives 24 / 12 = 2. Ids
    // outside 12 to 107 use position 0, and so does group 6, for example spell 84.
    int pos = (n >= 0 && n < 96) ? n / 12 : 0;
    if (pos == 6) pos = 0;
    if (static_cast<std::size_t>(pos) >= list->size()) return nullptr;
    return _spell(_int((*list)[static_cast<std::size_t>(pos)]));
}

SoundPtr OriginalSounds::select_spell(const Spell* spell) {
    if (!spell || spell->spell_id < 0) return nullptr;
    int b = Loadout::book_index(Loadout::slot_id(spell));
    // Books 10 and 11 have no entry of their own in the list and borrow those of 5 and 3; the
    // clamp brings any other index into 0 to 9.
    if (b == 10) b = 5;
    else if (b == 11) b = 3;
    return select_spell_of_book(std::clamp(b, 0, 9));
}

SoundPtr OriginalSounds::select_spell_of_book(int book) {
    const nlohmann::json* list = _key("select_spell");
    if (!list || !list->is_array() || list->size() < 10 || book < 0 || book > 9) return nullptr;
    // The list starts with book 1 and ends with book 0: book 1 reads position 0, book 0 position
    // 9.
    const std::size_t pos = book == 0 ? 9 : static_cast<std::size_t>(book - 1);
    return _spell(_int((*list)[pos]));
}

double OriginalSounds::pitch_of_state(int state) {
    auto it = PITCHED_STATES.find(state);
    return it == PITCHED_STATES.end() ? 1.0 : it->second;
}

// Null is accepted and plays nothing, so results of the lookups can be passed in unchecked. The
// sound's linear gain is converted because the player is given decibels.
void OriginalSounds::play(Node* host, const SoundPtr& s, float pitch) {
    if (!s) return;
    SfxPlayer::start(host, s, AudioBuses::SFX, AudioBuses::linear_to_db(static_cast<float>(s->original_gain)),
                     pitch);
}

// Hands the sound to a `SoundScreen` instead of starting a player itself. A node outside the tree
// is turned away first, since the screen is found through the tree.
void OriginalSounds::play_id(Node* near, int id) {
    if (!near || !near->is_inside_tree()) return;
    auto* screen = dynamic_cast<SoundScreen*>(near->tree()->current_scene());
    // A match shown inside another screen plays through its own sound screen.
    if (!screen) screen = dynamic_cast<SoundScreen*>(near->tree()->first_node_in_group(AudioManager::SILENT_GROUP));
    if (!screen) return;
    screen->_play_sound(stream("spell", id));
}

}  // namespace qel
