#pragma once
// The classic sound bank: finds the earlier edition's sound for a spell, a
// particle type, a creature state or a unit event, and plays a sound once on
// the effects bus. Static, with process-wide caches; it never touches the
// simulation. Every lookup gives a sound or null, and callers then fall back
// to the spell record's own sound or stay silent.
//
// The description is "Audio/Original/sounds.json". It is read on the first
// lookup; a missing or broken one is logged once and read again at most once
// a second (not on every footstep). Entry names are plain file names inside
// "Audio/Original/": a name with a separator or a dot step is refused, so an
// override pack cannot point the bank at other files.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/det/Pcg32.h"
#include "presentation/SoundStream.h"

namespace qel {

class Node;
struct Spell;

class OriginalSounds {
public:
    static constexpr std::string_view FOLDER = "Audio/Original/";
    static constexpr std::string_view DESCRIPTION = "Audio/Original/sounds.json";
    static constexpr std::size_t MAX_DESCRIPTION_BYTES = std::size_t(1) << 20;
    static constexpr int MAX_DESCRIPTION_DEPTH = 8;
    static constexpr std::size_t MAX_NAME_BYTES = 96;
    static constexpr std::int64_t RETRY_MS = 1000;

    // Unit-bank ids.
    static constexpr int FOOTSTEPS = 48;
    static constexpr int JUMP_FORWARDS = 49;
    static constexpr int JUMP_UPWARDS = 50;
    static constexpr int LANDING = 51;
    static constexpr int WENDREL_DEATH = 53;
    static constexpr int SPLASH = 54;
    // Positions in a "unit_sounds" entry.
    static constexpr int SELECT = 0;
    static constexpr int DEATH = 1;
    static constexpr int HIT = 2;
    static constexpr int WHOOSH = 220;
    static constexpr int WHOOSH_UNNATURAL = 226;
    static constexpr int CAST_BASE = 64;
    static constexpr int CAST_IDS = 160;

    static const std::map<int, double> PITCHED_STATES;
    static const std::map<int, int> STRIKE_OWNER_STATE;
    static const std::map<int, int> VOID_SOUND_STATES;
    static const std::map<int, std::array<std::string_view, 3>> OUR_UNIT_SOUNDS;
    static const std::array<std::array<int, 3>, 10> BOOK_IMPACTS;

    static SoundPtr stream(std::string_view bank, int id);
    static SoundPtr cast(const Spell* spell);
    static int particle_type(const Spell* spell);
    static bool knows_flight(const Spell* spell) { return particle_type(spell) >= 0; }
    static SoundPtr impact(const Spell* spell);
    static SoundPtr whoosh(const Spell* spell, int age);
    struct Bounce {
        SoundPtr sound;
        double gain = 1.0;
        bool pitched = false;
    };
    // Empty when the spell does not bounce with a classic sound.
    static std::optional<Bounce> bounce(const Spell* spell);
    static double bounce_pitch();
    static SoundPtr fist(int state);
    static SoundPtr book_impact(int book, int n);
    static SoundPtr unit(int state, int which);
    static SoundPtr familiar_charge(int familiar);
    static SoundPtr charge_up(const Spell* spell);
    static SoundPtr select_spell(const Spell* spell);
    static SoundPtr select_spell_of_book(int book);
    // The pitch of a creature's own sounds by its classic state.
    static double pitch_of_state(int state);

    static void play(Node* host, const SoundPtr& s, float pitch = 1.0f);
    static void play_id(Node* near, int id);

    // Tests: forget the description, the caches and the retry clock, and use
    // `clock` (milliseconds) for the retry window; null restores the wall clock.
    static void reset(std::function<std::int64_t()> clock = {});
    static std::size_t description_reads() { return _state().reads; }

private:
    struct State {
        nlohmann::json description;  // empty until a read succeeds
        bool loaded = false;
        bool failure_logged = false;
        std::int64_t last_try_ms = 0;
        bool tried = false;
        std::size_t reads = 0;
        std::map<std::string, SoundPtr, std::less<>> cache;
        Pcg32 pitch_rng{0x9e3779b97f4a7c15ULL};
        std::function<std::int64_t()> clock;
    };
    static State& _state();
    static const nlohmann::json* _description();
    static const nlohmann::json* _key(std::string_view key);
    static std::optional<int> _int(const nlohmann::json& v);
    static bool _lists(const nlohmann::json* list, int value);
    static SoundPtr _spell(std::optional<int> id) { return id ? stream("spell", *id) : nullptr; }
    static bool _plain_name(std::string_view name);
};

}  // namespace qel
