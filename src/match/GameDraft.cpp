// The match side of the in-match spell draft: whether a match drafts, making
// the draft and its screen, holding the first turn and the lockstep go until
// it is done, and giving every seat its drafted book.

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

std::string Game::draft_mode() const { return GameSettings::draft_mode(game_settings_record); }

bool Game::_draft_wanted() const {
    if (draft_mode().empty() || watching || replaying || input_replay_active) return false;
    if (GameSettings::has(game_settings_record, "tutorial")) return false;
    if (GameSettings::flag_of(game_settings_record, "sandbox", false)) return false;
    return seat_count() >= 2;
}

void Game::_begin_draft() {
    const auto make = rules().draft_make;
    if (draft_node || !make) return;
    const bool host = !online || connection->is_server();
    std::unique_ptr<Node> node = make(*this, draft_mode(), seat_count(), host);
    auto* draft = dynamic_cast<MatchDraft*>(node.get());
    if (!draft) {
        Log::error("Draft: the draft maker made no draft; the match plays its own books");
        return;
    }
    add_child(std::move(node));
    draft_node = draft;
    if (show_draft_screen) show_draft_screen(*this, *draft);
    if (!online) {
        _draft_started = true;
        draft->start();
    }
}

bool Game::_draft_holds_go() {
    if (!draft_node || draft_node->is_done()) return false;
    if (!_draft_started) {
        _draft_started = true;
        Log::info("Lockstep: every seat is ready - the draft begins");
        draft_node->start();
    }
    return !draft_node->is_done();
}

void Game::_draft_finished(const std::vector<std::vector<int64_t>>& lists) {
    _set_player_loadouts(lists);
    _refresh_spellbook(current_player_index_v);
    if (maybe_show_intro) maybe_show_intro(*this);
    if (online && connection->is_server() && !_go) {
        Log::info("Lockstep: the books are drafted - go");
        connection->send_call(0, "net_go", nlohmann::json::array());
        net_go();
    }
}

}  // namespace qel
