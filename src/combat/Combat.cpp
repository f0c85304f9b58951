/*
 * Drives what a match has in flight: it spawns projectiles and minions from the current spell,
 * steps the container's members each tick and passes mines, cooldowns, auras and chains on to the
 * parts that keep their state. The container owns the shots, while active_projectiles and
 * persistent_mines hold references that must be looked up before use. A step runs the members
 * first, then deferred work, and only then frees what is due. The summoning functions test a
 * clicked spot, place the minions and start the resolve phase. The hash functions flatten the
 * state into integers, whose order is part of the result.
 */
#include "combat/Combat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "combat/CombatHost.h"
#include "combat/ContainerStep.h"
#include "combat/LastingEntity.h"
#include "combat/MatchRules.h"
#include "combat/Projectile.h"
#include "combat/TurnUpkeep.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/UnitMask.h"
#include "core/Water.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/MinionHost.h"
#include "units/MinionMaker.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* TAG = "COMBAT ";

// The steps of a container member that is neither a shot nor a lasting
// entity, and of everything under it: parent first, children in order,
// taken before the first call, so what a call adds waits for the next step
// and what it frees is skipped.
void step_member(Node& member) {
    std::vector<ObjectRef<Node>> order;
    auto walk = [&order](auto& self, Node& n) -> void {
        order.emplace_back(&n);
        for (size_t i = 0; i < n.child_count(); ++i)
            if (Node* c = n.child(i)) self(self, *c);
    };
    walk(walk, member);
    for (const auto& ref : order) {
        Node* n = ref.get();
        // Tested at the moment of the call, not when the list was taken: an earlier member's step
        // may have freed this node, marked it for freeing or moved it into a tree.
        if (!n || n->is_being_freed() || n->is_inside_tree()) continue;
        if (auto* s = dynamic_cast<ContainerStep*>(n)) s->container_step(Projectile::FRAME_DELTA);
    }
}

void log_cap_once() {
    // The flag is static, so the warning comes once per process, not once per match or per Combat.
    static bool logged = false;
    if (!logged) Log::warn(TAG, "live shot cap of ", Combat::MAX_LIVE_SHOTS, " reached; further shots are not made");
    logged = true;
}

}  // namespace

Combat::Combat(CombatHost& host, CombatPorts ports) : _host(host), _ports(ports) {
    // _owned_container holds the ownership; _container is the plain pointer that the rest of the
    // class works through.
    _owned_container = std::make_unique<ShotContainer>(this);
    _container = _owned_container.get();
}

Combat::~Combat() = default;

UnitMatch& Combat::match() const { return _host.unit_match(); }
const MatchRules& Combat::rules() const { return _host.rules(); }
PixelTerrain* Combat::terrain() const { return match().terrain(); }
Node& Combat::container_node() const { return *_container; }
const std::vector<Creature*>& Combat::creatures() const { return _host.creature_list(); }

std::vector<Player*> Combat::players() const {
    std::vector<Player*> out;
    // The place in the result is the seat number, so a seat without a player must keep its entry;
    // callers test for null.
    for (int s = 0; s < match().seat_count(); ++s) out.push_back(match().player(s));
    return out;
}

bool Combat::in_match(const UnitRef& u) const {
    if (!u.alive()) return false;
    if (Player* p = u.player()) {
        for (int s = 0; s < match().seat_count(); ++s)
            if (match().player(s) == p) return true;
        return false;
    }
    // Membership goes by pointer: a creature that is alive but no longer in the host's list does
    // not count as part of the match.
    const auto& list = creatures();
    return std::find(list.begin(), list.end(), u.creature()) != list.end();
}

UnitRef Combat::selected_entity() const {
    // A selection that has left the match is ignored, and the current player stands in for it.
    if (Creature* c = _host.selected_creature(); c && in_match(UnitRef(c))) return UnitRef(c);
    return UnitRef(match().player(match().current_player_index()));
}

// --- the fixed step ---------------------------------------------------------------

std::vector<Projectile*> Combat::shots() const {
    std::vector<Projectile*> out;
    for (size_t i = 0; i < _container->child_count(); ++i)
        if (auto* p = dynamic_cast<Projectile*>(_container->child(i))) out.push_back(p);
    return out;
}

size_t Combat::live_shots() const {
    size_t n = 0;
    // Shots that are due to be freed are still children until flush_frees(), so they are left out
    // here; otherwise spent shots would use up the cap.
    for (size_t i = 0; i < _container->child_count(); ++i)
        if (auto* p = dynamic_cast<Projectile*>(_container->child(i)); p && !p->due_free()) ++n;
    return n;
}

std::vector<LastingEntity*> Combat::lasting_entities() const {
    std::vector<LastingEntity*> out;
    for (size_t i = 0; i < _container->child_count(); ++i)
        if (auto* e = dynamic_cast<LastingEntity*>(_container->child(i))) out.push_back(e);
    return out;
}

