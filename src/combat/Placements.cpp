/*
 * Carries out casts that act on the arena directly: digging craters, moving units, spending
 * minions as shots or blasts, stamping rock and recording portals. The work goes through Combat,
 * and a handler normally finishes with _start_resolve(), on its early exits too. Two paths differ:
 * the rock slab returns whether it was placed, and a portal jump is passed to targeting. Between
 * casts only the portal record of each player and the slab picture, loaded once, are kept.
 */
#include "combat/Placements.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/MountRules.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/SpellLoader.h"
#include "core/UnitMask.h"
#include "core/Water.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

}  // namespace

// --- fairy ring ------------------------------------------------------------------------------

Point2 Placements::fairy_ring_centre(const UnitRef& pixie) const {
    // The surface's disc gives the size when there is one, otherwise the unit's own size is used.
    const UnitSurface* s = pixie.surface();
    const double size = s ? 2.0 * UnitMask::radius_of(*s) : pixie.size();
    const Point2 p = pixie.position();
    const double w = _combat.spots.world_w();
    // The centre lies at the pixie's feet, kept off the side edges and the top. A pixie of size 32
    // at (50, 300) gives (96, 316). std::clamp needs a world at least 192 wide.
    return Point2{std::clamp(p.x, FAIRY_RING_EDGE, w - FAIRY_RING_EDGE), std::max(p.y + size / 2.0, FAIRY_RING_TOP)};
}

void Placements::_cast_fairy_ring(const UnitRef& pixie, Point2 target) {
    // 1.
    Creature* caster = pixie.creature();
    // A cast that cannot run still moves the match on to resolving, or the turn would hang here.
    if (!pixie.alive() || !caster || !_combat.terrain() || !_combat.terrain()->terrain_image) {
        _combat._start_resolve();
        return;
    }
    // 2., 3.
    const Point2 centre = fairy_ring_centre(pixie);
    // Seat and centre are read while the caster is still in play; it is removed further down.
    const int seat = caster->owner_player_index;
    _combat._spawn_light_burst(pixie.position());
    _combat._dig_circle(centre, FAIRY_RING_CRATER);
    // 4.
    UnitMatch& m = _combat.match();
    std::vector<UnitRef> carried;
    // Collects the living wendrel first, then the seat's living minions, without the caster and
    // planted trees.
    if (Player* w = m.player(seat); w && !m.player_dead(seat) && w->hp > 0) carried.emplace_back(w);
    for (Creature* c : _combat.creatures())
        if (c && c != caster && c->owner_player_index == seat && c->creature_hp > 0 &&
            c->creature_type_id != Combat::PLANTED_TREE_TYPE)
            carried.emplace_back(c);
    // 5.
    for (const UnitRef& u : carried) {
        const UnitSurface* us = u.surface();
        if (!us || !u.alive()) continue;
        const double h = UnitMask::radius_of(*us);
        const Point2 up = u.position();
        const double dx = up.x - target.x;
        // Measured from the unit's feet, hence the added radius, which is taken off again for the
        // new centre. With target (500, 400), crater (200, 300) and radius 10, a unit at (520,
        // 380) has offsets 20 and -10 and lands at (220, 280).
        const double dy = up.y + h - target.y;
        // The catch area is a square around the target, and an offset of exactly 64 is already
        // outside.
        if (std::fabs(dx) >= FAIRY_RING_CARRY || std::fabs(dy) >= FAIRY_RING_CARRY) continue;
        const Point2 c{centre.x + dx, centre.y + dy - h};
        PixelMover* mover = nullptr;
        if (Player* p = u.player()) {
            // A wendrel in a tower loses the tower and leaves it before being moved.
            if (p->is_in_tower) {
                p->tower_hp = 0;
                p->_exit_tower();
            }
            // Being carried costs the wendrel all its shields.
            p->shield_stack.clear();
            p->shield_hp = 0;
            p->shield_absorbs_all = false;
            MountRules::unseat(&p->riding());
            p->position = c.narrow();
            mover = p->mover.get();
        } else if (Creature* k = u.creature()) {
            MountRules::unseat(&k->riding());
            k->position = c.narrow();
            mover = k->mover.get();
        }
        if (mover) {
            // The mover takes the wide position while the unit stores the narrowed one; both must
            // be set to agree. Clearing speed, frozen and on_ground lets the unit fall from its
            // new place.
            mover->set_position(c.x, c.y);
            mover->vel_x = 0.0;
            mover->vel_y = 0.0;
            mover->frozen = false;
            mover->on_ground = false;
        }
    }
    // 6.
    caster->creature_hp = 0;
    _combat._remove_dead_creatures({caster});
    // 7.
    for (Player* p : _combat.players())
        if (p && p->mover) p->mover->check_should_fall();
    // Units that were not carried are checked too, since the crater may have taken the ground from
    // under them.
    for (Creature* c : _combat.creatures())
        if (c && c->mover) c->mover->check_should_fall();
    _combat._start_resolve();
}

