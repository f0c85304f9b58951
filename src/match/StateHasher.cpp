/*
 * Folds the match into 64-bit numbers, so that two runs can be compared by one value each. light
 * and full feed nested lists to a DetHasher, rest hashes a flat vector built by rest_values, and
 * land takes the terrain bytes alone. The order of the values is part of each result, so the sides
 * compared must walk players, creatures and panels in the same order, and a moved or added entry
 * changes the hash.
 */
#include "match/StateHasher.h"

#include <bit>
#include <cmath>

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/MoverBits.h"
#include "platform/det/DetHasher.h"

namespace qel {

// Rounding to sixteenths lets tiny differences pass: 10.0 and 10.03 both become 160. Units without
// a mover leave no trace in the list, not even their health.
int64_t StateHasher::light(const Game& g) {
    DetHasher h;
    h.begin_list().add_int(g.turns().seat()).add_int(g.turns().number()).add_int(static_cast<int>(g.turns().phase()));
    for (const Player* p : g.state().players) {
        if (!p || !p->mover) continue;
        h.begin_list()
            .add_int(MoverBits::x16(p->mover->pos_x))
            .add_int(MoverBits::x16(p->mover->pos_y))
            .add_int(p->hp)
            .end_list();
    }
    for (const Creature* c : g.state().creatures) {
        if (!c || !c->mover) continue;
        h.begin_list()
            .add_int(MoverBits::x16(c->mover->pos_x))
            .add_int(MoverBits::x16(c->mover->pos_y))
            .add_int(c->creature_hp)
            .end_list();
    }
    h.end_list();
    return h.finish();
}

// Takes positions and timers as exact bits, so a difference in the last digit of a double shows
// here though light may miss it.
int64_t StateHasher::full(const Game& g) {
    const auto bits = MoverBits::bits;
    DetHasher h;
    h.begin_list();
    h.add_int(g.state().sim_frame)
        .add_int(g.turns().number())
        .add_int(g.turns().seat())
        .add_int(static_cast<int>(g.turns().phase()));
    h.add_int(g.turns().rounds_completed());
    h.begin_list();
    for (size_t s = 0; s < g.state().players.size(); ++s) {
        const Player* p = g.state().players[s];
        // Opened even for an empty seat, which then holds just its dead flag; the seats after it
        // keep their place in the list.
        h.begin_list();
        if (p && p->mover) MoverBits::add_mover(h, *p->mover);
        if (p) h.add_int(p->hp).add_int(p->MAX_HP).add_int(p->shield_hp).add_int(p->tower_hp);
        h.add_int(g.player_dead(static_cast<int>(s)) ? 1 : 0);
        h.end_list();
    }
    h.end_list().begin_list();
    for (const Creature* c : g.state().creatures) {
        // An empty slot still gives an empty list, so creatures are compared position by position.
        h.begin_list();
        if (c && c->mover) MoverBits::add_mover(h, *c->mover);
        if (c) h.add_int(c->creature_hp).add_int(c->owner_player_index);
        h.end_list();
    }
    h.end_list().begin_list();
    // These counts are the ones setup last put on each bar. A bar filled with other spells on one
    // peer changes the hash even where the units agree, so every peer must refill its bars at the
    // same points.
    for (const SpellbookPanel* panel : g.state().spellbook_panels) {
        h.begin_list().add_int(static_cast<int64_t>(panel->charges_remaining.size()));
        for (int c : panel->charges_remaining) h.add_int(c);
        h.end_list();
    }
    h.end_list().begin_list();
    for (const auto& entry : g.ports().services->projectile_state(g)) {
        h.begin_list();
        for (int64_t v : entry) h.add_int(v);
        h.end_list();
    }
    h.end_list();
    const Water* water = g.water();
    // Without water two zeros go in, so the entries after them don't shift.
    h.add_int(water ? bits(water->water_y_position) : 0).add_int(water ? bits(water->floor_y_position) : 0);
    h.add_int(bits(g.turns().resolve_timer()))
        .add_int(bits(g.turns().resolve_held()))
        .add_int(bits(g.turns().opening_held()));
    h.add_int(bits(g.state().seq_fire_tick_accum)).add_int(g.state().seq_fire_remaining);
    if (const PixelTerrain* t = g.pixel_terrain(); t && t->terrain_image) h.add_bytes(t->terrain_image->bytes());
    else h.add_bytes(std::string_view());
    // The lasting tables join only where a combat side keeps them.
    if (const std::vector<int64_t> lasting = g.ports().services->lasting_state(g); !lasting.empty()) {
        h.begin_list();
        for (int64_t v : lasting) h.add_int(v);
        h.end_list();
    }
    h.end_list();
    return h.finish();
}

void StateHasher::rest_values(const Game& g, std::vector<int64_t>& out) {
    const auto bits = MoverBits::bits;
    // Velocity goes in beside position, so a unit caught at the turning point of its path, or
    // about to move, does not read as resting. Exact bits make even the slightest drift count as a
    // change.
    const auto add_mover = [&](const PixelMover& m) {
        out.insert(out.end(), {bits(m.pos_x), bits(m.pos_y), bits(m.vel_x), bits(m.vel_y), MoverBits::flags(m)});
    };
    // Emptied first, so a caller can pass the same vector each tick.
    out.clear();
    out.push_back(static_cast<int>(g.turns().phase()));
    out.push_back(g.turns().seat());
    for (const Player* p : g.state().players) {
        if (!p) continue;
        if (p->mover) add_mover(*p->mover);
        out.push_back(p->hp);
    }
    for (const Creature* c : g.state().creatures) {
        if (!c) continue;
        if (c->mover) add_mover(*c->mover);
        out.push_back(c->creature_hp);
    }
    // One number stands for all projectiles here, where full takes the values of each.
    out.push_back(static_cast<int64_t>(g.ports().services->live_projectiles(g)));
    if (const Familiars* familiars = g.familiars()) {
        for (const Familiars::SeatState& st : familiars->states()) {
            if (st.shown) {
                out.push_back(st.shown->x);
                out.push_back(st.shown->y);
            } else {
                // A hidden familiar gives one value instead of two, so its appearing or vanishing
                // changes the length of the list as well.
                out.push_back(-1);
            }
        }
    }
}

int64_t StateHasher::rest(const Game& g) {
    std::vector<int64_t> values;
    rest_values(g, values);
    return DetHasher::hash_ints(values);
}

int64_t StateHasher::land(const Game& g) {
    const PixelTerrain* t = g.pixel_terrain();
    // A picture that is there but empty counts as none.
    if (!t || !t->terrain_image || t->terrain_image->empty()) return 0;
    return DetHasher::hash_bytes(t->terrain_image->bytes());
}

}  // namespace qel
