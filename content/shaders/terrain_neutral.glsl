// The arcane form's land: every terrain colour becomes a cool grey of its
// own brightness, so spells and units stand out; alpha (and so what is
// solid) is untouched, the picture itself never changes.
void fragment() {
    vec4 c = texture(TEXTURE, UV);
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    COLOR = vec4(vec3(lum * 0.94, lum * 0.96, lum * 1.04), c.a) * v_color;
}
