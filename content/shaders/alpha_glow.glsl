// A soft glow behind a picture: every point takes the glow colour at the
// mean of the picture's alpha over the 7 x 7 texels centred on it (49
// samples; texels outside the picture count as clear), times the colour's
// alpha.
uniform vec4 glow_color;

void fragment() {
    vec2 px = TEXTURE_PIXEL_SIZE;
    float sum = 0.0;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            vec2 uv = UV + vec2(float(x), float(y)) * px;
            if (uv.x >= 0.0 && uv.y >= 0.0 && uv.x <= 1.0 && uv.y <= 1.0) sum += texture(TEXTURE, uv).a;
        }
    }
    COLOR = vec4(glow_color.rgb, sum / 49.0 * glow_color.a) * v_color;
}
