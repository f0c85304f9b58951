#pragma once
// The swaying bank of clouds over storm spells: five layers of four cloud
// frames, stepped at 50 Hz. The sway moves only what is drawn (the storm
// behaviour also shifts its crackles' drawing by it), never a position of
// the match.
#include <array>
#include <string_view>

#include "presentation/FxNode.h"

namespace qel {

class CloudBank : public FxNode {
public:
    enum class Style { STORM, SUMMER, GIANT };
    static constexpr std::string_view SHEET = "Spells/Spell Sprite Sheet/128.png";
    struct Layer {
        int frame_offset, sway_tenths, y;
    };
    static constexpr std::array<Layer, 5> LAYERS = {
        {{0, 10, 0}, {3, -10, 0}, {1, -6, -4}, {2, 4, -8}, {3, -2, -12}}};
    static constexpr std::array<int, 5> ALPHAS_STORM = {256, 256, 192, 128, 96};
    static constexpr std::array<int, 5> ALPHAS_SUMMER = {64, 128, 96, 64, 32};
    static constexpr std::array<int, 5> ALPHAS_GIANT = {256, 256, 192, 128, 96};

    CloudBank();
    Style style = Style::STORM;
    int counter = 0;
    int sway() const;
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
