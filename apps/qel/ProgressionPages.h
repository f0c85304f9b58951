#pragma once
// The hub's progression pages: the spellbook editor (its Spellbook tab) and
// the ranked arena run draft (opened on the hub's arena layer).

#include <functional>

namespace qel {

class ProgressionPages {
public:
    // close_arena: closes the hub's arena layer (the run is done).
    static void install(std::function<void()> close_arena);
};

}  // namespace qel
