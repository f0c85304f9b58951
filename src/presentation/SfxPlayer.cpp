/*
 * Checks that a sound can play, reports it to an optional observer and adds a one-shot player to
 * the host node.
 */
#include "presentation/SfxPlayer.h"

#include "platform/audio/OneShotPlayer.h"
#include "platform/scene/Node.h"

namespace qel {

namespace {
std::function<void(const SfxStart&)>& observer() {
    static std::function<void(const SfxStart&)> fn;
    return fn;
}
}  // namespace

void SfxPlayer::set_observer(std::function<void(const SfxStart&)> fn) { observer() = std::move(fn); }

OneShotPlayer* SfxPlayer::start(Node* host, const SoundPtr& sound, const std::string& bus, float volume_db,
                                float pitch) {
    if (!host || !host->is_inside_tree() || !sound || !sound->clip) return nullptr;
    auto player = std::make_unique<OneShotPlayer>(sound->clip, bus, volume_db, pitch);
    player->set_process_mode(ProcessMode::ALWAYS);
    // The report comes before the player joins the host, and its sound pointer is borrowed from
    // the caller.
    if (observer()) observer()(SfxStart{sound.get(), bus, volume_db, pitch});
    return host->add(std::move(player));
}

}  // namespace qel
