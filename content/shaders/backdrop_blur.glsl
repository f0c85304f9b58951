// The arena's background picture, blurred by blur_amount (0 sharp .. 5):
// nine filtered taps in a 1-2-1 tent whose arms reach blur_amount texels,
// cheap enough to run over the whole view every frame.
uniform float blur_amount;

void fragment() {
    float amount = clamp(blur_amount, 0.0, 5.0);
    if (amount <= 0.0) return;
    vec2 d = TEXTURE_PIXEL_SIZE * amount;
    vec4 sum = texture(TEXTURE, UV) * 4.0;
    sum += (texture(TEXTURE, UV + vec2(d.x, 0.0)) + texture(TEXTURE, UV - vec2(d.x, 0.0)) +
            texture(TEXTURE, UV + vec2(0.0, d.y)) + texture(TEXTURE, UV - vec2(0.0, d.y))) * 2.0;
    sum += texture(TEXTURE, UV + d) + texture(TEXTURE, UV - d) + texture(TEXTURE, UV + vec2(d.x, -d.y)) +
           texture(TEXTURE, UV + vec2(-d.x, d.y));
    COLOR = sum / 16.0 * v_color;
}
