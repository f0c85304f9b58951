/*
 * Flies a shot from launch to blast. A setup call fixes speed, fuse and collision area, and for a
 * spell also bounces, footprint and behaviour. After that frame_step() works off unit overlaps and
 * spends gathered time in fixed ticks; _run_tick() goes through its stages in a set order, and an
 * early stage can end the tick for those after it. A shot ends in _explode(), which emits the
 * blast event, or in remove_silently(), which does not; both only mark it as due to be freed.
 */
#include "combat/Projectile.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "core/BehaviorRegistry.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"
#include "units/Familiars.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* TAG = "PROJECTILE ";

// One line per unregistered behaviour name for the whole process.
void log_unregistered_once(const std::string& name) {
    static std::set<std::string> logged;
    if (logged.insert(name).second)
        Log::warn(TAG, "behaviour \"", name, "\" is not registered; the shot flies without one");
}

// Copies the bits unchanged, so hash entries also show differences in the last place.
int64_t bits_of(double v) {
    int64_t out;
    static_assert(sizeof(out) == sizeof(v));
    std::memcpy(&out, &v, sizeof(v));
    return out;
}

}  // namespace

Projectile::Projectile() : Node("Projectile") {}
Projectile::~Projectile() = default;

// Bolts and aerial shots scale evenly: power 500 gives 10. For the rest, power 200 to 1200 becomes
// a bar of 0 to 100 and the speed follows a square root in steps of a half: 700 gives bar 50,
// scaled 32, fine 256 and speed 16. Power 200 or less gives 2.5, and 1200 or more gives 22.5.
double Projectile::launch_speed(const Spell& s, double power) {
    if (s.spell_category == SpellCategory::BOLT || s.spell_category == SpellCategory::AERIAL) return power / 50.0;
    const double bar = std::clamp((power - 200.0) / 1000.0, 0.0, 1.0) * 100.0;
    const double scaled = std::max(1.0, std::floor(0.64 * bar));
    const double fine = std::floor(DetMath::sqrt(scaled * 32.0)) * 8.0;
    return fine / 16.0;
}

void Projectile::setup_with_spell(const SpellPtr& s, Point2 direction, double power, PixelTerrain* map,
                                  UnitRef owner) {
    // 1. the spell and the velocity
    spell = s;
    // Without a spell the plain setup does the whole job.
    if (!spell) {
        setup(direction, power, map, owner);
        return;
    }
    double speed = launch_speed(*spell, power);
    if (!std::isfinite(speed)) {
        Log::warn(TAG, spell->spell_name, ": launch speed is not finite; the shot starts at rest");
        speed = 0.0;
    }
    vel_x = direction.x * speed;
    vel_y = direction.y * speed;
    // 2. map, owner, grace, start height
    map_ref = map;
    owner_player = owner;
    owner_grace_timer = OWNER_GRACE_PERIOD;
    spawn_y = position.y;
    // 3. bounces
    if (spell->bounce_enabled) bounces_left = spell->bounce_count > 0 ? spell->bounce_count : 999;
    // 4. fuse
    if (spell->fuse_frames > 0) {
        // A fuse in frames wins over one in seconds, and either starts unarmed. With neither, the
        // shot is armed from the start.
        fuse_frames_remaining = spell->fuse_frames;
        fuse_frame_active = true;
        fuse_armed = false;
    } else if (spell->fuse_time > 0.0 && std::isfinite(spell->fuse_time)) {
        fuse_timer = spell->fuse_time;
        fuse_armed = false;
    } else {
        fuse_armed = true;
    }
    // 5, 6, 8: the terrain picture is the map's; sprite and tint are the look's.
    // 7. footprint and collision area
    _build_footprint();
    _build_area();
    // 9. behaviour
    if (spell->behavior_script) {
        if (BehaviorRegistry::has(BehaviorKind::PROJECTILE, spell->behavior_script.name)) {
            std::unique_ptr<SpellBehavior> made =
                BehaviorRegistry::create(BehaviorKind::PROJECTILE, spell->behavior_script.name);
            // Ownership moves only once the cast has succeeded; otherwise the unique_ptr destroys
            // the object and the shot flies without a behaviour.
            if (auto* b = dynamic_cast<ProjectileBehavior*>(made.get())) {
                made.release();
                behavior_node.reset(b);
                // Called last, so the behaviour finds velocity, fuse and footprint ready and may
                // override them.
                behavior_node->setup(*this);
            } else {
                log_unregistered_once(spell->behavior_script.name);
            }
        } else {
            log_unregistered_once(spell->behavior_script.name);
        }
    }
    // 10. the flight sound is the look's.
}

