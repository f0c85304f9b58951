#pragma once
// One 56 x 56 piece cell of the wendrel editor: the piece's thumbnail
// cropped to its visible area and drawn through the classic recolouring
// shader in the chosen colours; "None" (or "Random" for a mouth) without a
// picture; a black veil and a padlock when the piece is locked.

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/ShaderMaterial.h"
#include "platform/image/Image.h"
#include "platform/ui/Control.h"

namespace qel {

class Padlock;

class PieceCell : public Control {
public:
    static constexpr float SIDE = 56.0f;
    static constexpr float INSET = 7.0f;
    static constexpr float VEIL = 0.62f;

    PieceCell(std::shared_ptr<const Image> thumb, std::string empty_text, bool locked);
    ~PieceCell() override;

    void set_chosen(bool on);
    bool chosen() const { return _chosen; }
    bool locked() const { return _locked; }
    void set_material(const ShaderMaterial& recolour);
    Padlock* padlock() const { return _padlock; }
    // Where the thumbnail is drawn, and the part of the picture shown.
    Rect2 picture_rect() const;
    Rect2 picture_source() const { return _visible; }

    std::function<void()> on_press;

    std::string_view theme_class() const override { return "PieceCell"; }

protected:
    Vector2 _minimum_size() const override { return {SIDE, SIDE}; }
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_hover_changed(bool) override { queue_redraw(); }

private:
    std::shared_ptr<const Image> _thumb;
    TextureHandle _texture;
    Rect2 _visible;
    std::string _empty_text;
    bool _locked = false;
    bool _chosen = false;
    ShaderMaterial _material;
    Padlock* _padlock = nullptr;
};

}  // namespace qel
