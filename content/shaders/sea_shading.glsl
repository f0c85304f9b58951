// The classic sea: what the front water plane draws is shaded by its row in
// the world, the top colour down to row_from, darkening linearly to black at
// row_to and black below. The body is drawn white, so it shows the shade
// itself; the waves over it are shaded the same way, keeping their alpha.
uniform vec4 top_color;
uniform float row_from;
uniform float row_to;

void fragment() {
    float span = row_to - row_from;
    float t = span > 0.0 ? clamp((LOCAL.y - row_from) / span, 0.0, 1.0) : (LOCAL.y < row_from ? 0.0 : 1.0);
    vec3 shade = top_color.rgb * (1.0 - t);
    COLOR = vec4(COLOR.rgb * shade, COLOR.a);
}
