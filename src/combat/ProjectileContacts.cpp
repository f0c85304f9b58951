// How a shot meets land and units, and the ways it ends on contact: the
// terrain probe, the footprint, mask and overlap contacts, piercing, fuse
// bombs, sticking into a mine, the landing stamp and carpet bombs.

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/SolidPixels.h"
#include "core/SpellLoader.h"
#include "core/ContentDir.h"
#include "core/UnitMask.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Finds what a shot touches and decides what follows. Land, with solid units mixed in, is probed
// by `_sample_cross`, while `_terrain_contact` picks the answer to a land hit. Units are met
// either on pixels, through `_unit_under_footprint`, or by shape, where `_test_overlaps` queues
// new meetings and `_work_off_overlaps` filters them into `_unit_contact`. Hits that end the shot
// on a unit set `direct_hit_player` before calling `_explode`. The shape tests read the hull left
// in `_placed`, so `_place_area` has to run first whenever the shot has moved.
constexpr const char* TAG = "PROJECTILE ";
// Upper limit handed to the content reader for one stamp picture: 16 * 2^20 = 16777216 bytes.
constexpr size_t MAX_STAMP_BYTES = size_t{16} << 20;

// Bounds how far a unit extends from its position, for ruling units out before the pixel test. A
// tower gives its full size rather than half: a square of side 40 has a half diagonal of about
// 28.3, so 40 covers its corners too.
double unit_reach(const UnitRef& u) {
    if (Player* p = u.player(); p && p->tower_shape && p->is_in_tower) return p->tower_shape->size;
    if (Creature* c = u.creature(); c && c->tower_shape) return c->tower_shape->size;
    UnitSurface* s = u.surface();
    return s ? UnitMask::radius_of(*s) : UnitMask::DEFAULT_RADIUS;
}

// Every unit of the match in contact order: wendrels by seat (fallen ones
// left out), then minions in list order.
void units_in_order(Combat& g, bool living_wendrels, std::vector<UnitRef>& out) {
    // Clearing keeps the caller's buffer, so a list reused from tick to tick need not allocate
    // again. The order built here decides which unit is met first, so changing it changes who gets
    // hit.
    out.clear();
    UnitMatch& m = g.match();
    for (int seat = 0; seat < m.seat_count(); ++seat) {
        Player* p = m.player(seat);
        if (!p || p->is_being_freed()) continue;
        if (living_wendrels && m.player_dead(seat)) continue;
        out.emplace_back(p);
    }
    for (Creature* c : g.creatures()) {
        if (c && !c->is_being_freed()) out.emplace_back(c);
    }
}

// Hands back a list of its own, for walks whose contact handlers may run damage, blasts or
// signals: nothing called during the walk can alter the list being walked.
std::vector<UnitRef> units_in_order(Combat& g, bool living_wendrels) {
    std::vector<UnitRef> out;
    units_in_order(g, living_wendrels, out);
    return out;
}

}  // namespace

bool Projectile::_is_fuse_bomb() const { return spell && (spell->fuse_frames > 0 || spell->fuse_time > 0.0); }

// Collects the unit bodies that count as solid ground for this shot. Only spells with solid units
// and bouncing fuse bombs need them; for the rest the list stays empty and `_sample_cross` sees
// land alone.
void Projectile::_refresh_unit_discs() {
    _has_unit_discs = false;
    _bodies.clear();
    if (!spell || !(spell->units_are_solid || (_is_fuse_bomb() && spell->bounce_enabled))) return;
    Combat* g = _find_game_node();
    if (!g) return;
    // The owner's body is left out for ages 0 to 24, so a shot starting inside its owner does not
    // collide with it at once; from age 25 the owner is as solid as the others.
    const UnitSurface* skip = tick_count < OWNER_MASK_AGES ? owner_player.surface() : nullptr;
    _bodies = UnitMask::discs(g->match().match_surface(), skip);
    _has_unit_discs = !_bodies.empty();
}

// Works from the bodies `_refresh_unit_discs` last collected, so before that call, or with no
// match set, the answer is null. The rectangle test spares the per-pixel mask lookups when nobody
// is close.
const UnitMask* Projectile::_bodies_near(int x0, int y0, int x1, int y1) const {
    if (!_has_unit_discs || !game_ref || !UnitMask::any_near(_bodies, x0, y0, x1, y1)) return nullptr;
    return &game_ref->match().world().unit_mask();
}

