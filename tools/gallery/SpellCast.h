#pragma once
// One short gallery match in the window, as the client plays it: the match
// screen the command line opens (built by the root with the window profile)
// on the fixed arena, the first seat's turn taken by this machine's own
// input path (the spell picked as a click on the bar picks it, the pointer
// moved over the arena, the button held and released), the camera held
// still so every frame can be laid over the same match without the cast.
// Every frame from the pick on is kept, shrunk; the match's events, sounds,
// log lines and null-object calls are kept beside them.

#include <map>
#include <string>
#include <vector>

#include "CastWatch.h"
#include "GallerySpells.h"
#include "platform/image/Image.h"
#include "platform/image/RectI.h"

namespace qel {

class GlFrameLoop;
class InputRouter;
class SceneTree;

enum class CastOutcome {
    TURN_ENDED,    // the cast resolved and the turn passed on
    TURN_WENT_ON,  // the cast resolved and gave the seat its turn back
    TIMED_OUT,     // the cast was still resolving when the gallery stopped waiting
    REFUSED,       // the match took no cast (see `detail`)
};

struct CastRun {
    CastOutcome outcome = CastOutcome::REFUSED;
    std::string detail;
    // Frames counted from the pick: the release of the button (-1 none), and
    // the five moments of the contact sheet (before, cast, in flight, burst, after).
    int release = -1;
    std::vector<int> moments;
    // Shrunk frames by their frame from the pick.
    std::map<int, Image> frames;
    // Where the spell acted, in the shrunk frames' pixels (empty: nowhere
    // known), and the caster's own body in it: its pose differs from the
    // match without the cast whatever the spell draws.
    RectI area;
    RectI caster;
    // Sounds started and lines logged; sound frames count from the pick.
    std::vector<HeardSound> sounds;
    std::vector<std::string> errors;
    // Calls that reached each null-answered port from the release on.
    std::map<std::string, int> null_calls;
    // The window was asked to close (the program is told to end): no match follows.
    bool window_closed = false;

    bool resolved() const { return outcome == CastOutcome::TURN_ENDED || outcome == CastOutcome::TURN_WENT_ON; }
};

class SpellCast {
public:
    // The window's size, and the frames shrunk this many times each way.
    static constexpr int WINDOW_WIDTH = 960;
    static constexpr int WINDOW_HEIGHT = 540;
    static constexpr int SHRINK = 3;
    static constexpr int SEED = 7;
    static constexpr int MAP_TYPE = 0;

    // `null_ports`: port -> the null object the window profile's root binds there.
    SpellCast(SceneTree& tree, GlFrameLoop& loop, InputRouter& router, std::map<std::string, std::string> null_ports);

    // The spell picked and cast at the other seat.
    CastRun cast(const GallerySpell& spell);
    // The same match with the same pick and pointer and no cast, its frames
    // kept where `wanted` names them (counted from the pick).
    CastRun without_cast(const GallerySpell& spell, const std::vector<int>& wanted);

private:
    CastRun _play(const GallerySpell& spell, bool casts, const std::vector<int>& wanted);

    SceneTree& _tree;
    GlFrameLoop& _loop;
    InputRouter& _router;
    std::map<std::string, std::string> _null_ports;
};

}  // namespace qel
