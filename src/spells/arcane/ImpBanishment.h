#pragma once
// The imp's banishment: the imp (the shot's owner) ends itself, showing the
// record's explosion at its feet, digging 21 pixels there (units on the lost
// ground fall) and leaving as a dead minion with its death effects.

#include "spells/effects/OneShotSpell.h"

namespace qel {

class ImpBanishment : public OneShotSpell {
public:
    static constexpr double DIG = 21.0;

protected:
    void effect(Projectile& p) override;
};

}  // namespace qel
