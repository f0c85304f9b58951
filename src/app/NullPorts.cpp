/*
 * Holds the notes by which the null ports explain themselves, and the empty rule hooks of a
 * controller run alone. Each note gives a name, a reason and an empty known gap, which marks the
 * neutral answer as final.
 */
#include "app/NullPorts.h"

namespace qel {

NullPortNote NullConnection::null_port() const {
    return {"NullConnection", "one machine plays every seat: no peer, this machine serves", ""};
}

NullPortNote NullMatchServices::null_port() const {
    return {"NullMatchServices", "the controller's own rules alone: no combat side makes shots or lasting pieces", ""};
}

NullPortNote NullMatchLobby::null_port() const {
    return {"NullMatchLobby", "no lobby holds the match: no ranked verdict to report or leave", ""};
}

NullPortNote SilentPresentation::null_port() const {
    return {"SilentPresentation", "nothing is drawn or heard: no flight sound and no bank sound", ""};
}

NullPortNote NullMatchViews::null_port() const {
    return {"NullMatchViews", "no screen: no backdrop, replay player, get-ready stage or re-simulation bar", ""};
}

// The hooks leave the game and the minion they are handed untouched.
void NullMatchRuleHooks::minion_fired(Game&, Creature&, Vec2, Vec2, double) {}
void NullMatchRuleHooks::minion_aim_cancelled(Game&, Creature&) {}
void NullMatchRuleHooks::minion_exploded(Game&, Vec2, int, Creature&) {}
bool NullMatchRuleHooks::zombie_monkeys(const Game&) const { return false; }
void NullMatchRuleHooks::auto_select_gate(Game&) {}
void NullMatchRuleHooks::send_snapshots(Game&) {}

NullPortNote NullMatchRuleHooks::null_port() const {
    // The adjacent literals join into one reason. The note keeps only views, so its texts must
    // outlive the call, as literals do.
    return {"NullMatchRuleHooks",
            "a controller run alone: minions cast nothing, zombie monkeys never hop, no Gate offered by itself, "
            "early watchers get no snapshot",
            ""};
}

}  // namespace qel
