/*
 * Decides once a tick who rides what, and rebuilds the ignore lists to match. A first pass over
 * the mounts seats and unseats, sets each mount's own list and collects the wanted riders. A
 * second clears riders that were wanted last tick but are not now, and a third sets the riders'
 * lists and remembers them for the next tick. The riders' lists come last because they depend on
 * who ended up seated.
 */
#include "match/MountRiding.h"

#include <algorithm>

#include "core/MountRules.h"
#include "core/PixelMover.h"
#include "match/Game.h"

namespace qel {

namespace {

// A wanted rider and the movers of every mount that wants it, in mount order.
struct Wanted {
    RidingUnit* rider = nullptr;
    std::vector<const PixelMover*> mounts;
};

// Keeps one entry per rider, so two mounts wanting the same rider both land in its list. The
// reference holds only until the next entry is added, as the vector may move.
Wanted& wanted_entry(std::vector<Wanted>& list, RidingUnit* rider) {
    for (Wanted& w : list)
        if (w.rider == rider) return w;
    list.push_back(Wanted{rider, {}});
    return list.back();
}

bool airborne(const PixelMover& m) { return !m.on_ground && !m.frozen; }

}  // namespace

void MountRiding::tick() {
    Game& g = _game;
    if (g.state().game_over) return;
    std::vector<Wanted> wanted;
    RidingMatch& view = g.riding_match();
    // A copy: unseating never changes the list, but a rider's fall callbacks might.
    const std::vector<Creature*> list = g.state().creatures;
    for (Creature* c : list) {
        if (c == nullptr || !c->is_mountable || !c->mover) continue;
        RidingUnit& mount = c->riding();
        if (!MountRules::alive(&mount) || c->sinking) {
            if (c->rider()) c->dismount_rider();
            c->mover->ignored_movers.clear();
            continue;
        }
        RidingUnit* r = MountRules::pick_rider(mount, view);
        if (RidingUnit* current = c->rider()) {
            // Validity is tested first, so a stale rider is never asked whether it can ride.
            if (!current->is_valid() || current != r || !MountRules::can_ride(current, &mount)) c->dismount_rider();
        }
        if (r == nullptr || r->mover() == nullptr || !MountRules::can_ride(r, &mount)) {
            c->mover->ignored_movers.clear();
            continue;
        }
        PixelMover& rm = *r->mover();
        c->mover->ignored_movers.assign(1, &rm);
        wanted_entry(wanted, r).mounts.push_back(c->mover.get());
        if (r->is_mounted() && r->mount() == &mount) {
            if (!MountRules::touching(mount, *r)) c->dismount_rider();
            continue;
        }
        // Seated on another mount: it is not pulled over, though this mount's mover stays in its
        // list.
        if (r->is_mounted()) continue;
        const bool in_air = airborne(rm);
        // Negative vel_y is upward: a jumping rider is not caught until it stops rising.
        if (in_air && rm.vel_y < 0.0) continue;
        const bool mount_moving = c->mover->vel_x != 0.0 || c->mover->vel_y != 0.0;
        // On the ground, a flying mount that hovers still seats nobody; it has to be moving.
        const bool seat_now = in_air ? MountRules::touching_feet(mount, *r)
                                     : MountRules::touching(mount, *r) && (mount_moving || !c->is_flying);
        if (seat_now) MountRules::seat(*r, mount);
    }
    // Last tick's riders that no mount wants now pass through nobody again.
    for (const Ignorer& old : _ignorers) {
        // The reference is checked before the face, which must not be touched once its unit is
        // gone.
        if (!old.unit.get() || !old.face->is_valid()) continue;
        const bool still =
            std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.rider == old.face; });
        if (!still)
            if (PixelMover* m = old.face->mover()) m->ignored_movers.clear();
    }
    _ignorers.clear();
    for (Wanted& w : wanted) {
        PixelMover& m = *w.rider->mover();
        // A rider standing beside its mount still blocks it from its own side.
        if (w.rider->is_mounted() || !m.on_ground) m.ignored_movers = w.mounts;
        else m.ignored_movers.clear();
        _ignorers.push_back(Ignorer{ObjectRef<Node>(_node_of(w.rider)), w.rider});
    }
}

Node* MountRiding::_node_of(const RidingUnit* face) const {
    if (Creature* c = Creature::of(face)) return c;
    for (Player* p : _game.state().players)
        if (p && &p->riding() == face) return p;
    return nullptr;
}

}  // namespace qel