void Combat::_lasting_turn_start(int seat) {
    // References are taken first because one entity's turn start may free another. An entity added
    // during the loop is not in the list and gets no turn start this time.
    std::vector<ObjectRef<LastingEntity>> order;
    for (LastingEntity* e : lasting_entities()) order.emplace_back(e);
    for (const auto& ref : order)
        if (LastingEntity* e = ref.get(); e && !e->is_inside_tree() && !e->field_gone()) e->field_turn_start(seat);
}

void Combat::_lasting_hold_tick(double delta) {
    for (LastingEntity* e : lasting_entities())
        if (!e->is_inside_tree() && !e->field_gone()) e->field_hold_tick(delta);
}

void Combat::frame_step() {
    // Shots and lasting entities step in the container's order; those made
    // during the step run from the next one. Whatever else a behaviour put
    // there takes its step in the same order: nothing else would call it.
    std::vector<ObjectRef<Node>> order = std::move(_step_order);
    // The list borrows the storage of _step_order and gives it back after the loop, so a tick need
    // not allocate anew. Were the step entered again meanwhile, the inner call would find the
    // member empty and build a list of its own.
    order.clear();
    for (size_t i = 0; i < _container->child_count(); ++i) order.emplace_back(_container->child(i));
    for (const auto& ref : order) {
        Node* n = ref.get();
        // A member freed by an earlier one's step resolves to null; both casts then give null and
        // the last branch fails too, so it is passed over.
        if (auto* p = dynamic_cast<Projectile*>(n)) {
            p->frame_step();
        } else if (auto* e = dynamic_cast<LastingEntity*>(n)) {
            if (!e->field_gone()) e->field_frame(Projectile::FRAME_DELTA);
        } else if (n) {
            step_member(*n);
        }
    }
    order.clear();
    _step_order = std::move(order);
    // Minion behaviours with a rule of their own each tick.
    behaviors.step(Projectile::FRAME_DELTA);
    // Deflectors bend what the shots' step left, then volcanoes erupt.
    deflectors.step(Projectile::FRAME_DELTA);
    volcanoes.step();
    // Deferred work comes before the frees, so shots that came due in this step are still children
    // of the container while it runs. Placements are pruned after the frees, when the references
    // to removed nodes no longer resolve.
    run_deferred();
    flush_frees();
    prune_placements();
}

void Combat::defer(std::function<void()> work) {
    // An empty function is refused here, since calling one in run_deferred() would throw.
    if (work) _deferred.push_back(std::move(work));
}

void Combat::run_deferred() {
    // Index loop: work may defer more work, which runs in this flush.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        // Moved into a local before the call: the work may defer more, and the growing vector
        // could then relocate the very function that is running.
        std::function<void()> work = std::move(_deferred[i]);
        work();
    }
    _deferred.clear();
}

void Combat::flush_frees() {
    // Most steps free nothing: the lists are taken only when something is due.
    bool shot_due = false, lasting_gone = false;
    for (size_t i = 0; i < _container->child_count(); ++i) {
        Node* n = _container->child(i);
        if (auto* p = dynamic_cast<Projectile*>(n)) shot_due = shot_due || p->due_free();
        else if (auto* e = dynamic_cast<LastingEntity*>(n)) lasting_gone = lasting_gone || e->field_gone();
    }
    if (shot_due)
        for (Projectile* p : shots()) {
            if (p->due_free()) {
                // remove_child() hands the ownership back, and the node is destroyed when this
                // local goes out of scope. The loop walks the copied list from shots(), so
                // shrinking the container does not disturb it.
                std::unique_ptr<Node> gone = _container->remove_child(p);
            }
        }
    // The entities are looked at again after shots were removed as well, so one that ended during
    // those removals goes in the same pass.
    if (shot_due || lasting_gone)
        for (LastingEntity* e : lasting_entities()) {
            if (e->field_gone()) {
                std::unique_ptr<Node> gone = _container->remove_child(e);
            }
        }
    // Only the list of active shots is swept here; persistent_mines drops its dead references in
    // _tick_mines_on_new_turn().
    std::erase_if(active_projectiles, [](const ObjectRef<Projectile>& r) { return !r.get(); });
}

// --- spawning ----------------------------------------------------------------------

Projectile* Combat::_make_projectile(Point2 pos) {
    if (live_shots() >= MAX_LIVE_SHOTS) {
        log_cap_once();
        return nullptr;
    }
    auto made = std::make_unique<Projectile>();
    made->position = pos;
    made->game_ref = this;
    // The container takes the ownership and the caller gets a borrowed pointer. At the cap the
    // result is null instead, which both spawning functions check before touching the shot.
    return _container->add(std::move(made));
}