bool Projectile::_is_endless() const {
    // True for a shot with unlimited bounces, no fuse and no behaviour, which might never end;
    // _run_tick() explodes it at ENDLESS_SHOT_AGE. The negated comparison makes a NaN fuse count
    // as none.
    return spell && !behavior_node && spell->bounce_enabled && spell->bounce_count <= 0 && spell->fuse_frames <= 0 &&
           !(spell->fuse_time > 0.0);
}

void Projectile::setup(Point2 direction, double power, PixelTerrain* map, UnitRef owner) {
    _spell_less = true;
    // Power 200 gives the root of 6400, which is 80, and so speed 5; zero or negative power starts
    // at rest.
    const double speed = power > 0.0 ? DetMath::sqrt(power * 32.0) / 16.0 : 0.0;
    vel_x = direction.x * speed;
    vel_y = direction.y * speed;
    map_ref = map;
    owner_player = owner;
    owner_grace_timer = OWNER_GRACE_PERIOD;
    fuse_armed = true;
    _build_area();
}

void Projectile::_build_footprint() {
    _footprint = Silhouette::of_spell(spell.get());
    _heading = 0;
    _heading_angle = 0.0;
    _reach = Silhouette::reach(_footprint);
    // The turn tables are filled only for a footprint with points. The accessors below dereference
    // them unchecked, so they must not be called on a shot without a footprint.
    if (!_footprint.empty()) {
        _full_turns = Silhouette::full_turns(spell.get());
        _rim_turns = Silhouette::rim_turns(spell.get());
    }
}

void Projectile::_update_heading() {
    const bool spins = behavior_node && behavior_node->spins_sprite;
    const int step = Silhouette::heading_step(spell.get(), vel_x, vel_y, _heading, spins);
    if (step != _heading) {
        _heading = step;
        _heading_angle = step * (DetMath::TAU / Silhouette::TURN_STEPS);
        // An area that is not a circle has to turn with the shot, but the new angle waits until
        // frame_step() has finished its ticks.
        if (_area.circle <= 0.0) _pending_area_angle = _heading_angle;
    }
}

const Silhouette::Points& Projectile::current_footprint() {
    // The heading is refreshed on demand, so the points returned match the velocity at this
    // moment.
    _update_heading();
    return Silhouette::turn_of(*_full_turns, _heading);
}

const Silhouette::Points& Projectile::current_rim() {
    _update_heading();
    return Silhouette::turn_of(*_rim_turns, _heading);
}

const Silhouette::Cells& Projectile::_footprint_cells() {
    _update_heading();
    return Silhouette::cells_of(*_full_turns, _heading);
}

const Silhouette::Cells& Projectile::_rim_cells() {
    _update_heading();
    return Silhouette::cells_of(*_rim_turns, _heading);
}

Combat* Projectile::_find_game_node() {
    if (game_ref) return game_ref;
    // Climbs to the nearest container and keeps its match, so later calls skip the walk.
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* c = dynamic_cast<ShotContainer*>(n)) {
            game_ref = c->combat;
            return game_ref;
        }
    }
    return nullptr;
}

