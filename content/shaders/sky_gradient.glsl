// The arena's sky: top_color at the top of the rectangle, bottom_color at
// its bottom, blended linearly between.
uniform vec4 top_color;
uniform vec4 bottom_color;

void fragment() {
    COLOR = mix(top_color, bottom_color, clamp(UV.y, 0.0, 1.0)) * v_color;
}
