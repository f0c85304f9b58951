"""The kit's canvas shaders (bodies of the renderer's fragment shader)."""

LOBBY_BACKGROUND = """// The menu sky: a vertical gradient from color_top to color_bottom.
uniform vec4 color_top;
uniform vec4 color_bottom;
void fragment() {
    COLOR = mix(color_top, color_bottom, clamp(UV.y, 0.0, 1.0)) * v_color;
}
"""

LOBBY_STARS = """// The star tile recoloured: a pixel within threshold_1 of
// color_to_replace_1 takes replacement_color_1, else one within threshold_2
// of color_to_replace_2 takes replacement_color_2 (distance in RGB).
uniform vec4 color_to_replace_1;
uniform float threshold_1;
uniform vec4 replacement_color_1;
uniform vec4 color_to_replace_2;
uniform float threshold_2;
uniform vec4 replacement_color_2;
void fragment() {
    vec4 c = texture(TEXTURE, UV);
    if (distance(c.rgb, color_to_replace_1.rgb) <= threshold_1) {
        c = replacement_color_1;
    } else if (distance(c.rgb, color_to_replace_2.rgb) <= threshold_2) {
        c = replacement_color_2;
    }
    COLOR = c * v_color;
}
"""

SHARP_BILINEAR = """// Pixel art at a fractional scale: nearest inside each texel, a one-pixel
// linear seam between texels.
void fragment() {
    vec2 texel = UV / TEXTURE_PIXEL_SIZE;
    vec2 scale = max(1.0 / max(fwidth(texel), vec2(1e-4)), vec2(1.0));
    vec2 region = 0.5 - 0.5 / scale;
    vec2 centre = fract(texel) - 0.5;
    vec2 f = (centre - clamp(centre, -region, region)) * scale + 0.5;
    COLOR = texture(TEXTURE, (floor(texel) + f) * TEXTURE_PIXEL_SIZE) * v_color;
}
"""
