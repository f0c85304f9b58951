#pragma once
// Draws every practice target's current pose picture in the world, its feet
// pixel 32 px below the minion's centre. One texture per pose, made when the
// pose first shows. Looks only.

#include <map>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/TextureRegistry.h"
#include "practice/TargetView.h"

namespace qel {

class Game;

class TargetDrawer : public CanvasItem {
public:
    // Just above the minions' own looks.
    static constexpr int Z = 11;

    explicit TargetDrawer(Game& game);
    size_t textures() const { return _textures.size(); }

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& c) override;

private:
    Game& _game;
    std::map<TargetView::Pose, TextureHandle> _textures;
};

}  // namespace qel
