#pragma once
// The damage auras of a match as their sheets show them: one pass a frame
// over the combat side's records, each aura a frame of its sheet scaled by
// its scale, at its record's alpha, centred on its carrier, its point, or its
// owner's wendrel; its frames run on the presentation's clock, also while the
// match is held. An aura spell without a sheet has no picture. It only
// reads the records; an aura's spent state is the record's own.
#include <cstdint>
#include <map>

#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;

class AuraLooks : public Node2D {
public:
    static constexpr int Z = 3;
    explicit AuraLooks(const Combat& combat);
    // Auras shown by the last pass.
    int drawn() const { return _drawn; }
    // The frame the aura of that serial shows (-1: not shown).
    int frame_of(uint64_t serial) const;

protected:
    void on_enter_tree() override;
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    const Combat& _combat;
    int _drawn = 0;
    // Seconds each shown aura has been on screen, by serial.
    std::map<uint64_t, double> _elapsed;
};

}  // namespace qel
