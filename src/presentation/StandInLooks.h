#pragma once
// The drawings the piece views keep for the spots of the combat's container
// that draw nothing of their own: an InversionLens for each lens spot and a
// CloudBank for each cloud spot, a GlowColumn for each glow spot, kept here (outside the tree, as the pieces
// are) and brought each frame to their spot's state and place, so that a
// mirror can show them. Drawings of spots that are gone are dropped.

#include <memory>
#include <vector>

#include "platform/gfx/Vector2.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class CanvasItem;
class CloudBank;
class CloudSpot;
class GlowColumn;
class GlowSpot;
class InversionLens;
class LensSpot;

class StandInLooks {
public:
    StandInLooks();
    ~StandInLooks();
    StandInLooks(const StandInLooks&) = delete;
    StandInLooks& operator=(const StandInLooks&) = delete;

    // The drawing kept for the piece this frame, placed where the piece
    // stands moved by `offset` (the place of a shot it is drawn in); null
    // for a piece that draws itself.
    CanvasItem* drawing_for(CanvasItem& piece, Vector2 offset);
    // Forgets the drawings of spots that are gone.
    void prune();
    size_t count() const { return _lenses.size() + _clouds.size() + _glows.size(); }

private:
    template <class Spot, class Look>
    struct Kept {
        ObjectRef<Spot> spot;
        std::unique_ptr<Look> look;
    };
    template <class Spot, class Look>
    static Look& _kept_for(std::vector<Kept<Spot, Look>>& list, Spot& spot);

    std::vector<Kept<LensSpot, InversionLens>> _lenses;
    std::vector<Kept<CloudSpot, CloudBank>> _clouds;
    std::vector<Kept<GlowSpot, GlowColumn>> _glows;
};

}  // namespace qel
