// The glowing fire behind a flame-form wendrel: flame tongues rising from the
// rectangle's bottom edge, px_size its size in pixels (the tongues keep their
// pixel width whatever the unit's size), time in seconds for their flicker.
uniform vec2 px_size;
uniform float time;
void fragment() {
    vec2 px = UV * px_size;
    float x = (UV.x - 0.5) * 2.0;
    float up = 1.0 - UV.y;
    float tongues = 0.5 + 0.5 * sin(px.x * 0.35 + time * 6.0 - up * 9.0);
    float body = clamp(1.0 - abs(x) * (0.8 + up), 0.0, 1.0);
    float flame = body * (1.0 - up) * (0.6 + 0.4 * tongues);
    vec3 colour = mix(vec3(1.0, 0.25, 0.02), vec3(1.0, 0.85, 0.35), flame);
    COLOR = vec4(colour, clamp(flame * 1.3, 0.0, 1.0)) * v_color;
}
