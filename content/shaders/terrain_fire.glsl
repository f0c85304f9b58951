// The flame form's land: each terrain colour moves toward a glowing ember of
// its own brightness by amount (0 cold, 1 lava). Over the arcane form's
// neutral land (over_neutral 1) the grey is warmed instead of replaced.
uniform float amount;
uniform int over_neutral;
void fragment() {
    vec4 c = texture(TEXTURE, UV);
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 base = over_neutral != 0 ? vec3(lum) : c.rgb;
    vec3 ember = mix(vec3(0.25, 0.02, 0.0), vec3(1.0, 0.55, 0.12), clamp(lum * 1.4, 0.0, 1.0));
    COLOR = vec4(mix(base, ember, clamp(amount, 0.0, 1.0)), c.a) * v_color;
}
