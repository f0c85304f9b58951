/*
 * Links two points and carries shots and units between them, in at most one carrying step per
 * charge. cast() closes the caster's older portals and opens the new one; step() carries what lies
 * in either box and then sets age to SPENT, and turn_start() puts it back to 0. So age is both the
 * animation clock and the spent mark. The smoke flags, lenses and pips affect only the drawing.
 */
#include "spells/arcane/ArcanePortal.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "combat/SpotRules.h"
#include "core/PixelMover.h"
#include "fields/SmokeCloud.h"
#include "platform/gfx/CanvasCommandList.h"
#include "spells/LensSpot.h"
#include "spells/effects/MatchUnits.h"

namespace qel {

namespace {

void move_unit(const UnitRef& u, Point2 centre) {
    PixelMover* m = nullptr;
    if (Player* p = u.player()) {
        p->position = centre.narrow();
        m = p->mover.get();
    } else if (Creature* k = u.creature()) {
        k->position = centre.narrow();
        m = k->mover.get();
    }
    if (!m) return;
    // The velocity is saved and written back round set_position(), so the unit leaves the far end
    // with the speed it came in with.
    const double vx = m->vel_x, vy = m->vel_y;
    m->set_position(centre.x, centre.y);
    m->vel_x = vx;
    m->vel_y = vy;
}

}  // namespace

ArcanePortal::ArcanePortal() : LastingField("ArcanePortal") {
    add_to_group("arcane_portals");
    add_to_group("turn_start_listeners");
    add_to_group(SmokeView::PLACES_GROUP);
    add_to_group("hold_emitters");
    set_z_index(5);
    set_z_as_relative(false);
}

ArcanePortal* ArcanePortal::cast(Combat& game, const UnitRef& caster, Point2 target) {
    for (LastingEntity* e : game.lasting_entities())
        if (auto* old = dynamic_cast<ArcanePortal*>(e); old && !old->field_gone() && old->caster == caster) old->end();
    auto p = std::make_unique<ArcanePortal>();
    p->caster = caster;
    p->end_a = game.spots.portal_entrance(caster);
    p->end_b = target;
    p->owner_side = game._side_of(caster.seat());
    p->place(p->end_a);
    return static_cast<ArcanePortal*>(LastingField::add_to(game, std::move(p)));
}

void ArcanePortal::smoke_view(Game&, int side) {
    if (!game) return;
    const std::vector<qel::SmokeCloud> clouds = fields::SmokeCloud::live(*game);
    smoke_view(side, [&clouds](Point2 p) {
        return std::any_of(clouds.begin(), clouds.end(), [p](const qel::SmokeCloud& c) {
            return c.holds(EventPoint{p.x, p.y});
        });
    });
}

// BOX is a half-width and the test is strict: an offset of 31.9 on both axes is inside, 32 on
// either is outside.
bool ArcanePortal::in_box(Point2 p, Point2 end) { return std::fabs(p.x - end.x) < BOX && std::fabs(p.y - end.y) < BOX; }

bool ArcanePortal::may_pass(Projectile& p) {
    if (p.is_being_freed() || p.due_free() || p.has_exploded || p.is_stuck || p.is_mine || p.static_frozen ||
        p.is_rolling || !p.spell)
        return false;
    // A shot moved by its behaviour passes only if that behaviour agrees; with no behaviour node
    // it is refused.
    if (!p.spell->behavior_owns_movement) return true;
    return p.behavior_node && p.behavior_node->passes_portal(p);
}

void ArcanePortal::begin() {
    for (ObjectRef<LensSpot>* slot : {&_lens_a, &_lens_b}) {
        auto lens = std::make_unique<LensSpot>();
        lens->set_radius(static_cast<float>(LENS_RADIUS));
        *slot = ObjectRef<LensSpot>(add(std::move(lens)));
    }
}

void ArcanePortal::step() {
    if (!game || MatchUnits::dead(caster)) {
        end();
        return;
    }
    if (spent()) return;
    // Counting wraps from 255 to 0, so age reaches SPENT only when something is carried.
    age = (age + 1) % 256;
    bool carried = false;
    // A copy of the list is walked, so changes to the live one cannot upset the loop.
    const std::vector<ObjectRef<Projectile>> shots = game->active_projectiles;
    for (const ObjectRef<Projectile>& ref : shots) {
        Projectile* p = ref.get();
        if (!p || !may_pass(*p)) continue;
        Point2 to;
        if (in_box(p->position, end_a)) to = end_b;
        else if (in_box(p->position, end_b)) to = end_a;
        else continue;
        // The shot lands exactly on the end point, and its previous and current step positions go
        // with it, so they do not span the jump.
        p->position = to;
        p->_prev_sim_pos = to;
        p->_curr_sim_pos = to;
        p->set_tag("through_portal", true);
        carried = true;
    }
    struct Move {
        UnitRef unit;
        Point2 centre;
    };
    // Moves are collected first and applied afterwards, so each unit is tested at the place it
    // held before any was carried.
    std::vector<Move> moves;
    for (const UnitRef& u : MatchUnits::all(*game, true)) {
        if (SpotRules::aim_size(u) > BOX) continue;
        const double s = u.size();
        const Point2 c = u.position();
        const Point2 feet{c.x, c.y + s / 2.0};
        // The feet land on the far end: with size 20 and the end at y = 100, the centre goes to y
        // = 90.
        if (in_box(feet, end_a)) moves.push_back({u, {end_b.x, end_b.y - s / 2.0}});
        else if (in_box(feet, end_b)) moves.push_back({u, {end_a.x, end_a.y - s / 2.0}});
    }
    for (const Move& m : moves) {
        if (!m.unit.alive()) continue;
        move_unit(m.unit, m.centre);
        carried = true;
    }
    // Set after both loops, so one crossing does not shut out the others of the same step.
    if (carried) age = SPENT;
}

void ArcanePortal::turn_start(int seat) {
    (void)seat;
    if (spent()) age = 0;
}

// hidden_a and hidden_b stay out of the hash because they depend on the viewer's side.
void ArcanePortal::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(),
               {game ? game->hash_key(caster) : -1, age, bits(end_a.x), bits(end_a.y), bits(end_b.x), bits(end_b.y)});
}

