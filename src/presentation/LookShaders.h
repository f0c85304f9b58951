#pragma once
// The shaders the match's looks draw with, each a content file under
// "shaders/" with named parameters, and the materials that fill those
// parameters. Loaded once per process on first use; a missing or broken
// file logs one line and its material carries an invalid shader, so the
// item draws plain (the renderer treats it as no shader).
//
// How to use one: set the material on the canvas item, or inside its list
// with `set_material`, and draw the picture with nearest filtering where the
// shader reads single texels (recolour, outline, glow, tint mix).

#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/image/Color8.h"
#include "presentation/ClassicRecolour.h"

namespace qel {

class CanvasCommandList;

class LookShaders {
public:
    // Parameters: primary_color, secondary_color, hair_color, skin_color, halve.
    static constexpr std::string_view CLASSIC_RECOLOUR = "shaders/classic_recolour.glsl";
    // Parameters: primary_color, secondary_color, hair_color, skin_color.
    static constexpr std::string_view LAYERED_COLOUR = "shaders/layered_colour.glsl";
    // Parameters: fill_color (the seat colour), rim_color.
    static constexpr std::string_view TOWER_OUTLINE = "shaders/tower_outline.glsl";
    // Parameter: glow_color.
    static constexpr std::string_view ALPHA_GLOW = "shaders/alpha_glow.glsl";
    // Parameter: tint_color.
    static constexpr std::string_view TINT_MIX = "shaders/tint_mix.glsl";
    // Parameters: top_color, row_from, row_to (rows of the drawing item's space).
    static constexpr std::string_view SEA_SHADING = "shaders/sea_shading.glsl";
    // Parameter: blur_amount.
    static constexpr std::string_view BACKDROP_BLUR = "shaders/backdrop_blur.glsl";
    // Parameters: top_color, bottom_color.
    static constexpr std::string_view SKY_GRADIENT = "shaders/sky_gradient.glsl";
    static constexpr std::string_view TERRAIN_NEUTRAL = "shaders/terrain_neutral.glsl";
    static constexpr std::string_view ARCANE_TINT = "shaders/arcane_tint.glsl";

    // The shader of a content file (cached, also when it failed).
    static ShaderHandle shader(std::string_view content_path);

    static ShaderMaterial classic_recolour(const ClassicRecolour::Palette& palette, bool halve = false);
    static ShaderMaterial layered_colour(const ClassicRecolour::Palette& palette);
    // The rim of a seat colour: each of red, green and blue keeps its low 7 bits; full alpha.
    static Color8 rim_colour(Color8 seat);
    static ShaderMaterial tower_outline(Color seat);
    static ShaderMaterial alpha_glow(Color glow);
    static ShaderMaterial tint_mix(Color tint);
    static ShaderMaterial sea_shading(Color top, float row_from, float row_to);
    // Clamped to 0..5; a value that is not a number counts as 0.
    static ShaderMaterial backdrop_blur(float amount);
    static ShaderMaterial sky_gradient(Color top, Color bottom);
    static ShaderMaterial terrain_neutral();
    static ShaderMaterial arcane_tint();

    // Puts the material on what the list draws next; without its shader the
    // list draws plainly from here on. True when the shader is in use.
    static bool use(CanvasCommandList& c, const ShaderMaterial& material);

    // Forgets the loaded shaders (tests that switch content roots).
    static void reset();
};

}  // namespace qel