Projectile* Combat::_spawn_single_projectile(Point2 pos, Point2 direction, double power, UnitRef firing_entity,
                                             int player_index) {
    // 1.
    Projectile* p = _make_projectile(pos);
    if (!p) return nullptr;
    const Spell* cur = match().current_spell();
    SpellPtr spell;
    // The shot flies with its own copy of the record, so a later change of the match's current
    // spell does not alter it in the air.
    if (cur) spell = std::make_shared<Spell>(*cur);
    // 2.
    if (spell) {
        // For a bolt or an aerial spell a positive base_speed replaces the aimed power: power 300
        // with base_speed 500 launches at 500, while base_speed 0 leaves 300. Other categories
        // launch with the power as given.
        double launch = power;
        if ((spell->spell_category == SpellCategory::BOLT || spell->spell_category == SpellCategory::AERIAL) &&
            spell->base_speed > 0.0)
            launch = spell->base_speed;
        p->setup_with_spell(spell, direction, launch, terrain(), firing_entity);
    } else {
        p->setup(direction, power, terrain(), firing_entity);
    }
    // 3.
    p->game_ref = this;
    // The kill count is a snapshot taken at launch; a seat outside the table counts as 0 instead
    // of reading past its end.
    p->caster_kill_count =
        player_index >= 0 && player_index < static_cast<int>(player_kill_count.size()) ? player_kill_count[player_index] : 0;
    // 4.
    if (spell && !(_arrow_target_pos == Point2{}) && spell->spell_category == SpellCategory::ARROW)
        p->homing_target_pos = _arrow_target_pos;
    // 5.
    if (spell && spell->spell_category == SpellCategory::AERIAL) p->aim_target_pos = Point2::of(match().pointer());
    // 6.
    p->exploded.connect([this](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        _on_projectile_exploded(at, r, s, hit, v);
    });
    if (spell && spell->chain_lightning) {
        // The handler shares ownership of the record, so the chain can read it without depending
        // on the Spell pointer that the signal passes.
        const SpellPtr keep = spell;
        p->exploded.connect([this, keep](Point2 at, double, const Spell*, UnitRef, Point2) { _on_chain_lightning(at, *keep); });
    }
    if (spell && spell->carpet_bomb_spell) p->carpet_bomb_dropped.connect([this](Projectile* b) { _on_carpet_bomb_dropped(b); });
    // Children made by a behaviour script go through the same handler as dropped bombs, which
    // gives them their blast and mine handling and enters them among the active shots.
    if (spell && spell->behavior_script)
        p->child_projectile_spawned.connect([this](Projectile* b) { _on_carpet_bomb_dropped(b); });
    if (spell && spell->sticks_to_terrain) p->became_mine.connect([this](Projectile* m) { _on_became_mine(m); });
    // 7.
    active_projectiles.emplace_back(p);
    return p;
}

void Combat::_on_carpet_bomb_dropped(Projectile* sub) {
    // The sub-shot has been made elsewhere; this only connects and tracks it. No chain handler is
    // attached here, so the parent's chain lightning is not repeated by way of this function for
    // each bomb.
    if (!sub) return;
    sub->exploded.connect([this](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        _on_projectile_exploded(at, r, s, hit, v);
    });
    sub->became_mine.connect([this](Projectile* m) { _on_became_mine(m); });
    active_projectiles.emplace_back(sub);
}

void Combat::_on_became_mine(Projectile* p) {
    if (!p) return;
    const ObjectRef<Projectile> ref(p);
    // The shot changes lists but stays a child of the container. The search below keeps a repeated
    // signal from entering the mine twice, which would make it count down twice per turn.
    std::erase(active_projectiles, ref);
    if (std::find(persistent_mines.begin(), persistent_mines.end(), ref) == persistent_mines.end())
        persistent_mines.push_back(ref);
}

void Combat::_start_resolve_non_terminal() { _host.start_resolve_non_terminal(); }

void Combat::_tick_mines_on_new_turn() {
    std::vector<ObjectRef<Projectile>> kept;
    for (const ObjectRef<Projectile>& ref : persistent_mines) {
        Projectile* m = ref.get();
        if (!m || m->due_free()) continue;
        // A mine with 2 turns left goes to 1 on the first new turn and is kept, then reaches 0 on
        // the second and is removed. One that starts at 0 or below is never counted down and has
        // no time limit here.
        if (m->mine_turns_remaining > 0 && --m->mine_turns_remaining == 0) {
            m->remove_silently();
            continue;
        }
        kept.push_back(ref);
    }
    persistent_mines = std::move(kept);
}

