#pragma once
// A minion's charging sound: the picked spell's charge-up looping on its own
// player from the charge's start to its release, on the effects bus (the
// master bus without one), at the sound's own gain, playing on through
// pauses and holds. A new start replaces the playing loop. The minion's look
// holds it, so the loop goes with the look.

#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class OneShotPlayer;
struct SoundRef;

class MinionChargeLoop : public Node {
public:
    MinionChargeLoop();

    void start(const SoundRef& sound);
    void stop();
    // The playing loop's player, none when silent.
    OneShotPlayer* player() const { return _player.get(); }

private:
    ObjectRef<OneShotPlayer> _player;
};

}  // namespace qel
