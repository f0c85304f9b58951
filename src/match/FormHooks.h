#pragma once
// The flame form's match rules, installed once at start-up by the library
// that owns them; unset, a match plays as one where no seat takes the form.

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"

namespace qel {

class Creature;
class Game;
class MatchCombat;

struct FormHooks {
    // The first turn start: the seats due the form take it.
    static inline void (*apply)(Game& game) = nullptr;
    static inline bool (*due)(const Game& game, int seat) = nullptr;
    // A map-wide rain takes the sky volley; true when it did.
    static inline bool (*map_rain)(Game& game, MatchCombat& combat, int seat, const Spell& spell) = nullptr;
    // The wendrel's share of a hit once its dragon took its own.
    static inline int (*split)(Game& game, int seat, int amount) = nullptr;
    static inline void (*on_summoned)(Game& game, Creature& c, const Spell& spell, int seat) = nullptr;
    static inline std::optional<nlohmann::json> (*look)() = nullptr;
    // Canonical entries of the form's state for the full state hash (empty: none).
    static inline std::vector<int64_t> (*state)(const Game& game) = nullptr;
};

}  // namespace qel
