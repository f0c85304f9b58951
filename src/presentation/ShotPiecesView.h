#pragma once
// Draws what the shots carry and what the behaviours leave lying loose in the
// combat's projectile container: a shot's children (clouds, rain, waves,
// lenses, beams, glows, the dynamite stick, comets, splashes) and the
// drawing-only pieces beside the shots (the cuckoo bird, the maelstrom's
// spray, the sky ray's sparks, the hook's chain, the vine bridge's
// segments). The container stays outside the scene tree, so no tree
// callback draws or runs them; this view does both, each frame:
//   - it gives every piece that plays on display time (HoldScenery) its
//     frame, through holds too, as the tree gives scenery; a loose piece
//     that has ended frees itself there, and so leaves the container;
//   - it mirrors their canvas items in container order, a shot's children
//     faded with the shot for the side this machine shows; a lens or cloud
//     spot shows the lens or bank this view keeps for it (StandInLooks).
// The lasting entities, the pieces a FleetingPiecesView plays and the shots
// themselves (their looks) are left to those views. Nothing here reaches a
// rule, the shared random sequence or a piece a rule steps: the vine
// segments are only drawn.

#include <vector>

#include "platform/gfx/CanvasItem.h"
#include "presentation/StandInLooks.h"

namespace qel {

class Combat;
class Node;
class PieceMirror;
class Projectile;

class ShotPiecesView : public CanvasItem {
public:
    static constexpr const char* NAME = "ShotPiecesView";

    explicit ShotPiecesView(Combat& combat);

    // One frame of display time for the pieces.
    void animate(double delta);
    // Brings the mirrors up to the pieces' current drawing (each built frame).
    void sync();
    // The pieces' canvas items mirrored at the last sync, in drawing order.
    std::vector<const CanvasItem*> mirrored() const;
    // Whether a direct child of the container is a piece of this view's.
    static bool is_loose_piece(const Node& child);

private:
    struct Piece {
        CanvasItem* item;
        const Projectile* shot;
    };
    std::vector<Piece> _pieces() const;
    std::vector<Node*> _roots(std::vector<const Projectile*>* shots) const;

    Combat& _combat;
    std::vector<PieceMirror*> _mirrors;
    StandInLooks _stand_ins;
};

}  // namespace qel