// Reports whether the shot would touch something solid with its anchor pixel at (px, py), which
// need not be its present position. A shot with a footprint tests its rim pixels and stops at the
// first hit.
bool Projectile::_sample_cross(int px, int py, const PixelTerrain* terrain) {
    (void)terrain;
    const SolidPixels rock(map_ref.get());
    if (has_footprint()) {
        const Silhouette::Cells& rim = _rim_cells();
        const UnitMask* mask = _bodies_near(px + rim.x0, py + rim.y0, px + rim.x1, py + rim.y1);
        for (const Vec2i& o : rim.offsets) {
            const int x = px + o.x, y = py + o.y;
            if (rock.solid(x, y) || (mask && mask->solid(_bodies, x, y))) return true;
        }
        return false;
    }
    const UnitMask* mask =
        _bodies_near(px - SAMPLE_OFFSET_X, py - SAMPLE_OFFSET_Y, px + SAMPLE_OFFSET_X, py + SAMPLE_OFFSET_Y);
    // The plain cross is narrower than it is tall: at (100, 50) it tests (97, 50), (103, 50),
    // (100, 45) and (100, 55).
    const auto solid = [&](int x, int y) { return rock.solid(x, y) || (mask && mask->solid(_bodies, x, y)); };
    return solid(px - SAMPLE_OFFSET_X, py) || solid(px + SAMPLE_OFFSET_X, py) || solid(px, py - SAMPLE_OFFSET_Y) ||
           solid(px, py + SAMPLE_OFFSET_Y);
}

// Returns the unit whose stamped body lies under a rim pixel at `p`, or an empty reference.
// Distance first thins the units to a few candidates, then the mask decides pixel by pixel.
// Fallen, submerged and faded units are passed over, as is `skip`.
UnitRef Projectile::_unit_under_footprint(Point2 p, const UnitRef& skip) {
    Combat* g = _find_game_node();
    if (!g || !has_footprint()) return {};
    std::vector<UnitRef> candidates;
    UnitMatch& m = g->match();
    for (const UnitRef& u : units_in_order(*g, true)) {
        if (!skip.empty() && u.same(skip)) continue;
        if (u.under_water() || u.faded()) continue;
        if (DetMath::dist(u.position(), p) <= _reach + unit_reach(u) + NEAR_MARGIN) candidates.push_back(u);
    }
    if (candidates.empty()) return {};
    const UnitMask& mask = m.world().unit_mask();
    // Floor, not a plain cast, keeps pixels even across zero: -0.5 belongs to pixel -1, while a
    // cast would give 0. The position must be finite and in integer range by now.
    const int64_t bx = static_cast<int64_t>(std::floor(p.x)), by = static_cast<int64_t>(std::floor(p.y));
    // Rim pixels form the outer loop, so the first touching pixel decides between two units;
    // contact order only settles the case where both hold that same pixel.
    for (const Point2& o : current_rim()) {
        const double x = static_cast<double>(bx + static_cast<int64_t>(std::floor(o.x)));
        const double y = static_cast<double>(by + static_cast<int64_t>(std::floor(o.y)));
        for (const UnitRef& u : candidates) {
            if (mask.holds(*u.surface(), x, y)) return u;
        }
    }
    return {};
}

// Returns true only when the shot exploded on a unit. Piercing shots and contacts taken by the
// behaviour return false, so the caller may let the flight go on.
bool Projectile::_footprint_contact() {
    const UnitRef skip = owner_grace_timer > 0.0 ? owner_player : UnitRef{};
    const UnitRef unit = _unit_under_footprint(position, skip);
    if (unit.empty()) return false;
    // For these shots a unit is an obstacle met through the solid probe, so touching one must not
    // set off a direct hit here.
    if (_is_fuse_bomb() || spell->units_are_solid) return false;
    if (spell->piercing) {
        _pierce(unit);
        return false;
    }
    if (behavior_node && behavior_node->on_unit_contact(*this, unit)) return false;
    direct_hit_player = unit;
    _explode();
    return true;
}

