/*
 * Looks a spell id up in a fixed table and gives the reason stored there, or null when the id is
 * not listed.
 */
#include "NoOwnDrawing.h"

namespace qel {

namespace {

struct Reason {
    int id;
    const char* why;
};

constexpr Reason REASONS[] = {
    {71, "it changes only the caster (a lich's head), and the caster's body is left out of the check"},
    {119, "it ends cooldowns and gives charges back; it draws nothing"},
    {179, "it only tints the caster, whose body is left out of the check; its aura shows once the wendrel flies"},
    {197,
     "the wisp hides from every other side until it strikes, and the shared screen turns to the next seat's view as "
     "the turn passes, before the moments the check counts (it shows at the cast)"},
};

}  // namespace

// The text is a string literal: it stays valid for the whole run and must not be freed.
const char* NoOwnDrawing::reason(int spell_id) {
    for (const Reason& r : REASONS)
        if (r.id == spell_id) return r.why;
    return nullptr;
}

}  // namespace qel
