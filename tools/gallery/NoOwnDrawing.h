#pragma once
// The spells that draw nothing of their own in the gallery's match, each with
// why: they show only on the caster's body, which the pixel check leaves
// out, or are hidden by the smoke rules from the view the check counts, or
// draw nothing at all. A
// spell named here that does change the frames counts as drawn like any
// other; one that does not is reported with its reason, not as a miss.

namespace qel {

class NoOwnDrawing {
public:
    // Why the spell of that id draws nothing in the gallery's match; null for every other spell.
    static const char* reason(int spell_id);
};

}  // namespace qel
