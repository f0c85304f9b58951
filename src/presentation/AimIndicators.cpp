/*
 * Turns a per-frame snapshot of the match into one aiming picture. Each process tick pulls the
 * view from the source, reduces it to a plan of what shows and where, sets up the aim area child
 * and queues a redraw. Drawing then uses only the stored view and plan, so both must be refreshed
 * together. Picture handles are filled on first use and kept between frames.
 */
#include "presentation/AimIndicators.h"

#include <cmath>
#include <string>

#include "core/Spell.h"
#include "fields/MarkArea.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/LookPictures.h"

namespace qel {

namespace {

Vec2 world(Vector2 v) { return Vec2{v.x, v.y}; }

Vector2 screen(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Stores the loaded handle in the caller's own field, so later draws reuse it. A handle that is
// still invalid after loading is tried again on the next draw.
TextureHandle picture(TextureHandle& held, std::string_view path) {
    if (!held.valid()) held = LookPictures::texture(TextureRegistry::shared(), std::string(path));
    return held;
}

// A picture centred on a point, turned and scaled about its centre.
void centred(CanvasCommandList& canvas, TextureHandle t, Vector2 at, float scale, float angle) {
    if (!t.valid()) return;
    const TextureRegistry& r = TextureRegistry::shared();
    const float w = static_cast<float>(r.width(t)) * scale, h = static_cast<float>(r.height(t)) * scale;
    TextureDrawOptions o;
    o.rotation = angle;
    canvas.draw_texture_rect(t, Rect2(at.x - w / 2.0f, at.y - h / 2.0f, w, h), o);
}

}  // namespace

// Depends on the view alone and touches no node, so a plan can be worked out without an
// AimIndicators object.
AimIndicators::Plan AimIndicators::plan(const AimView& v) {
    Plan p;
    p.shown = TargetingIndicators::shown(v.state);
    p.reticle_at = v.pointer;
    // An arrow with its homing point set shows the reticle there while it is aimed.
    const Spell* s = v.state.spell;
    // Applies only where the general rule chose nothing and the state is not hidden, so it neither
    // replaces another indicator nor reveals a hidden turn.
    if (p.shown == Shown::NONE && !v.state.hidden && s && s->spell_category == SpellCategory::ARROW && v.homing_point) {
        p.shown = Shown::RETICLE;
        p.reticle_at = *v.homing_point;
    }
    // The meter and the stars start from a unit.
    if ((p.shown == Shown::SMALL_METER || p.shown == Shown::BOLT_STARS) && !v.unit_active) p.shown = Shown::NONE;
    // Decided after the overrides above, so a reticle placed on a homing point can have its area
    // too, while a meter or stars never do.
    p.aim_area = p.shown == Shown::RETICLE && TargetingIndicators::aim_area_shows(v.state);
    if (p.aim_area) p.aim_area_radius = static_cast<float>(s->aim_area_radius);
    return p;
}

AimIndicators::AimIndicators() : Node2D("AimIndicators") {
    set_process(true);
    // Keeps the indicators refreshing while the tree is paused.
    set_process_mode(ProcessMode::ALWAYS);
    set_z_index(Z);
    // Makes Z absolute, so the parent's own z index does not shift the indicators.
    set_z_as_relative(false);
    _area = make_child<MarkArea>();
}

void AimIndicators::on_process(double delta) {
    (void)delta;
    refresh();
}

void AimIndicators::refresh() {
    // With no source set, a default view replaces the old one, so nothing from an earlier match
    // lingers.
    _view = source ? source() : AimView{};
    _plan = plan(_view);
    // Visibility is set on every refresh, but place and size only while the area shows; a hidden
    // area keeps its last values until it is next needed.
    _area->set_visible(_plan.aim_area);
    if (_plan.aim_area) {
        _area->set_position(_plan.reticle_at);
        _area->set_radius(_plan.aim_area_radius);
    }
    queue_redraw();
}

void AimIndicators::on_draw(CanvasCommandList& canvas) {
    switch (_plan.shown) {
        case Shown::RETICLE: _draw_reticle(canvas); break;
        case Shown::BOLT_STARS: _draw_stars(canvas); break;
        case Shown::SMALL_METER: AimMeter::draw_small(canvas, _view.body, world(_view.pointer), _view.far); break;
        case Shown::NONE: break;
    }
}

void AimIndicators::_draw_reticle(CanvasCommandList& canvas) {
    centred(canvas, picture(reticle_texture, RETICLE_PICTURE), _plan.reticle_at,
            static_cast<float>(TargetingIndicators::reticle_scale(_view.phase)),
            static_cast<float>(TargetingIndicators::reticle_angle(_view.phase)));
}

void AimIndicators::_draw_stars(CanvasCommandList& canvas) {
    // The aim may have any length, so it is divided down to a unit direction: an aim of (3, 4) has
    // length 5 and gives (0.6, 0.8).
    const double len =
        std::sqrt(static_cast<double>(_view.aim.x) * _view.aim.x + static_cast<double>(_view.aim.y) * _view.aim.y);
    // No aim yet: the stars stand straight up from the unit.
    const Point2 d = len > 0.0 ? Point2{_view.aim.x / len, _view.aim.y / len} : Point2{0.0, -1.0};
    const Vec2 o = AimMeter::origin(_view.body);
    const TextureHandle t = picture(star_texture, STAR_PICTURE);
    // The stars share one picture and differ only in place and scale; they are not turned along
    // the aim.
    for (const TargetingIndicators::Star& s :
         TargetingIndicators::bolt_stars(Point2{o.x, o.y}, d, AimMeter::unit_size(_view.body)))
        centred(canvas, t, screen(s.at), static_cast<float>(s.scale), 0.0f);
}

}  // namespace qel
