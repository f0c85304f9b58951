#pragma once
// The damage auras of a match as drawn discs: one pass a frame over the
// combat side's records, each disc at its record's reach and alpha in its
// book's colour, centred on its carrier, its point, or its owner's wendrel.
// It only reads the records; an aura's spent state is the record's own.
#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;

class AuraLooks : public Node2D {
public:
    static constexpr int Z = 3;
    explicit AuraLooks(const Combat& combat);
    // Discs drawn by the last pass.
    int drawn() const { return _drawn; }

protected:
    void on_enter_tree() override;
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    const Combat& _combat;
    int _drawn = 0;
};

}  // namespace qel
