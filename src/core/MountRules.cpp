/*
 * Picks a rider for a mount, tests contact between the two, and keeps the link between them. A
 * ride begins in seat, which parts both units from earlier partners, links them and stops the
 * rider's mover. From then on place carries the rider along and has to run again after the mount
 * moves, since nothing here follows it by itself; unseat cuts the link and lets the mover fall.
 * The link has two ends, one on each unit, and place does nothing unless both agree. Y grows
 * downward, so feet lie at the larger y.
 */
#include "core/MountRules.h"

#include "core/DetMath.h"
#include "core/PixelMover.h"

namespace qel {

// Sizes are whole pixels and every halving or eighth below is an integer
// division, as the unit code that shares these rules does it.

int MountRules::size_of(const RidingUnit& u) {
    // A creature size wins over a character size; a unit with neither counts as DEFAULT_SIZE.
    if (const auto s = u.creature_size()) return *s;
    if (const auto s = u.character_size()) return *s;
    return DEFAULT_SIZE;
}

int MountRules::state_of(const RidingUnit& u) { return u.creature_type_id().value_or(0); }

Vec2 MountRules::feet(const RidingUnit& u) {
    const Vec2 p = u.position();
    return DetMath::make(p.x, double{p.y} + size_of(u) / 2);
}

bool MountRules::alive(const RidingUnit* u) { return u != nullptr && u->is_valid() && u->health() > 0; }

bool MountRules::can_ride(const RidingUnit* u, const RidingUnit* mount) {
    if (!alive(u) || u == mount) return false;
    if (u->sunk() || u->sinking()) return false;
    if (u->is_minion()) {
        const int state = state_of(*u);
        // This answer does not look at the mount, so it also holds for a null one; the PEGASUS
        // case below needs a mount.
        if (state == RECALL_DEVICE) return true;
        return mount != nullptr && state_of(*mount) == PEGASUS && _rides_pegasus(state);
    }
    return !u->is_in_tower();
}

RidingUnit* MountRules::pick_rider(const RidingUnit& mount, const RidingMatch& game) {
    const int owner = mount.owner_player_index();
    RidingUnit* wendrel = (owner >= 0 && owner < game.seat_count()) ? game.player(owner) : nullptr;
    // Stays the answer when no candidate is in range, and is null when the owner index names no
    // seat.
    RidingUnit* best = wendrel;
    double best_d = PICK_RANGE_SQ;
    const Vec2 at = mount.position();
    auto consider = [&](RidingUnit* c) {
        if (!alive(c)) return;
        const double d = DetMath::dist2(at, feet(*c));
        // Strictly nearer, so a tie keeps the wendrel before a creature and an earlier creature
        // before a later one. A candidate at exactly 256 px (65536 squared) is out of range.
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    };
    consider(wendrel);
    const bool pegasus = state_of(mount) == PEGASUS;
    for (size_t i = 0; i < game.creature_count(); ++i) {
        RidingUnit* c = game.creature(i);
        if (c == nullptr || !c->is_valid() || c == &mount || c->owner_player_index() != owner) continue;
        const int state = state_of(*c);
        if (state != RECALL_DEVICE && !(pegasus && _rides_pegasus(state))) continue;
        consider(c);
    }
    return best;
}

bool MountRules::_touch(Vec2 a, Vec2 b, const RidingUnit& mount, const RidingUnit& rider) {
    // Sizes 32 and 33 give 65 / 2 = 32 px, and a distance of exactly 32 is not yet a touch.
    const double reach = (size_of(mount) + size_of(rider)) / 2;
    return DetMath::dist2(a, b) < reach * reach;
}

bool MountRules::touching(const RidingUnit& mount, const RidingUnit& rider) {
    return _touch(mount.position(), rider.position(), mount, rider);
}

bool MountRules::touching_feet(const RidingUnit& mount, const RidingUnit& rider) {
    return _touch(feet(mount), feet(rider), mount, rider);
}

Vec2 MountRules::seat_centre(const RidingUnit& mount, const RidingUnit& rider) {
    const int ms = size_of(mount), rs = size_of(rider);
    const double f = mount.facing_right() ? 1.0 : -1.0;
    const Vec2 p = mount.position();
    // The seat lies an eighth of the mount behind its centre: a mount of 48 at x 100 facing right
    // seats at 94, facing left at 106.
    double x = double{p.x} - f * (ms / 8);
    double y = p.y;
    if (rs > 32) y += BIG_RIDER_DROP;
    if (state_of(mount) == WATER_LORD) {
        x += WATER_LORD_FORWARD * f;
        y -= WATER_LORD_RISE;
    }
    // Puts the rider's feet at height y: a rider of 32 sits 16 above the mount's centre, one of 40
    // sits 20 - 12 = 8 above.
    return DetMath::make(x, y - rs / 2);
}

void MountRules::seat(RidingUnit& rider, RidingUnit& mount) {
    if (&rider == &mount) return;
    if (rider.is_mounted() && rider.mount() == &mount) return;
    // Old partners go before the new links are set, because unseat clears the links and unfreezes
    // the mover.
    if (rider.is_mounted()) unseat(&rider);
    RidingUnit* other = mount.rider();
    if (other != nullptr && other != &rider && other->is_valid()) unseat(other);
    rider.set_mounted(true);
    rider.set_mount(&mount);
    mount.set_rider(&rider);
    rider.set_jumping(false);
    if (PixelMover* m = rider.mover()) {
        m->vel_x = 0.0;
        m->vel_y = 0.0;
        m->knocked = false;
        m->stop_walk();
        m->frozen = true;
    }
    place(mount);
}

void MountRules::place(RidingUnit& mount, bool turn) {
    RidingUnit* rider = mount.rider();
    if (rider == nullptr || !rider->is_valid() || !rider->is_mounted() || rider->mount() != &mount) return;
    const Vec2 at = seat_centre(mount, *rider);
    rider->set_position(at);
    if (PixelMover* m = rider->mover()) {
        m->set_position(at.x, at.y);
        // The mover's set_position clears frozen, so the freeze has to follow it.
        m->frozen = true;
    }
    if (turn && rider->facing_right() != mount.facing_right()) {
        rider->set_facing_right(mount.facing_right());
        rider->update_outfit_facing();
    }
}

void MountRules::unseat(RidingUnit* rider) {
    if (rider == nullptr || !rider->is_valid() || !rider->is_mounted()) return;
    RidingUnit* mount = rider->mount();
    rider->set_mounted(false);
    rider->set_mount(nullptr);
    // A mount that already names another rider keeps that link.
    if (mount != nullptr && mount->is_valid() && mount->rider() == rider) mount->set_rider(nullptr);
    if (PixelMover* m = rider->mover()) {
        // Setting the mover to its own position levels its previous position with the current one,
        // so drawing does not slide.
        m->set_position(m->pos_x, m->pos_y);
        rider->set_position(DetMath::make(m->pos_x, m->pos_y));
        m->frozen = false;
        m->on_ground = false;
    }
}

Vec2 MountRules::jump_off(Vec2 own_long, bool high) {
    if (high) return JUMP_OFF_HIGH;
    return Vec2{own_long.x, static_cast<float>(JUMP_OFF_LONG_UP)};
}

}  // namespace qel
