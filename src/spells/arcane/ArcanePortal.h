#pragma once
// A two-ended portal: once a turn everything small enough that stands or
// flies in the 32-pixel box of one end is carried to the other, shots first,
// then units (feet on the end point), all found in one step carried in that
// step. Carrying spends it until any seat's turn starts. It closes when its
// caster dies or opens another; the far end is never tested for room.

#include <cstdint>
#include <vector>

#include "combat/UnitRef.h"
#include "fields/LastingField.h"
#include "match/SmokeView.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class LensSpot;
class Projectile;

class ArcanePortal : public LastingField, public SmokePlace {
public:
    static constexpr double BOX = 32.0;
    static constexpr int SPENT = 256;
    static constexpr double ORBIT = 14.0;
    static constexpr double RING_LIFT = 16.0;
    static constexpr double LENS_RADIUS = 16.0;

    ArcanePortal();

    UnitRef caster;
    Point2 end_a;
    Point2 end_b;
    int age = 0;
    int owner_side = -1;
    bool hidden_a = false;
    bool hidden_b = false;

    // Closes the caster's portals, then opens one from above its head to `target`.
    static ArcanePortal* cast(Combat& game, const UnitRef& caster, Point2 target);
    static bool in_box(Point2 p, Point2 end);
    // Whether a shot may pass at all.
    static bool may_pass(Projectile& p);
    bool spent() const { return age >= SPENT; }
    // The viewer's side; `smoky(point)` tells whether smoke holds a point.
    template <class Smoky>
    void smoke_view(int side, Smoky smoky) {
        const bool other = side != -1 && side != owner_side;
        const bool a = other && smoky(Point2{end_a.x, end_a.y - RING_LIFT});
        const bool b = other && smoky(Point2{end_b.x, end_b.y - RING_LIFT});
        if (a != hidden_a || b != hidden_b) {
            hidden_a = a;
            hidden_b = b;
            redraw();
        }
    }
    // The match's smoke view, every frame: each end hides in live smoke.
    void smoke_view(Game& game, int side) override;
    // The drawn pip offsets of one end's rune i (visual only).
    Point2 pip(bool near_end, int i) const;

protected:
    void begin() override;
    void step() override;
    void turn_start(int seat) override;
    int64_t kind_code() const override { return 43; }
    void hash_own(std::vector<int64_t>& out) const override;
    void redraw() override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    ObjectRef<LensSpot> _lens_a;
    ObjectRef<LensSpot> _lens_b;
};

}  // namespace qel
