#pragma once
// The smoke and night rules the combat side asks about its units: who is
// hidden from whom, vanishing and its end, the reveal marks a hit leaves,
// and the rules' turn start. The match's smoke rules answer them.

namespace qel {

class UnitRef;

class CombatSmoke {
public:
    virtual ~CombatSmoke() = default;
    // The seat's turn start: vanish counts, reveal marks.
    virtual void _smoke_turn_start(int seat) = 0;
    virtual bool _smoke_hidden(const UnitRef& unit) = 0;
    virtual void _smoke_end_vanish(const UnitRef& unit) = 0;
    // A unit vanished for its owner's next `turns` turn starts.
    virtual void _smoke_set_vanish(const UnitRef& unit, int turns) = 0;
    virtual bool _smoke_hidden_from(const UnitRef& caster, const UnitRef& unit) = 0;
    virtual void _smoke_struck(const UnitRef& caster) = 0;
    virtual bool _smoke_marked_by(const UnitRef& unit, const UnitRef& caster) = 0;
};

}  // namespace qel