Projectile* Combat::_spawn_shield_projectile(int player_index, Point2 pos, Point2 direction, double power,
                                             UnitRef firing_entity) {
    (void)player_index;
    Projectile* p = _make_projectile(pos);
    if (!p) return nullptr;
    if (const Spell* cur = match().current_spell())
        p->setup_with_spell(std::make_shared<Spell>(*cur), direction, power, terrain(), firing_entity);
    p->game_ref = this;
    // A shield shot is connected to its own handler and not to the ordinary one: its blast builds
    // terrain in place of the usual explosion handling.
    p->exploded.connect([this](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        _on_shield_exploded(at, r, s, hit, v);
    });
    active_projectiles.emplace_back(p);
    active_projectile = p;
    return p;
}

void Combat::_on_shield_exploded(Point2 pos, double, const Spell* spell, UnitRef, Point2) {
    if (!spell) return;
    if (PixelTerrain* t = terrain(); t && t->terrain_image && pos.is_finite()) {
        const int r = std::clamp(spell->terrain_shape_radius, 0, 2048);
        // A size that is not positive falls back to one derived from the radius. With r 20 and no
        // sizes given, case 2 builds 20 by 60 and case 3 builds 80 by 8. The clamps bound what an
        // extreme record can ask of the terrain.
        auto or_else = [](int v, int fallback) { return std::clamp(v > 0 ? v : fallback, 0, 4096); };
        const SpellColour& c = spell->terrain_color;
        const ColorF colour{c.r, c.g, c.b, c.a};
        const Vec2 at = pos.narrow();
        switch (spell->terrain_shape) {
            case 1: t->create_triangle(at, or_else(spell->terrain_width, 2 * r), or_else(spell->terrain_height, 2 * r), colour); break;
            case 2: t->create_rectangle(at, or_else(spell->terrain_width, r), or_else(spell->terrain_height, 3 * r), colour); break;
            case 3: t->create_bridge(at, or_else(spell->terrain_width, 4 * r), or_else(spell->terrain_height, 8), colour); break;
            case 4:
                t->create_castle(at, or_else(spell->terrain_width, 4 * r), or_else(spell->terrain_height, 3 * r),
                                 or_else(spell->terrain_wall_thickness, 6), colour);
                break;
            default: t->create_circle(at, r, colour); break;
        }
    }
    active_projectile = nullptr;
}
void Combat::_start_resolve() { _host.start_resolve(); }

int Combat::_summoned_health(const Spell& spell, int player_index) const {
    // An imp summoned by a player in arcane form gets a fixed 100 health; everything else, an
    // invalid seat included, keeps the record's value.
    if (spell.creature_type_id == IMP_CREATURE_TYPE && player_index >= 0 && player_index < match().seat_count()) {
        Player* p = match().player(player_index);
        if (p && p->arcane_form) return 100;
    }
    return spell.creature_hp;
}

Creature* Combat::_make_minion(const SpellPtr& spell, int player_index, Point2 at) {
    // The spell must not be null, as it is dereferenced below. The result is null when the maker
    // summons nothing, and then there is neither a puff nor an aura.
    Creature* c = MinionMaker::summon(match(), _host.minion_host(), spell, player_index, at.narrow());
    if (!c) return nullptr;
    const int hp = _summoned_health(*spell, player_index);
    if (hp != spell->creature_hp) {
        // Current and maximum health change together, so the minion starts at full health under
        // the replaced value.
        c->creature_hp = hp;
        c->creature_max_hp = hp;
    }
    // 10, 11.
    _spawn_unit_puff(Point2::of(c->position), *spell);
    if (spell->is_damage_aura) _attach_damage_aura_to(*c, *spell, player_index);
    return c;
}

void Combat::_spawn_creature(int player_index, Point2 pos, Point2 direction, double power) {
    const Spell* cur = match().current_spell();
    if (!cur) {
        Log::warn(TAG, "a summoning shot without a current spell; nothing is summoned");
        return;
    }
    const SpellPtr spell = std::make_shared<Spell>(*cur);
    // 1.
    const int count = std::clamp(spell->summon_count, 0, 16);
    // A count clamped to 0 summons nobody, yet the sound and the resolve below still follow, so
    // the turn goes on.
    if (count != spell->summon_count) Log::warn(TAG, spell->spell_name, ": summon count ", spell->summon_count, " clamped to ", count);
    // The group's centre lies 0.3 of the power along the shot, but never lower than its start, y
    // growing downwards. From (100, 200) with direction (0.6, 0.8) and power 100 it comes to (118,
    // 224), and the next line lifts it back to (118, 200).
    Point2 base{pos.x + direction.x * power * 0.3, pos.y + direction.y * power * 0.3};
    if (base.y > pos.y) base.y = pos.y;
    // 2, 3.
    for (int c = 0; c < count; ++c) {
        Point2 at = base;
        // Spreads the group evenly about its centre: with spacing 20, three minions stand at -20,
        // 0 and 20, and two at -10 and 10.
        if (count > 1) at.x += (c - (count - 1) / 2.0) * spell->summon_spacing;
        _make_minion(spell, player_index, at);
    }
    // 4.
    _summon_sound(base, *spell);
    // 5.
    _start_resolve();
}

