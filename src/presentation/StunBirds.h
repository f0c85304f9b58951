#pragma once
// Three birds circling above a stunned unit's head. Hidden, the birds stand
// still and keep their phase.
#include <array>
#include <string_view>

#include "presentation/FxNode.h"

namespace qel {

class StunBirds : public FxNode {
public:
    static constexpr std::array<std::string_view, 2> PICTURES = {"Spells/Misc/stun_bird_0.png",
                                                                 "Spells/Misc/stun_bird_1.png"};
    static constexpr double ORIGINAL_FPS = 50.0;
    static constexpr int Z = 20;

    StunBirds();
    float unit_size = 32.0f;
    double elapsed() const { return _elapsed; }
    void advance(double delta) override;

    struct Bird {
        Vector2 top_left;
        int picture = 0;
        bool mirrored = false;
    };
    std::array<Bird, 3> birds() const;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _elapsed = 0.0;
};

}  // namespace qel
