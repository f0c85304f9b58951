#pragma once
// The picture of a transformed wendrel: the transformation's sheet behind the
// figure, one frame at a time at the sheet's rate, or, for a wendrel in the
// classic look when the classic wings exist, the wings beating in front of
// it. Frames are found on the sheet from its runs of occupied columns (so
// figures with gaps between them are cut on their centres), else split
// evenly. Drawing only: wall time steps it, also while the match is held.

#include <string>
#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/image/Image.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/OwnedPictures.h"

namespace qel {

class Player;
class TextureRegistry;

class TransformPicture : public Node2D {
public:
    static constexpr const char* WINGS_DIR = "Character Sprites/Original/wings/";
    static constexpr int WINGS_Z = 3;
    static constexpr int SHEET_Z = -1;
    // A column counts as occupied with a pixel of alpha above 0.03 (8 of 255).
    static constexpr int OCCUPIED_ALPHA = 8;

    struct Frame {
        int x = 0, w = 0;
        bool operator==(const Frame&) const = default;
    };
    // The frames of a sheet: on the column runs when there are exactly
    // `frames` of them, each as wide as the widest run; else the even split.
    static std::vector<Frame> frame_rects(const Image* sheet, int width, int frames);
    // The wing picture for a phase (radians, 0 to 6.28).
    static int wing_frame(double phase);

    TransformPicture(Player& player, TextureRegistry& textures, bool classic_look);
    ~TransformPicture() override;

    // One drawn frame of `delta` seconds.
    void step(double delta);
    bool showing_wings() const { return _wings; }
    bool shows_sheet() const { return _sheet_sprite && _sheet_sprite->is_visible(); }
    int shown_frame() const { return _shown; }
    double wing_phase() const { return _phase; }
    const std::vector<Frame>& frames() const { return _frames; }
    SpriteNode* sprite() const { return _sheet_sprite; }
    SpriteNode* wings_sprite() const { return _wing_sprite; }

protected:
    void on_process(double delta) override { step(delta); }

private:
    void _load_sheet();

    ObjectRef<Player> _player;
    TextureRegistry& _textures;
    OwnedPictures _wings_pictures;
    bool _classic;
    SpriteNode* _sheet_sprite = nullptr;
    SpriteNode* _wing_sprite = nullptr;
    std::string _loaded;
    TextureHandle _sheet_texture;
    int _sheet_height = 0;
    std::vector<Frame> _frames;
    double _time = 0;
    int _shown = 0;
    double _phase = 0;
    bool _wings = false;
};

}  // namespace qel
