/*
 * Nine sprites, one for each Part, are filled by build and then posed by face and walk, which both
 * end in _place. What they share is the facing, the swing and the record of which parts have a
 * picture. in_window overrides visibility, position, flip and z directly, while face and walk do
 * not check for the window, so in_window has to come after them in a frame; out_of_window restores
 * the normal pose.
 */
#include "presentation/LayeredFigure.h"

#include <algorithm>
#include <numbers>

#include "core/DetMath.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/LookShaders.h"
#include "units/Outfit.h"

namespace qel {

namespace {

constexpr const char* NAMES[LayeredFigure::PART_COUNT] = {"LeftHand", "Body",      "Neck",     "Face",     "Mouth",
                                                          "HatHair",  "RightHand", "LeftFoot", "RightFoot"};
// Keys into the outfit's pictures, in the order of Part like the names above. The mouth has none
// because build takes its path from the random choice.
constexpr const char* KEYS[LayeredFigure::PART_COUNT] = {"left_hand", "body",       "neck",      "face",      "",
                                                         "hat_hair",  "right_hand", "left_foot", "right_foot"};

}  // namespace

Vector2 LayeredFigure::base_offset(Part p) {
    static const Vector2 OFFSETS[PART_COUNT] = {{8, 3},   {-1, 7}, {0, 0},   {0, -6}, {4, 1},
                                                {0, -19}, {-5, 3}, {-3, 12}, {3, 12}};
    return OFFSETS[p];
}

LayeredFigure::LayeredFigure(TextureRegistry& textures)
    : Node2D("LayeredFigure"), _textures(textures), _pictures(textures) {
    for (int i = 0; i < PART_COUNT; ++i) {
        _sprites[i] = make_child<SpriteNode>(NAMES[i]);
        _sprites[i]->set_scale({SCALE, SCALE});
        _sprites[i]->hide();
    }
}

void LayeredFigure::build(const Outfit& outfit) {
    _mouth = outfit.get_random_mouth();
    // Every piece but the mouth in shades of the outfit's colours; without
    // the shader (its loader logs the missing file once) they draw plain.
    _palette = ClassicRecolour::Palette::of(outfit.primary_color, outfit.secondary_color, outfit.hair_color,
                                            outfit.skin_color);
    const ShaderMaterial colours = LookShaders::layered_colour(_palette);
    const bool shaded = ShaderRegistry::shared().is_valid(colours.shader);
    for (int i = 0; i < PART_COUNT; ++i) {
        std::string path;
        if (i == MOUTH) path = _mouth;
        else if (auto it = outfit.pictures.find(KEYS[i]); it != outfit.pictures.end()) path = it->second;
        TextureHandle t = _pictures.get(path);
        // Only the feet have a fallback, tried when the outfit names no picture and also when the
        // named one fails to load.
        if (!t.valid() && (i == LEFT_FOOT || i == RIGHT_FOOT))
            t = _pictures.get(i == LEFT_FOOT ? LEFT_FOOT_PICTURE : RIGHT_FOOT_PICTURE);
        SpriteNode* s = _sprites[i];
        // Kept for the window methods, which change visibility and must not show a sprite without
        // a picture.
        _has[i] = t.valid();
        if (!t.valid()) {
            s->set_texture(TextureHandle{});
            s->hide();
            continue;
        }
        s->set_texture(t, Vector2{static_cast<float>(_textures.width(t)), static_cast<float>(_textures.height(t))});
        // The mouth, or every piece when the shader is not valid, gets an empty material, which
        // also drops one left by an earlier build.
        s->set_material(shaded && i != MOUTH ? std::optional<ShaderMaterial>(colours) : std::nullopt);
        s->show();
    }
    _place();
}

void LayeredFigure::face(bool right) {
    _right = right;
    for (SpriteNode* s : _sprites) s->set_flip_h(!right);
    // The rear hand just behind the body, the front hand over everything, then the feet.
    SpriteNode* rear = right ? _sprites[LEFT_HAND] : _sprites[RIGHT_HAND];
    SpriteNode* front = right ? _sprites[RIGHT_HAND] : _sprites[LEFT_HAND];
    // Taking the rear hand out from before the body moves the body down one place, hence the 1.
    // With the hand at 0 and the body at 1 the target is 0; with the hand at 6 it is 1, and the
    // body shifts to 2.
    move_child(rear, _sprites[BODY]->index_in_parent() -
                         (rear->index_in_parent() < _sprites[BODY]->index_in_parent() ? 1 : 0));
    move_child(front, -1);
    move_child(_sprites[LEFT_FOOT], -1);
    move_child(_sprites[RIGHT_FOOT], -1);
    _place();
}

void LayeredFigure::in_window(Vector2 centre, bool facing_right) {
    _windowed = true;
    for (int i = 0; i < PART_COUNT; ++i) {
        SpriteNode* s = _sprites[i];
        const bool shown = _has[i] && (i == FACE || i == HAT_HAIR || i == NECK);
        s->set_visible(shown);
        if (!shown) continue;
        // Heights are kept relative to the face, which sits at the centre: the hat and hair go to
        // -19 + 6 = -13 and the neck to 0 + 6 = 6. Sideways offsets are dropped.
        const float dy = base_offset(static_cast<Part>(i)).y - base_offset(FACE).y;
        s->set_position({centre.x, centre.y + dy});
        s->set_flip_h(!facing_right);
        s->set_z_index(WINDOW_Z);
    }
}

void LayeredFigure::out_of_window() {
    if (!_windowed) return;
    _windowed = false;
    for (int i = 0; i < PART_COUNT; ++i) {
        _sprites[i]->set_visible(_has[i]);
        _sprites[i]->set_z_index(0);
    }
    // Flips and positions come back from the facing last given to face, not from the one the
    // window used.
    face(_right);
}

void LayeredFigure::walk(double step, bool moving, double size) {
    if (!moving) {
        walk_phase = 0;
        _swing = 0;
    } else {
        walk_phase += WALK_PHASE_SPEED * step;
        // One subtraction is enough while a step stays under about 0.31 seconds, a full turn at
        // this speed.
        if (walk_phase > 2 * std::numbers::pi) walk_phase -= 2 * std::numbers::pi;
        // A size of 64 swings the limbs by up to 16 either way.
        _swing = DetMath::sin(walk_phase) * (size / WALK_AMP_DIVISOR);
    }
    _place();
}

// Poses are worked out as if facing right, then x is mirrored by the sign. With a swing of 8
// facing right, the left foot goes from (-3, 12) to (5, 8) and the right foot to (-5, 12),
// unlifted. The front hand moves with the left foot and the rear hand with the right foot.
void LayeredFigure::_place() {
    const float sign = _right ? 1.0f : -1.0f;
    const float h = static_cast<float>(_swing);
    // A limb only rises while it swings forward.
    auto swing = [](float x, float lift) { return Vector2{x, -std::max(0.0f, x) * lift}; };
    for (int i = 0; i < PART_COUNT; ++i) {
        Vector2 w{0, 0};
        const bool rear_hand = (i == LEFT_HAND) == _right;
        if (i == LEFT_HAND || i == RIGHT_HAND) w = swing(rear_hand ? -h : h, 0.25f);
        if (i == LEFT_FOOT) w = swing(h, 0.5f);
        if (i == RIGHT_FOOT) w = swing(-h, 0.5f);
        const Vector2 b = base_offset(static_cast<Part>(i));
        _sprites[i]->set_position({(b.x + w.x) * sign, b.y + w.y});
    }
}

}  // namespace qel
