// A preview picture in a tint: the half-way mix of each texel's colour and
// the tint colour, at the texel's alpha times the tint's alpha.
uniform vec4 tint_color;

void fragment() {
    vec4 t = texture(TEXTURE, UV);
    COLOR = vec4(mix(t.rgb, tint_color.rgb, 0.5), t.a * tint_color.a) * v_color;
}
