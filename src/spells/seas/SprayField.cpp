/*
 * Holds water particles in world coordinates, fed through add by an emitter that may disappear
 * before they do. The fixed process runs whole steps of falling and ageing, then either frees the
 * field or asks for a redraw. Drawing uses two small pictures baked from discs, a comet turned
 * along its flight and a faint glint, whose textures the rain view shares.
 */
#include "spells/seas/SprayField.h"

#include <cmath>

#include "combat/Projectile.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "world/OriginalRaster.h"

namespace qel {

SprayField::SprayField() : Node2D("SprayField") {
    set_fixed_process(true);
    set_z_index(6);
    add_to_group("hold_scenery");
}

void SprayField::add(double x, double y, double vx, double vy, int age) {
    _x.push_back(x);
    _y.push_back(y);
    _vx.push_back(vx);
    _vy.push_back(vy);
    _age.push_back(age);
    _frame.push_back(0);
}

void SprayField::step() {
    size_t kept = 0;
    for (size_t i = 0; i < _x.size(); ++i) {
        _vy[i] += FALL;
        _x[i] += _vx[i];
        _y[i] += _vy[i];
        // A particle's frame only measures its life; drawing does not use it. A start age of −10
        // holds the first frame ten steps longer than a start at 0.
        if (++_age[i] > FRAME_AGES) {
            _age[i] -= FRAME_AGES;
            ++_frame[i];
        }
        if (_frame[i] >= FRAMES) continue;
        // The write index never passes the read index, so compacting in place loses no unread
        // particle and keeps their order. The six arrays must stay equal in length.
        _x[kept] = _x[i];
        _y[kept] = _y[i];
        _vx[kept] = _vx[i];
        _vy[kept] = _vy[i];
        _age[kept] = _age[i];
        _frame[kept] = _frame[i];
        ++kept;
    }
    _x.resize(kept);
    _y.resize(kept);
    _vx.resize(kept);
    _vy.resize(kept);
    _age.resize(kept);
    _frame.resize(kept);
}

void SprayField::on_fixed_process(double delta) {
    _accumulator += delta;
    while (_accumulator >= Projectile::TICK_DELTA) {
        _accumulator -= Projectile::TICK_DELTA;
        step();
    }
    const Projectile* e = emitter.get();
    // An empty field stays while its emitter lives, because more particles may be added. Once the
    // emitter is flagged gone, missing or exploded, the field waits for its last particle.
    if ((emitter_gone || !e || e->has_exploded) && _x.empty()) {
        queue_free();
        return;
    }
    queue_redraw();
}

Image SprayField::comet_picture() {
    // (distance behind the head, radius, colour, alpha in 256ths), in order.
    const float blue[3] = {0.0f, 136.0f / 255.0f, 1.0f};
    const float pale[3] = {136.0f / 255.0f, 1.0f, 1.0f};
    struct Part {
        int behind, radius;
        const float* colour;
        int alpha;
    };
    // Later discs lie over earlier ones. With the head at (14, 5), the part {6, 4, blue, 64} is
    // centred on x = 8, spans about 4 to 12 and has a quarter of full opacity.
    const Part parts[] = {{0, 5, blue, 96},  {6, 4, blue, 64}, {8, 3, blue, 64}, {10, 2, blue, 64},
                          {12, 1, blue, 64}, {6, 3, pale, 32}, {8, 2, pale, 32}, {0, 4, pale, 64}};
    std::vector<OriginalRaster::Disc> discs;
    for (const Part& p : parts)
        discs.push_back({-p.behind, 0, p.radius, p.colour[0], p.colour[1], p.colour[2], p.alpha});
    return OriginalRaster::bake_discs(discs, COMET_W, COMET_H, 14, 5);
}

Image SprayField::glint_picture() {
    return OriginalRaster::bake_discs({{0, 0, 2, 1.0f, 1.0f, 1.0f, 32}}, GLINT_SIDE, GLINT_SIDE, 2, 2);
}

TextureHandle SprayField::comet_texture() {
    // Baked once, on the first call, and the same handle is returned ever after.
    static const TextureHandle tex = TextureRegistry::shared().create(comet_picture());
    return tex;
}

TextureHandle SprayField::glint_texture() {
    static const TextureHandle tex = TextureRegistry::shared().create(glint_picture());
    return tex;
}

double SprayField::heading(double vx, double vy) {
    // Below a speed of 0.001 the direction means little, so the comet points straight down; atan2
    // of two zeros would turn it to the right.
    if (vx * vx + vy * vy < 0.000001) return 1.5707963267948966;
    return std::atan2(vy, vx);
}

void SprayField::on_draw(CanvasCommandList& canvas) {
    // All comets, then all glints: each run shares one texture, so the
    // renderer draws each as one batch.
    TextureDrawOptions comet;
    comet.filter = TextureFilter::NEAREST;
    const TextureHandle comets = comet_texture();
    for (size_t i = 0; i < _x.size(); ++i) {
        // Floor rather than a plain cast, which would round negative positions the other way and
        // make particles jump unevenly around zero.
        const float px = static_cast<float>(std::floor(_x[i]));
        const float py = static_cast<float>(std::floor(_y[i]));
        const double a = heading(_vx[i], _vy[i]);
        // The rect turns about its centre; the head must stay on the particle.
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        const float ox = -4.0f, oy = 0.5f;  // centre (10, 5.5) from the head (14, 5)
        // Turns the offset from head to centre by the heading. Straight down, (−4, 0.5) becomes
        // (−0.5, −4), the fixed offset the rain view uses.
        const float cx = px + c * ox - s * oy, cy = py + s * ox + c * oy;
        comet.rotation = static_cast<float>(a);
        canvas.draw_texture_rect(comets, Rect2{cx - COMET_W / 2.0f, cy - COMET_H / 2.0f, COMET_W, COMET_H}, comet);
    }
    TextureDrawOptions glint;
    glint.filter = TextureFilter::NEAREST;
    const TextureHandle glints = glint_texture();
    for (size_t i = 0; i < _x.size(); ++i) {
        const float px = static_cast<float>(std::floor(_x[i])) - 1.0f;
        const float py = static_cast<float>(std::floor(_y[i])) - 1.0f;
        canvas.draw_texture_rect(glints, Rect2{px - 2.0f, py - 2.0f, GLINT_SIDE, GLINT_SIDE}, glint);
    }
}

}  // namespace qel
