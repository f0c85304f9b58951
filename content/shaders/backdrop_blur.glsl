// The arena's background picture, blurred by blur_amount (0 sharp .. 5).
uniform float blur_amount;

void fragment() {
    float amount = clamp(blur_amount, 0.0, 5.0);
    if (amount <= 0.0) return;
    int n = int(3.0 * amount) + 1;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int y = -n; y <= n; ++y) {
        for (int x = -n; x <= n; ++x) {
            float w = 1.0 / (1.0 + abs(float(x)) + abs(float(y)));
            sum += texture(TEXTURE, UV + vec2(float(x), float(y)) * TEXTURE_PIXEL_SIZE * amount) * w;
            total += w;
        }
    }
    COLOR = sum / total * v_color;
}
