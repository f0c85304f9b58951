#pragma once
// The named null objects of the match's ports. The root binds one only where
// a match profile names the port; each says why through its marker, and one
// that stands in for an answer still to be built carries the title of the
// work that builds it (the port table test lists those).

#include "app/NullPortMarker.h"
#include "match/MatchLobby.h"
#include "match/MatchSeams.h"

namespace qel {

// A match on one machine: no peer, no lockstep calls, this machine serves.
class NullConnection : public GameConnection, public NullPortMarker {
public:
    NullPortNote null_port() const override;
};

// No lobby holds the match: nothing ranked to report or leave.
class NullMatchLobby : public MatchLobby, public NullPortMarker {
public:
    NullPortNote null_port() const override;
};

// A routine slot of the match (a factory, a callback) the root leaves empty
// on purpose: the match's own neutral path runs. The note names the slot.
class EmptySlot : public NullPortMarker {
public:
    EmptySlot(std::string_view name, std::string_view reason, std::string_view known_gap = {})
        : _note{name, reason, known_gap} {}
    NullPortNote null_port() const override { return _note; }

private:
    NullPortNote _note;
};

// Titles of the work that binds a port answered by a stand-in today.
namespace KnownGaps {
inline constexpr std::string_view MATCH_WHOLE =
    "The match, whole: every rule, seat, book and netplay step reaches the shipped program";
inline constexpr std::string_view LOOKS_WHOLE =
    "The match, whole: every look, effect and sound on screen in the shipped client";
inline constexpr std::string_view SCREENS_WHOLE =
    "The client's screens, whole: menu to match at every window size, rebinding, achievements and profile "
    "pages, the HUD's rules";
}  // namespace KnownGaps

}  // namespace qel
