#pragma once
// A vine holding one unit: flight off, sideways speed damped to a crawl,
// climbing slowed. It lets go when the unit loses any health or shield, or
// dies (a heal keeps it), or is washed clean, and then gives back only what
// it switched off. The unit bears the tag "entangled"; the vine itself is
// found from the unit through the container (a weak handle, no pointer in
// the tag).

#include <cstdint>
#include <vector>

#include "combat/UnitRef.h"
#include "fields/LastingField.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class Vine : public LastingField {
public:
    static constexpr const char* TAG = "entangled";
    static constexpr double SCALES[3] = {2000.0 / 4096.0, 2500.0 / 4096.0, 3000.0 / 4096.0};
    static constexpr double PHASES[3] = {-1.6, -0.8, 0.0};
    // The drawn side of a leaf at scale 1 (the texture is fitted into it).
    static constexpr double LEAF_SIDE = 32.0;

    Vine();

    UnitRef victim;
    TextureHandle texture{};
    int recorded_hp = 0;
    int recorded_shield = -1;
    bool took_flight_mode = false;
    bool took_flight_active = false;
    bool took_is_flying = false;

    static Vine* wrap(Combat& game, const UnitRef& victim, TextureHandle texture);
    // The vine holding a unit, or null.
    static Vine* of(const Combat& game, const UnitRef& unit);
    // Lets the unit go (the match's wash calls it).
    void _release();

protected:
    void begin() override;
    void step() override;
    int64_t kind_code() const override { return 46; }
    void hash_own(std::vector<int64_t>& out) const override;
    void redraw() override;
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