Point2 ArcanePortal::pip(bool near_end, int i) const {
    // 256 units make a full turn, so the spent value 256 shows the pips at rest at their starting
    // angles; the two ends turn opposite ways. At shown = 0, pip 2 of the near end sits 14 px to
    // the side in +x.
    const int shown = spent() ? SPENT : (age + hold_ticks()) % 256;
    const double a = (32.0 * i + (near_end ? shown : -shown)) * 3.14159265358979323846 / 128.0;
    const Point2 e = near_end ? end_a : end_b;
    return Point2{e.x + std::trunc(std::sin(a) * ORBIT), e.y + std::trunc(std::cos(a) * ORBIT) - RING_LIFT};
}

void ArcanePortal::redraw() {
    const float intensity = spent() ? 32.0f : 256.0f;
    if (LensSpot* l = _lens_a.get()) {
        l->set_global_position(Vector2{static_cast<float>(end_a.x), static_cast<float>(end_a.y - RING_LIFT)});
        l->set_intensity(intensity);
        l->set_visible(!hidden_a);
    }
    if (LensSpot* l = _lens_b.get()) {
        l->set_global_position(Vector2{static_cast<float>(end_b.x), static_cast<float>(end_b.y - RING_LIFT)});
        l->set_intensity(intensity);
        l->set_visible(!hidden_b);
    }
    queue_redraw();
}

void ArcanePortal::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    // The quarter rune art's stand-in: a small square per pip.
    const Color c{0.85f, 0.7f, 1.0f, 0.9f};
    // pip() gives world positions, so the node's own position is taken off before drawing.
    const Vector2 origin = position();
    for (int end = 0; end < 2; ++end) {
        if (end == 0 ? hidden_a : hidden_b) continue;
        for (int i = 0; i < 8; ++i) {
            const Point2 p = pip(end == 0, i);
            canvas.draw_rect(
                Rect2{static_cast<float>(p.x) - 2.0f - origin.x, static_cast<float>(p.y) - 2.0f - origin.y, 4.0f, 4.0f},
                c);
        }
    }
}

}  // namespace qel
