/*
 * Each advance, from on_process or hold_frame, takes both ends of the line afresh while the hook
 * lives, and otherwise only lowers the alpha. on_draw works from those stored ends, so a fading
 * chain stays where it last was.
 */
#include "spells/void/HookChain.h"

#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

HookChain::HookChain(ObjectRef<Projectile> hook, UnitRef caster)
    : Node2D("HookChain"), _hook(std::move(hook)), _caster(std::move(caster)) {
    set_z_index(Z);
}

void HookChain::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void HookChain::advance(double delta) {
    if (Projectile* h = _hook.get(); h && !h->has_exploded) {
        _to = {static_cast<float>(h->position.x), static_cast<float>(h->position.y)};
        // A caster that is neither player nor creature now collapses the line to a point at the
        // hook.
        if (Player* p = _caster.player())
            _from = Vector2{AimMeter::origin(p->aim_body()).x, AimMeter::origin(p->aim_body()).y};
        else if (Creature* c = _caster.creature())
            _from = Vector2{AimMeter::origin(c->aim_body()).x, AimMeter::origin(c->aim_body()).y};
        else _from = _to;
    } else {
        // A full alpha of 1 is gone after 0.2 seconds.
        _alpha = std::max(0.0f, _alpha - 5.0f * static_cast<float>(delta));
        if (_alpha <= 0.0f) {
            queue_free();
            return;
        }
    }
    queue_redraw();
}

int HookChain::links() const {
    const float len = std::hypot(_to.x - _from.x, _to.y - _from.y);
    // The floor of 1 keeps on_draw from dividing by zero when both ends meet; a length of 40 gives
    // 6 links.
    return std::max(1, static_cast<int>(len / 6.0f));
}

void HookChain::on_draw(CanvasCommandList& canvas) {
    const int n = links();
    const Color link(0.62f, 0.48f, 0.95f, 0.85f * _alpha);
    for (int i = 0; i < n; ++i) {
        // The half step centres each square in its share: 4 links stand at 1/8, 3/8, 5/8 and 7/8.
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const Vector2 c{_from.x + (_to.x - _from.x) * f, _from.y + (_to.y - _from.y) * f};
        canvas.draw_rect(Rect2{c.x - 1.5f, c.y - 1.5f, 3.0f, 3.0f}, link);
    }
    canvas.draw_circle(_to, 3.0f, Color(0.85f, 0.75f, 1.0f, _alpha));
}

}  // namespace qel
