#pragma once
// A wendrel's staff item effect in the match: a world-space node of the
// effects layer that follows the wendrel's drawn position and offers the
// staff effect what it needs of its wearer. Only the orb, glow and beam items
// have one; the seat's outfit names the item.
#include "presentation/StaffEffects.h"

namespace qel {

class Game;
class Player;

class WendrelStaff : public Node2D, public StaffWearer {
public:
    WendrelStaff(Game& game, int seat);
    // The staff item the seat's outfit wears (0 without one); the beam in the arcane form.
    static int item_of(const Player& p);
    // A node for the seat when its item has an effect; null otherwise.
    static std::unique_ptr<WendrelStaff> make(Game& game, int seat);
    StaffEffects* effects() const { return _fx; }
    // Follows the wendrel; frees itself when its seat's wendrel is gone.
    void follow();

    Vector2 staff_limb() const override;
    float character_size() const override;
    bool shown_facing_right() const override;
    std::optional<Color> secondary_colour() const override;
    bool wearer_visible() const override;
    bool unseen() const override;
    bool mounted() const override;
    const PixelTerrain* terrain() const override;
    int seat() const override { return _seat; }
    Vector2 centre_world() const override;
    Node* unit_layer() const override { return parent(); }

private:
    Player* _player() const;
    Game& _game;
    int _seat;
    StaffEffects* _fx = nullptr;
};

}  // namespace qel
