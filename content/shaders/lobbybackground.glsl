// The menu sky: a vertical gradient from color_top to color_bottom.
uniform vec4 color_top;
uniform vec4 color_bottom;
void fragment() {
    COLOR = mix(color_top, color_bottom, clamp(UV.y, 0.0, 1.0)) * v_color;
}