void Projectile::_tick_whoosh() {
    // Asked once per shot, even when the answer is that there is no sound.
    if (!_flight_sound_asked) {
        _flight_sound_asked = true;
        // Found without keeping the match: whether game_ref is set is part of
        // the rules (familiar_level), and sound must not change it.
        Combat* combat = game_ref;
        for (Node* n = parent(); n && !combat; n = n->parent())
            if (auto* c = dynamic_cast<ShotContainer*>(n)) combat = c->combat;
        if (combat) _flight_sound = combat->_start_flight_sound(*this);
    }
    if (_flight_sound) _flight_sound->step(vel_x, vel_y, _still_ticks);
}

int Projectile::familiar_level() const {
    // Relies on game_ref already being set and does not search for the match, so the level is 0
    // until then.
    if (!game_ref) return 0;
    return game_ref->_familiar_level(owner_player.seat(), Familiars::HARPY);
}

void Projectile::remove_silently() {
    // Marking the shot as exploded makes a later _explode() return at once, so no blast can
    // follow.
    has_exploded = true;
    _flight_sound.reset();
    _due_free = true;
}

bool Projectile::_sane() {
    // The limit also keeps later conversions to whole pixels within range; a NaN fails the finite
    // test.
    const bool ok = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(vel_x) &&
                    std::isfinite(vel_y) && std::fabs(position.x) < SANE_LIMIT && std::fabs(position.y) < SANE_LIMIT &&
                    std::fabs(vel_x) < SANE_LIMIT && std::fabs(vel_y) < SANE_LIMIT;
    if (!ok) {
        Log::warn(TAG, spell ? spell->spell_name : std::string("shot"),
                  ": position or velocity not finite or far beyond the arena; removed");
        remove_silently();
    }
    return ok;
}

void Projectile::frame_step() {
    // The overlap test and the queue (one fixed point of the frame).
    if (!_due_free && !has_exploded && is_authoritative && monitoring) _test_overlaps();
    // Runs even when the overlap test was skipped, so contacts already queued are still handled.
    _work_off_overlaps();
    if (_due_free || has_exploded) return;
    if (!is_authoritative) {
        // A copy that is not authoritative takes the position it was given and simulates nothing.
        position = _net_pos;
        return;
    }
    if (_first_frame) {
        _first_frame = false;
        // Both positions start at the launch point, otherwise the first frame would pair it with a
        // stale one.
        _prev_sim_pos = position;
        _curr_sim_pos = position;
    }
    if (static_frozen) {
        // Time spent frozen is thrown away, so release brings no burst of overdue ticks.
        _accumulator = 0.0;
        return;
    }
    _accumulator += FRAME_DELTA;
    // Runs as many whole ticks as the gathered time allows, perhaps none, and carries the rest to
    // the next frame.
    while (_accumulator >= TICK_DELTA) {
        _accumulator -= TICK_DELTA;
        _prev_sim_pos = _curr_sim_pos;
        tick();
        _curr_sim_pos = position;
        // NaN means not yet recorded, so this keeps the height before the first tick. The peak
        // uses the minimum because y grows downwards.
        if (std::isnan(ach_start_y)) ach_start_y = _prev_sim_pos.y;
        ach_peak_y = std::min(ach_peak_y, position.y);
        if (has_exploded) return;
    }
    // Shape changes take effect after the tick.
    _area_angle = _pending_area_angle;
}

void Projectile::tick() {
    if (has_exploded) return;
    if (!_sane()) return;
    _run_tick();
    // Checked again because the tick itself may have produced a bad value.
    if (!has_exploded) _sane();
}

