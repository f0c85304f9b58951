/*
 * Holds shots that come within reach by flagging them frozen and taking them off the game's active
 * list, and puts them back in undo. Each step checks the owner first, then moves the field and its
 * held shots, then looks for new ones, so reach is measured from the new centre. The field ends
 * through _release, on losing its owner, on enough turn starts or by a sanctuary.
 */
#include "fields/StaticField.h"

#include <algorithm>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel {

bool StaticField::freezable(const Projectile& p) {
    // Refusing a shot already frozen keeps two fields from holding the same one.
    if (p.static_frozen || p.has_exploded || p.due_free() || !p.spell || p.is_mine) return false;
    if (!p.spell->behavior_owns_movement) return true;
    // A behaviour that moves its own shot must allow freezing.
    return p.behavior_node && p.behavior_node->static_freezable;
}

void StaticField::step() {
    // 1. An owner gone or without health ends the field (a minion's health
    //    is its creature_hp).
    if (!owner_player.alive() || owner_player.hp() <= 0) {
        _release();
        return;
    }
    // 2.
    _counter = (_counter + COUNTER_STEP) % 256;
    // 3.
    if (follow_owner) _follow();
    // 4.
    _freeze_in_reach();
}

void StaticField::_follow() {
    const Point2 at = owner_player.position();
    if (at == centre) return;
    // The shift has to be taken before place moves the centre. An owner going from (100, 50) to
    // (103, 48) moves each held shot by (3, -2).
    const double dx = at.x - centre.x;
    const double dy = at.y - centre.y;
    place(at);
    for (const ObjectRef<Projectile>& ref : _held) {
        if (Projectile* p = ref.get()) {
            p->position.x += dx;
            p->position.y += dy;
        }
    }
}

void StaticField::_freeze_in_reach() {
    if (!game) return;
    for (Projectile* p : game->shots()) {
        if (!freezable(*p)) continue;
        // A shot at exactly 128 px stays free.
        if (DetMath::dist(p->position, centre) >= RADIUS) continue;
        p->static_frozen = true;
        std::erase_if(game->active_projectiles, [p](const ObjectRef<Projectile>& r) { return r.get() == p; });
        _held.emplace_back(p);
    }
}

void StaticField::turn_start(int seat) {
    if (!owner_player.alive()) return;
    const int owner_seat = owner_player.seat();
    // An owner without a seat has no turn starts to count.
    if (owner_seat < 0 || owner_seat != seat) return;
    ++turn_count;
    if (turn_count >= TURNS_TO_EXPIRE) _release();
}

void StaticField::_release() { end(); }

void StaticField::undo() {
    _released = true;
    for (const ObjectRef<Projectile>& ref : _held) {
        Projectile* p = ref.get();
        // Shots that blew up or are about to be freed while held are not put back.
        if (!p || p->has_exploded || p->due_free()) continue;
        p->static_frozen = false;
        if (game) {
            const bool listed = std::any_of(game->active_projectiles.begin(), game->active_projectiles.end(),
                                            [p](const ObjectRef<Projectile>& r) { return r.get() == p; });
            // Guards against listing a shot twice.
            if (!listed) game->active_projectiles.emplace_back(p);
            // At the end of the frame, so a shot released inside a unit hits it.
            ObjectRef<Projectile> later(p);
            game->defer([later] {
                if (Projectile* q = later.get()) q->recheck_contacts();
            });
        }
    }
    _held.clear();
}

bool StaticField::sanctuary_release(Point2 at, double reach_sq) {
    if (DetMath::dist2(centre, at) >= reach_sq) return false;
    _release();
    return true;
}

int StaticField::aura_frame() const {
    // With the counter at 56 and 2 hold ticks, c is 112 and the frame is 8 * 112 / 256 = 3. The
    // counter itself is left alone, so holding does not alter the hashed state.
    const int c = (_counter + COUNTER_STEP * hold_ticks()) % 256;
    return std::clamp(AURA_FRAMES * c / 256, 0, AURA_FRAMES - 1);
}

void StaticField::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(owner_player) : -1, follow_owner ? 1 : 0, turn_count, _counter,
                           _released ? 1 : 0, static_cast<int64_t>(_held.size())});
    for (const ObjectRef<Projectile>& ref : _held) {
        const Projectile* p = ref.get();
        out.push_back(p ? p->index_in_parent() : -1);
    }
}

void StaticField::on_draw(CanvasCommandList& canvas) {
    if (field_gone() || !_aura_sheet.valid()) return;
    const float px = static_cast<float>(AURA_FRAME_PX);
    const float r = static_cast<float>(RADIUS);
    TextureDrawOptions look;
    look.modulate = Color{1.0f, 1.0f, 1.0f, AURA_OPACITY};
    look.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect_region(_aura_sheet, Rect2{-r, -r, 2 * r, 2 * r}, Rect2{aura_frame() * px, 0.0f, px, px},
                                    look);
}

}  // namespace qel
