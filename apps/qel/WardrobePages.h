#pragma once
// The wendrel side of the hub: the "Wendrel" tab embeds the wendrel editor,
// and every save sends the new outfit to the lobby and asks for the
// player's profile again. Installing also ties the outfit unlocks to the
// lobby connection and the game connection.

namespace qel {

class WardrobePages {
public:
    static void install();
};

}  // namespace qel
