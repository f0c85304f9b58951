/*
 * Turns a cast into a stationary fuse that drives its own minion away before going off. setup
 * switches monitoring off and hangs the drawn stick on the shot; tick does everything else, one
 * step at a time. The first tick moves the shot beside its owner and clears its velocity, so the
 * direction has to be read from that velocity before it is zeroed. The span table ROWS feeds both
 * the drawn stick and the shared picture, so the two keep one outline.
 */
#include "spells/stone/KablamBehavior.h"

#include <memory>

#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "match/ShotEvents.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"
#include "spells/DrawingRandom.h"
#include "units/Creature.h"

namespace qel {
namespace {

// The stick drawn over its shot: the picture's rows as white spans.
class DynamiteStick : public Node2D {
public:
    DynamiteStick() : Node2D("DynamiteStick") {}

protected:
    void on_draw(CanvasCommandList& canvas) override {
        for (int y = 0; y < KablamBehavior::SIDE; ++y) {
            const auto [a, b] = KablamBehavior::ROWS[static_cast<size_t>(y)];
            // Subtracting 7 centres the 15 by 15 picture on the shot: row 0 spans 5 to 9, so it is
            // drawn from x -2, 5 wide, at y -7.
            canvas.draw_rect(
                Rect2{static_cast<float>(a - 7), static_cast<float>(y - 7), static_cast<float>(b - a + 1), 1.0f},
                Color{1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
};

}  // namespace

KablamBehavior::KablamBehavior() : _sparks(DrawingRandom::make()) {}

const std::shared_ptr<Image>& KablamBehavior::picture() {
    static const std::shared_ptr<Image> made = [] {
        auto img = std::make_shared<Image>(SIDE, SIDE);
        for (int y = 0; y < SIDE; ++y)
            for (int x = ROWS[static_cast<size_t>(y)].first; x <= ROWS[static_cast<size_t>(y)].second; ++x)
                img->set_pixel(x, y, Color8{255, 255, 255, 255});
        return img;
    }();
    return made;
}

std::unique_ptr<Node2D> KablamBehavior::make_stick() { return std::make_unique<DynamiteStick>(); }

void KablamBehavior::setup(Projectile& p) {
    p.monitoring = false;
    p.add(make_stick());
}

void KablamBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Looked up again on each step, so a minion that dies gets no more orders while the fuse burns
    // on.
    Creature* minion = p.owner_player.alive() ? p.owner_player.creature() : nullptr;
    if (!_placed) {
        _placed = true;
        const double len = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y);
        const Point2 dir = len > 0.001 ? Point2{p.vel_x / len, p.vel_y / len} : Point2{1.0, 0.0};
        if (p.owner_player.alive()) {
            const Point2 c = p.owner_player.position();
            p.position = {c.x + dir.x * SET_OUT, c.y + dir.y * SET_OUT};
        }
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
    if (minion) {
        const double x = minion->position.x;
        // At exactly the stick's x neither branch runs, and the minion gets no order on that step.
        if (x < p.position.x) minion->set_move_intent(-1.0);
        else if (x > p.position.x) minion->set_move_intent(1.0);
    }
    // One fire puff drifting up (drawing only).
    const int g = static_cast<int>(_sparks.bounded(15));
    ShotEvents::add(p, PuffShown{PUFF_KIND, Vec2{static_cast<float>(p.position.x), static_cast<float>(p.position.y)},
                                 Vec2{(g - 8) / 16.0f, -1.0f}});
    ++_counter;
    if (_counter <= FUSE) return;
    if (minion) minion->set_move_intent(0.0);
    p._explode();
}

}  // namespace qel
