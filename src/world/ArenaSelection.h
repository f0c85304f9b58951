#pragma once
// Choosing the arena in force on the registry by what a match or a recording
// names: a classic type (0 to 10; type 6 has no entry of its own and is built
// on the sky castles'), or the arena in force at start, before anything was
// selected (its name and no record).

#include <string_view>

namespace qel {

class MapRegistry;

class ArenaSelection {
public:
    static constexpr int MAX_TYPE = 10;
    static constexpr std::string_view DEFAULT_MAP = "Grassy Hills";

    // The type's entry and record in force, the record naming the type; false,
    // and nothing changed, for another type.
    static bool select_type(MapRegistry& reg, int type);
    static void select_default(MapRegistry& reg);
};

}  // namespace qel
