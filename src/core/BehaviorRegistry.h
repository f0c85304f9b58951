#pragma once
// The one table from behaviour names to factories. Content names behaviours
// by text; the subsystems that implement them register their factories at
// start-up by explicit calls (no static initialisers), and objects are made
// from a record's reference when a projectile, minion or shield needs one.
//
// Records keep the name, not the factory: a record may be loaded before every
// factory is registered, and an unknown name only fails (with a logged line)
// when something asks for the object. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SpellBehavior.h"
#include "core/SpellValues.h"

namespace qel {

class BehaviorRegistry {
public:
    using Factory = std::function<std::unique_ptr<SpellBehavior>()>;

    // Longest accepted name; names are letters, digits, "_" and "-".
    static constexpr size_t MAX_NAME = 64;

    static bool valid_name(std::string_view name);

    // Registers or replaces the factory of a name; false (logged) for an
    // invalid name or an empty factory.
    static bool add(BehaviorKind kind, std::string_view name, Factory factory);
    static bool has(BehaviorKind kind, std::string_view name);
    // A new object, or null (logged) when the name is not registered.
    static std::unique_ptr<SpellBehavior> create(BehaviorKind kind, std::string_view name);
    static std::unique_ptr<SpellBehavior> create(BehaviorKind kind, const SpellBehaviorRef& ref) {
        return ref ? create(kind, ref.name) : nullptr;
    }
    // Registered names of a kind, sorted.
    static std::vector<std::string> names(BehaviorKind kind);
    // Forgets every factory (tests).
    static void clear();
};

}  // namespace qel
