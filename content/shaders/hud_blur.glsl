// What lies behind the turn timer, blurred and a little darkened.
void fragment() {
    ivec2 size = textureSize(SCREEN_TEXTURE, 0);
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            ivec2 q = clamp(p + ivec2(x, y) * 2, ivec2(0), size - 1);
            sum += texelFetch(SCREEN_TEXTURE, q, 0).rgb;
        }
    }
    COLOR = vec4(sum / 25.0 * 0.75, 1.0);
}
