#pragma once
// The match controller's sound: its music player and the entry points
// through which the match and its spells play one-shot sounds. The match
// controller owns one and forwards its own sound operations to it. Sound is
// presentation only: the rules that keep a sound from repeating use the wall
// clock (casts) or the count of fixed-rate frames (impacts), and nothing here
// reaches back into the match.
//
// What it needs of the match is the narrow MatchSoundView below.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicStream.h"
#include "platform/gfx/Vector2.h"
#include "presentation/SoundStream.h"
#include "units/SoundRef.h"

namespace qel {

class Node;
struct Spell;

class MatchSoundView {
public:
    virtual ~MatchSoundView() = default;
    // Fixed-rate frames run so far (the impact rule's frame number).
    virtual std::int64_t fixed_frame() const = 0;
    // The seat's turns are a computer's.
    virtual bool bot_turn(int seat) const = 0;
    virtual bool lockstep() const = 0;
    // This machine gives the input of the seat's turns (PeerLinks::input_owner_peer).
    virtual bool drives_input(int seat) const = 0;
    virtual bool input_replay() const = 0;
    virtual bool picture_replay() const = 0;
    virtual bool watching() const = 0;
    // The arena's own music ("" for none).
    virtual std::string arena_music() const = 0;
    struct SeatForm {
        bool present = false;  // the seat has a wendrel
        bool flame_form = false;
        bool arcane_form = false;
    };
    // Seats in turn order, starting at `seat` and wrapping round.
    virtual std::vector<SeatForm> forms_from_seat(int seat) const = 0;
};

// The sounds a summoned minion takes (see _assign_creature_sounds).
struct CreatureSounds {
    OptSound select, death, hit, high_jump, long_jump;
    double pitch = 1.0;
};

class MatchSound {
public:
    static constexpr std::string_view DEFAULT_MUSIC = "Audio/Grassy_Hills.ogg";
    static constexpr std::string_view ARCANE_THEME = "Audio/Arcane Space Battle.mp3";
    static constexpr std::string_view FLAME_THEME = "Audio/Temple Desecrated.mp3";
    static constexpr int UI_SOUND_MAP_CLICK = 222;
    static constexpr int UI_SOUND_NEXT_UNIT = 224;
    static constexpr std::int64_t CAST_WINDOW_MS = 250;
    static constexpr float MIN_GAIN = 0.001f;

    // `host` is the match screen: one-shot players become its children.
    // `wall_ms` is the wall clock in milliseconds (null: the steady clock).
    MatchSound(Node& host, const MatchSoundView& view, std::function<std::int64_t()> wall_ms = {});

    void _start_music();
    // The theme of the first seat from `seat` on that holds a form.
    void _play_mod_theme(int seat);
    void _play_arcane_theme() { _switch_theme(ARCANE_THEME); }
    void _play_flame_theme() { _switch_theme(FLAME_THEME); }
    void _play_sound(const SoundPtr& stream, Vector2 position = {}, float pitch = 1.0f, float gain = 1.0f);
    // A sound the units name (path and classic gain).
    void play_ref(const SoundRef& ref, float pitch = 1.0f);
    CreatureSounds _assign_creature_sounds(int classic_state, const Spell* spell) const;
    SoundPtr _cast_sound_for(const Spell* spell) const;
    // `identity`: the record the repeat rules compare (0: the spell's own).
    void _play_cast_sound(const Spell* spell, Vector2 position = {}, std::uintptr_t identity = 0);
    SoundPtr _impact_sound_for(const Spell* spell) const;
    void _play_impact(const Spell* spell, Vector2 position = {}, std::uintptr_t identity = 0);
    // A summon: the bank's cast sound, else the record's summon sound, with
    // no repeat window (a summon is not a cast sound).
    SoundPtr _summon_sound_for(const Spell* spell) const;
    void _play_summon_sound(const Spell* spell, Vector2 position = {});
    // A bounce: the bank's entry (at its gain, pitched when it says so), else
    // the record's own for a shot without a classic flight sound.
    void _play_bounce_sound(const Spell* spell, Vector2 position = {});
    // Heard where this machine plays `seat`'s turn.
    void _pick_sound(const Spell* spell, int seat);
    void _ui_sound(int id, int seat);

    // The units' view of a bank sound.
    static OptSound to_ref(const SoundPtr& s);
    const MusicStream& music() const { return _music; }

private:
    std::int64_t _now_ms() const;
    bool _local_input_heard(int seat) const;
    void _switch_theme(std::string_view path);

    Node& _host;
    const MatchSoundView& _view;
    std::function<std::int64_t()> _wall_ms;
    MusicStream _music;
    bool _music_started = false;
    // Identities of spell records, compared and never dereferenced.
    std::uintptr_t _cast_sound_last_spell = 0;
    std::int64_t _cast_sound_last_ms = -1000;
    std::map<std::uintptr_t, std::int64_t> _impact_frames;
};

}  // namespace qel
