#pragma once
// The seats' spell bars and the HUD as the combat side changes them:
// charges given back, bars refilled, a bar or the HUD shown again. Charges
// are spent by the bars themselves when a cast is made.

namespace qel {

struct Spell;

class CombatSpellBars {
public:
    virtual ~CombatSpellBars() = default;
    virtual void _refresh_spell_bar(int seat) = 0;
    virtual void _update_hud() = 0;
    // One charge of a record given back to the current seat's spell bar.
    virtual void _refund_charge(const Spell& record) = 0;
    // The same to a seat's own bar (the current one for a seat of -1).
    virtual void _refund_charge_to(int seat, const Spell& record) = 0;
    // Every seat's bar back to full charges, then `spent` without any.
    virtual void _reset_spell_bars_except(const Spell& spent) = 0;
};

}  // namespace qel
