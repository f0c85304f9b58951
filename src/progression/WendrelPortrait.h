#pragma once
// A square badge with rounded corners showing a wendrel's head, framed in
// the colour of a league record. The head picture is shared between
// colourings: the classic recolouring shader turns its keys into the
// outfit's colours, by the same rule as OriginalFigure::recoloured. Ignores
// the mouse.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/gfx/ShaderMaterial.h"
#include "platform/ui/Control.h"
#include "ui/FigureParts.h"

namespace qel {

class WendrelPortrait : public Control {
public:
    static constexpr const char* RECOLOUR_SHADER = "shaders/classic_recolour.glsl";
    static constexpr Color DARK_VIOLET{0.06f, 0.03f, 0.11f};
    static constexpr int GLOW_FROM_INDEX = 4;

    WendrelPortrait();
    ~WendrelPortrait() override;

    void set_outfit(const nlohmann::json& outfit);
    const nlohmann::json& outfit() const { return _outfit; }
    void set_league(const nlohmann::json& league);
    const nlohmann::json& league() const { return _league; }

    // The colour a key takes: the outfit's six-character value, else the default.
    static std::string colour_text(const nlohmann::json& outfit, std::string_view key);
    // The shader and its parameters for an outfit (tests compare them with the CPU rule).
    static ShaderMaterial material_for(const nlohmann::json& outfit);
    // The head picture of an outfit (new-player parts when it has none).
    static FigureParts::Picture head_of(const nlohmann::json& outfit);
    // Where the picture is drawn inside the badge.
    Rect2 picture_rect() const;
    // The frame colour: the league's "colour", else the unranked colour.
    Color frame_colour() const;
    bool glows() const;

    std::string_view theme_class() const override { return "WendrelPortrait"; }

protected:
    Vector2 _minimum_size() const override { return {48.0f, 48.0f}; }
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override { queue_redraw(); }

private:
    void _release();

    nlohmann::json _outfit = nlohmann::json::object();
    nlohmann::json _league = nlohmann::json::object();
    FigureParts::Picture _head;
    TextureHandle _texture;
    ShaderMaterial _material;
};

}  // namespace qel
