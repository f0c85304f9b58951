/*
 * Decides whether a tick may be held, as a chain of refusals: the match's mode, the seat and
 * phase, the sample, the rest watch, then whatever is still in flight or pending. One failed
 * condition means the tick is played.
 */
#include "match/IdleFreeze.h"

#include "match/Game.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

bool sample_is_still(const nlohmann::json& s) {
    if (!s.is_array() || s.size() < 6) return false;
    for (int i = 0; i < 3; ++i)
        if (!s[static_cast<size_t>(i)].is_number() || s[static_cast<size_t>(i)].get<double>() != 0.0) return false;
    // Entries 3 and 4 are not looked at, so [0,0,0,412,300,[]] is still, while one command in the
    // last list makes it active.
    return s[5].is_array() && s[5].empty();
}

}  // namespace

bool IdleFreeze::skippable(const nlohmann::json& sample) {
    Game& g = _game;
    if (!g.hold().freeze_enabled() || !g.game_started() || g.state().game_over || g.log_replay().active() ||
        g.replaying() || g.watching())
        return false;
    const TurnMachine& turns = g.turns();
    if (turns.opening() || g.is_bot(turns.seat())) return false;
    if (turns.phase() == TurnPhase::MOVE) {
        if (g.click_mode() != Game::NO_MODE) return false;
    } else if (turns.phase() != TurnPhase::AIM) {
        return false;
    }
    if (!sample_is_still(sample)) return false;
    if (!_rest.rested(g, REST_TICKS)) return false;
    MatchServices& s = g.svc();
    if (s.live_projectiles(g) > 0) return false;
    if (SceneTree* t = g.tree(); t && t->has_group("resolve_holders")) return false;
    return s.monkey_throws_pending(g) == 0;
}

}  // namespace qel
