#pragma once
// What one cast did, read from its run and the same match's run without the
// cast: how it resolved, what it drew where it acted (pixels changed against
// the match without it), which sounds it started, which null objects it
// reached, what was logged; one JSON line per spell.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GallerySpells.h"
#include "SpellCast.h"

namespace qel {

// A port the window profile's root answers with a null object.
struct NullAnswer {
    std::string port;
    std::string name;
    std::string reason;
    std::string known_gap;
    // The window profile names it (a neutral answer chosen on purpose).
    bool listed = false;
};

struct CastReport {
    // Changed pixels (of the shrunk frames) a moment needs to count as drawn.
    static constexpr int DRAWN_PIXELS = 12;

    bool resolved = false;
    bool drew = false;
    // Drew nothing, and the spell draws nothing of its own in this match (`drawn.none_of_its_own` says why).
    bool none_of_its_own = false;
    bool sounded = false;
    // The record or the classic bank names a sound the cast should make.
    bool names_sound = false;
    // Null-answered ports the cast reached that the profile does not list.
    std::set<std::string> unlisted_calls;
    nlohmann::json line;

    static CastReport of(const GallerySpell& spell, const CastRun& cast, const CastRun& without,
                         const std::vector<NullAnswer>& nulls);
    // "the turn ended", "resolve timed out", ...
    static const char* how(CastOutcome outcome);
    // The sounds a record or the classic bank names for the spell.
    static std::vector<std::string> named_sounds(const Spell& spell);
};

}  // namespace qel
