// The classic recolouring of outfit art, the same whole-number rule as the
// processor's: pure red, green and blue keys take the primary, secondary and
// hair colours scaled by the key, greys take the skin colour (darker below
// 127, towards white above), other colours stay; alpha below 128 is clear and
// a keyed black comes out as (1, 1, 0). Draw with nearest filtering.
// halve: read the top-left texel of every 2 x 2 block.
uniform vec4 primary_color;
uniform vec4 secondary_color;
uniform vec4 hair_color;
uniform vec4 skin_color;
uniform float halve;

ivec3 bytes3(vec4 c) { return ivec3(floor(clamp(c.rgb, 0.0, 1.0) * 255.0 + 0.5)); }

vec4 keyed(ivec3 c) {
    if (c == ivec3(0)) c = ivec3(1, 1, 0);
    return vec4(vec3(c) / 255.0, 1.0);
}

void fragment() {
    vec2 uv = UV;
    if (halve > 0.5) {
        vec2 texel = floor(floor(UV / TEXTURE_PIXEL_SIZE) / 2.0) * 2.0;
        uv = (texel + 0.5) * TEXTURE_PIXEL_SIZE;
    }
    vec4 t = texture(TEXTURE, uv);
    ivec4 p = ivec4(floor(clamp(t, 0.0, 1.0) * 255.0 + 0.5));
    vec4 result;
    if (p.a < 128) {
        result = vec4(0.0);
    } else if (p.g == 0 && p.b == 0 && p.r > 0) {
        result = keyed(bytes3(primary_color) * p.r / 256);
    } else if (p.r == 0 && p.b == 0 && p.g > 0) {
        result = keyed(bytes3(secondary_color) * p.g / 256);
    } else if (p.r == 0 && p.g == 0 && p.b > 0) {
        result = keyed(bytes3(hair_color) * p.b / 256);
    } else if (p.r == p.g && p.g == p.b) {
        ivec3 s = bytes3(skin_color);
        if (p.r < 127) {
            result = keyed(s * (2 * p.r) / 256);
        } else {
            int k = 2 * (p.r - 127);
            result = keyed(((ivec3(255) - s) * k + ivec3(255) * s) / 256);
        }
    } else {
        result = t;
    }
    COLOR = result * v_color;
}
