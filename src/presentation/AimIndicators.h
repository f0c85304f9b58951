#pragma once
// The aim indicators over the arena: the targeted reticle, turning and
// breathing with the match's indicator phase; the aim area circle under it;
// the three bolt stars along a bolt's aim; and the small meter. Each frame
// they read a snapshot of the match (AimView) and draw from it alone, so
// drawing never changes the match; a turn private to another machine shows
// nothing. Which indicator shows is the combat side's rule.

#include <functional>
#include <optional>
#include <string_view>

#include "combat/TargetingIndicators.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "units/AimMeter.h"

namespace qel {

class MarkArea;

// What the indicators read of the match in one frame.
struct AimView {
    TargetingIndicators::State state;
    // The indicators' animation phase, 0..255.
    int phase = 0;
    // The drawing pointer in world pixels.
    Vector2 pointer;
    // A unit is acting: the meter and the stars need one.
    bool unit_active = false;
    AimBody body;
    // The aim from the unit's aim origin, through the match's aim clamp (any length).
    Vector2 aim;
    // An arrow's homing point, as this machine saw it, once one is set.
    std::optional<Vector2> homing_point;
    // The small meter's far form (spell 10 with "far_flash" held here).
    bool far = false;
};

class AimIndicators : public Node2D {
public:
    static constexpr int Z = 100;
    static constexpr std::string_view RETICLE_PICTURE = "Spells/Misc/Targeted Spell.png";
    static constexpr std::string_view STAR_PICTURE = "Spells/Misc/Bolt Spell Fire.png";

    using Shown = TargetingIndicators::Shown;
    // What a view shows, and where.
    struct Plan {
        Shown shown = Shown::NONE;
        Vector2 reticle_at;
        bool aim_area = false;
        float aim_area_radius = 0.0f;
    };
    static Plan plan(const AimView& view);

    AimIndicators();

    // The match's snapshot; none shows nothing.
    std::function<AimView()> source;
    // The pictures; loaded from the content on first use when left invalid.
    TextureHandle reticle_texture;
    TextureHandle star_texture;

    // Reads the source, places the aim area and redraws.
    void refresh();
    const Plan& current() const { return _plan; }
    MarkArea* aim_area() const { return _area; }

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _draw_reticle(CanvasCommandList& canvas);
    void _draw_stars(CanvasCommandList& canvas);

    AimView _view;
    Plan _plan;
    MarkArea* _area = nullptr;
};

}  // namespace qel
