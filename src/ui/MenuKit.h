#pragma once
// What every menu screen lays itself out with beside the kit's widgets: the
// spacing all screens keep, the card a screen's content stands on, and the
// arena icons the lists show.

#include <memory>
#include <string>
#include <string_view>

#include "ui/UiKit.h"

namespace qel {

class Node;
class TextureRect;
class VBoxContainer;

class MenuKit {
public:
    // From the window's edge to a screen's panels.
    static constexpr int MARGIN = 24;
    // Between the blocks of a screen (tab row, panels) and inside a card's edge.
    static constexpr int GAP = 14;
    // Between the rows of a list or form.
    static constexpr int ROW_GAP = 8;
    // The widest a single column (login, dialogs) and a hub page grow.
    static constexpr float COLUMN_WIDTH = 440.0f;
    static constexpr float PAGE_WIDTH = 1100.0f;

    // A card of the kit's fill, GAP inside its edge, holding a column of
    // rows ROW_GAP apart; answers the column the card's content goes in.
    static VBoxContainer* card(Node* parent, std::string name, Color fill = UiKit::CARD);
    // The arena's icon at `side` units square; the empty frame for an arena
    // without one (named "MapIcon" either way).
    static std::unique_ptr<TextureRect> map_icon(std::string_view map_name, float side = 40.0f);
};

}  // namespace qel
