#pragma once
// The spellbooks the seats play: the starter book (a replay's recorded one, a
// lesson's list, the saved book offline, else the Arcane book), each seat's
// own book (a roster's, a draft's, a computer player's) and the paths of this
// machine's own book, which a recording stores so its replay plays the same.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Spell.h"

namespace qel {

class Game;

class SeatBooks {
public:
    explicit SeatBooks(Game& game) : _game(game) {}

    // The seat's own book, else the starter book.
    SpellList loadout_of(int seat) const;
    // Each seat's own book as spell ids (empty: the starter book).
    std::vector<std::vector<int64_t>> loadout_ids() const;
    // Gives the seats their books by id; a roster's pass each seat's vouched
    // role, recorded lists were checked when recorded. The bars follow.
    void set_player_loadouts(const std::vector<std::vector<int64_t>>& lists,
                             const std::vector<std::string>* roles = nullptr);
    void load_player_loadout();
    // Online: each seat brings its roster entry's book (or its drafted arena book).
    void load_online_loadouts();
    // The record paths of this machine's own book, as a recording stores them.
    const std::vector<std::string>& own_paths() const { return _own_paths; }

private:
    Game& _game;
    std::vector<std::string> _own_paths;
};

}  // namespace qel
