// The star tile recoloured: a pixel within threshold_1 of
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
