/*
 * Keeps a two-seat match going without end: tick waits for the first MOVE phase, records where
 * everybody stands, then undoes cooldowns, spent charges and deaths. Restoring and placing share
 * _bring_back, which makes a seat live again before it is positioned. Flags such as removed,
 * placing and dummy_plays carry the panel's choices to the turn rules through seat_plays. A reload
 * count kept in the registry outlives this object and limits restarts on arenas with no place to
 * stand.
 */
#include "practice/Sandbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/UnitMask.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/log/Log.h"
#include "practice/StandingSpot.h"
#include "units/Player.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

constexpr const char* TAG = "SANDBOX ";

Combat* combat_of(Game& g) {
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    return mc ? &mc->combat() : nullptr;
}

MapRegistry& registry_of(Game& g) { return g.ports().registry ? *g.ports().registry : MapRegistry::instance(); }

}  // namespace

nlohmann::json Sandbox::settings_for() {
    return {{"players", 2},        {"bots", nlohmann::json::array()}, {"turn_time", 0},
            {"map_events", false}, {"spell_rounds", false},           {"rated", false},
            {"local", true},       {"game_name", "Sandbox"},          {"sandbox", true}};
}

void Sandbox::start(MapRegistry& reg) {
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings_for());
    // Zeroed only here, so a reload made by restore keeps its count.
    reg.set_meta(RELOADS_KEY, 0);
}

Sandbox::Sandbox() : Node("Sandbox") {}

void Sandbox::setup(Game& g) {
    game = &g;
    set_name("Sandbox");
    set_process_mode(ProcessMode::ALWAYS);
}

// Any other seat plays whenever it stands; the dummy must also be chosen and present.
bool Sandbox::seat_plays(const Game& g, int seat, bool standing) const {
    (void)g;
    if (seat != DUMMY) return standing;
    return standing && dummy_plays && !removed;
}

void Sandbox::_begin(Game& g) {
    begun = true;
    start_spots.clear();
    for (int s = 0; s < g.seat_count(); ++s) {
        const Player* p = g.player(s);
        // One entry per seat, even without a mover, because restore indexes this list by seat
        // number.
        start_spots.push_back(p && p->mover ? DetMath::make(p->mover->pos_x, p->mover->pos_y) : Vec2{});
    }
    if (Player* d = g.player(DUMMY)) {
        d->display_name = DUMMY_NAME;
        dummy_hp = d->hp;
        d->hp_changed.emit(d->hp, d->MAX_HP);
        _dummy_line(*d);
    }
    // A value that is not an integer counts as 0.
    reloads_asked = static_cast<int>(registry_of(g).get_meta(RELOADS_KEY, 0).is_number_integer()
                                         ? registry_of(g).get_meta(RELOADS_KEY, 0).get<int64_t>()
                                         : 0);
}

void Sandbox::_dummy_line(const Player& d) {
    char line[96];
    std::snprintf(line, sizeof line, "Dummy %d / %d", d.hp, d.MAX_HP);
    health_line = line;
}

// Shows the change since the last look: from 250 to 210 with a maximum of 250 reads "Dummy 210 /
// 250   (last -40)". The sign is printed apart, hence the absolute value.
void Sandbox::_update_health_line(Game& g) {
    const Player* d = g.player(DUMMY);
    if (!d || d->hp == dummy_hp) return;
    const int change = d->hp - dummy_hp;
    char line[128];
    std::snprintf(line, sizeof line, "Dummy %d / %d   (last %s%d)", d->hp, d->MAX_HP, change < 0 ? "-" : "+",
                  std::abs(change));
    health_line = line;
    dummy_hp = d->hp;
}

void Sandbox::tick(Game& g) {
    if (!begun) {
        // Beginning waits for movers and the MOVE phase, since the start spots are read from the
        // movers.
        if (!g.game_started() || g.seat_count() < 2 || !g.player(0) || !g.player(0)->mover ||
            g.turns().phase() != TurnPhase::MOVE)
            return;
        _begin(g);
    }
    if (Combat* combat = combat_of(g)) combat->seat_tables.clear_cooldowns();
    // Cooldowns are cleared in every phase, but charges and fallen seats wait for MOVE.
    if (g.turns().phase() == TurnPhase::MOVE) {
        for (SpellbookPanel* panel : g.state().spellbook_panels)
            if (panel) panel->reset_charges();
        for (int s = 0; s < g.seat_count(); ++s) {
            // A removed dummy is meant to stay away, and a seat in left_down has no spot; without
            // these tests both could be retried every tick.
            if (s == DUMMY && removed) continue;
            if (std::find(left_down.begin(), left_down.end(), s) != left_down.end()) continue;
            const Player* p = g.player(s);
            if (p && (p->hp <= 0 || p->sunk)) restore(g, s);
        }
    }
    _update_health_line(g);
}

// Ends tower, flight and sinking states and reverses what remove_dummy did to the process mode,
// the mover's registration and the dead flag. The seat's player must exist; both callers check.
void Sandbox::_bring_back(Game& g, int seat) {
    Player* p = g.player(seat);
    if (p->is_in_tower) p->_exit_tower();
    if (p->flight_active) p->end_flight();
    p->sunk = false;
    p->sinking = false;
    p->set_process_mode(ProcessMode::INHERIT);
    if (p->mover && !p->mover->is_registered()) p->mover->register_mover();
    g.set_player_dead(seat, false);
}

