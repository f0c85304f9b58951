#pragma once
// The aim indicators, the slab preview and the shields' looks of a running
// match: what each reads of the match per frame, and their making when the
// match screen starts. Every read is a pure query of the match.

#include <vector>

#include "presentation/AimIndicators.h"
#include "presentation/ShieldLooks.h"
#include "presentation/SlabPreview.h"

namespace qel {

class Combat;
class Game;
class Node;

class GameIndicators {
public:
    static AimView aim_view(const Game& game, const Combat& combat);
    static SlabPreview::View slab_view(const Game& game, const Combat& combat);
    // A following shield fades with its owner as the match's smoke view shows it.
    static std::vector<ShieldLooks::Sprite> shields(const Game& game, const Combat& combat);
    // The indicators and the shields' looks join the world; the slab preview
    // joins the match itself, named "SlabPreview".
    static void attach(Game& game, Combat& combat, Node& world);
};

}  // namespace qel