// Contact for shots that meet units on the mask. It goes straight to the blast, asking neither
// piercing nor the behaviour's unit hook, and spares the owner only for ages 0 to 4.
bool Projectile::_mask_contact() {
    const UnitRef skip = tick_count < 5 ? owner_player : UnitRef{};
    UnitRef found;
    if (has_footprint()) {
        found = _unit_under_footprint(position, skip);
    } else if (Combat* g = _find_game_node()) {
        UnitMatch& m = g->match();
        const UnitMask& mask = m.world().unit_mask();
        const Point2 pts[4] = {{position.x - 3, position.y}, {position.x + 3, position.y},
                               {position.x, position.y - 5}, {position.x, position.y + 5}};
        for (const Point2& q : pts) {
            UnitSurface* hit = mask.unit_at(m.match_surface(), q.x, q.y, skip.surface());
            if (!hit) continue;
            // The mask gives back a surface, so the living units are searched for its owner. If
            // none has it, as with a fallen wendrel, the next of the four points is tried.
            for (const UnitRef& u : units_in_order(*g, true)) {
                if (u.surface() == hit) {
                    found = u;
                    break;
                }
            }
            if (!found.empty()) break;
        }
    }
    if (found.empty()) return false;
    direct_hit_player = found;
    _explode();
    return true;
}

// Chooses one outcome for a land hit; the first matching case wins, so the order of the cases is
// the rule. A behaviour that takes the contact ends the tick here without the age advancing.
void Projectile::_terrain_contact(int px, int py) {
    // 1.
    if (_bounced_this_tick) {
        // A tick that already bounced only ages, so the same touch cannot also stick, roll or
        // explode the shot.
        ++tick_count;
        return;
    }
    // 2.
    if (behavior_node && behavior_node->on_terrain_contact(*this, Point2{double(px), double(py)})) return;
    // 3.
    if (spell && spell->ignores_terrain_stop) {
        // With bouncing on, the contact that finds no bounces left is the end; otherwise the shot
        // passes on and just ages.
        if (spell->bounce_enabled && bounces_left <= 0)
            _explode();
        else
            ++tick_count;
        return;
    }
    // 4.
    if (!fuse_armed) {
        // An unarmed shot may not go off on land: it halts where it is and is marked stuck, which
        // also makes `_unit_contact` ignore units from then on.
        vel_x = 0.0;
        vel_y = 0.0;
        is_stuck = true;
        ++tick_count;
        return;
    }
    // 5.
    if (spell && spell->ground_rolling) {
        _start_rolling(px, py);
        ++tick_count;
        return;
    }
    // 6.
    if (spell && spell->sticks_to_terrain) {
        _stick(px, py);
        return;
    }
    // 7.
    if (spell && spell->stamps_terrain_on_landing) {
        _play_bounce_sound();
        _landing_stamp();
        _explode();
        return;
    }
    // 8.
    _explode();
}

// Hurts a unit at most once per shot, however many ticks the shot spends inside it, by remembering
// each unit met.
void Projectile::_pierce(const UnitRef& unit) {
    for (const UnitRef& u : pierced_entities)
        if (u.same(unit)) return;
    // Leaving before the unit is recorded means a submerged unit can still be pierced later,
    // should it surface while the shot is there.
    if (unit.under_water()) return;
    // Recorded before the damage is dealt, so anything the damage sets off that leads back here
    // finds the unit already counted.
    pierced_entities.push_back(unit);
    Combat* g = _find_game_node();
    if (!g || !spell) return;
    if (Player* p = unit.player())
        p->take_damage(spell->damage_max);
    else if (Creature* c = unit.creature())
        c->take_damage(spell->damage_max);
    // Tested after the damage, so a unit killed by it is not pushed. The push points from the shot
    // to the unit; a `knockback_force` of 20 gives 20 / 50 * 0.5 = 0.2.
    if (spell->knockback_force > 0.0 && unit.alive()) {
        const Point2 up = unit.position();
        const Vec2 dir = DetMath::norm(Point2{up.x - position.x, up.y - position.y});
        const double force = spell->knockback_force / 50.0 * 0.5;
        if (Player* p = unit.player())
            p->apply_knockback(dir, force);
        else if (Creature* c = unit.creature())
            c->apply_knockback(dir, force);
    }
}

