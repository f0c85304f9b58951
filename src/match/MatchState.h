#pragma once
// The match's plain state that every peer must agree on: what the full hash
// reads and the rules share (the frame, the verdict, seats and units, sides,
// books, resignations, sequential fire). Plain fields: the controller and its
// collaborators write them in the tick's order, nothing here decides a rule.

#include <cstdint>
#include <vector>

#include "core/Spell.h"

namespace qel {

class Creature;
class Player;
class SpellbookPanel;

struct MatchState {
    // Ticks played since the match began.
    int64_t sim_frame = 0;
    // The verdict: the winning seat, -1 a draw, -2 none yet.
    bool game_over = false;
    int game_winner = -2;
    // Sequential fire: the shots still to leave and the fractional tick carried.
    int seq_fire_remaining = 0;
    double seq_fire_tick_accum = 0.0;
    // Seats (a seat's wendrel, null once gone), their resignations and the minions.
    std::vector<Player*> players;
    std::vector<bool> resigned;
    std::vector<Creature*> creatures;
    // Team play: each seat's side.
    bool team_mode = false;
    std::vector<int> player_teams;
    // Books: the starter book, each seat's own, the bars holding their
    // charges, and the bar of the seat to move.
    SpellList starter_spells;
    std::vector<SpellList> player_loadouts;
    std::vector<SpellbookPanel*> spellbook_panels;
    SpellbookPanel* spell_panel = nullptr;
    // Seats that play the staff form (frozen on the first turn).
    std::vector<bool> staff_flags;
};

}  // namespace qel
