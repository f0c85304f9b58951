#pragma once
// The layered look of a wendrel whose outfit has no classic parts: separate
// pictures for body, face, mouth, hat and hair, neck, hands and feet, each
// at half size around its base offset, the hands trading places in the
// drawing order as the figure turns, the limbs swinging while it walks. A
// missing foot picture falls back to the default feet; a missing other piece
// is hidden. Every piece but the mouth is drawn in shades of the outfit's
// four colours through the layered colour shader (plain without it).

#include <array>
#include <string>

#include "platform/gfx/Node2D.h"
#include "platform/gfx/SpriteNode.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/OwnedPictures.h"

namespace qel {

class Outfit;
class TextureRegistry;

class LayeredFigure : public Node2D {
public:
    static constexpr float SCALE = 0.5f;
    static constexpr double WALK_PHASE_SPEED = 20.0;
    static constexpr int WALK_AMP_DIVISOR = 4;
    static constexpr const char* LEFT_FOOT_PICTURE = "Character Sprites/Characters/Player Feet/Left Foot.png";
    static constexpr const char* RIGHT_FOOT_PICTURE = "Character Sprites/Characters/Player Feet/Right Foot.png";

    // In the order they are made.
    enum Part { LEFT_HAND = 0, BODY, NECK, FACE, MOUTH, HAT_HAIR, RIGHT_HAND, LEFT_FOOT, RIGHT_FOOT, PART_COUNT };
    static Vector2 base_offset(Part p);

    explicit LayeredFigure(TextureRegistry& textures);

    // Pictures from the outfit (a mouth drawn at random from its mouths).
    void build(const Outfit& outfit);
    // Mirrors the figure and orders the hands for the shown facing.
    void face(bool right);
    // One limb-motion step: the walk swings the limbs, standing returns them.
    void walk(double step, bool moving, double size);
    // In a tower's window: only the face, hat and hair and neck, at `centre`,
    // mirrored when the wendrel faces left. `out_of_window` puts the figure back.
    void in_window(Vector2 centre, bool facing_right);
    void out_of_window();
    static constexpr int WINDOW_Z = 2;

    SpriteNode* sprite(Part p) const { return _sprites[p]; }
    const std::string& current_mouth_texture() const { return _mouth; }
    // The outfit colours the pieces are shaded with.
    const ClassicRecolour::Palette& palette() const { return _palette; }
    double walk_phase = 0;

private:
    void _place();

    TextureRegistry& _textures;
    OwnedPictures _pictures;
    std::array<SpriteNode*, PART_COUNT> _sprites{};
    std::array<bool, PART_COUNT> _has{};
    bool _windowed = false;
    std::string _mouth;
    ClassicRecolour::Palette _palette;
    bool _right = true;
    double _swing = 0;
};

}  // namespace qel
