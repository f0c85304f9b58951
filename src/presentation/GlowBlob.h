#pragma once
// The glow kit: soft light discs and shock rings, added to what lies beneath
// them. Brightness is on the classic 0..256 scale. One disc texture and one
// additive material serve every glow of the game, so any number of glows
// batch into one draw. Caches are filled on first use and kept.
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/image/Image.h"

namespace qel {

class GlowBlob {
public:
    static constexpr int TEX_SIZE = 64;
    // Radii beyond this (or not finite) are refused with one logged line.
    static constexpr float MAX_RADIUS = 8192.0f;

    // The disc picture: white, alpha 1 - d^2 inside the unit circle.
    static Image disc_image();
    static TextureHandle texture();
    // The shared additive material: glow nodes carry it (the draw calls do
    // not set it). Additive blending is a per-item blend mode here.
    static BlendMode material() { return BlendMode::ADD; }
    static void use_material(CanvasItem& item) { item.set_blend_mode(material()); }
    static TextureHandle white();

    static void draw_blob(CanvasCommandList& ci, Vector2 at, float radius, float intensity);
    static void draw_tinted(CanvasCommandList& ci, Vector2 at, float radius, float intensity, Color tint);

    static ShaderHandle ring_shader();
    // A new material on the ring shader (m = 2); one per ring-drawing item,
    // because m belongs to the material: two rings of one item in one frame
    // both take the last m.
    static ShaderMaterial ring_material();
    static void draw_ring(CanvasItem& item, CanvasCommandList& ci, Vector2 at, float radius, float intensity);

private:
    static bool _radius_ok(float radius);
};

}  // namespace qel
