// A tower's outline, drawn behind its picture: texels more than half opaque
// take the seat colour, clear texels beside one (above, below, left or
// right) take the rim colour, all others stay clear. The picture is padded
// by clear texels, so the rim fits inside it. Draw with nearest filtering.
uniform vec4 fill_color;
uniform vec4 rim_color;

float solid(vec2 uv) {
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
    return texture(TEXTURE, uv).a > 0.5 ? 1.0 : 0.0;
}

void fragment() {
    vec2 px = TEXTURE_PIXEL_SIZE;
    if (solid(UV) > 0.5) {
        COLOR = fill_color * v_color;
        return;
    }
    float near = solid(UV + vec2(px.x, 0.0)) + solid(UV - vec2(px.x, 0.0)) + solid(UV + vec2(0.0, px.y)) +
                 solid(UV - vec2(0.0, px.y));
    COLOR = near > 0.0 ? rim_color * v_color : vec4(0.0);
}
