#pragma once
// Draws the flame shields and walls of a match from their flame sheets: the
// cell each entity shows now, its top-left at (-25, -65) from a shield's
// anchor or (-25, -64) from a wall's point, at full alpha or 64/256 while
// spent. Drawing only; the sheets load once, a missing one draws nothing.

#include <memory>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;
class TextureRegistry;

class FlameSheetView : public Node2D {
public:
    static constexpr const char* NAME = "FlameSheets";

    FlameSheetView(Combat& game, TextureRegistry& textures);

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    TextureHandle _sheet(bool wall);
    Combat& _game;
    TextureRegistry& _textures;
    TextureHandle _shield_tex, _wall_tex;
    bool _shield_read = false, _wall_read = false;
};

}  // namespace qel