int Combat::_summon_spot_size(const Spell* spell) {
    // The result is the diameter of the space a summon needs. The open test and the rock test both
    // derive their radius from it, so a change here moves both; an id without a case of its own
    // takes the same 32 as a null spell.
    if (!spell) return 32;
    switch (spell->spell_id) {
        case 6: case 79: case 92: case 98: return 96;
        case 23: case 47: case 59: case 118: return 100;
        case 33: case 42: case 57: case 90: return 64;
        case 65: case 67: case 77: return 48;
        case 76: return 80;
        case 107: return 128;
        default: return 32;
    }
}

// Collected once, the bodies can be handed to many calls of _summon_spot_ok(), which otherwise
// gathers them anew for each spot.
UnitMask::Bodies Combat::summon_bodies() const { return UnitMask::discs(match().match_surface()); }

bool Combat::_summon_spot_ok(const UnitRef& entity, const Spell* spell, Point2 click,
                             const UnitMask::Bodies* bodies) const {
    const UnitMask::Bodies own_bodies = bodies ? UnitMask::Bodies{} : summon_bodies();
    const UnitMask::Bodies& all = bodies ? *bodies : own_bodies;
    // The arithmetic test goes first, so pixels are sampled only for a spot that is in range and
    // free of other units.
    return _summon_spot_open(entity, spell, click, all) && _summon_spot_rock_free(spell, click, all);
}

bool Combat::_summon_spot_open(const UnitRef& entity, const Spell* spell, Point2 click,
                               const UnitMask::Bodies& all) const {
    // 1.
    PixelTerrain* t = terrain();
    if (!entity.alive() || !spell || !t || !t->terrain_image) return false;
    if (!click.is_finite()) return false;
    // 2.
    const UnitSurface* es = entity.surface();
    const Point2 ep = entity.position();
    // The range is measured from the entity's feet, one radius below its centre. A click at
    // exactly SUMMON_RANGE still counts as in reach.
    const Point2 feet{ep.x, ep.y + UnitMask::radius_of(*es)};
    const double dx = click.x - feet.x, dy = click.y - feet.y;
    if (dx * dx + dy * dy > SUMMON_RANGE * SUMMON_RANGE) return false;
    // 3.
    const double size = _summon_spot_size(spell), r = size / 2.0;
    const Water* water = match().water();
    // Water raises the lower limit to its floor; without it the picture's height is used. For a
    // size of 64 the click must be 32 or more from either side, 64 or more from the top and 32 or
    // more above this line.
    const double floor_line = water ? water->floor_y_position : t->height;
    // 4.
    if (click.x < r || click.x > t->width - r || click.y < size || click.y > floor_line - r) return false;
    // 5.
    const Point2 c{click.x, click.y - r};
    // 6.
    for (const UnitMask::Body& b : all) {
        // Towers are not judged as discs: _summon_spot_rock_free() asks them point by point, along
        // with the terrain.
        if (b.tower) continue;
        const double bx = b.cx - c.x, by = b.cy - c.y;
        // The comparison is strict, so discs that just touch are allowed.
        if (bx * bx + by * by < (r + b.r) * (r + b.r)) return false;
    }
    return true;
}

Combat::SummonDisc Combat::_summon_disc_of(const Spell* spell, Point2 click) {
    const double r = _summon_spot_size(spell) / 2.0;
    // The click marks the bottom of the disc, so the centre lies one radius higher. The casts cut
    // the fractions: a click at (100.7, 200.2) with size 100 gives centre (100, 150) and radius
    // 50.
    return {static_cast<int>(click.x), static_cast<int>(click.y - r), static_cast<int>(r)};
}

bool Combat::_summon_spot_rock_free(const Spell* spell, Point2 click, const UnitMask::Bodies& all) const {
    PixelTerrain* t = terrain();
    if (!spell || !t || !t->terrain_image) return false;
    // 7. (the towers picked out once: every sample asks each of them)
    std::vector<const MoverSurface*> towers;
    for (const UnitMask::Body& b : all)
        if (b.tower) towers.push_back(b.tower);
    const auto [cx, cy, ri] = _summon_disc_of(spell, click);
    // A disc wholly on the picture with no tower about reads its alphas
    // straight: the same pixels as asking each.
    const bool direct =
        towers.empty() && ri >= 0 && cx - ri >= 0 && cy - ri >= 0 && cx + ri < t->width && cy + ri < t->height;
    // Points at the fourth byte of the first pixel; with four bytes to a pixel, every step of 4
    // from here lands on another alpha.
    const uint8_t* alpha = t->terrain_image->data() + 3;
    // Samples every second row and column, with half the row's width taken from the circle. For
    // radius 16 the top row has one sample and the middle row 17, from -16 to 16.
    for (int v = -ri; v <= ri; v += 2) {
        const int half = static_cast<int>(DetMath::sqrt(static_cast<double>(ri * ri - v * v)));
        if (direct) {
            const uint8_t* row =
                alpha + (static_cast<size_t>(cy + v) * static_cast<size_t>(t->width) + static_cast<size_t>(cx)) * 4;
            for (int h = -half; h <= half; h += 2) {
                const uint8_t a = row[static_cast<ptrdiff_t>(h) * 4];
                // Empty pixels and those with the hollow alpha count as open; any other alpha
                // blocks the spot.
                if (a != 0 && a != PixelTerrain::HOLLOW_ALPHA) return false;
            }
            continue;
        }
        for (int h = -half; h <= half; h += 2) {
            // The slower way, for a disc that reaches over the picture's edge or when towers are
            // about: terrain and towers must both be open at the sample.
            if (t->is_solid(cx + h, cy + v)) return false;
            for (const MoverSurface* tower : towers)
                if (tower->tower_holds(cx + h, cy + v)) return false;
        }
    }
    return true;
}