// The common end of the overlap routes. Piercing is settled before the behaviour is asked, so
// `on_unit_contact` does not run here for a piercing shot.
void Projectile::_unit_contact(const UnitRef& unit) {
    if (has_exploded || _due_free || is_stuck || static_frozen || !unit.alive()) return;
    // Without the grace time a shot would hit its own caster on leaving the hand, since it starts
    // overlapping that body.
    if (unit.same(owner_player) && owner_grace_timer > 0.0) return;
    if (_is_fuse_bomb() || (spell && (spell->units_are_solid || spell->unit_contact_by_mask))) return;
    if (spell && spell->piercing) {
        _pierce(unit);
        return;
    }
    if (behavior_node && behavior_node->on_unit_contact(*this, unit)) return;
    direct_hit_player = unit;
    _explode();
}

// Turns the shot into a mine resting on the land. It needs a spell, which `_terrain_contact` has
// checked before calling.
void Projectile::_stick(int px, int py) {
    // 1.
    vel_x = 0.0;
    vel_y = 0.0;
    is_mine = true;
    fuse_armed = true;
    // 2.
    if (spell->dig_radius > 0) {
        // Digging comes before the search below, so pixels removed here are not taken for the
        // resting place. With a match the dig goes through it; without one the terrain is cut
        // directly.
        if (Combat* g = _find_game_node())
            g->_dig_circle(position, spell->dig_radius);
        else if (PixelTerrain* t = map_ref.get())
            t->destroy_circle(position.narrow(), spell->dig_radius);
    }
    // 3.
    if (PixelTerrain* t = map_ref.get(); t && t->terrain_image) {
        bool found = false;
        // Looks through 200 rows of the column, starting at the contact, for the first solid
        // pixel, and rests the mine one row above it. With py = 300 and land at row 340, y becomes
        // 339. Rows above the picture are skipped.
        for (int row = py; row <= py + 199; ++row) {
            if (row < 0) continue;
            if (t->is_solid(px, row)) {
                position.y = row - 1;
                found = true;
                break;
            }
        }
        if (!found) {
            // No ground within reach: the shot bursts instead, and `became_mine` is not raised, so
            // listeners do not hear of a mine that is already gone.
            _explode();
            return;
        }
    }
    // 4.
    if (spell->mine_lifetime_turns > 0) mine_turns_remaining = spell->mine_lifetime_turns;
    // 5.
    became_mine.emit(this);
}

// Prints a picture into the land where the shot came down. Each early return leaves the land as it
// was, and the caller explodes the shot either way.
void Projectile::_landing_stamp() {
    PixelTerrain* t = map_ref.get();
    // 1.
    if (!t || !t->terrain_image || spell->terrain_stamp_textures.empty()) return;
    // 2. the draw is made also when the height rule picks
    const size_t count = spell->terrain_stamp_textures.size();
    // The remainder is defined because an empty list has returned above. An unused draw still
    // moves the shared sequence on; skipping it for height-picked stamps would change what later
    // draws receive. Without a match the first picture is used.
    int64_t index = game_ref ? static_cast<int64_t>(game_ref->match().shared_u32() % count) : 0;
    // 3.
    if (spell->terrain_stamp_by_height) {
        // The nearer the landing is to the top, the higher the index. On a map 1200 high, y = 300
        // and below on screen gives 0, y = 250 gives 1, y = 210 gives 2, and above y = 150 there
        // is none.
        const double h = t->height, y = position.y;
        if (y >= h / 4)
            index = 0;
        else if (y >= h / 5)
            index = 1;
        else if (y >= h / 6)
            index = 2;
        else if (y >= h / 7)
            index = 3;
        else if (y >= h / 8)
            index = 4;
        else
            index = -1;
        // A band without its own picture ends in a puff as well: with three pictures, bands 3 and
        // 4 stamp nothing.
        if (index < 0 || index >= static_cast<int64_t>(count)) {
            if (game_ref) game_ref->_frost_puff(position);
            return;
        }
    }
    // 4.
    const SpellAsset& asset = spell->terrain_stamp_textures[static_cast<size_t>(index)];
    if (asset.empty()) return;
    const ContentDir* content = SpellLoader::content();
    const auto bytes = content ? content->read(asset.path, MAX_STAMP_BYTES) : std::nullopt;
    if (!bytes) {
        Log::warn(TAG, spell->spell_name, ": stamp picture ", asset.path, " missing; nothing stamped");
        return;
    }
    const Image picture = ImageIO::decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (picture.empty()) {
        Log::warn(TAG, spell->spell_name, ": stamp picture ", asset.path, " unreadable; nothing stamped");
        return;
    }
    double scale = spell->terrain_stamp_scale;
    // The finite test is needed on its own because NaN fails both comparisons and would otherwise
    // reach the stamping call.
    if (!std::isfinite(scale) || scale <= 0.0 || scale > 16.0) {
        Log::warn(TAG, spell->spell_name, ": stamp scale ", scale, " out of range; 1 is used");
        scale = 1.0;
    }
    t->stamp_image(&picture, position.narrow(), scale);
}

