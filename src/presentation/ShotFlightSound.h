#pragma once
// The flight sound of one shot: the classic bank's whoosh for the shot's
// age when the bank knows its flight, else the record's travel sound or the
// default loop; a voice every sixth moving step (ShotWhoosh) on the effects
// bus, at most 16 at once. Freeing it stops the voices still sounding.

#include <memory>
#include <vector>

#include "combat/ProjectileFlightSound.h"
#include "core/Spell.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/ShotWhoosh.h"
#include "presentation/SoundStream.h"

namespace qel {

class Node;
class OneShotPlayer;

class ShotFlightSound : public ProjectileFlightSound {
public:
    static constexpr const char* DEFAULT_LOOP = "Audio/Sound Effects/natural_trajectile_loop.wav";
    static constexpr std::size_t MAX_VOICES = 16;

    // Null when the user switched the sound off or there is nothing to play;
    // `volume_db` moves every voice's volume (a quietened shot's offset).
    static std::unique_ptr<ShotFlightSound> start(Node* host, SpellPtr spell, double volume_db = 0.0);
    ~ShotFlightSound() override;

    void step(double vel_x, double vel_y, int still_ticks) override;

private:
    ShotFlightSound(Node* host, SpellPtr spell, bool classic, SoundPtr stream, double volume_db);

    ObjectRef<Node> _host;
    // Kept alive with the voice: the shot may take another record.
    SpellPtr _spell;
    bool _classic;
    SoundPtr _current;
    double _volume_db;
    ShotWhoosh _whoosh;
    std::vector<ObjectRef<OneShotPlayer>> _voices;
};

}  // namespace qel
