/*
 * Draws the seed preview with the picture of the current spell's creature sprite. Each processed
 * frame only asks for a redraw; the drawing step reads the preview and the spell, and makes the
 * texture the first time a path is needed. The destructor releases the cached textures.
 */
#include "match/SeedPreviewNode.h"

#include "combat/LastingLooks.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/gfx/TextureRegistry.h"

namespace qel {

SeedPreviewNode::SeedPreviewNode(Game& game, MatchCombat& services)
    : CanvasItem(NAME), _game(game), _services(services) {
    set_z_index(LAYER);
    set_z_as_relative(false);
    set_process(true);
    // Processing goes on while the tree is paused, so redraws keep being requested then.
    set_process_mode(ProcessMode::ALWAYS);
}

SeedPreviewNode::~SeedPreviewNode() {
    for (const auto& [path, tex] : _textures) TextureRegistry::shared().release(tex);
}

void SeedPreviewNode::on_process(double delta) {
    (void)delta;
    queue_redraw();
}

void SeedPreviewNode::on_draw(CanvasCommandList& canvas) {
    const TreeSeeds::Preview& p = _services.seed_preview;
    const Spell* spell = _game.current_spell();
    if (!p.visible || !spell) return;
    const std::string& path = spell->creature_sprite.path;
    auto it = _textures.find(path);
    if (it == _textures.end()) {
        const auto picture = _services.combat().seeds.picture(path);
        TextureHandle tex{};
        if (picture && !picture->empty()) tex = TextureRegistry::shared().create(*picture);
        // The handle is stored even when no picture was found, so a missing picture isn't looked
        // up again on every draw.
        it = _textures.emplace(path, tex).first;
    }
    const TextureRegistry& reg = TextureRegistry::shared();
    if (!reg.is_valid(it->second)) return;
    const Vector2 size{static_cast<float>(reg.width(it->second)), static_cast<float>(reg.height(it->second))};
    LastingLooks::draw_seed_preview(canvas, it->second, size, p);
}

}  // namespace qel
