#pragma once
// The ghost tree of a seed spell while its planting mode is open: a drawing
// of the match (layer 50, above the world and not relative to its parent)
// that only reads the preview the tick left, so it shows through a hold too.

#include <map>
#include <string>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class Game;
class MatchCombat;

class SeedPreviewNode : public CanvasItem {
public:
    static constexpr const char* NAME = "SeedPreview";
    static constexpr int LAYER = 50;

    SeedPreviewNode(Game& game, MatchCombat& services);
    ~SeedPreviewNode() override;

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    Game& _game;
    MatchCombat& _services;
    // One texture per sprite path, made on first use and released with the node.
    std::map<std::string, TextureHandle> _textures;
};

}  // namespace qel
