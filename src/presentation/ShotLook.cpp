/*
 * Follows one projectile and turns its state into a node position, a sprite angle and spawned
 * effects. The constructor chooses the picture once from the spell; after that sync() either
 * refreshes _last_at, _sim_at and _velocity from the shot or, once the shot is gone or finished,
 * ends the look through _explode(). Puffs are placed at or around _last_at, the explosion at
 * _sim_at, and _velocity gives the comet its direction in on_draw(). Puffs and explosions are
 * added to effects_parent instead of this node, so freeing the look does not take them with it.
 */
#include "presentation/ShotLook.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "combat/Projectile.h"
#include "combat/ProjectileBehavior.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/SheetAnimation.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/FadingPuff.h"
#include "presentation/LookPictures.h"
#include "replay/ShotCopies.h"
#include "replay/ShotHeading.h"

namespace qel {

namespace {

// Each look draws its own jitter; a counter keeps runs repeatable.
uint64_t next_seed() {
    // The first seed is 1, and each look's seed depends on how many looks the process built before
    // it.
    static uint64_t n = 0;
    return ++n;
}

Color colour(const SpellColour& c) { return Color(c.r, c.g, c.b, c.a); }

}  // namespace

ShotLook::ShotLook(Projectile& shot, TextureRegistry& textures)
    : Node2D("ShotLook"), _shot(&shot), _textures(textures), _rng(next_seed()) {
    _spell = shot.spell;
    const Spell* s = _spell.get();
    if (s && s->projectile_texture) {
        const TextureHandle t = LookPictures::texture(textures, s->projectile_texture.path);
        // An unusable texture leaves _sprite null, and on_draw() then falls back to the comet or
        // the plain disc.
        if (t.valid()) {
            _sprite = make_child<SpriteNode>("Sprite");
            _sprite->set_texture(t);
            if (s->use_sprite_sheet_region) {
                const auto& r = s->sprite_sheet_region;
                _sprite->set_region(Rect2{r.x, r.y, r.w, r.h});
            }
            const float k = static_cast<float>(s->projectile_scale);
            _sprite->set_scale({k, k});
            if (s->projectile_additive) _sprite->set_blend_mode(BlendMode::ADD);
            if (colour(s->projectile_color) != Color::white()) _sprite->set_modulate(colour(s->projectile_color));
        }
    }
    // Both points start at the shot's own position, so a replay copy has a place to ease from and
    // an explosion before the first sync() still has a place to appear.
    _last_at = {static_cast<float>(shot.position.x), static_cast<float>(shot.position.y)};
    _sim_at = _last_at;
    set_position(_last_at);
    // Only a real explosion plays the sheet, where the shot stood; shots that
    // settle, are dispelled or end by their behaviour go without one.
    shot.exploded.connect(this, [this](Point2, double, const Spell*, UnitRef, Point2) {
        // The handler only records that an explosion happened and where; the effect is spawned by
        // the next sync(). The point is read again here because the shot may have moved since the
        // last frame. If the shot no longer resolves, the point from the last sync() stands.
        _burst = true;
        if (const Projectile* p = _shot.get())
            _sim_at = {static_cast<float>(p->position.x), static_cast<float>(p->position.y)};
    });
}

Vector2 ShotLook::interpolated(Vector2 prev, Vector2 curr, double accumulator) {
    // With TICK at 0.02, an accumulator of 0.005 gives a = 0.25, so a move from x 10 to x 14 is
    // drawn at 11. The clamp keeps a late step from drawing the shot beyond its current position.
    const float a = static_cast<float>(std::clamp(accumulator / TICK, 0.0, 1.0));
    return {prev.x + (curr.x - prev.x) * a, prev.y + (curr.y - prev.y) * a};
}

float ShotLook::turned(float current, double vx, double vy, bool points_up) {
    return ShotHeading::turned(current, vx, vy, points_up);
}

void ShotLook::sync(double dt) {
    // queue_free() may leave this node around for further calls; without this return each of them
    // would spawn another explosion.
    if (_ended) return;
    Projectile* p = _shot.get();
    // The null test must come first, as the other two read the shot.
    if (!p || p->has_exploded || p->due_free()) {
        _explode();
        return;
    }
    if (!p->is_authoritative) {
        _replay_copy(*p, dt);
        return;
    }
    const Vector2 prev{static_cast<float>(p->_prev_sim_pos.x), static_cast<float>(p->_prev_sim_pos.y)};
    const Vector2 curr{static_cast<float>(p->_curr_sim_pos.x), static_cast<float>(p->_curr_sim_pos.y)};
    // The drawn point trails the simulated one by up to a step. The two are kept apart so that
    // motion looks smooth while the explosion appears where the simulation has the shot.
    _last_at = interpolated(prev, curr, p->accumulator());
    _sim_at = {static_cast<float>(p->position.x), static_cast<float>(p->position.y)};
    set_position(_last_at);
    _velocity = {static_cast<float>(p->vel_x), static_cast<float>(p->vel_y)};
    const ProjectileBehavior* b = p->behavior_node.get();
    // The current angle is passed in because the new one is worked out from it as well as from the
    // shot.
    if (_sprite) _sprite->set_rotation(ShotHeading::next(_sprite->rotation(), *p));
    // This hides the sprite child only; on_draw() tests the same flag for shots drawn without a
    // sprite.
    if (_sprite) _sprite->set_visible(!(b && b->hides_sprite));
    _trail(dt);
    queue_redraw();
}

// A copy the picture replay moves: it eases halfway to each shown point,
// with no drawing offset, turned by the recorded angle; trail and default
// look as for a live shot (the comet's tail points back along the way it
// eases, as the copy carries no velocity).
void ShotLook::_replay_copy(Projectile& p, double dt) {
    const Vector2 net{static_cast<float>(p._net_pos.x), static_cast<float>(p._net_pos.y)};
    const Vector2 was = _last_at;
    // A recorded point of exactly (0, 0) counts as no point, and the look stays where it is.
    // Otherwise half the remaining gap closes on each call: from x 100 towards 108 it shows 104,
    // then 106, then 107.
    if (net.x != 0.0f || net.y != 0.0f) _last_at = {(_last_at.x + net.x) / 2, (_last_at.y + net.y) / 2};
    _sim_at = _last_at;
    set_position(_last_at);
    // The velocity is replaced only when the look moved, so a copy at rest keeps its last
    // direction and the comet's tail does not collapse.
    if (_last_at.x != was.x || _last_at.y != was.y) _velocity = {_last_at.x - was.x, _last_at.y - was.y};
    if (_sprite) _sprite->set_rotation(ShotCopies::turn_of(p));
    _trail(dt);
    queue_redraw();
}

// Spawns a sheet that plays once at the given scale and returns it for the caller to place, tint
// and layer. Null means nothing was added: no effects_parent, no valid texture or no frame cut
// from the sheet. A count below 1 is raised to 1 and a rate below 0.1 to 0.1, so the animation has
// a frame to ask for and a positive speed.
SheetAnimation* ShotLook::_sheet(const std::string& path, Vector2 frame, int count, double fps, double scale) {
    if (!effects_parent) return nullptr;
    const TextureHandle t = LookPictures::texture(_textures, path);
    if (!t.valid()) return nullptr;
    const Vector2 size{static_cast<float>(_textures.width(t)), static_cast<float>(_textures.height(t))};
    SheetAnimation::Animation a;
    a.frames = SheetAnimation::strip(size, frame, std::max(1, count));
    a.fps = std::max(0.1, fps);
    a.loop = false;
    // Tested before the node is created, so a sheet without frames leaves no empty node in the
    // layer.
    if (a.frames.empty()) return nullptr;
    auto* anim = effects_parent->add(std::make_unique<SheetAnimation>("ShotEffect"));
    anim->set_texture(t);
    anim->add_animation("default", std::move(a));
    anim->play("default");
    // The effects layer owns the node and nobody here keeps the pointer, so it has to remove
    // itself; that relies on loop being false, as a looping animation does not finish.
    anim->free_when_finished = true;
    anim->set_process_mode(ProcessMode::ALWAYS);
    const float k = static_cast<float>(scale);
    anim->set_scale({k, k});
    return anim;
}

void ShotLook::_trail(double dt) {
    Projectile* p = _shot.get();
    const Spell* s = p ? p->spell.get() : nullptr;
    if (!s || !s->trail_enabled || !s->puff_sprite_sheet) return;
    _trail_timer += dt;
    if (_trail_timer < s->trail_spawn_rate) return;
    // The timer restarts from zero and drops the surplus, so a call makes one round of puffs at
    // most. With a spawn rate of 0.05 and frames of 0.02, a round comes on every third frame.
    _trail_timer = 0;
    const Vector2 frame{s->puff_frame_size.x, s->puff_frame_size.y};
    // A positive fade time selects the still, fading picture; zero or less selects the animated
    // sheet. _puffs grows only when a primary puff was really made, and secondary puffs are not
    // counted.
    if (s->puff_fade_duration > 0) {
        if (_fading_puff(*s)) ++_puffs;
    } else if (SheetAnimation* puff =
                   _sheet(s->puff_sprite_sheet.path, frame, s->puff_frame_count, s->puff_fps, s->puff_scale)) {
        puff->set_position(_last_at);
        puff->set_modulate(colour(s->puff_color));
        puff->set_z_index(z_index() - 1);
        ++_puffs;
    }
    if (s->secondary_trail_enabled && s->secondary_puff_sprite_sheet) {
        const Vector2 f2{s->secondary_puff_frame_size.x, s->secondary_puff_frame_size.y};
        if (SheetAnimation* puff = _sheet(s->secondary_puff_sprite_sheet.path, f2, s->secondary_puff_frame_count,
                                          s->secondary_puff_fps, s->secondary_puff_scale)) {
            // The offset on each axis is up to twice the scale: a scale of 1.5 spreads puffs by up
            // to 3 either way. They sit two layers below the shot, under the primary puffs.
            const float j = static_cast<float>(2 * s->secondary_puff_scale);
            puff->set_position({_last_at.x + static_cast<float>(_rng.range_real(-j, j)),
                                _last_at.y + static_cast<float>(_rng.range_real(-j, j))});
            puff->set_modulate(colour(s->secondary_puff_color));
            puff->set_z_index(z_index() - 2);
        }
    }
}

// A still picture (the sheet, or its first frame when the spell cuts regions)
// that fades over the spell's fade time, jittered by up to 0.8 x its scale.
FadingPuff* ShotLook::_fading_puff(const Spell& s) {
    if (!effects_parent) return nullptr;
    const TextureHandle t = LookPictures::texture(_textures, s.puff_sprite_sheet.path);
    if (!t.valid()) return nullptr;
    auto* puff = effects_parent->add(std::make_unique<FadingPuff>(s.puff_fade_duration, colour(s.puff_color)));
    puff->set_texture(t);
    if (s.use_sprite_sheet_region) {
        // The cut cannot exceed the picture: a frame 32 wide on a sheet 20 wide gives 20. If
        // either side comes out as zero, no region is set and the whole picture is used.
        const float w = std::min<float>(s.puff_frame_size.x, static_cast<float>(_textures.width(t)));
        const float h = std::min<float>(s.puff_frame_size.y, static_cast<float>(_textures.height(t)));
        if (w > 0 && h > 0) puff->set_region(Rect2{0, 0, w, h});
    }
    const float k = static_cast<float>(s.puff_scale);
    puff->set_scale({k, k});
    const double j = 0.8 * s.puff_scale;
    puff->set_position({_last_at.x + static_cast<float>(_rng.range_real(-j, j)),
                        _last_at.y + static_cast<float>(_rng.range_real(-j, j))});
    puff->set_z_index(z_index() - 1);
    return puff;
}

void ShotLook::_explode() {
    _ended = true;
    // Read from the look's own reference, because the shot may already be gone here.
    const Spell* s = _spell.get();
    if (_burst && s && s->explosion_sprite_sheet) {
        const Vector2 frame{s->explosion_frame_size.x, s->explosion_frame_size.y};
        if (SheetAnimation* boom = _sheet(s->explosion_sprite_sheet.path, frame, s->explosion_frame_count,
                                          s->explosion_fps, s->explosion_scale)) {
            boom->set_position(_sim_at);
            boom->set_z_index(z_index() + 1);
        }
    }
    queue_free();
}

void ShotLook::on_draw(CanvasCommandList& c) {
    Projectile* p = _shot.get();
    // With a sprite the child node does the drawing, so this method serves only shots without a
    // picture.
    if (!p || _sprite) return;
    const Spell* s = p->spell.get();
    if (s && s->behavior_draws_visual) return;
    if (p->behavior_node && p->behavior_node->hides_sprite) return;
    if (s && s->comet_visual) {
        const float len = std::sqrt(_velocity.x * _velocity.x + _velocity.y * _velocity.y);
        // Below a length of 0.001 the direction is zero, which avoids dividing by nothing and
        // stacks the discs on the centre. A velocity of (3, 4) gives (0.6, 0.8), so a disc 10
        // behind is drawn at (-6, -8).
        const Vector2 d = len < 0.001f ? Vector2{} : Vector2{_velocity.x / len, _velocity.y / len};
        const Color blue = Color::from_rgba8(0, 136, 255), cyan = Color::from_rgba8(136, 255, 255);
        struct Disc {
            float behind, radius;
            bool cyan;
            int alpha;
        };
        // Order matters, as later discs cover earlier ones: the blue tail first, then the cyan
        // core.
        const Disc discs[] = {{0, 6, false, 192},  {6, 5, false, 128}, {8, 4, false, 128}, {10, 3, false, 128},
                              {12, 2, false, 128}, {6, 4, true, 64},   {8, 3, true, 64},   {0, 5, true, 128}};
        for (const Disc& k : discs)
            c.draw_circle({-d.x * k.behind, -d.y * k.behind}, k.radius,
                          (k.cyan ? cyan : blue).with_alpha(k.alpha / 255.0f));
        c.draw_circle({-1, -1}, 3, Color::white().with_alpha(64 / 255.0f));
        return;
    }
    // The black disc over the white one leaves a white ring 1.5 wide.
    c.draw_circle({0, 0}, 7, Color::white());
    c.draw_circle({0, 0}, 5.5f, Color::black());
}

}  // namespace qel
