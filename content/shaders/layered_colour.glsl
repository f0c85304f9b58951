// The layered outfit look: each piece is drawn in shades of its key colour.
// A texel whose strongest channel is red shades the primary colour, green the
// secondary, blue the hair colour; a grey shades the skin colour. The key's
// brightness scales the colour, twice over, so a half-bright key shows the
// colour itself and brighter keys lighten it towards white.
uniform vec4 primary_color;
uniform vec4 secondary_color;
uniform vec4 hair_color;
uniform vec4 skin_color;

void fragment() {
    vec4 t = texture(TEXTURE, UV);
    float hi = max(t.r, max(t.g, t.b));
    float lo = min(t.r, min(t.g, t.b));
    vec3 base;
    if (hi - lo < 0.02) base = skin_color.rgb;
    else if (t.r >= t.g && t.r >= t.b) base = primary_color.rgb;
    else if (t.g >= t.b) base = secondary_color.rgb;
    else base = hair_color.rgb;
    float k = hi * 2.0;
    vec3 shade = k <= 1.0 ? base * k : mix(base, vec3(1.0), k - 1.0);
    COLOR = vec4(shade, t.a) * v_color;
}
