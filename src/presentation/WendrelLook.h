#pragma once
// How a wendrel is drawn: the seat-coloured bubble, then the classic pieces
// of its outfit recoloured with the outfit's colours (glove hand, back foot,
// robe, composed head, front foot, staff hand, back to front), scaled to its
// size, mirrored by the facing it shows. The look reads the unit and writes
// nothing the match reads; a look that is never made leaves the match alone.
//
// The shown facing differs from the simulated one only while a seat aims
// whose aim this machine must not show: the facing from the aim's start is
// held until the aim ends.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/WendrelAdornments.h"
#include "units/Player.h"

namespace qel {

class OutfitAnimator;
class TextureRegistry;
class LayeredFigure;
class TowerPreview;
class TransformPicture;
class WendrelTower;

class WendrelLook : public Node2D {
public:
    static constexpr float DISC_ALPHA = 128.0f / 255.0f;
    static constexpr int ROLLING_STAFF = 54;
    static constexpr int SANCTUARY_SPELL_ID = 91;
    static constexpr int WINDOW_Z = 2;
    static constexpr double WALK_PHASE_SPEED = 20.0;

    struct Pose {
        Vector2 staff, glove, back_foot, front_foot;
        bool operator==(const Pose&) const = default;
    };
    // The limbs at walk angle p for a unit of `size` (whole numbers, arithmetic shifts).
    static Pose pose(double p, int size);
    static Pose rest_pose(int size);
    // In the air: hands rise and feet drop by the vertical speed (px per 1/50 s, down positive).
    static Pose airborne(const Pose& keep, int size, double vy);

    // The six classic sprites, in their drawing order back to front.
    enum Piece { GLOVE = 0, BACK_FOOT, ROBE, HEAD, FRONT_FOOT, STAFF, PIECE_COUNT };

    WendrelLook(Player& player, TextureRegistry& textures);
    ~WendrelLook() override;

    // The unit the look draws (none once it is freed).
    Player* player() const { return _player.get(); }

    // Whether this machine must not show the current seat's aim.
    std::function<bool()> turn_private;
    // How far the match's clock is into its next tick (0 to 1); unset: 0.
    std::function<double()> tick_fraction;
    static constexpr double TICK_RATE = 60.0;

    // Rebuilds every piece from the unit's outfit, size and lich state.
    void apply_outfit();
    // Follows the unit: rebuild when its outfit, size or lich state changed,
    // position, visibility and facing.
    void sync();
    void _refresh_shown_facing();
    bool shown_facing_right() const { return _shown_facing; }
    void _place_original_limbs();
    // One step of the limb motion (walking, the air, the rolling staff),
    // once per tick of the wendrel: "moving" compares tick positions.
    void _update_walk_animation(double step);
    // The birds, sanctuary ring and shield glows the figure carries.
    WendrelAdornments& adornments() { return _adornments; }
    const WendrelAdornments& adornments() const { return _adornments; }
    double walk_phase = 0;
    bool enable_walk_animation = true;
    // In a tower: the head in its window (the whole figure in the sanctuary).
    void _show_face_in_tower_window(const Spell* spell);
    OutfitAnimator* animator() const { return _animator.get(); }
    // The tower picture and its outline, and the transformation's sheet or wings.
    WendrelTower* tower() const { return _tower; }
    TransformPicture* transform_picture() const { return _transform.get(); }
    TowerPreview* tower_preview() const { return _preview; }
    // The layered look, made for an outfit without classic parts.
    LayeredFigure* layered() const { return _layered; }

    // The wendrel's own drawing under its pieces. The match's figures start
    // with the placeholder and the floor marker off, so the limbs move.
    bool use_placeholder_visuals = false;
    bool show_floor_debug = false;
    // The disc that stands for a wendrel without an outfit look.
    void draw_placeholder(CanvasCommandList& c) const;
    void draw_overlays(CanvasCommandList& c) const;
    // Whether the unit has neither a layered body picture nor classic parts.
    bool lacks_outfit_look() const;

    SpriteNode* sprite(Piece p) const { return _sprites[p]; }
    // The hidden cropped head the HUD copies; made with the first classic build.
    SpriteNode* portrait() const { return _portrait; }
    const Image* portrait_pixels() const { return _portrait_pixels.empty() ? nullptr : &_portrait_pixels; }
    Vector2 base_offset(Piece p) const { return _base[p]; }
    float part_scale() const { return _scale; }
    bool halve() const { return _scale < 1.0f; }
    ClassicRecolour::Palette palette() const { return _palette; }
    // The unit's outfit, or the new player's look when it has none.
    const Outfit* worn() const;
    // The recoloured picture a piece shows (its pixels as drawn).
    const Image* baked(Piece p) const;

    Vector2 _limb_staff{4, 0}, _limb_glove{-4, 0}, _limb_back_foot{0, 0}, _limb_front_foot{0, 0};
    double _roll = 0;

protected:
    void on_draw(CanvasCommandList& c) override;
    void on_process(double delta) override;

private:
    void _set_piece(Piece p, const std::shared_ptr<const Image>& picture);
    // The recoloured texture of a picture, owned by this look.
    TextureHandle _bake(const Image& picture, Image* keep = nullptr);
    void _build_tracks(const std::vector<Outfit::Layer>& head);
    void _release();

    ObjectRef<Player> _player;
    TextureRegistry& _textures;
    // The tower picture heights, by spell picture path.
    float _tower_size(const Spell& spell);
    // The tower picture's height (the layered look's window sits at its middle).
    float _tower_size_layered(const Spell& spell);
    std::array<SpriteNode*, PIECE_COUNT> _sprites{};
    std::array<Vector2, PIECE_COUNT> _base{};
    std::array<Image, PIECE_COUNT> _baked;
    std::vector<TextureHandle> _owned;
    ObjectRef<OutfitAnimator> _animator;
    ClassicRecolour::Palette _palette;
    float _scale = 0.5f;
    bool _shown_facing = true;
    bool _held_facing = true;
    // What the look was last built from.
    const Outfit* _built_outfit = nullptr;
    double _built_size = -1;
    bool _built_lich = false;
    bool _in_window = false;
    double _prev_anim_x = 0;
    void _apply(const Pose& p);
    int _built_seat = -1;
    WendrelTower* _tower = nullptr;
    TowerPreview* _preview = nullptr;
    LayeredFigure* _layered = nullptr;
    SpriteNode* _portrait = nullptr;
    Image _portrait_pixels;
    void _set_portrait(const std::vector<Outfit::Layer>& layers);
    ObjectRef<TransformPicture> _transform;
    void _sync_tower(Player& p);
    void _sync_transform(Player& p);
    WendrelAdornments _adornments{*this};
};

}  // namespace qel
