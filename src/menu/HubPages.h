#pragma once
// The hub's pages that other parts of the game provide: practice and
// lessons, achievements, progression, the wendrel and spellbook editors,
// the arena run draft. Each is made by a factory the owning part installs;
// until one is installed the page is empty.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Signal.h"

namespace qel {

class Control;

class HubPages {
public:
    using Factory = std::function<std::unique_ptr<Control>(const nlohmann::json& context)>;
    // Names of ours: "practice", "learn", "achievements", "progression",
    // "wendrel", "spellbook", "arena_draft", "profile_achievements",
    // "profile_progression".
    static void install(const std::string& page, Factory factory);
    static bool installed(const std::string& page);
    // The page, or an empty control when no factory is installed.
    static std::unique_ptr<Control> make(const std::string& page, const nlohmann::json& context = {});
    static void reset();
    // A page the hub shows saved what it edits (the page's name); the hub
    // acts on it.
    static Signal<const std::string&>& saved();
};

}  // namespace qel