// --- imps ------------------------------------------------------------------------------------

void Placements::_cast_imp_destruction(const UnitRef& caster, Point2 target) {
    std::vector<Creature*> spent;
    const SpellPtr launcher = _combat._arrow_launcher_spell();
    // Walks a copy, so changes to the creature list cannot disturb the loop.
    for (Creature* imp : std::vector<Creature*>(_combat.creatures())) {
        if (!imp || imp->creature_type_id != Combat::IMP_CREATURE_TYPE || imp->creature_hp <= 0) continue;
        const int hp = imp->creature_hp;
        const Point2 feet{imp->position.x, imp->position.y + imp->creature_size() / 2.0};
        _combat._spawn_arcane_effect(feet);
        if (launcher) {
            if (Projectile* p = _combat._make_projectile(feet)) {
                p->setup_with_spell(launcher, Point2{0.0, -1.0}, 1.0, _combat.terrain(), caster);
                // Set after setup_with_spell(), which writes a velocity of its own. Health decides
                // climb and age: 24 health gives -1.5 upwards and a start age of 8.
                p->vel_x = 0.0;
                p->vel_y = -hp / 16.0;
                _combat._set_launcher_start_age(*p, 20 - hp / 2);
                p->homing_target_pos = target;
                p->game_ref = &_combat;
                p->child_projectile_spawned.connect([c = &_combat](Projectile* b) { c->_on_carpet_bomb_dropped(b); });
                p->exploded.connect([c = &_combat](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
                    c->_on_projectile_exploded(at, r, s, hit, v);
                });
                _combat.active_projectiles.emplace_back(p);
            }
        }
        // The imp is spent even when no launcher could be made; removal waits until the loop is
        // over.
        imp->creature_hp = 0;
        spent.push_back(imp);
    }
    _combat._remove_dead_creatures(spent);
    _combat._start_resolve();
}

int Placements::imp_blast_damage(int max_hp, double d) {
    if (d > IMP_BLAST_REACH) return 0;
    // Half the maximum health at the centre, falling evenly to nothing at 60, fraction cut off.
    // With 40 health: 20 at distance 0, 10 at 30 and 5 at 45.
    return static_cast<int>(max_hp * (1.0 - d / IMP_BLAST_REACH) * 0.5);
}

void Placements::_handle_imp_destruction(int player_index) {
    // 1.
    std::vector<ObjectRef<Creature>> imps;
    // Handles are kept because explode() may remove creatures while the group is worked through.
    for (Creature* c : _combat.creatures())
        if (c && c->owner_player_index == player_index && c->can_explode) imps.emplace_back(c);
    if (imps.empty()) {
        _combat._start_resolve();
        return;
    }
    // 2.
    for (const auto& ref : imps)
        if (Creature* c = ref.get()) c->explode();
    // 3.
    UnitMatch& m = _combat.match();
    CombatHost& host = _combat.host();
    for (const auto& ref : imps) {
        Creature* c = ref.get();
        if (!c || c->is_being_freed()) continue;
        const Point2 p = Point2::of(c->position);
        // The blast scales with maximum health, so a wounded imp hits as hard as a fresh one.
        const int max_hp = c->creature_max_hp;
        _combat._dig_circle(p, IMP_BLAST_CRATER);
        for (int s = 0; s < m.seat_count(); ++s) {
            Player* w = m.player(s);
            // Wendrels of every seat are tested, the owner's included; this loop hurts no minions.
            if (!w || m.player_dead(s) || w->hp <= 0 || w->sinking || w->sunk) continue;
            const int dmg = imp_blast_damage(max_hp, dist(Point2::of(w->position), p));
            if (dmg > 0) w->take_damage(dmg);
        }
        _combat._spawn_arcane_effect(p);
        _combat._death_sound(*c);
        // Read before the removal, after which the host's selection may no longer tell.
        const bool was_selected = host.selected_creature() == c;
        // Stopped and out of the movers at once, so nothing rests on it for
        // the rest of the tick; no behaviour death and no corpse.
        c->set_process(false);
        c->set_fixed_process(false);
        host.remove_creature(*c);
        if (was_selected) host.select_creature(nullptr);
    }
    // 4.
    for (Player* w : _combat.players())
        if (w && w->mover) w->mover->check_should_fall();
    // Checked here because the blasts may have killed a wendrel.
    _combat._check_win_condition();
    _combat._start_resolve();
}

// --- portals and glyphs --------------------------------------------------------------------------

