/*
 * Relays a starting match's calls to private members of the screen, which names this class a
 * friend.
 */
#include "MatchScreenViews.h"

#include "MatchScreen.h"

namespace qel {

void MatchScreenViews::backdrop_changed(const Game& g) { _screen._follow_backdrop(g); }

void MatchScreenViews::picture_replay_begins(Game& g, const nlohmann::json& data) {
    _screen._add_picture_player(g, data);
}

// Goes straight to the stages, with no screen method between.
void MatchScreenViews::match_opens(Game& g) { _screen._stages.maybe_show_intro(g); }

void MatchScreenViews::log_replay_begins(Game& g) { _screen._add_resim_bar(g); }

}  // namespace qel
