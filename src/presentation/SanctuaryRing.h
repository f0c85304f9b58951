#pragma once
// The slowly breathing ring of a sanctuary tower, 32 px above the unit.
#include <cstdint>

#include "presentation/FxNode.h"

namespace qel {

class SanctuaryRing : public FxNode {
public:
    static constexpr float RADIUS = 128.0f;
    static constexpr float ABOVE_FEET = 48.0f;
    static constexpr int Z = 5;

    SanctuaryRing();
    std::uint16_t counter = 0;
    int intensity() const;
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