bool Combat::_summon_disc_clear(Point2 c, double r) const {
    PixelTerrain* t = terrain();
    if (t && t->is_solid_circle(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(r))) return false;
    // The bodies are asked for at every call instead of being passed in, so each candidate is
    // judged against what the match's surface holds at that moment.
    for (const UnitMask::Body& b : UnitMask::discs(match().match_surface())) {
        if (b.tower) {
            if (b.tower->tower_holds(c.x, c.y)) return false;
            continue;
        }
        const double bx = b.cx - c.x, by = b.cy - c.y;
        if (bx * bx + by * by < (r + b.r) * (r + b.r)) return false;
    }
    return true;
}

Point2 Combat::_summon_clear_spot(Point2 centre, double r) const {
    if (_summon_disc_clear(centre, r)) return centre;
    Point2 best = centre;
    double best_cost = INFINITY;
    // The search goes upwards only, by the minion's diameter plus 16, and up to 32 to either side.
    // For radius 16 it reaches 48 up.
    const int top = static_cast<int>(2.0 * r) + 16;
    for (int v = 0; v <= top; v += 2) {
        for (int h = -32; h <= 32; h += 4) {
            // Sideways steps cost four times as much as rising. Going 12 straight up costs 12 and
            // beats a shift of 4 at the same height, which costs 16. On equal cost the candidate
            // met first stays, so the lower one wins, then the left one.
            const double cost = v + 4.0 * std::abs(h);
            if (!(cost < best_cost)) continue;
            const Point2 cand{centre.x + h, centre.y - v};
            if (_summon_disc_clear(cand, r)) {
                best = cand;
                best_cost = cost;
            }
        }
    }
    // When no candidate is clear this is still the centre, so the minion is placed at the wanted
    // spot all the same.
    return best;
}

void Combat::_execute_summon_placement(int player_index, const UnitRef& entity, Point2 target_pos) {
    const Spell* cur = match().current_spell();
    // Checked before anything is charged, so a placement without a spell sets no cooldown and
    // awards nothing.
    if (!cur) {
        Log::warn(TAG, "a placement without a current spell; nothing is placed");
        return;
    }
    const SpellPtr spell = std::make_shared<Spell>(*cur);
    // 1.
    _ach_cast(player_index, *spell);
    if (spell->cooldown_turns > 0) _set_cooldown(player_index, *spell);
    // 2.
    if (Player* p = entity.player()) p->summon_radius = 0.0;
    // 3. FIRE: the controller's; 4.
    _award_summoned(player_index, (spell->spell_id == 92 || spell->spell_id == 98) ? 2 : 1);
    // 5.
    const int count = std::clamp(spell->summon_count, 0, 16);
    for (int c = 0; c < count; ++c) {
        Point2 feet = target_pos;
        if (count > 1) feet.x += (c - (count - 1) / 2.0) * spell->summon_spacing;
        // The middle one of three stands 16 higher. For a target at (200, 300), spacing 40 and
        // creature size 32, the feet are at x 160, 200 and 240 and the centres at y 284, 268 and
        // 284, before any shift to a clear spot.
        if (count == 3 && c == 1) feet.y -= 16.0;
        Point2 at{feet.x, feet.y - spell->creature_size / 2.0};
        // Only members of a group are moved to a clear spot; a single minion stands exactly where
        // the target says.
        if (count > 1) at = _summon_clear_spot(at, spell->creature_size / 2.0);
        _make_minion(spell, player_index, at);
    }
    // 6, 7.
    _summon_sound(target_pos, *spell);
    // Lowered before the host is told to resolve, so whatever the resolve reads finds the
    // placement finished.
    _summon_placing = false;
    // 8.
    if (spell->is_non_terminal)
        _start_resolve_non_terminal();
    else
        _start_resolve();
}

// --- hashing ------------------------------------------------------------------------

