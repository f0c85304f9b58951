/*
 * Finds the sea's node afresh on each call, so no pointer to it is kept between reading and
 * writing. Both directions use one order of colours: entries 0 to 2 are the layer tints, 3 the
 * body and 4 the deep colour. The flame form's fire becomes a child of the figure, which owns it
 * from then on.
 */
#include "presentation/FlameLooks.h"

#include <memory>

#include "forms/FlameAura.h"
#include "match/Game.h"
#include "platform/gfx/ShaderMaterial.h"
#include "presentation/Minimap.h"
#include "presentation/SeaLayers.h"
#include "presentation/WendrelLook.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

SeaLayers* sea_of(Game& game) {
    Node* water = game.find_child("Water");
    return water ? dynamic_cast<SeaLayers*>(water->find_child("SeaLayers")) : nullptr;
}

}  // namespace

// On false, out is left as it was, so a caller must look at the result before using the colours.
bool FlameLooks::read_sea(Game& game, FlameSeaColours& out) {
    const SeaLayers* sea = sea_of(game);
    if (!sea) return false;
    for (size_t i = 0; i < 3; ++i) out[i] = sea->layers[i].tint;
    out[3] = sea->water_body_color;
    out[4] = sea->deep_color;
    return true;
}

void FlameLooks::write_sea(Game& game, const FlameSeaColours& colours) {
    SeaLayers* sea = sea_of(game);
    if (!sea) return;
    for (size_t i = 0; i < 3; ++i) sea->layers[i].tint = colours[i];
    sea->water_body_color = colours[3];
    sea->deep_color = colours[4];
    sea->queue_redraw();
}

void FlameLooks::rebuild_sky(Game& game, Node& minimap) {
    (void)game;
    if (auto* m = dynamic_cast<Minimap*>(&minimap)) m->_build_sky_gradient();
}

void FlameLooks::dress(WendrelLook& look, const Player& wendrel) const {
    // The child's name is the only record that a figure is dressed, so repeated calls add one
    // aura. A call that finds no valid shader leaves no mark, and a later one tries again.
    if (!wendrel.flame_form || look.find_child(FlameAura::NAME)) return;
    const ShaderHandle shader = aura_shader ? aura_shader() : ShaderHandle{};
    // Without its shader the aura would be a plain square: none then.
    if (!shader.valid()) return;
    auto aura = std::make_unique<FlameAura>();
    ShaderMaterial m;
    m.shader = shader;
    aura->set_material(m);
    aura->setup(wendrel.CHARACTER_SIZE);
    // Behind the figure's pieces.
    aura->set_z_index(-1);
    look.add(std::move(aura), 0);
}

}  // namespace qel
