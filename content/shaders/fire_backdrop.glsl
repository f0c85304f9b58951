// The flame form's backdrop tint: a red glow rising from the bottom of the
// layer, strength amount. Over the arcane form's tint (over_neutral 1) it
// adds less, so the two read as one sky.
uniform float amount;
uniform int over_neutral;
void fragment() {
    float rise = smoothstep(0.0, 1.0, UV.y);
    float strength = clamp(amount, 0.0, 1.0) * (over_neutral != 0 ? 0.45 : 0.6);
    vec3 glow = mix(vec3(0.35, 0.05, 0.0), vec3(1.0, 0.35, 0.05), rise);
    COLOR = vec4(glow, strength * (0.35 + 0.65 * rise)) * v_color;
}
