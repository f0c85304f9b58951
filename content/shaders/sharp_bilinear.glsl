// Pixel art at a fractional scale: nearest inside each texel, a one-pixel
// linear seam between texels.
void fragment() {
    vec2 texel = UV / TEXTURE_PIXEL_SIZE;
    vec2 scale = max(1.0 / max(fwidth(texel), vec2(1e-4)), vec2(1.0));
    vec2 region = 0.5 - 0.5 / scale;
    vec2 centre = fract(texel) - 0.5;
    vec2 f = (centre - clamp(centre, -region, region)) * scale + 0.5;
    COLOR = texture(TEXTURE, (floor(texel) + f) * TEXTURE_PIXEL_SIZE) * v_color;
}
