#pragma once
// The shrine debris in a match: a drawing-only child "DodozazozDebris" of the
// controller on layer 28 in "hold_scenery", rebuilt whenever the controller
// refits the water and border to the map's size.

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/GfxHandles.h"
#include "world/DodozazozDebris.h"

namespace qel {

class Game;

class DebrisNode : public CanvasItem {
public:
    static constexpr const char* NAME = "DodozazozDebris";
    static constexpr int ASHEN_SHRINES_TYPE = 10;
    static constexpr const char* SHEET = "Map Assets/Maps/Levels/Ashen_Shrines/debris.png";
    DebrisNode();
    ~DebrisNode() override;
    void on_process(double delta) override {
        debris.advance(delta);
        queue_redraw();
    }
    DodozazozDebris debris;
    // The sheet's texture; invalid when the picture is missing (nothing is drawn).
    TextureHandle sheet;

protected:
    void on_draw(CanvasCommandList& canvas) override;
};

class DebrisPlacement {
public:
    // Removes any old debris at once and, on a classic type 10 map with water
    // and terrain, adds a new one from the map seed. Returns the new node.
    static DebrisNode* place(Game& g);
};

}  // namespace qel
