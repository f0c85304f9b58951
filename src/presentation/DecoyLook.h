#pragma once
// What a decoy minion shows: a copy of its summoner's figure, taken once
// when the decoy first appears (later changes of the figure are not
// followed). The copy is a child of the minion's look named "DecoyLook";
// the minion's own bubble and picture are hidden, its ground marker stays.
// Each frame the copy mirrors itself when the decoy shows the other facing
// than the one copied, and moves the copied hands and feet in a wendrel's
// walk. Only pictures: the decoy's rules (its tag and facing) are the
// behaviour's.

#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/WendrelLook.h"

namespace qel {

class Creature;
class MinionLook;
class Player;
class SpriteNode;

class DecoyLook : public Node2D {
public:
    static constexpr const char* NAME = "DecoyLook";
    static constexpr const char* TAG = "decoy_of";
    // The copied limbs walk as a 32 px wendrel's do, whatever either's size.
    static constexpr int WALK_SIZE = 32;

    // The copy for a minion that bears the decoy tag, made on its look from
    // the seat's figure (nothing of it copied when the figure is not shown);
    // null for any other minion or when the look already has its copy.
    static DecoyLook* dress(MinionLook& look, Creature& minion, const WendrelLook* figure, const Player* wendrel);

    struct Limb {
        SpriteNode* copy = nullptr;
        WendrelLook::Piece piece = WendrelLook::STAFF;
        Vector2 rest;  // the copy's place with the limb's own offset taken out
    };

    bool copied_facing_right() const { return _copied_facing; }
    const std::vector<Limb>& limbs() const { return _limbs; }
    size_t copied_pieces() const { return _pieces; }
    double phase = 0.0;

    // One displayed frame: the mirror and the walk.
    void follow(double delta);

protected:
    void on_process(double delta) override { follow(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    explicit DecoyLook(Creature& minion);
    void _copy(const WendrelLook& figure, const Player& wendrel);

    ObjectRef<Creature> _minion;
    bool _copied_facing = true;
    std::vector<Limb> _limbs;
    size_t _pieces = 0;
    double _prev_x = 0.0;
    bool _bubble = false;
    float _bubble_radius = 0.0f;
    Color _bubble_colour;
};

}  // namespace qel
