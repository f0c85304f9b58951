/*
 * Chooses a shot's flight sound and starts voices of it as the shot steps. ShotWhoosh decides in
 * each step whether a voice is due and with what volume and pitch; SfxPlayer places it under the
 * host node, and this object keeps only references to the voices.
 */
#include "presentation/ShotFlightSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBuses.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/scene/Node.h"
#include "presentation/OriginalSounds.h"
#include "presentation/SfxPlayer.h"
#include "presentation/SoundFiles.h"

namespace qel {

std::unique_ptr<ShotFlightSound> ShotFlightSound::start(Node* host, SpellPtr spell, double volume_db) {
    if (!host || !ShotWhoosh::whoosh_enabled()) return nullptr;
    SoundPtr stream;
    const bool classic = OriginalSounds::knows_flight(spell.get());
    if (classic) stream = OriginalSounds::whoosh(spell.get(), 0);
    else if (spell && spell->travel_sound) stream = SoundFiles::load(spell->travel_sound.path);
    else stream = SoundFiles::load(DEFAULT_LOOP);
    if (!stream) return nullptr;
    // One bad offset would otherwise spoil the volume of every voice.
    if (!std::isfinite(volume_db)) volume_db = 0.0;
    return std::unique_ptr<ShotFlightSound>(
        new ShotFlightSound(host, std::move(spell), classic, std::move(stream), volume_db));
}

ShotFlightSound::ShotFlightSound(Node* host, SpellPtr spell, bool classic, SoundPtr stream, double volume_db)
    : _host(host), _spell(std::move(spell)), _classic(classic), _current(std::move(stream)), _volume_db(volume_db) {}

ShotFlightSound::~ShotFlightSound() {
    // The host owns the players; a voice that has already freed itself reads as null here.
    for (auto& v : _voices)
        if (OneShotPlayer* p = v.get()) p->queue_free();
}

void ShotFlightSound::step(double vel_x, double vel_y, int still_ticks) {
    const std::int64_t age_before = _whoosh.age();
    // Ticked before any early return, so the age goes on counting through silent stretches.
    const std::optional<ShotWhoosh::Voice> voice = _whoosh._tick_whoosh(vel_x, vel_y, still_ticks);
    if (_classic && _whoosh.age() != age_before) {
        // The bank switches sounds by age; none means silence at this age.
        SoundPtr s = OriginalSounds::whoosh(_spell.get(), static_cast<int>(_whoosh.age()));
        if (!s) return;
        _current = std::move(s);
    }
    if (!voice) return;
    // Finished voices are dropped first so that they don't count towards the limit; with 16 still
    // sounding, the new voice is left out.
    std::erase_if(_voices, [](const ObjectRef<OneShotPlayer>& v) { return !v.get(); });
    if (_voices.size() >= MAX_VOICES) return;
    if (OneShotPlayer* p = SfxPlayer::start(_host.get(), _current, AudioBuses::SFX,
                                            static_cast<float>(ShotWhoosh::MIX_DB + voice->volume_db + _volume_db),
                                            static_cast<float>(voice->pitch)))
        _voices.emplace_back(p);
}

}  // namespace qel