// One tick of a carrier that drops bombs. The end of life is tested before the drop, so with a
// duration of 60 and an interval of 20 bombs fall at ages 0, 20 and 40, but not at 60.
bool Projectile::_carpet_step() {
    // 1.
    int64_t life_end = spell->carpet_bomb_duration;
    // Whole-number division: level 7 adds 21 / 10 = 2 ticks, and levels up to 3 add none.
    if (spell->harpy_napalm_boost) life_end += 3 * familiar_level() / 10;
    // 2.
    if (tick_count >= life_end) {
        remove_silently();
        return true;
    }
    // 3.
    if (spell->carpet_bomb_interval > 0 && tick_count % spell->carpet_bomb_interval == 0) _drop_bomb();
    // 4.
    ++tick_count;
    return true;
}

void Projectile::_drop_bomb() {
    // 1.
    const SpellPtr bomb_spell = spell->carpet_bomb_spell;
    if (!bomb_spell) return;
    Combat* g = game_ref;
    if (g && g->live_shots() >= Combat::MAX_LIVE_SHOTS) {
        // Static, so the warning is logged once per run of the program and not for each refused
        // bomb or each carrier.
        static bool logged = false;
        if (!logged) Log::warn(TAG, "live shot cap of ", Combat::MAX_LIVE_SHOTS, " reached; no more bombs dropped");
        logged = true;
        return;
    }
    Node* container = parent();
    if (!container) return;
    // 2.
    auto made = std::make_unique<Projectile>();
    // The bomb gets its place before it joins the tree. The container owns it from `add` onwards;
    // `bomb` is only a borrowed pointer.
    made->position = position;
    Projectile* bomb = container->add(std::move(made));
    if (!bomb) return;
    bomb->game_ref = g;
    bomb->setup_with_spell(bomb_spell, Point2{1.0, 0.0}, 1.0, map_ref.get(), owner_player);
    // 3. x first, then y
    double jx = 0.0, jy = 0.0;
    // Two separate statements fix the order of the draws, which the evaluation order of call
    // arguments would not; swapping them would give each axis the other's value.
    if (g) {
        jx = g->match().randf_range(-1.5, 1.5);
        jy = g->match().randf_range(-1.5, 1.5);
    }
    // Replaces the launch velocity from the setup call: the bomb inherits the carrier's motion,
    // with up to 1.5 of scatter on each axis.
    bomb->vel_x = vel_x + jx;
    bomb->vel_y = vel_y + jy;
    // 4.
    if (spell->harpy_napalm_boost && g) {
        // The extra scatter grows with the level: level 8 gives s = 2 * 8 / 16 = 1, so each axis
        // gains between -1 and 1. It costs two more shared draws, made only with this boost.
        const double s = 2.0 * familiar_level() / 16.0;
        const double bx = g->match().randf_range(-s, s);
        const double by = g->match().randf_range(-s, s);
        bomb->vel_x += bx;
        bomb->vel_y += by;
    }
    // 5.
    bomb->game_ref = game_ref;
    // Set before the signal below, so listeners receive a bomb with its velocity and kill count
    // already in place.
    bomb->caster_kill_count = caster_kill_count;
    // 6.
    carpet_bomb_dropped.emit(bomb);
}

// --- overlaps -------------------------------------------------------------------

