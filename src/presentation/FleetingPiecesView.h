#pragma once
// Draws the short-lived pictures a cast leaves in the combat's projectile
// container: the void bomb's collapse ring, the ring where a mark fell, the
// tether's line and the leaves of a nature's wrath column. Each of them runs
// on its own clock of display time and ends itself there; the container
// stays outside the scene tree, so that clock never runs and an ending
// would free the piece at once. This view keeps the clock instead: every
// piece has an age here from the frame it is first seen, is drawn for its
// lifetime at that age, and is then left alone. The column's leaves are a
// copy taken from the field as it emits them and played here. Nothing of
// the pieces, the container or the rules is changed.

#include <cstddef>
#include <vector>

#include "platform/gfx/CanvasItem.h"

namespace qel {

class Combat;
class Node;

class FleetingPiecesView : public CanvasItem {
public:
    static constexpr const char* NAME = "FleetingPiecesView";
    // The leaves' sheet (eight 16 px frames); without it no leaf is drawn.
    static constexpr const char* LEAF_SHEET = "Spells/Book of Nature/Pictures/wrath_leaves.png";

    explicit FleetingPiecesView(Combat& combat);

    // Takes in pieces made since the last call and moves every age on.
    void animate(double delta);
    // Brings the drawn pieces up to their ages (each built frame).
    void sync();

    // The pieces drawn at the last sync, in container order.
    std::vector<const Node*> drawn() const;
    // The leaves this view plays for a column's field (0 for none).
    size_t leaves_of(const Node& field) const;

private:
    class Picture;
    void _take_new();

    Combat& _combat;
    std::vector<Picture*> _pictures;
};

}  // namespace qel
