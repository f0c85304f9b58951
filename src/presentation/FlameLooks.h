#pragma once
// The flame form's looks where this machine draws them: the sea's five
// colours turning to lava, the minimap's sky built again as the world heats,
// and the fire behind a flame-form wendrel's figure. Installed by the client;
// headless, the world's and the looks' hooks stay unset and nothing is
// drawn. Nothing here is read by a rule.

#include <functional>

#include "forms/FlameWorld.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class Game;
class Node;
class Player;
class WendrelLook;

class FlameLooks {
public:
    // `aura_shader` gives the fire aura's shader (invalid: no aura is drawn).
    static void install(std::function<ShaderHandle()> aura_shader);

    // The sea under the match's "Water" node: three wave tints, the body and the deep colour.
    static bool read_sea(Game& game, FlameWorld::SeaColours& out);
    static void write_sea(Game& game, const FlameWorld::SeaColours& colours);
    // Builds the minimap's sky gradient again (a node that is no minimap is left alone).
    static void rebuild_sky(Game& game, Node& minimap);
    // Puts the fire behind a flame-form wendrel's figure, once.
    static void dress(WendrelLook& look, const Player& wendrel);

private:
    static inline std::function<ShaderHandle()> _aura_shader;
};

}  // namespace qel