void Placements::_handle_portal_placement(int player_index, const UnitRef& entity) {
    if (!entity.alive()) {
        _combat._start_resolve();
        return;
    }
    auto it = player_portals.find(player_index);
    const Point2 at = entity.position();
    if (it == player_portals.end()) {
        // The second point is a placeholder until placed reaches 2.
        player_portals[player_index] = PortalRecord{at, Point2{}, 1};
        _combat._spawn_arcane_effect(at);
        _combat._start_resolve();
        return;
    }
    PortalRecord& r = it->second;
    if (r.placed == 1) {
        r.pos2 = at;
        r.placed = 2;
        _combat._spawn_arcane_effect(at);
        _combat._start_resolve();
        return;
    }
    // From the third use on, the caster jumps to the end farther away, and to pos1 on a tie: ends
    // at x 100 and 700 send a caster at 150 to 700. The record stays as it is.
    const Point2 to = dist(at, r.pos1) < dist(at, r.pos2) ? r.pos2 : r.pos1;
    // Giving up (a column without land) leaves the FIRE phase to resolve.
    _combat.targeting._execute_teleport(player_index, entity, to);
}

void Placements::_handle_glyph_placement(int player_index, const UnitRef& entity) {
    (void)player_index;
    if (entity.alive()) _combat._glyph_ring(entity);
    _combat._start_resolve();
}

void Placements::_cast_arcane_sigil(const UnitRef& entity, Point2 target) {
    // A target of (100, 200) puts glyphs at (100, 176), (92, 189) and (108, 188).
    for (const Point2 off : {Point2{0.0, -24.0}, Point2{-8.0, -11.0}, Point2{8.0, -12.0}})
        _combat._place_glyph(entity, Point2{target.x + off.x, target.y + off.y});
    _combat._start_resolve();
}

// --- rock slab --------------------------------------------------------------------------------------

std::shared_ptr<const Image> Placements::_slab_image() const {
    if (!_rock_slab_tried) {
        // Marked before loading, so a missing picture is neither loaded nor logged again.
        _rock_slab_tried = true;
        _rock_slab_image = _combat._spell_picture(SpellAsset{ROCK_SLAB_SPRITE});
        if (!_rock_slab_image || _rock_slab_image->empty()) {
            Log::warn("Rock slab picture missing: every slab spot is refused");
            _rock_slab_image.reset();
        }
    }
    return _rock_slab_image;
}

bool Placements::slab_spot_ok(Point2 target) const {
    const PixelTerrain* t = _combat.terrain();
    if (!t || !t->terrain_image || !target.is_finite()) return false;
    const std::shared_ptr<const Image> img = _slab_image();
    if (!img) return false;
    const int w = img->width();
    const int h = img->height();
    // The target is the middle of the slab's bottom edge: a 40 by 30 picture at (100.7, 200.2) has
    // its corner at (80, 170). _cast_rock_slab() repeats this sum, and the two must stay equal or
    // the checked spot is not the stamped one.
    const int left = static_cast<int>(DetMath::floor(target.x)) - w / 2;
    const int top = static_cast<int>(DetMath::floor(target.y)) - h;
    const Water* water = _combat.match().water();
    const double floor_row = water ? water->floor_y_position : t->height;
    // The whole picture must fit between the sides and above the water line, or above the
    // terrain's bottom when there is no water.
    if (left < 0 || left > t->width - w || top < 0 || top > floor_row - h) return false;
    UnitMatch& m = _combat.match();
    const UnitMask::Bodies bodies = UnitMask::discs(m.match_surface());
    const UnitMask& mask = m.world().unit_mask();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Fully transparent pixels may overlap ground or units; a single other pixel on either
            // refuses the spot.
            if (img->get_pixel(x, y).a == 0) continue;
            if (t->is_solid(left + x, top + y) || mask.solid(bodies, left + x, top + y)) return false;
        }
    return true;
}

bool Placements::_cast_rock_slab(const Spell& spell, Point2 target) {
    // A refused spot changes nothing. Passing also proves that the terrain and the picture exist,
    // which the lines below rely on.
    if (!slab_spot_ok(target)) return false;
    const std::shared_ptr<const Image> img = _slab_image();
    const int left = static_cast<int>(DetMath::floor(target.x)) - img->width() / 2;
    const int top = static_cast<int>(DetMath::floor(target.y)) - img->height();
    _combat.terrain()->stamp_image_at(img.get(), Vec2i{left, top});
    _combat._cast_sound(Point2{target.x, target.y - img->height() / 2.0}, spell);
    return true;
}

void Placements::hash_into(std::vector<int64_t>& out) const {
    out.push_back(static_cast<int64_t>(player_portals.size()));
    // The map is ordered by seat, so equal records give equal sequences whatever order they were
    // made in.
    for (const auto& [seat, r] : player_portals)
        out.insert(out.end(), {seat, bits(r.pos1.x), bits(r.pos1.y), bits(r.pos2.x), bits(r.pos2.y), r.placed});
}

}  // namespace qel
