#pragma once
// The live raven flocks of the map events, drawn each frame (also while the
// match is held) from the raven sheet and the smoke bomb picture. A missing
// picture draws nothing and is logged once.

#include <string>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class MapEvents;

class RavenFlockView : public CanvasItem {
public:
    static constexpr const char* NAME = "RavenFlockView";
    static constexpr const char* SHEET = "Spells/Familiars/raven.png";
    static constexpr const char* BOMB = "Spells/Spell Texture/Smoke Bomb.png";

    explicit RavenFlockView(const MapEvents& events);
    ~RavenFlockView() override;

    bool has_sheet() const { return _sheet.valid(); }

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    const MapEvents& _events;
    TextureHandle _sheet;
    TextureHandle _bomb;
};

}  // namespace qel