void Projectile::_place_area() {
    // Turns the hull by the area's angle and moves it to the shot. An empty result is right for
    // circular areas, whose tests use the position directly.
    _placed.clear();
    if (_area.hull.empty()) return;
    const double c = DetMath::cos(_area_angle), s = DetMath::sin(_area_angle);
    for (const Point2& p : _area.hull)
        _placed.push_back(Point2{position.x + p.x * c - p.y * s, position.y + p.x * s + p.y * c});
}

// Cheap rejection by bounding circles before the edge-by-edge tests. It may only say "far" when an
// overlap is impossible, so `_area_bound` must never be smaller than the hull's reach.
bool Projectile::_far_from(double cx, double cy, double r) const {
    const double dx = cx - position.x, dy = cy - position.y, reach = _area_bound + r;
    return dx * dx + dy * dy > reach * reach;
}

bool Projectile::_overlaps_circle(double cx, double cy, double r) const {
    if (_area.circle > 0.0 || _area.hull.size() < 3) {
        // A hull with fewer than three corners has no area, so the default radius stands in.
        // Touching is not overlapping: radii 8 and 10 meet at distance 17 but not at 18.
        const double rr = _area.circle > 0.0 ? _area.circle : SCENE_SHAPE_RADIUS;
        const double dx = cx - position.x, dy = cy - position.y;
        return dx * dx + dy * dy < (rr + r) * (rr + r);
    }
    if (_far_from(cx, cy, r)) return false;
    const std::vector<Point2>& hull = _placed;
    // Centre inside the hull, or within r of an edge.
    bool inside = true;
    const size_t n = hull.size();
    for (size_t i = 0; i < n; ++i) {
        const Point2 a = hull[i], b = hull[(i + 1) % n];
        const double cross = (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
        // Relies on the winding `_build_area` gives the hull, which turning keeps: a negative
        // cross product puts the centre outside that edge.
        if (cross < 0.0) inside = false;
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        // Share of the way along the edge at which the centre projects. Clamping to 0..1 keeps the
        // nearest point on the edge itself, and an edge of no length uses its first corner.
        double t = len2 > 0.0 ? ((cx - a.x) * ex + (cy - a.y) * ey) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = a.x + t * ex - cx, qy = a.y + t * ey - cy;
        if (qx * qx + qy * qy < r * r) return true;
    }
    return inside;
}

bool Projectile::_overlaps_rect(double cx, double cy, double hw, double hh) const {
    if (_area.circle > 0.0 || _area.hull.size() < 3) {
        const double rr = _area.circle > 0.0 ? _area.circle : SCENE_SHAPE_RADIUS;
        // Offset from the shot to the nearest point of the rectangle; it is zero when the shot's
        // centre lies inside, which then counts as an overlap.
        const double qx = std::clamp(position.x, cx - hw, cx + hw) - position.x;
        const double qy = std::clamp(position.y, cy - hh, cy + hh) - position.y;
        return qx * qx + qy * qy < rr * rr;
    }
    if (_far_from(cx, cy, std::sqrt(hw * hw + hh * hh))) return false;
    // Separating axes: the rectangle's two and the hull's edge normals.
    const std::vector<Point2>& hull = _placed;
    const Point2 rect[4] = {{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}};
    // Projects both shapes on an axis and looks for a gap. The axis need not have unit length,
    // since it scales both ranges alike. Ranges that merely touch count as separated, matching the
    // strict circle tests.
    auto separated = [&](double ax, double ay) {
        double h0 = INFINITY, h1 = -INFINITY, r0 = INFINITY, r1 = -INFINITY;
        for (const Point2& p : hull) {
            const double v = p.x * ax + p.y * ay;
            h0 = std::min(h0, v);
            h1 = std::max(h1, v);
        }
        for (const Point2& p : rect) {
            const double v = p.x * ax + p.y * ay;
            r0 = std::min(r0, v);
            r1 = std::max(r1, v);
        }
        return h1 <= r0 || r1 <= h0;
    };
    if (separated(1.0, 0.0) || separated(0.0, 1.0)) return false;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point2 a = hull[i], b = hull[(i + 1) % hull.size()];
        if (separated(-(b.y - a.y), b.x - a.x)) return false;
    }
    return true;
}

