// The arcane form's backdrop: what lies behind the tint loses most of its
// colour and takes a faint violet cast, matching the neutral land.
void fragment() {
    vec3 c = texture(SCREEN_TEXTURE, SCREEN_UV).rgb;
    float lum = dot(c, vec3(0.299, 0.587, 0.114));
    vec3 grey = vec3(lum) * vec3(0.96, 0.93, 1.06);
    COLOR = vec4(mix(c, grey, 0.85), 1.0) * v_color;
}