std::vector<int64_t> Combat::hash_entries() const {
    std::vector<int64_t> out;
    const std::vector<Projectile*> list = shots();
    // The count goes before the entries, so a value that moves from one list to the next cannot
    // leave the stream unchanged. The same holds for the piles and the drains below.
    out.push_back(static_cast<int64_t>(list.size()));
    for (Projectile* p : list) {
        const std::vector<int64_t> e = p->hash_entries();
        out.insert(out.end(), e.begin(), e.end());
    }
    out.push_back(static_cast<int64_t>(_damage_piles.size()));
    for (const auto& [id, pile] : _damage_piles) {
        // The coordinates enter by their bits, not rounded, so even the smallest difference in
        // position changes the hash.
        int64_t x, y;
        std::memcpy(&x, &pile.noted.x, sizeof x);
        std::memcpy(&y, &pile.noted.y, sizeof y);
        out.insert(out.end(), {hash_key_of_id(id), pile.piled, x, y, pile.still});
    }
    out.push_back(static_cast<int64_t>(_pending_drain.size()));
    for (const auto& [id, total] : _pending_drain) out.insert(out.end(), {hash_key_of_id(id), total});
    const std::vector<int64_t> fields = field_hash_entries();
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
}

int64_t Combat::hash_key(const UnitRef& unit) const {
    if (!unit.alive()) return -1;
    if (Player* p = unit.player()) return p->player_index();
    const std::vector<Creature*>& list = creatures();
    const auto it = std::find(list.begin(), list.end(), unit.creature());
    // Players use their index and creatures a base plus their place in the list, so the third
    // creature gives the base plus 2. A dead unit or one outside the list gives -1.
    return it == list.end() ? -1 : CREATURE_HASH_BASE + static_cast<int64_t>(it - list.begin());
}

int64_t Combat::hash_key_of_id(uint64_t id) const {
    // Turns a unit id into a seat or list key, so the hash depends on the unit's place in the
    // match and not on the id's own value.
    for (Player* p : players())
        if (p && p->unit_id() == id) return hash_key(UnitRef(p));
    for (Creature* c : creatures())
        if (c && c->unit_id() == id) return hash_key(UnitRef(c));
    return -1;
}

std::vector<int64_t> Combat::field_hash_entries() const {
    // What the unit effects of the fields leave on units (marks, tethers), by
    // unit in seat then list order; only units that carry one.
    std::vector<int64_t> marks;
    auto add = [this, &marks](const Node& n, int64_t key, uint64_t tethered_to, int tether_turns) {
        const nlohmann::json& mark = n.get_tag("smoke_mark");
        // The tag is free-form JSON, so its shape is checked before the values are read; a tag of
        // another shape counts as no mark and is written as -2 and 0.
        const bool marked =
            mark.is_array() && mark.size() == 2 && mark[0].is_number_integer() && mark[1].is_number_integer();
        if (!marked && tethered_to == 0 && tether_turns == 0) return;
        marks.insert(marks.end(), {key, tethered_to == 0 ? 0 : hash_key_of_id(tethered_to), tether_turns,
                                   marked ? mark[0].get<int64_t>() : -2, marked ? mark[1].get<int64_t>() : 0});
    };
    for (const Player* p : players())
        if (p) add(*p, hash_key(UnitRef(const_cast<Player*>(p))), p->tethered_to, p->tether_turns);
    for (const Creature* c : creatures())
        if (c) add(*c, hash_key(UnitRef(const_cast<Creature*>(c))), 0, 0);
    std::vector<int64_t> out;
    const std::vector<LastingEntity*> list = lasting_entities();
    const std::vector<int64_t> effects = rules().combat_hash_entries(*this);
    // With nothing to report the result is empty, without even the zero counts, so a match that
    // has no such state adds nothing to its hash.
    if (list.empty() && marks.empty() && effects.empty()) return out;
    out.push_back(static_cast<int64_t>(list.size()));
    for (const LastingEntity* e : list) e->field_hash(out);
    // A unit with a mark or tether adds five numbers, so ten entries mean two units. The divisor
    // must follow the list in the lambda above.
    out.push_back(static_cast<int64_t>(marks.size() / 5));
    out.insert(out.end(), marks.begin(), marks.end());
    // Only while some unit effect holds state, so other matches keep their hashes.
    if (!effects.empty()) {
        out.push_back(static_cast<int64_t>(effects.size()));
        out.insert(out.end(), effects.begin(), effects.end());
    }
    return out;
}

// --- lasting effects -------------------------------------------------------------------

void Combat::_tick_status_effects(int seat) {
    // The win condition is looked at only when the tick reports that it is needed.
    if (seat_tables._tick_status_effects(seat, match().player(seat))) _check_win_condition();
}

void Combat::_turn_start_upkeep(int seat) { TurnUpkeep::_turn_start_upkeep(*this, seat); }

