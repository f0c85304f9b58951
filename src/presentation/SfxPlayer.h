#pragma once
// Starts one-shot effect sounds: a self-freeing player under a host node, on
// a bus, that keeps playing while the tree is paused or the match is held.
// Every start is reported to the observer (when one is set) with its bus,
// volume and pitch, so headless runs and tests can see what would sound.
#include <functional>
#include <string>

#include "platform/gfx/Vector2.h"
#include "presentation/SoundStream.h"

namespace qel {

class Node;
class OneShotPlayer;

struct SfxStart {
    const SoundStream* sound = nullptr;
    std::string bus;
    float volume_db = 0.0f;
    float pitch = 1.0f;
};

class SfxPlayer {
public:
    // Nothing (null) without a sound, a clip, or a host inside the tree.
    static OneShotPlayer* start(Node* host, const SoundPtr& sound, const std::string& bus, float volume_db,
                                float pitch);
    static void set_observer(std::function<void(const SfxStart&)> observer);
};

// The screen that plays the match's sounds (the match controller). The
// classic bank's play_id asks the current screen for it.
class SoundScreen {
public:
    virtual ~SoundScreen() = default;
    virtual void _play_sound(const SoundPtr& sound, Vector2 position = {}, float pitch = 1.0f,
                             float gain = 1.0f) = 0;
};

}  // namespace qel
