/*
 * Rewrites one sample per tick on its way into the match. Outside plain aiming it ends a running
 * charge and passes the sample on with its fire bits intact; in plain aiming it strips them,
 * counts held ticks and adds a single cast command at the release. The charge state lives between
 * calls, so the samples must come in order, once per tick.
 */
#include "match/LocalCharge.h"

#include <cmath>

#include "core/DetMath.h"
#include "core/SimInput.h"
#include "match/Game.h"

namespace qel {

namespace {

// Looks through the command list, entry 5, for a command whose first element is "spell".
bool has_spell_command(const nlohmann::json& sample) {
    if (sample.size() < 6 || !sample[5].is_array()) return false;
    for (const auto& c : sample[5])
        if (c.is_array() && !c.empty() && c[0].is_string() && c[0].get<std::string>() == "spell") return true;
    return false;
}

int64_t mask_of(const nlohmann::json& v) { return v.is_number_integer() ? v.get<int64_t>() : 0; }

}  // namespace

nlohmann::json LocalCharge::apply(nlohmann::json sample) {
    if (!sample.is_array() || sample.size() < 5) return sample;
    if (sample[3].is_number() && sample[4].is_number()) {
        const double x = sample[3].get<double>(), y = sample[4].get<double>();
        if (std::isfinite(x) && std::isfinite(y)) _game.set_view_pointer(DetMath::make(x, y));
    }
    Creature* minion = _game.unit_control().selected();
    Player* wendrel = minion ? nullptr : _game.unit_control().active_wendrel();
    // The selected creature takes precedence; the player unit is considered only when none is
    // selected. Both may be null, and then nothing aims.
    const bool unit_aims =
        minion ? minion->phase == Creature::Phase::AIM : wendrel && wendrel->phase == Player::Phase::AIM;
    const bool fixed = minion ? minion->fixed_strength : wendrel && wendrel->fixed_strength;
    const bool plain = _game.turns().phase() == TurnPhase::AIM && _game.picked_spell() &&
                       _game.click_mode() == Game::NO_MODE && unit_aims;
    const auto show = [&](bool on, double power) {
        if (minion) minion->ui_charge(on, power);
        else if (wendrel) wendrel->ui_charge(on, power);
    };
    const auto cancel = [&]() {
        // The meter and sound are touched only if a charge was running, so calling this on every
        // idle tick has no visible effect.
        if (_charging) {
            show(false, Player::POWER_MIN);
            if (minion) minion->_stop_charge_sound();
            else if (wendrel) wendrel->look->stop_charge_sound(*wendrel);
        }
        _charging = false;
        _charge_ticks = 0;
    };
    if (!plain || fixed) {
        cancel();
        return sample;
    }
    if (wendrel) wendrel->ui_aim(_game.view_pointer());
    // A spell command in this very sample ends the charge, so the ticks held so far are not
    // carried over to it.
    if (has_spell_command(sample)) {
        cancel();
        return sample;
    }
    // The masks are copied before the loop below clears the fire bit in the sample; the charge
    // logic needs the original bits. Other keys in the same masks stay.
    const int64_t held = mask_of(sample[0]), pressed = mask_of(sample[1]), released = mask_of(sample[2]);
    for (int i = 0; i < 3; ++i)
        if (sample[static_cast<size_t>(i)].is_number_integer())
            sample[static_cast<size_t>(i)] = mask_of(sample[static_cast<size_t>(i)]) & ~SimInput::FIRE;
    // The press tick counts as 0 and each later held tick adds one, up to the cap. Pressed at tick
    // 10, held through 14 and released at 15 with the held bit gone, the cast carries 4.
    if (pressed & SimInput::FIRE) {
        _charging = true;
        _charge_ticks = 0;
        if (minion) minion->_start_charge_sound();
        else if (wendrel) wendrel->look->start_charge_sound(*wendrel);
    } else if (_charging && (held & SimInput::FIRE)) {
        _charge_ticks = std::min<int64_t>(_charge_ticks + 1, Player::MAX_CHARGE_INCREMENTS);
    }
    if (!_charging) return sample;
    const double power = minion ? minion->charge_power(_charge_ticks) : wendrel->charge_power(_charge_ticks);
    // A press and release within one sample also gets here and casts with 0 charge ticks.
    if (released & SimInput::FIRE) {
        while (sample.size() < 6) sample.push_back(nlohmann::json::array());
        if (!sample[5].is_array()) sample[5] = nlohmann::json::array();
        // The sample's own pointer numbers, as every peer applies them.
        const bool raw = sample[3].is_number() && sample[4].is_number();
        // Stands in when the sample has no usable pointer numbers of its own.
        const Vec2 pointer = _game.view_pointer();
        nlohmann::json x = raw ? sample[3] : nlohmann::json(pointer.x);
        nlohmann::json y = raw ? sample[4] : nlohmann::json(pointer.y);
        sample[5].push_back(nlohmann::json::array({"cast", nlohmann::json::array({x, y, _charge_ticks})}));
        // Comes after the command is built, because it resets _charge_ticks.
        cancel();
        return sample;
    }
    show(true, power);
    return sample;
}

}  // namespace qel
