/*
 * Keeps one drawing per spot and hands it out brought up to date. A request finds the spot's type,
 * fetches or creates its drawing, copies the spot's state into it and redraws it. The three lists
 * grow on request and shrink only through prune, which must therefore be called from time to time.
 */
#include "presentation/StandInLooks.h"

#include <algorithm>

#include "presentation/CloudBank.h"
#include "presentation/GlowColumn.h"
#include "presentation/InversionLens.h"
#include "spells/CloudSpot.h"
#include "spells/GlowSpot.h"
#include "spells/LensSpot.h"

namespace qel {

// Defined here, where the drawing types are complete, because the header only declares them and
// unique_ptr needs the full type to delete its object.
StandInLooks::StandInLooks() = default;
StandInLooks::~StandInLooks() = default;

template <class Spot, class Look>
Look& StandInLooks::_kept_for(std::vector<Kept<Spot, Look>>& list, Spot& spot) {
    // Spots are matched by identity, not by their state. The drawing lives on the heap, so the
    // returned reference stays good when the vector grows.
    auto it = std::find_if(list.begin(), list.end(), [&](const Kept<Spot, Look>& k) { return k.spot.get() == &spot; });
    if (it == list.end()) {
        list.push_back({ObjectRef<Spot>(&spot), std::make_unique<Look>()});
        it = std::prev(list.end());
    }
    return *it->look;
}

namespace {

CloudBank::Style style_of(CloudSpot::Style s) {
    switch (s) {
        case CloudSpot::Style::SUMMER: return CloudBank::Style::SUMMER;
        case CloudSpot::Style::GIANT: return CloudBank::Style::GIANT;
        case CloudSpot::Style::STORM: return CloudBank::Style::STORM;
    }
    // Reached only by a value outside the enum.
    return CloudBank::Style::STORM;
}

}  // namespace

// A second call for the same piece moves the same drawing, so use the result before asking again
// with another offset.
CanvasItem* StandInLooks::drawing_for(CanvasItem& piece, Vector2 offset) {
    CanvasItem* drawing = nullptr;
    if (auto* lens_spot = dynamic_cast<LensSpot*>(&piece)) {
        InversionLens& lens = _kept_for(_lenses, *lens_spot);
        lens.set_radius(lens_spot->radius());
        lens.set_intensity(lens_spot->intensity());
        lens.set_position(lens_spot->global_position() + offset);
        drawing = &lens;
    } else if (auto* cloud_spot = dynamic_cast<CloudSpot*>(&piece)) {
        CloudBank& bank = _kept_for(_clouds, *cloud_spot);
        bank.style = style_of(cloud_spot->style);
        bank.counter = cloud_spot->counter;
        bank.set_position(cloud_spot->global_position() + offset);
        drawing = &bank;
    } else if (auto* glow_spot = dynamic_cast<GlowSpot*>(&piece)) {
        GlowColumn& column = _kept_for(_glows, *glow_spot);
        column.top = glow_spot->top();
        column.spacing = glow_spot->spacing();
        column.radius = glow_spot->radius();
        column.intensity = glow_spot->intensity();
        column.set_position(glow_spot->global_position() + offset);
        drawing = &column;
    }
    if (drawing) {
        // The redraw comes after all state is set and is carried out at once, since a drawing
        // outside the tree has nobody else to update it.
        drawing->queue_redraw();
        drawing->update_drawing();
    }
    return drawing;
}

// This destroys the drawings, so a pointer from drawing_for must not be kept past the pruning of
// its spot.
void StandInLooks::prune() {
    std::erase_if(_lenses, [](const auto& k) { return !k.spot.get(); });
    std::erase_if(_clouds, [](const auto& k) { return !k.spot.get(); });
    std::erase_if(_glows, [](const auto& k) { return !k.spot.get(); });
}

}  // namespace qel
