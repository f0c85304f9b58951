#pragma once
// A deflection entity whose picture plays on while the match is held (a
// flame sheet's flicker): the match hands it display time then. Looks only:
// nothing it counts there reaches a rule.

namespace qel {

class HeldDeflector {
public:
    virtual ~HeldDeflector() = default;
    virtual void hold_tick(double delta) = 0;
};

}  // namespace qel