void Projectile::_run_tick() {
    // 1. owner grace
    if (owner_grace_timer > 0.0) {
        owner_grace_timer -= TICK_DELTA;
        // Snaps the tiny remainder of repeated subtraction to zero.
        if (owner_grace_timer < 0.01) owner_grace_timer = 0.0;
    }
    // 2. behaviour-moved shot
    if (spell && spell->behavior_owns_movement && behavior_node) {
        // A behaviour that owns the movement replaces all later stages, including fuse, contacts
        // and bounds.
        behavior_node->tick(*this, TICK_DELTA);
        ++tick_count;
        return;
    }
    // 3. left the arena
    if (_out_of_arena_start()) {
        // A true answer means the behaviour has dealt with leaving, and the shot is kept.
        if (behavior_node && behavior_node->on_left_arena(*this)) return;
        remove_silently();
        return;
    }
    // 4. bounce flag, unit discs
    _bounced_this_tick = false;
    _refresh_unit_discs();
    // 5. last move direction
    if (std::fabs(vel_x) > 0.01 || std::fabs(vel_y) > 0.01) _last_move_dir = Point2{vel_x, vel_y};
    // 6. stillness
    if (!_prev_tick_pos.is_none()) {
        // Counts ticks in a row with less than a quarter pixel of movement; one larger move starts
        // the count again.
        if (DetMath::dist(_prev_tick_pos, position) < 0.25)
            ++_still_ticks;
        else
            _still_ticks = 0;
    }
    _prev_tick_pos = position;
    // 7. flight sound
    _tick_whoosh();
    // 8. fuse
    if (fuse_frame_active && !fuse_armed) {
        // A fuse of 3 frames explodes on the third tick. The fuse runs before the mine and stuck
        // stages, so shots in those states still go off in time.
        --fuse_frames_remaining;
        if (fuse_frames_remaining <= 0) {
            _explode();
            return;
        }
    } else if (fuse_timer > 0.0) {
        fuse_timer -= TICK_DELTA;
        if (fuse_timer <= 0.0) {
            _explode();
            return;
        }
    }
    // 9. mine
    if (is_mine) {
        if (behavior_node) behavior_node->mine_tick(*this);
        return;
    }
    // 10. stuck
    if (is_stuck) {
        PixelTerrain* t = map_ref.get();
        // Without terrain the shot stays held. Once the ground around it is gone, it comes free
        // and flies on within this same tick.
        const bool held = !t || !t->terrain_image ||
                          _sample_cross(static_cast<int>(std::floor(position.x)),
                                        static_cast<int>(std::floor(position.y)), t);
        if (held) {
            if (behavior_node) behavior_node->stuck_tick(*this);
            ++tick_count;
            return;
        }
        is_stuck = false;
    }
    // 11. behaviour
    if (behavior_node) behavior_node->tick(*this, TICK_DELTA);
    // The behaviour may have ended the shot, and nothing may move it after that.
    if (has_exploded) return;
    if (tick_count >= ENDLESS_SHOT_AGE && _is_endless()) {
        _explode();
        return;
    }
    // 12. rolling
    if (is_rolling) {
        // The age counts this tick even when the roll ended the shot.
        _roll_step();
        ++tick_count;
        return;
    }
    // 13. homing and flight
    const bool homes = spell && spell->homing_enabled;
    const bool arrow = homes && spell->homing_target_speed > 0.0;
    if (homes) _homing_step();
    if (arrow && tick_count == HOMING_END_TICK && !spell->homing_uses_decoy_target && game_ref) {
        const double speed = DetMath::sqrt(vel_x * vel_x + vel_y * vel_y);
        // As homing ends, the arrow is turned by up to 0.8 radians, about 46 degrees, either way
        // at unchanged speed. The draw comes from the match's random sequence, so it must happen
        // at the same tick everywhere.
        const double a = DetMath::atan2(vel_y, vel_x) + game_ref->match().randf_range(-0.8, 0.8);
        vel_x = DetMath::cos(a) * speed;
        vel_y = DetMath::sin(a) * speed;
    }
    // Inside the homing window, both end ticks included, the arrow moves by its velocity alone;
    // outside it the normal flight step applies.
    if (arrow && tick_count >= HOMING_START_TICK && tick_count <= HOMING_END_TICK) {
        position.x += vel_x;
        position.y += vel_y;
    } else {
        _flight_step();
    }
    // A move may have taken the shot out of every arena: removed before any
    // whole-pixel conversion.
    if (!_sane()) return;
    // 14, 15
    if (spell && spell->min_travel_speed > 0.0) _min_speed();
    if (spell && spell->max_rise_height_px > 0) _rise_ceiling();
    // 16. carpet carrier
    if (spell && spell->carpet_bomb_spell) {
        // A carrier skips the contact and bounds stages below.
        _carpet_step();
        return;
    }
    // 17. footprint unit contact
    if (has_footprint() && !(spell && spell->unit_contact_by_mask) && !has_exploded) {
        // Footprint and mask contact exclude each other through unit_contact_by_mask; either one
        // ends the tick on a hit, before terrain is looked at.
        if (_footprint_contact()) return;
    }
    // 18. mask unit contact
    if (spell && spell->unit_contact_by_mask) {
        if (_mask_contact()) return;
    }
    if (has_exploded) return;
    // 19. terrain contact
    if (!_sane()) return;
    PixelTerrain* t = map_ref.get();
    // Floor and not a plain cast, which would round -0.5 to column 0 instead of -1.
    const int px = static_cast<int>(std::floor(position.x)), py = static_cast<int>(std::floor(position.y));
    if (t && t->terrain_image && _sample_cross(px, py, t)) {
        _terrain_contact(px, py);
        return;
    }
    // 20. bounds
    const double w = _arena_width();
    // There is no upper limit here, so a high lob may come back down. Leaving by this test
    // explodes the shot, unlike the silent removal at the start of a tick.
    if (position.y > BOUNDS_FLOOR_Y || position.x < -ARENA_DESPAWN_MARGIN || position.x > w + ARENA_DESPAWN_MARGIN) {
        _explode();
        return;
    }
    // 21.
    ++tick_count;
}