void Combat::_tick_buffs(int seat) { seat_tables._tick_buffs(seat, match().player(seat)); }

void Combat::_tick_cooldowns(int seat) { seat_tables._tick_cooldowns(seat); }

bool Combat::_is_on_cooldown(int seat, const Spell& spell) const { return seat_tables._is_on_cooldown(seat, spell); }

void Combat::_tick_dark_defences(double delta) { dark_defences._tick_dark_defences(*this, delta); }

void Combat::end_of_tick() { chain_lightning.flush(); }

void Combat::lasting_tick_rules(double delta) {
    _check_aura_contacts();
    _tick_dark_defences(delta);
    persistent.step(delta);
    // Comes last so that hops queued by the contacts, defences and persistent effects above still
    // run in this tick.
    end_of_tick();
}

std::vector<int64_t> Combat::lasting_hash_entries() const {
    std::vector<int64_t> out = seat_tables.hash_entries();
    for (const auto& part : {damage_auras.hash_entries(), persistent.hash_entries(), storms.hash_entries(),
                             dark_defences.hash_entries(), chain_lightning.hash_entries()})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// --- seams: the steps a test's driver may replace ----------------------------------------

void Combat::_check_win_condition() { match().check_win_condition(); }
void Combat::_on_chain_lightning(Point2 pos, const Spell& spell) {
    // The chain's later hops run after this call has returned, so they need a shared copy of the
    // record and not the caller's reference.
    chain_lightning._on_chain_lightning_exploded(pos, std::make_shared<Spell>(spell));
}
void Combat::_spawn_persistent_effect(Point2 at, const Spell& spell, int seat) {
    persistent._spawn_persistent_effect(at, spell, seat);
}
void Combat::_plant_damage_aura(Point2 at, const Spell& spell, int seat) {
    damage_auras._plant_damage_aura(seat, at, std::make_shared<Spell>(spell));
}
void Combat::_attach_damage_aura_to(Creature& c, const Spell& spell, int seat) {
    damage_auras._attach_damage_aura_to(seat, UnitRef(&c), std::make_shared<Spell>(spell));
}
void Combat::_apply_status_effect(int seat, const Spell& spell) { seat_tables._apply_status_effect(seat, spell); }
void Combat::_lich_lifesteal(const UnitRef& unit, int damage, const UnitRef& caster) {
    damage_auras._apply_lich_lifesteal(unit, damage, caster);
}
void Combat::_corpse_stamp(Creature& c) { seeds._stamp_creature_into_terrain(c); }
void Combat::_arcane_tower_fountain(const UnitRef& unit) {
    // The rule is an optional hook: a rule set that leaves it empty simply has no fountain.
    if (auto start = rules().tower_fountain_start) start(*this, unit);
}
const Spell* Combat::_harpy_boost(const Spell& spell, const UnitRef& owner) {
    const auto boost = rules().harpy_boost;
    // Without a rule, or when the rule makes no copy, the caller's own record comes back. The
    // result is therefore never null, but it may live only as long as the argument.
    if (!boost) return &spell;
    SpellPtr copy = boost(*this, spell, owner);
    if (!copy) return &spell;
    // Kept until the next blast asks: the blast reads the copy to its end.
    _harpy_copy = std::move(copy);
    return _harpy_copy.get();
}
void Combat::_flame_form_extras(const Spell& spell, Point2 at, const UnitRef& owner, Projectile& p) {
    if (auto extras = rules().blast_extras) extras(*this, spell, at, owner, p);
}
bool Combat::_flame_immune(const UnitRef& unit, const Spell& spell, int damage) {
    const auto immune = rules().fire_immune;
    // A rule set without this hook makes nobody immune.
    return immune && immune(*this, unit, spell, damage);
}
void Combat::_end_carried_auras(Creature& c) { damage_auras._drop_auras_carried_by(UnitRef(&c)); }
void Combat::_set_cooldown(int seat, const Spell& spell) {
    // With familiars off the level is 0, and the seat tables still set the cooldown.
    const int storm_cloud = _familiars_on() ? _familiar_level(seat, Familiars::STORM_CLOUD) : 0;
    seat_tables._set_cooldown(seat, spell, storm_cloud);
}

void Combat::_dig_circle(Point2 at, double radius) {
    if (PixelTerrain* t = terrain()) t->destroy_circle(at.narrow(), radius);
}

bool Combat::_familiars_on() const { return match().familiars() != nullptr; }

int Combat::_familiar_level(int seat, int familiar) const {
    Familiars* f = match().familiars();
    // No familiars and a negative seat both read as level 0, so callers need no check of their
    // own.
    if (!f || seat < 0) return 0;
    return f->level_for_index(seat, familiar);
}

void Combat::_break_jar(Player& p) {
    if (Familiars* f = match().familiars()) f->break_jar(p);
}

}  // namespace qel
