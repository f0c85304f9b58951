/*
 * Chooses and starts the match's music and its one-shot sounds, reading the match only through the
 * view it was given. Music goes through one stream: `_start_music` opens the first track, and the
 * theme methods can only swap it after that has worked. For casts and impacts a spell is looked up
 * in the sound bank first and in its own record second, then a repeat rule may drop it. What
 * remains is turned from gain to decibels in `_play_sound` and handed to `SfxPlayer`. The repeat
 * rules remember earlier casts and impacts in this object, so they hold for as long as it lives.
 */
#include "presentation/MatchSound.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Spell.h"
#include "platform/audio/AudioBuses.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "presentation/OriginalSounds.h"
#include "presentation/SfxPlayer.h"
#include "presentation/SoundFiles.h"

namespace qel {

namespace {
bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
SoundPtr record_sound(const SpellAsset& asset) { return asset ? SoundFiles::load(asset.path) : nullptr; }
}  // namespace

MatchSound::MatchSound(Node& host, const MatchSoundView& view, std::function<std::int64_t()> wall_ms)
    : _host(host), _view(view), _wall_ms(std::move(wall_ms)) {
    _music.set_bus(AudioBuses::MUSIC);
}

// Only differences between two readings matter to the cast window, so the steady clock's arbitrary
// starting point does no harm.
std::int64_t MatchSound::_now_ms() const {
    if (_wall_ms) return _wall_ms();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MatchSound::_start_music() {
    std::string track = _view.arena_music();
    if (track.empty()) track = std::string(DEFAULT_MUSIC);
    const auto file = UserPaths::resolve(track);
    // On failure `_music_started` stays false, and `_switch_theme` then ignores every later theme:
    // a match that starts silent stays without music.
    if (file.empty() || !_music.open(file.string())) {
        Log::warn("SOUND ", "match music \"", track, "\" not available");
        return;
    }
    // Only a track whose name ends in exactly ".ogg" repeats; another one plays through once.
    // Themes set by `_switch_theme` loop whatever their type.
    _music.set_loop(ends_with(track, ".ogg"));
    _music.play();
    _music_started = true;
}

// The first present seat with a form decides and the walk stops there, so turn order settles which
// theme wins when several seats hold one. Within one seat flame goes before arcane. When no seat
// has a form the current music goes on.
void MatchSound::_play_mod_theme(int first_seat) {
    for (const MatchSoundView::SeatForm& seat : _view.forms_from_seat(first_seat)) {
        if (!seat.present) continue;
        if (seat.flame_form) {
            _play_flame_theme();
            return;
        }
        if (seat.arcane_form) {
            _play_arcane_theme();
            return;
        }
    }
}

void MatchSound::_switch_theme(std::string_view path) {
    if (!_music_started) return;
    const auto file = UserPaths::resolve(path);
    // Comparing paths keeps a theme that is already playing from starting over when another seat
    // takes the same form.
    if (file.empty() || _music.path() == file.string()) return;
    // A file that does not open leaves the current music playing.
    if (!_music.open(file.string())) return;
    _music.set_loop(true);
    _music.play();
}

void MatchSound::_play_sound(const SoundPtr& stream, Vector2, float pitch, float gain) {
    if (!stream) return;
    // The floor keeps log10 away from zero: a gain of 0 becomes 0.001, which is -60 dB, and 0.5
    // comes out near -6 dB. An infinite gain falls back to 0 dB. The position has no influence on
    // the result.
    const float g = std::max(MIN_GAIN, static_cast<float>(stream->original_gain) * gain);
    const float db = std::isfinite(g) ? 20.0f * std::log10(g) : 0.0f;
    SfxPlayer::start(&_host, stream, AudioBuses::SFX, db, pitch);
}

void MatchSound::play_ref(const SoundRef& ref, float pitch) {
    SoundPtr s = SoundFiles::load(ref.path, ref.original_gain);
    _play_sound(s, {}, pitch);
}

OptSound MatchSound::to_ref(const SoundPtr& s) {
    if (!s) return std::nullopt;
    return SoundRef{s->path, s->original_gain};
}

CreatureSounds MatchSound::_assign_creature_sounds(int state, const Spell* spell) const {
    CreatureSounds c;
    // The bank's sound wins and keeps its own gain; the record's asset stands in at gain 1.0. With
    // a null spell only the bank can supply a sound, and the result may be empty.
    auto or_record = [&](SoundPtr bank, const SpellAsset* asset) -> OptSound {
        if (bank) return to_ref(bank);
        if (asset && *asset) return SoundRef{asset->path, 1.0};
        return std::nullopt;
    };
    c.select = or_record(OriginalSounds::unit(state, OriginalSounds::SELECT), spell ? &spell->select_sound : nullptr);
    c.death = or_record(OriginalSounds::unit(state, OriginalSounds::DEATH), spell ? &spell->death_sound : nullptr);
    c.hit = to_ref(OriginalSounds::unit(state, OriginalSounds::HIT));
    c.pitch = OriginalSounds::pitch_of_state(state);
    c.high_jump = or_record(OriginalSounds::stream("unit", OriginalSounds::JUMP_UPWARDS),
                            spell ? &spell->high_jump_sound : nullptr);
    c.long_jump = or_record(OriginalSounds::stream("unit", OriginalSounds::JUMP_FORWARDS),
                            spell ? &spell->long_jump_sound : nullptr);
    return c;
}

SoundPtr MatchSound::_cast_sound_for(const Spell* spell) const {
    if (!spell) return nullptr;
    if (SoundPtr s = OriginalSounds::cast(spell)) return s;
    return record_sound(spell->cast_sound);
}

// Drops the same identity within 250 ms of its last played cast. Played at 1000, it is dropped at
// 1100 and plays again at 1250. A dropped cast does not renew the window. Only the latest identity
// is kept, so casts of A, B, A in quick succession all sound.
void MatchSound::_play_cast_sound(const Spell* spell, Vector2 position, std::uintptr_t identity) {
    SoundPtr s = _cast_sound_for(spell);
    if (!s) return;
    if (identity == 0) identity = reinterpret_cast<std::uintptr_t>(spell);
    const std::int64_t now = _now_ms();
    if (identity == _cast_sound_last_spell && now - _cast_sound_last_ms < CAST_WINDOW_MS) return;
    _cast_sound_last_spell = identity;
    _cast_sound_last_ms = now;
    _play_sound(s, position);
}

SoundPtr MatchSound::_impact_sound_for(const Spell* spell) const {
    // The off switch is tested before either source, so it silences the bank's impact as well as
    // the record's.
    if (!spell || spell->impact_sound_off) return nullptr;
    if (SoundPtr s = OriginalSounds::impact(spell)) return s;
    return record_sound(spell->explosion_sound);
}

// One identity sounds at most once per fixed frame, so many hits landing together do not pile up.
// Different identities in the same frame each play, because the map holds a last frame for each of
// them.
void MatchSound::_play_impact(const Spell* spell, Vector2 position, std::uintptr_t identity) {
    SoundPtr s = _impact_sound_for(spell);
    if (!s) return;
    if (identity == 0) identity = reinterpret_cast<std::uintptr_t>(spell);
    const std::int64_t frame = _view.fixed_frame();
    auto it = _impact_frames.find(identity);
    if (it != _impact_frames.end() && it->second == frame) return;
    _impact_frames[identity] = frame;
    _play_sound(s, position);
}

SoundPtr MatchSound::_summon_sound_for(const Spell* spell) const {
    if (!spell) return nullptr;
    if (SoundPtr s = OriginalSounds::cast(spell)) return s;
    return record_sound(spell->summon_sound);
}

void MatchSound::_play_summon_sound(const Spell* spell, Vector2 position) {
    _play_sound(_summon_sound_for(spell), position);
}

void MatchSound::_play_bounce_sound(const Spell* spell, Vector2 position) {
    if (!spell) return;
    // A bank entry decides alone: one without a sound plays nothing.
    if (const std::optional<OriginalSounds::Bounce> b = OriginalSounds::bounce(spell)) {
        if (!b->sound) return;
        const float pitch = b->pitched ? static_cast<float>(OriginalSounds::bounce_pitch()) : 1.0f;
        _play_sound(b->sound, position, pitch, static_cast<float>(b->gain));
        return;
    }
    // Reached only without a bank entry for the bounce. A spell whose flight the bank knows stays
    // silent here instead of taking the record's sound.
    if (!OriginalSounds::knows_flight(spell)) _play_sound(record_sound(spell->bounce_sound), position);
}

// Outside lockstep every seat not played by a computer is heard; in lockstep only the seats this
// machine drives are.
bool MatchSound::_local_input_heard(int seat) const {
    if (_view.bot_turn(seat)) return false;
    return !_view.lockstep() || _view.drives_input(seat);
}

void MatchSound::_pick_sound(const Spell* spell, int seat) {
    if (!_local_input_heard(seat)) return;
    _play_sound(OriginalSounds::select_spell(spell));
}

void MatchSound::_ui_sound(int id, int seat) {
    // Replays and watching have nobody clicking here, so interface sounds are held back before the
    // seat is even considered.
    if (_view.input_replay() || _view.picture_replay() || _view.watching()) return;
    if (!_local_input_heard(seat)) return;
    OriginalSounds::play(&_host, OriginalSounds::stream("spell", id));
}

}  // namespace qel