// Tests the unit's solid body: a square of side `size` for a tower, otherwise a circle. A minion
// without a tower, and with its circles off or no terrain circle, has no body to meet.
bool Projectile::_overlaps_body(const UnitRef& u) const {
    const Point2 c = u.position();
    if (Player* p = u.player()) {
        if (p->tower_shape && p->is_in_tower) {
            const double h = p->tower_shape->size / 2.0;
            return _overlaps_rect(c.x, c.y, h, h);
        }
        return _overlaps_circle(c.x, c.y, p->hit_shapes.circle_radius);
    }
    if (Creature* cr = u.creature()) {
        if (cr->tower_shape) {
            const double h = cr->tower_shape->size / 2.0;
            return _overlaps_rect(c.x, c.y, h, h);
        }
        if (!cr->terrain_circle || !cr->circles_enabled) return false;
        return _overlaps_circle(c.x, c.y, *cr->terrain_circle);
    }
    return false;
}

// Tests the second shape a unit carries: for a wendrel a rectangle offset from its position, for a
// minion a circle about it.
bool Projectile::_overlaps_hitbox(const UnitRef& u) const {
    const Point2 c = u.position();
    if (Player* p = u.player()) {
        if (!p->hit_shapes.default_enabled) return false;
        return _overlaps_rect(c.x + p->hit_shapes.rect_centre.x, c.y + p->hit_shapes.rect_centre.y,
                              p->hit_shapes.rect_size.x / 2.0, p->hit_shapes.rect_size.y / 2.0);
    }
    if (Creature* cr = u.creature()) {
        if (!cr->hitbox_circle || !cr->circles_enabled) return false;
        return _overlaps_circle(c.x, c.y, *cr->hitbox_circle);
    }
    return false;
}

// Compares this step's overlaps with the last step's and queues only the new ones, so a shot
// resting inside a unit reports it once until they part. Body meetings are queued ahead of hitbox
// meetings for all units.
void Projectile::_test_overlaps() {
    Combat* g = _find_game_node();
    if (!g) return;
    _place_area();
    std::vector<uint64_t>& bodies = _next_bodies;
    std::vector<uint64_t>& areas = _next_areas;
    bodies.clear();
    areas.clear();
    const auto met = [](const std::vector<uint64_t>& ids, uint64_t id) {
        return std::binary_search(ids.begin(), ids.end(), id);
    };
    std::vector<Overlap> begun_bodies, begun_areas;
    // The overlap tests call nothing: the kept list serves every tick.
    units_in_order(*g, false, _overlap_units);
    for (const UnitRef& u : _overlap_units) {
        const uint64_t id = u.id();
        if (_overlaps_body(u)) {
            bodies.push_back(id);
            if (!met(_overlapping_bodies, id)) begun_bodies.push_back(Overlap{false, u});
        }
        if (_overlaps_hitbox(u)) {
            areas.push_back(id);
            if (!met(_overlapping_areas, id)) begun_areas.push_back(Overlap{true, u});
        }
    }
    // The lists must be sorted before they become the remembered ones, because the next step looks
    // ids up by binary search.
    std::sort(bodies.begin(), bodies.end());
    std::sort(areas.begin(), areas.end());
    // Swapping stores the new ids and leaves the old buffers as the spares for the next step.
    _overlapping_bodies.swap(bodies);
    _overlapping_areas.swap(areas);
    _overlap_units.clear();
    for (Overlap& o : begun_bodies) _overlap_queue.push_back(std::move(o));
    for (Overlap& o : begun_areas) _overlap_queue.push_back(std::move(o));
}

