#include "presentation/AuraLooks.h"

#include "combat/Combat.h"
#include "combat/LastingLooks.h"
#include "core/BookColours.h"
#include "match/SmokeView.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

AuraLooks::AuraLooks(const Combat& combat) : Node2D("AuraLooks"), _combat(combat) { set_z_index(Z); }

void AuraLooks::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void AuraLooks::on_process(double) { queue_redraw(); }

void AuraLooks::on_draw(CanvasCommandList& canvas) {
    _drawn = 0;
    // Smoke and night fade an aura with the unit it follows, on this machine's screen.
    const SmokeView* view = SmokeView::find(*this);
    for (const DamageAuras::Aura& a : _combat.damage_auras.active_damage_auras) {
        if (!a.spell) continue;
        Point2 centre = Point2::none();
        if (a.carried) {
            if (a.carrier) centre = a.carrier.position();
        } else if (a.has_centre) {
            centre = a.centre;
        } else if (const Player* owner = _combat.match().player(a.owner_index)) {
            centre = Point2::of(owner->position);
        }
        if (centre.is_none()) continue;
        const double seen = view ? view->aura_factor(a.serial) : 1.0;
        if (seen <= 0.0) continue;
        const BookColour b = BookColours::element_colour(a.spell->spell_id);
        LastingLooks::draw_aura(canvas, a, centre,
                                Color(b.r / 255.0f, b.g / 255.0f, b.b / 255.0f, static_cast<float>(seen)));
        ++_drawn;
    }
}

}  // namespace qel