void Projectile::_explode() {
    // 1.
    if (has_exploded) return;
    // Set before the event goes out, so a handler that reaches this shot again cannot set off a
    // second blast.
    has_exploded = true;
    // 2. the flight sound stops
    _flight_sound.reset();
    // 3. radius
    double radius = spell ? spell->explosion_radius : 45.0;
    if (!std::isfinite(radius)) radius = 0.0;
    if (spell && spell->spell_power_scaling && caster_kill_count > 0) {
        // Each full 20 kills adds a fifth of the radius: 45 kills count as 2 and turn 50 into 70,
        // while 19 kills add nothing.
        const int power = caster_kill_count / 20;
        if (power > 0) radius += power * radius / 5.0;
    }
    // 4. blast point
    const double offset = spell && std::isfinite(spell->blast_offset_y) ? spell->blast_offset_y : 0.0;
    // The offset moves only the point sent with the event; on_explode() receives the shot's own
    // position.
    const Point2 blast{position.x, position.y + offset};
    // 5. the event, with the shot marked on the match
    Combat* g = game_ref;
    // The mark holds only while the event is delivered, so handlers can tell which shot caused the
    // blast.
    if (g) g->ach_projectile = this;
    exploded.emit(blast, radius, spell.get(), direct_hit_player, Point2{vel_x, vel_y});
    if (g) g->ach_projectile = nullptr;
    // 6.
    if (behavior_node) behavior_node->on_explode(*this, position, radius);
    // 7. the animation is the look's. 8.
    _due_free = true;
}

std::vector<int64_t> Projectile::hash_entries() const {
    // The four states share one number as bits: rolling and exploded together give 9. A shot
    // without a spell reports -1.
    return {bits_of(position.x), bits_of(position.y), bits_of(vel_x), bits_of(vel_y), tick_count,
            bits_of(_accumulator), bits_of(owner_grace_timer), bits_of(fuse_timer), fuse_frames_remaining,
            bounces_left, (is_rolling ? 1 : 0) | (is_stuck ? 2 : 0) | (is_mine ? 4 : 0) | (has_exploded ? 8 : 0),
            spell ? spell->spell_id : -1, static_cast<int64_t>(pierced_entities.size()), _heading};
}

}  // namespace qel
