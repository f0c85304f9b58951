/*
 * Runs the draft from its creation to the opening of the match. begin makes the node, start
 * follows at once offline or from holds_go online, and finished hands out the books.
 */
#include "match/DraftPhase.h"

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

bool DraftPhase::holds_ticks() const { return _node && !_node->is_done(); }

std::string DraftPhase::mode() const { return GameSettings::draft_mode(_game.setup().settings); }

// Two seats are the minimum, and watched or replayed matches, lessons and sandboxes have no draft.
bool DraftPhase::wanted() const {
    const Game& g = _game;
    if (mode().empty() || g.watching() || g.replaying() || g.log_replay().active()) return false;
    if (GameSettings::has(g.setup().settings, "tutorial")) return false;
    if (GameSettings::flag_of(g.setup().settings, "sandbox", false)) return false;
    return g.seat_count() >= 2;
}

// A second call does nothing while a node is set. The match owns the node and _node merely points
// at it. The screen is attached before start, so offline it is there from the first step.
void DraftPhase::begin() {
    Game& g = _game;
    const auto make = g.rules().draft_make;
    if (_node || !make) return;
    const bool host = !g.online() || g.ports().connection->is_server();
    std::unique_ptr<Node> node = make(g, mode(), g.seat_count(), host);
    auto* draft = dynamic_cast<MatchDraft*>(node.get());
    if (!draft) {
        Log::error("Draft: the draft maker made no draft; the match plays its own books");
        return;
    }
    g.add_child(std::move(node));
    _node = draft;
    if (_screen) _screen(g, *draft);
    if (!g.online()) {
        _started = true;
        draft->start();
    }
}

// The first call starts the draft. Asking is_done again afterwards means a draft that finishes
// within start holds nothing up.
bool DraftPhase::holds_go() {
    if (!_node || _node->is_done()) return false;
    if (!_started) {
        _started = true;
        Log::info("Lockstep: every seat is ready - the draft begins");
        _node->start();
    }
    return !_node->is_done();
}

// The books are set first because the spell bar and the opening views follow them. The host sends
// the go just once, guarded by started().
void DraftPhase::finished(const std::vector<std::vector<int64_t>>& lists) {
    Game& g = _game;
    g.books().set_player_loadouts(lists);
    g.spell_bars().refresh_spellbook(g.turns().seat());
    g.ports().views->match_opens(g);
    if (g.online() && g.ports().connection->is_server() && !g.lockstep_session().started()) {
        Log::info("Lockstep: the books are drafted - go");
        g.ports().connection->send_call(0, "net_go", nlohmann::json::array());
        g.lockstep_session().go();
    }
}

}  // namespace qel