void Projectile::_work_off_overlaps() {
    // Taking the queue out first means contacts that queue something new cannot disturb this loop.
    // If the shot ends midway, the remaining entries are dropped with the local list.
    std::vector<Overlap> queue = std::move(_overlap_queue);
    _overlap_queue.clear();
    for (const Overlap& o : queue) {
        // 1.
        if (has_exploded || _due_free) return;
        // 2.
        if (!o.unit.alive()) continue;
        // 4.
        if (o.unit.under_water() || o.unit.faded()) continue;
        // 5.
        if (has_footprint() && !(spell && spell->behavior_owns_movement)) continue;
        // 6. a unit with dug holes must be met on its stamped body: by the
        // footprint itself when the shot has one (a behaviour-moved shot),
        // else at the point of the body nearest the shot
        Combat* g = _find_game_node();
        if (g && g->match().world().unit_mask().has_holes(*o.unit.surface())) {
            if (has_footprint()) {
                if (!_unit_under_footprint(position, {}).same(o.unit)) continue;
            } else {
                const Point2 c = Point2::of(UnitMask::centre(*o.unit.surface()));
                const double r = std::max(UnitMask::radius_of(*o.unit.surface()) - 1.0, 0.0);
                Point2 q = position;
                const double d = DetMath::dist(q, c);
                // Pulls the probe onto the body, one pixel inside its rim: with centre (0, 0),
                // radius 10 and the shot at (30, 0), r is 9 and the point tested is (9, 0). If a
                // hole was dug there, the contact does not count.
                if (d > r && d > 0.0) q = Point2{c.x + (q.x - c.x) / d * r, c.y + (q.y - c.y) / d * r};
                if (!g->match().world().unit_mask().holds(*o.unit.surface(), q.x, q.y)) continue;
            }
        }
        // 7.
        _unit_contact(o.unit);
    }
}

// Meets everything the shot overlaps now, including units it was already touching, which
// `_test_overlaps` would not report again. A unit may come up in both passes; `pierced_entities`
// keeps a piercing shot from hurting it twice.
void Projectile::recheck_contacts() {
    if (has_exploded || static_frozen || !monitoring) return;
    if (has_footprint()) {
        if (!(spell && spell->unit_contact_by_mask)) _footprint_contact();
        if (has_exploded) return;
    }
    Combat* g = _find_game_node();
    if (!g) return;
    _place_area();
    for (const UnitRef& u : units_in_order(*g, false)) {
        if (_overlaps_body(u)) _unit_contact(u);
        if (has_exploded) return;
    }
    for (const UnitRef& u : units_in_order(*g, false)) {
        if (_overlaps_hitbox(u)) _unit_contact(u);
        if (has_exploded) return;
    }
}

// Builds the unturned collision area about the shot's origin. A hitbox radius wins over the
// footprint; with neither, or with a footprint scaled down to nothing, the area stays empty and
// the tests fall back to the default radius.
void Projectile::_build_area() {
    _area = Area{};
    _area_bound = SCENE_SHAPE_RADIUS;
    if (spell && spell->hitbox_radius > 0.0) {
        const double sc = std::isfinite(spell->hitbox_scale) ? spell->hitbox_scale : 1.0;
        _area.circle = std::min(spell->hitbox_radius * sc, 4096.0);
        _area_bound = _area.circle;
        return;
    }
    if (_footprint.empty()) return;
    const double sc = spell && std::isfinite(spell->hitbox_scale) ? spell->hitbox_scale : 1.0;
    std::vector<Point2> corners;
    // Uses the four corners of each pixel rather than its centre, so the hull covers whole pixels:
    // a single pixel at (0, 0) becomes a square from -0.5 to 0.5.
    for (const Point2& o : _footprint) {
        for (int dy = -1; dy <= 1; dy += 2)
            for (int dx = -1; dx <= 1; dx += 2) corners.push_back(Point2{(o.x + dx * 0.5) * sc, (o.y + dy * 0.5) * sc});
    }
    // Monotone chain, counter-clockwise in screen axes (y down).
    std::sort(corners.begin(), corners.end(),
              [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    if (corners.size() < 3) return;
    auto cross = [](const Point2& o, const Point2& a, const Point2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Point2> hull(2 * corners.size());
    size_t k = 0;
    for (const Point2& p : corners) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The way back adds the other side of the hull. `t` keeps it from removing points of the
    // finished first side.
    for (size_t i = corners.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], corners[i - 1]) <= 0) --k;
        hull[k++] = corners[i - 1];
    }
    // The chain ends on the corner it began with, so the last entry is dropped to avoid a doubled
    // point.
    hull.resize(k - 1);
    if (hull.size() < 3) return;
    _area_bound = 0.0;
    // Measured from the origin the hull turns about, so the bound holds at every heading.
    for (const Point2& p : hull) _area_bound = std::max(_area_bound, std::sqrt(p.x * p.x + p.y * p.y));
    _area.hull = std::move(hull);
}

}  // namespace qel
