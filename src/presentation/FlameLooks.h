#pragma once
// The flame form's looks where this machine draws them: the sea's five
// colours turning to lava, the minimap's sky built again as the world heats,
// and the fire behind a flame-form wendrel's figure. The match's looks hold
// one and bind it to the heated world they find; headless, nothing holds one
// and nothing is drawn. Nothing here is read by a rule.

#include <functional>

#include "forms/FlameWorldLooks.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class Game;
class Node;
class Player;
class WendrelLook;

class FlameLooks : public FlameWorldLooks {
public:
    // The sea under the match's "Water" node: three wave tints, the body and the deep colour.
    bool read_sea(Game& game, FlameSeaColours& out) override;
    void write_sea(Game& game, const FlameSeaColours& colours) override;
    // Builds the minimap's sky gradient again (a node that is no minimap is left alone).
    void rebuild_sky(Game& game, Node& minimap) override;
    // Puts the fire behind a flame-form wendrel's figure, once.
    void dress(WendrelLook& look, const Player& wendrel) const;

    // The fire aura's shader (unset or invalid: no aura is drawn).
    std::function<ShaderHandle()> aura_shader;
};

}  // namespace qel
