/*
 * Binds one unit and slows it until it is hurt. wrap() creates the field, begin() tags the unit,
 * switches its flight off and remembers what was on, and step() follows it, compares health and
 * shield with the last step and damps its velocity. _release() undoes begin() and ends the field.
 * Drawing runs on the step count and changes no game state.
 */
#include "spells/nature/Vine.h"

#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "core/PixelMover.h"
#include "platform/gfx/CanvasCommandList.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

Node* node_of(const UnitRef& u) {
    if (Player* p = u.player()) return p;
    return u.creature();
}

PixelMover* mover_of(const UnitRef& u) {
    if (Player* p = u.player()) return p->mover.get();
    if (Creature* c = u.creature()) return c->mover.get();
    return nullptr;
}

int shield_of(const UnitRef& u) {
    if (Player* p = u.player()) return p->shield_hp;
    if (Creature* c = u.creature()) return c->shield_hp;
    return -1;
}

// Halves a speed and takes another 1/16 off its size: 1.0 becomes 0.4375 and -1.0 becomes -0.4375.
// The caller passes only sizes above 0.25, so the result never crosses zero.
double damped(double v) { return v / 2.0 + (v < 0.0 ? 0.0625 : -0.0625); }

}  // namespace

Vine::Vine() : LastingField("Vine") {
    set_z_index(7);
    set_z_as_relative(false);
}

Vine* Vine::wrap(Combat& game, const UnitRef& victim, TextureHandle texture) {
    auto v = std::make_unique<Vine>();
    v->victim = victim;
    v->texture = texture;
    v->place(victim.position());
    return static_cast<Vine*>(LastingField::add_to(game, std::move(v)));
}

Vine* Vine::of(const Combat& game, const UnitRef& unit) {
    for (LastingEntity* e : game.lasting_entities())
        if (auto* v = dynamic_cast<Vine*>(e); v && !v->field_gone() && v->victim == unit) return v;
    return nullptr;
}

void Vine::begin() {
    Node* n = node_of(victim);
    if (!n) return;
    n->set_tag(TAG, true);
    recorded_hp = victim.hp();
    recorded_shield = shield_of(victim);
    if (PixelMover* m = mover_of(victim)) {
        // The old values are stored before being cleared, since _release() turns back on only what
        // was on here.
        took_flight_mode = m->flight_mode;
        m->flight_mode = false;
        m->frozen = false;
    }
    if (Player* p = victim.player()) {
        took_flight_active = p->flight_active;
        p->flight_active = false;
    }
    if (Creature* c = victim.creature()) {
        took_is_flying = c->is_flying;
        c->is_flying = false;
    }
}

void Vine::step() {
    // A dead handle ends the vine with nothing to restore, while a unit still reachable at zero
    // health goes through _release() below.
    if (!victim.alive()) {
        end();
        return;
    }
    place(victim.position());
    const int hp = victim.hp();
    const int shield = shield_of(victim);
    // A shield of -1 means there was no unit to read, so it is not taken for a loss.
    if (hp <= 0 || hp < recorded_hp || (shield >= 0 && shield < recorded_shield)) {
        _release();
        return;
    }
    // The records follow each step, so a heal raises the mark: from 50 healed to 60, a later drop
    // to 55 releases the unit.
    recorded_hp = hp;
    recorded_shield = shield;
    if (PixelMover* m = mover_of(victim)) {
        if (m->vel_x < -0.25 || m->vel_x > 0.25) m->vel_x = damped(m->vel_x);
        // Only negative vertical speeds beyond -1 are cut, for example -4.0 to -1.9375; falling is
        // left alone.
        if (m->vel_y < -1.0) m->vel_y = m->vel_y / 2.0 + 0.0625;
    }
}

void Vine::_release() {
    // A second release stops here, so it cannot switch flight on again after the vine has ended.
    if (field_gone()) return;
    if (Node* n = node_of(victim)) {
        n->remove_tag(TAG);
        if (PixelMover* m = mover_of(victim); m && took_flight_mode) m->flight_mode = true;
        if (Player* p = victim.player(); p && took_flight_active) p->flight_active = true;
        if (Creature* c = victim.creature(); c && took_is_flying) c->is_flying = true;
    }
    end();
}

void Vine::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(victim) : -1, recorded_hp, recorded_shield, took_flight_mode ? 1 : 0,
                           took_flight_active ? 1 : 0, took_is_flying ? 1 : 0});
}

void Vine::redraw() {
    // The position is refreshed here as well as in step(), so the leaves are drawn at the unit's
    // current place.
    if (victim.alive()) place(victim.position());
    queue_redraw();
}

void Vine::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    const double r = victim.size() / 2.0;
    const double t = static_cast<double>(steps());
    TextureDrawOptions o;
    // 512 of 65536 parts is 1/128 of a turn per step, so a leaf turns once in 128 steps.
    o.rotation = static_cast<float>(512.0 * t * 6.283185307179586 / 65536.0);
    for (int k = 0; k < 3; ++k) {
        // The two axes run at slightly different rates, 0.1 and 0.09, so the path slowly drifts
        // away from a circle.
        const float x = static_cast<float>(std::sin(0.1 * t + PHASES[k]) * r);
        const float y = static_cast<float>(std::cos(0.09 * t + PHASES[k]) * r);
        const float side = static_cast<float>(LEAF_SIDE * SCALES[k]);
        if (texture.valid()) canvas.draw_texture_rect(texture, Rect2{x - side / 2.0f, y - side / 2.0f, side, side}, o);
        else canvas.draw_circle(Vector2{x, y}, side / 4.0f, Color{0.3f, 0.7f, 0.25f, 0.9f});
    }
}

}  // namespace qel