bool Sandbox::restore(Game& g, int seat) {
    Player* p = g.player(seat);
    if (!p || !p->mover) return false;
    _bring_back(g, seat);
    // Only the starting column is reused; the height is searched again, as the ground there may
    // have changed.
    const double x0 =
        seat < static_cast<int>(start_spots.size()) ? start_spots[static_cast<size_t>(seat)].x : p->mover->pos_x;
    const std::optional<Vec2> spot = StandingSpot::find(g.pixel_terrain(), x0, UnitMask::radius_of(p->unit_surface()));
    if (!spot) {
        // The first failure stores 1 and reloads. The next _begin reads that 1, so a further
        // failure leaves the seat down instead of reloading forever. Raising reloads_asked here
        // also stops a second request from this instance.
        if (reloads_asked < MAX_RELOADS) {
            registry_of(g).set_meta(RELOADS_KEY, reloads_asked + 1);
            reloads_asked = MAX_RELOADS;
            Log::info(TAG, "no standing spot for seat ", seat, "; the sandbox starts again");
            g.startup().reload_screen();
        } else {
            Log::warn(TAG, "no standing spot for seat ", seat, " on this arena; it stays down");
            left_down.push_back(seat);
        }
        return false;
    }
    p->mover->set_position(spot->x, spot->y);
    p->mover->vel_x = p->mover->vel_y = 0.0;
    p->mover->frozen = false;
    p->mover->on_ground = false;
    p->position = *spot;
    p->hp = p->MAX_HP;
    p->hp_changed.emit(p->hp, p->MAX_HP);
    if (seat == DUMMY) {
        // Kept in step with the refill, so _update_health_line does not report it as a change of
        // health.
        dummy_hp = p->hp;
        _dummy_line(*p);
    }
    return true;
}

void Sandbox::reset_dummy(Game& g) {
    if (removed) return;
    restore(g, DUMMY);
}

void Sandbox::heal_me(Game& g) {
    Player* p = g.player(0);
    if (!p) return;
    p->hp = p->MAX_HP;
    p->hp_changed.emit(p->hp, p->MAX_HP);
}

std::string Sandbox::switch_label(const Game& g) const {
    return g.turns().seat() == DUMMY ? "Back to Me" : "Play as Dummy";
}

bool Sandbox::switch_disabled(const Game& g) const {
    return removed || (g.turns().phase() != TurnPhase::MOVE && g.turns().phase() != TurnPhase::AIM);
}

bool Sandbox::remove_disabled(const Game& g) const { return g.turns().seat() == DUMMY || placing; }

bool Sandbox::switch_player(Game& g) {
    if (switch_disabled(g)) return false;
    // Set before the skip is queued, so seat_plays already has the answer when the turn passes. On
    // seat 0's turn it becomes true, on the dummy's turn false.
    dummy_plays = g.turns().seat() != DUMMY;
    if (g.ports().queue_command) g.ports().queue_command("skip", {});
    else Log::warn(TAG, "no input queue for the turn switch");
    return true;
}

bool Sandbox::remove_dummy(Game& g) {
    // Refused on the dummy's own turn, so the seat in play is never taken away.
    if (remove_disabled(g) || removed) return false;
    Player* d = g.player(DUMMY);
    if (!d) return false;
    removed = true;
    dummy_plays = false;
    g.set_player_dead(DUMMY, true);
    d->is_active = false;
    d->set_process_mode(ProcessMode::DISABLED);
    d->release_mover();
    return true;
}

void Sandbox::start_placing(Game& g) {
    (void)g;
    if (!removed) return;
    placing = true;
}

bool Sandbox::spot_valid(Game& g, Vec2 p) const {
    const Player* d = g.player(DUMMY);
    const PixelTerrain* t = g.pixel_terrain();
    if (!d || !t) return false;
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(p.x >= 0.0f && p.x < static_cast<float>(t->width))) return false;
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    if (!mc) return false;
    return mc->combat().gate_spot_valid(UnitRef(const_cast<Player*>(d)), Point2::of(p));
}

bool Sandbox::place_dummy(Game& g, Vec2 p) {
    Player* d = g.player(DUMMY);
    const PixelTerrain* t = g.pixel_terrain();
    if (!d || !d->mover || !t) return false;
    // Outside the arena's columns nothing is placed.
    if (!(p.x >= 0.0f && p.x < static_cast<float>(t->width))) return false;
    if (!spot_valid(g, p)) return false;
    const double r = d->mover->radius;
    // p is where the feet go, while the mover is placed by its centre: y 300 with radius 12 gives
    // 288.
    Vec2 at = DetMath::make(p.x, static_cast<double>(p.y) - r);
    const bool in_ground = t->is_solid_circle(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(r));
    // Above the top, in the lowest 64 rows or with the disc in solid ground, the clicked height is
    // dropped and a standing spot near that column is used. In an arena 720 high that means y
    // above 656.
    if (p.y < 0.0f || p.y > static_cast<float>(t->height - 64) || in_ground) {
        const std::optional<Vec2> spot = StandingSpot::find(t, p.x, r);
        if (!spot) return false;
        at = *spot;
    }
    // State changes only from here on, so a refused click leaves the dummy removed and placing
    // active.
    removed = false;
    placing = false;
    _bring_back(g, DUMMY);
    d->mover->set_position(at.x, at.y);
    d->mover->vel_x = d->mover->vel_y = 0.0;
    d->mover->frozen = false;
    d->mover->on_ground = false;
    d->mover->check_should_fall();
    d->position = at;
    d->hp = d->MAX_HP;
    d->hp_changed.emit(d->hp, d->MAX_HP);
    dummy_hp = d->hp;
    // Later restores search from the new column and not from the original one.
    if (DUMMY < static_cast<int>(start_spots.size())) start_spots[DUMMY] = at;
    _dummy_line(*d);
    return true;
}

}  // namespace qel
