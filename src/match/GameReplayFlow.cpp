// Loading the match screen anew: the site's fresh match when the root bound
// one, else the tree's own reload.

#include "match/Game.h"
#include "platform/scene/SceneTree.h"

namespace qel {

void Game::_reload_screen() {
    ++screen_reloads;
    if (_ports.reload_screen) _ports.reload_screen();
    else if (SceneTree* t = tree()) t->reload_current_scene();
}

}  // namespace qel
