// The night: darkness of strength dark everywhere except within radius of the
// first count lights (world pixels). UV spans the drawn rectangle, which the
// field passes as world_origin and world_size, so UV maps to world pixels.
uniform float lights[48];
uniform int count;
uniform float radius;
uniform float dark;
uniform vec2 world_origin;
uniform vec2 world_size;
void fragment() {
    vec2 world = world_origin + UV * world_size;
    float light = 0.0;
    for (int i = 0; i < 24; ++i) {
        if (i >= count) break;
        float d = distance(world, vec2(lights[2 * i], lights[2 * i + 1]));
        light = max(light, 1.0 - smoothstep(radius - 24.0, radius, d));
    }
    COLOR = vec4(0.02, 0.02, 0.06, dark * (1.0 - light)) * v_color;
}
