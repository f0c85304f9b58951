/*
 * Turns what happens to a wendrel into footsteps, landing and charge sounds, limb motion, stun
 * birds and flight puffs. Footsteps and landings go through the unit's match, while the charge
 * sound has its own player, kept so that it can be stopped. The footstep phase and the air count
 * carry over between calls, so their step methods are meant to run once per tick.
 */
#include "presentation/WendrelTickLook.h"

#include <cmath>

#include "core/PixelMover.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/scene/Node.h"
#include "presentation/DriftingPuff.h"
#include "presentation/OriginalSounds.h"
#include "presentation/SfxPlayer.h"
#include "presentation/SoundFiles.h"
#include "presentation/VoidFormAura.h"
#include "presentation/WendrelLook.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

WendrelTickLook::WendrelTickLook(WendrelLook* look, Node* puffs) : _look(look), _puffs(puffs) {}

WendrelLook* WendrelTickLook::figure_of(const Player& p) {
    const auto* hooks = dynamic_cast<const WendrelTickLook*>(p.look.get());
    return hooks ? hooks->figure() : nullptr;
}

void WendrelTickLook::_play(Player& p, int bank_id) {
    UnitMatch* m = p.match();
    if (!m) return;
    const OptSound sound = m->unit_sound(bank_id);
    if (!sound) return;
    if (m->sound_log_on) m->sound_log.push_back(sound->base_name());
    m->play_sound(*sound, p.position);
}

void WendrelTickLook::step_footsteps(Player& p) { _update_walk_sound(p, TICK); }

void WendrelTickLook::_update_walk_sound(Player& p, double step) {
    const bool on_ground = p.mover && p.mover->on_ground;
    const double x = p.position.x;
    const bool moving = on_ground && !p.is_mounted && !p.is_in_tower && std::fabs(x - _walk_sound_prev_x) > 0.05;
    // The old x stays while the unit is not moving, so small shifts add up: at 0.02 a tick, the
    // third tick passes 0.05.
    if (moving) _walk_sound_prev_x = x;
    if (!moving) {
        _footstep_phase = 0;
        return;
    }
    // The per-tick amount belongs to a step of 1/50 s; a step of 1/60 s adds five sixths of it.
    _footstep_phase += FOOTSTEP_PHASE_PER_TICK * 50.0 * step;
    if (_footstep_phase <= 6.28) return;
    // Taking off one turn keeps the excess, so 6.40 leaves 0.12 and the rhythm holds. An unseen
    // wendrel's phase runs on in silence.
    _footstep_phase -= 6.28;
    if (!_unseen(p)) _play(p, OriginalSounds::FOOTSTEPS);
}

void WendrelTickLook::test_landing_sound(Player& p) { _update_landing_sound(p); }

void WendrelTickLook::_update_landing_sound(Player& p) {
    // Flight clears the count, so air time before or during it never adds to a later landing.
    if (!p.mover || p.flight_active) {
        _air_ticks = 0;
        return;
    }
    if (!p.mover->on_ground) {
        ++_air_ticks;
        return;
    }
    if (_air_ticks >= LANDING_MIN_AIR_TICKS) _play(p, OriginalSounds::LANDING);
    _air_ticks = 0;
}

void WendrelTickLook::step_limbs(Player&, double delta) {
    if (WendrelLook* look = _look.get()) look->_update_walk_animation(delta);
}

void WendrelTickLook::show_stun_birds(Player&, bool shown, double size) {
    if (WendrelLook* look = _look.get()) look->adornments().show_birds(shown, static_cast<float>(size));
}

void WendrelTickLook::start_charge_sound(Player& p) {
    if (!p.charge_sound) return;
    // Stopping first keeps a restarted charge from sounding twice at once.
    stop_charge_sound(p);
    const SoundPtr sound = SoundFiles::load(p.charge_sound->path, p.charge_sound->original_gain);
    const char* bus = AudioServer::shared().buses().has_bus(AudioBuses::SFX) ? AudioBuses::SFX : AudioBuses::MASTER;
    const float db = AudioBuses::linear_to_db(static_cast<float>(p.charge_sound->original_gain));
    _charge = SfxPlayer::start(_look.get(), sound, bus, db, 1.0f);
}

void WendrelTickLook::stop_charge_sound(Player&) {
    if (OneShotPlayer* playing = _charge.get()) playing->queue_free();
    _charge = nullptr;
}

void WendrelTickLook::emit_flight_puff(Player& p, Vec2 at, bool void_wisp) {
    WendrelLook* look = _look.get();
    Node* parent = _puffs.get();
    // The aura joins the figure before the unseen test, so it is added even when no wisp is drawn.
    // The lookup by name avoids adding another with each wisp.
    if (void_wisp && look && !look->find_child("VoidFormAura")) look->add(std::make_unique<VoidFormAura>());
    if (!parent || _unseen(p)) return;
    const Vector2 pos{static_cast<float>(at.x), static_cast<float>(at.y)};
    if (void_wisp) VoidFormWisp::emit(parent, pos);
    else FlightPuff::emit(parent, pos);
}

}  // namespace qel
