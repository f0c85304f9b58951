#pragma once
// Draws and animates the pieces a match leaves lying about (clouds, the
// night, portals, glyphs, markers, vines, the fields) in the window. They
// live in the combat's projectile container, which stays outside the scene
// tree so the rules' order never depends on the tree; so nothing draws them
// nor gives them display time by itself. This view, in the match screen,
// does both:
//   - every frame it runs their display-time hooks (the night's fade and
//     lights always; the clouds' pictures while the tree runs, since a
//     frozen match advances those through its hold ticks already);
//   - every built frame it mirrors their canvas items, in container order,
//     with each item's transform, tint, z, blend and material, after the
//     smoke view has faded them for this machine's side.
// Only pictures move here: no rule state, no draw from the shared sequence,
// and no change to the container's membership. Shots are drawn by the
// shots' looks, their children and the drawing-only pieces lying loose in
// the container by a ShotPiecesView; the short-lived pieces outside the
// lasting entities that would end themselves on display time are drawn by a
// FleetingPiecesView, which keeps their ages instead of running them, as
// ending them here would change the container headless runs keep; the
// cloud banks over the live frost giants by a GiantClouds.

#include <functional>
#include <vector>

#include "platform/gfx/CanvasItem.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/StandInLooks.h"

namespace qel {

class Combat;
class FleetingPiecesView;
class GiantClouds;
class Node;
class PieceMirror;
class ShotPiecesView;

class LastingPiecesView : public CanvasItem {
public:
    static constexpr const char* NAME = "LastingPiecesView";

    explicit LastingPiecesView(Combat& combat);

    // The night's shader and the smoke clouds' puff sheet, read once from
    // the content; a missing file leaves that piece undrawn (a night without
    // its shader would be a white sheet over the arena).
    static constexpr const char* NIGHT_SHADER = "shaders/night.glsl";
    static constexpr const char* SMOKE_SHEET = "Spells/Book of Smoke/Pictures/smoke_puffs.png";
    // The choke cloud's gas (eight 32 px frames) and bubbles (six 16 px
    // frames), and the static field's aura (eight 128 px frames).
    static constexpr const char* GAS_SHEET = "Spells/Book of Smoke/Pictures/choke_gas.png";
    static constexpr const char* BUBBLE_SHEET = "Spells/Book of Smoke/Pictures/choke_bubbles.png";
    static constexpr const char* STATIC_AURA_SHEET = "Spells/Book of Cogs/Pictures/static_aura.png";
    static void load_pictures();

    // One frame of display time for the pieces; `held`: the match is frozen.
    void animate(double delta, bool held);
    // Brings the mirrors up to the pieces' current drawing (each built frame).
    void sync();
    // The pieces' canvas items mirrored at the last sync, in drawing order.
    std::vector<const CanvasItem*> mirrored() const;
    // The short-lived pictures (rings, the tether, a column's leaves).
    const FleetingPiecesView& fleeting() const { return *_fleeting; }
    // The cloud banks over the live frost giants.
    const GiantClouds& giant_clouds() const { return *_giant_clouds; }
    // The shots' children and the loose drawing-only pieces.
    const ShotPiecesView& shot_pieces() const { return *_shot_pieces; }

protected:
    void on_process(double delta) override;
    void on_frame() override { sync(); }

private:
    // The canvas items under the container's lasting entities, in tree order.
    std::vector<CanvasItem*> _pieces() const;

    Combat& _combat;
    std::vector<PieceMirror*> _mirrors;
    // The lenses of the glyphs' and portals' lens spots.
    StandInLooks _stand_ins;
    FleetingPiecesView* _fleeting = nullptr;
    GiantClouds* _giant_clouds = nullptr;
    ShotPiecesView* _shot_pieces = nullptr;
};

}  // namespace qel
