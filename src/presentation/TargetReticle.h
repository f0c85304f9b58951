#pragma once
// The marker under the pointer while a targeted move is aimed (gate, portal,
// sigil, blink, pounce, smoke step) or a diving water creature aims: a disc
// per spot, green when the match would accept the move and red when not, a
// glow and the bracket on the landing. One verdict colours every spot.

#include <array>
#include <memory>
#include <vector>

#include "platform/gfx/Node2D.h"
#include "presentation/ReticleMatch.h"
#include "presentation/ReticlePhase.h"

namespace qel {

class ReticleLayer;

class TargetReticle : public Node2D {
public:
    static constexpr int GATE = 4, PORTAL = 5, SIGIL = 9, DIVE = 150, BLINK = 170, POUNCE = 181, SMOKE_STEP = 193;

    // The match it reads; never null.
    explicit TargetReticle(std::shared_ptr<const ReticleMatch> match);

    std::shared_ptr<const ReticleMatch> game;
    ReticlePhase phase;

    struct Spot {
        Vector2 centre;
        float radius = 16.0f;
    };
    // DIVE while diving, else the targeted spell's id, or -1.
    int spell() const;
    bool active() const;
    std::vector<Spot> spots() const;
    bool valid() const;
    void step(double delta);

protected:
    void on_fixed_process(double delta) override { step(delta); }

private:
    std::array<ReticleLayer*, 3> _layers{};
};

}  // namespace qel
