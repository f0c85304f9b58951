#pragma once
// The arena heating with the flame crowns: the sea turning to lava, the
// terrain's palette and the backdrop's tint moving toward fire, the
// minimap's sky following. Presentation only: it runs on wall-clock time in
// the per-frame callback, always (also while the match is held), and nothing
// it writes is hashed or read by a rule. The sea and the sky turn only once
// the view that draws the match has bound its looks.

#include <array>
#include <memory>

#include "forms/FlameWorldLooks.h"
#include "platform/gfx/Color.h"
#include "platform/scene/Node.h"

namespace qel {

class Game;

class FlameWorld : public Node {
public:
    static constexpr const char* NAME = "FlameWorld";
    static constexpr double HEAT_PER_SECOND = 2.0;
    static constexpr double COOL_PER_SECOND = 0.35;
    static constexpr double TOLERANCE = 1e-9;
    static constexpr double SKY_STEP = 0.05;
    // The sea's five colour properties, in this order.
    static constexpr const char* SEA_PROPERTIES[5] = {"layer1_tint", "layer2_tint", "layer3_tint", "water_body_color",
                                                      "deep_color"};
    static const std::array<Color, 5>& LAVA();

    using SeaColours = FlameSeaColours;

    FlameWorld();
    void setup(Game& game);
    // The looks that show the sea and the sky from now on (read once: the
    // sea's own colours are the ones the heat starts from).
    void show_with(std::shared_ptr<FlameWorldLooks> looks);
    bool shown() const { return _looks != nullptr; }
    // The heat the world moves toward: the hottest crown, 0 with none.
    double target() const;
    // One frame of wall-clock time.
    void advance(double dt);

    Game* game = nullptr;
    double amount = 0.0;
    SeaColours _sea_from{};
    bool _has_sea = false;
    double _sky_built_at = -1.0;
    int sky_builds = 0;

protected:
    void on_process(double delta) override { advance(delta); }

private:
    void _apply();
    std::shared_ptr<FlameWorldLooks> _looks;
};

}  // namespace qel
