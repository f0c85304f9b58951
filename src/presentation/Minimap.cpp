/*
 * Draws a small picture of the map and turns presses on it into camera moves. setup takes the
 * map's size, which fixes the scale from map pixels to minimap pixels that drawing, dots and
 * look_at share. advance rebuilds the terrain thumbnail at intervals but asks for a redraw on each
 * call, so units and the view frame move smoothly between rebuilds. Units are read from the game
 * state afresh at each draw.
 */
#include "presentation/Minimap.h"

#include <algorithm>
#include <cmath>

#include "core/PixelTerrain.h"
#include "core/WorldClick.h"
#include "core/TerrainDisplay.h"
#include "match/Game.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiViewport.h"
#include "presentation/GameCamera.h"
#include "presentation/LookPictures.h"
#include "presentation/MatchHudSetup.h"
#include "units/AimMeter.h"
#include "units/CreatureTypes.h"

namespace qel {

Minimap::Minimap() : Control(MatchHudSetup::MINIMAP) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    set_mouse_filter(MouseFilter::STOP);
}

// Without a map node this stops before _set_up is set, and advance then does nothing. The size
// comes before the thumbnail, which is built at _minimap_size.
void Minimap::setup(Game& game) {
    game_node = &game;
    if (!game.map_node()) return;
    if (const PixelTerrain* t = game.pixel_terrain(); t && t->width > 0 && t->height > 0) {
        map_width_px = static_cast<float>(t->width);
        map_height_px = static_cast<float>(t->height);
    }
    _set_up = true;
    _resize(MinimapPicture::size_for(map_size_px()));
    _build_sky_gradient();
    refresh_thumbnail();
    refresh_timer = 0.0;
}

void Minimap::_resize(Vector2 size) {
    _minimap_size = size;
    // Minimap pixels per map pixel: a map 2048 wide shown 256 wide gives 0.125. An unknown map
    // size gives 0, which look_at refuses to divide by.
    _scale = {map_width_px > 0 ? size.x / map_width_px : 0.0f, map_height_px > 0 ? size.y / map_height_px : 0.0f};
    set_custom_minimum_size(size);
    set_size(size);
    queue_redraw();
}

void Minimap::set_display_size(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::warn("minimap: display size not finite, kept");
        return;
    }
    const PixelTerrain* t = game_node ? game_node->pixel_terrain() : nullptr;
    // A loaded terrain image has the last word on the map's size; without one the earlier size
    // stays.
    if (t && t->terrain_image && !t->terrain_image->empty()) {
        map_width_px = static_cast<float>(t->terrain_image->width());
        map_height_px = static_cast<float>(t->terrain_image->height());
    }
    Vector2 s{std::max(MIN_DISPLAY, size.x), std::max(MIN_DISPLAY, size.y)};
    // The thumbnail is allocated at this size: never past what the match asks for at the largest HUD scale.
    const Vector2 cap{std::max(MIN_DISPLAY, std::floor(map_width_px / 16.0f * MAX_DISPLAY_SCALE)),
                      std::max(MIN_DISPLAY, std::floor(map_height_px / 16.0f * MAX_DISPLAY_SCALE))};
    if (s.x > cap.x || s.y > cap.y) Log::warn("minimap: display size cut to the terrain's / 4");
    s = {std::min(s.x, cap.x), std::min(s.y, cap.y)};
    _resize(s);
    // Leaves the rebuild to the next advance; until then the old thumbnail is stretched over the
    // new size.
    refresh_timer = 0.0;
}

MinimapPicture::Palette Minimap::_palette() const {
    MinimapPicture::Palette p;
    const PixelTerrain* t = game_node ? game_node->pixel_terrain() : nullptr;
    if (!t) return p;
    p.on = t->palette_effect() != PaletteEffect::NONE;
    p.fire = t->fire_palette;
    p.amount = t->fire_amount;
    p.over_neutral = t->fire_over_neutral;
    return p;
}

void Minimap::_build_sky_gradient() {
    Color top = sky_top_color.value_or(MinimapPicture::SKY_TOP);
    Color bottom = sky_bottom_color.value_or(MinimapPicture::SKY_BOTTOM);
    const MinimapPicture::Palette p = _palette();
    // The sky takes the fire tint by the same amount the thumbnail's palette uses, so the two
    // match.
    if (p.fire) {
        top = MinimapPicture::fire_sky(top, p.amount);
        bottom = MinimapPicture::fire_sky(bottom, p.amount);
    }
    _sky_top = top;
    _sky_bottom = bottom;
    _has_sky = true;
    queue_redraw();
}

void Minimap::refresh_thumbnail() {
    if (!game_node || !game_node->map_node()) return;
    const PixelTerrain* t = game_node->pixel_terrain();
    // Returning here keeps the last thumbnail on show.
    if (!t || !t->terrain_image || t->terrain_image->empty()) return;
    _thumb = MinimapPicture::thumbnail(*t->terrain_image, _minimap_size, _palette());
    TextureRegistry& reg = TextureRegistry::shared();
    // A texture of the right size is refilled and keeps its handle; after a size change the old
    // one is released before a new one is made, so at most one is held.
    if (_thumb_texture.valid() && reg.width(_thumb_texture) == _thumb.width() &&
        reg.height(_thumb_texture) == _thumb.height())
        reg.replace(_thumb_texture, _thumb);
    else {
        if (_thumb_texture.valid()) reg.release(_thumb_texture);
        _thumb_texture = reg.create(_thumb);
    }
    queue_redraw();
}

void Minimap::advance(double seconds) {
    if (!_set_up) return;
    // A NaN, infinite or negative step leaves the timer alone. A long step still causes a single
    // rebuild, as the timer is set afresh and not added to.
    if (std::isfinite(seconds) && seconds > 0.0) refresh_timer -= seconds;
    if (refresh_timer <= 0.0) {
        refresh_thumbnail();
        refresh_timer = REFRESH_INTERVAL;
    }
    queue_redraw();
}

// The viewport's logical size takes the content scale into account; the screen field serves when
// the control is in no viewport.
Vector2 Minimap::_screen() const {
    if (UiViewport* vp = viewport()) return vp->logical_size();
    return screen;
}

void Minimap::look_at(Vector2 q) {
    if (!camera || !(_scale.x > 0.0f) || !(_scale.y > 0.0f)) return;
    // Undoes the scale and clamps to the map, so a drag past the edge holds the view at the edge.
    // At scale 0.125, x = 64 means 512 on the map, and y = 300 means 2400, cut to the map's
    // height.
    const Vector2 p{std::clamp(q.x / _scale.x, 0.0f, map_width_px), std::clamp(q.y / _scale.y, 0.0f, map_height_px)};
    camera->take_manual(p);
}

bool Minimap::press(Vector2 local, bool pressed, bool touch) {
    // The release clears the flag as the press sets it, which is what ends a drag. The release
    // does not move the view.
    _dragging = pressed;
    if (!touch && world_click) world_click->swallow();
    if (pressed) look_at(local);
    return true;
}

bool Minimap::drag_to(Vector2 local) {
    // Motion without a press that began here is reported as not handled.
    if (!_dragging) return false;
    look_at(local);
    return true;
}

bool Minimap::_gui_input(const UiEvent& event) {
    using K = UiEvent::Kind;
    if (event.kind == K::POINTER_BUTTON && event.button == PointerButton::LEFT)
        return press(event.position, event.pressed, false);
    if (event.kind == K::POINTER_MOTION) return drag_to(event.position);
    return false;
}

std::vector<Minimap::Dot> Minimap::dots() const {
    std::vector<Dot> out;
    if (!game_node) return out;
    const Game& g = *game_node;
    const Vector2 arena = map_size_px();
    const float s = _scale.x;
    const auto add = [&](const Node& unit, const AimBody& body, Color colour) {
        if (unseen && unseen(unit)) return;
        const double size = AimMeter::unit_size(body);
        const Vec2 o = AimMeter::origin(body);
        Dot d;
        d.centre = {static_cast<float>(o.x) * _scale.x, static_cast<float>(o.y) * _scale.y};
        // Sizes use the x scale alone so that dots stay round. A unit of size 32 at scale 0.125
        // gets a halo of (14 + 16) * 0.125 = 3.75 and a radius of 2; the floor of 1 keeps small
        // units visible on large maps.
        d.halo = std::max(1.0f, static_cast<float>(14.0 + size / 2.0) * s);
        d.radius = std::max(1.0f, static_cast<float>(size / 2.0) * s);
        d.colour = colour;
        d.dim = MinimapPicture::dim(colour);
        out.push_back(d);
    };
    // Players go in first, so creature dots are drawn over theirs.
    for (const Player* p : g.state().players) {
        if (!p) continue;
        const Vector2 at{static_cast<float>(p->position.x), static_cast<float>(p->position.y)};
        if (!MinimapPicture::on_map(at, arena, p->sinking, p->sunk)) continue;
        add(*p, p->aim_body(), p->player_color);
    }
    for (const Creature* c : g.state().creatures) {
        // Planted trees are left to trees(), which shows them as pictures.
        if (!c || c->creature_hp <= 0 || c->creature_type_id == CreatureTypes::PLANTED_TREE) continue;
        const Vector2 at{static_cast<float>(c->position.x), static_cast<float>(c->position.y)};
        if (!MinimapPicture::on_map(at, arena, c->sinking, false)) continue;
        const int owner = c->owner_player_index;
        // The index is checked before use: a creature with no owner, or one whose owner slot is
        // out of range or null, is drawn white.
        const Player* w = owner >= 0 && static_cast<std::size_t>(owner) < g.state().players.size()
                              ? g.state().players[static_cast<std::size_t>(owner)]
                              : nullptr;
        add(*c, c->aim_body(), w ? w->player_color : Color::white());
    }
    return out;
}

std::vector<Minimap::Tree> Minimap::trees() const {
    std::vector<Tree> out;
    if (!game_node) return out;
    const Vector2 arena = map_size_px();
    for (const Creature* c : game_node->state().creatures) {
        if (!c || c->creature_hp <= 0 || c->creature_type_id != CreatureTypes::PLANTED_TREE) continue;
        const Vector2 at{static_cast<float>(c->position.x), static_cast<float>(c->position.y)};
        if (!MinimapPicture::on_map(at, arena, c->sinking, false)) continue;
        if (!c->summon_spell || !c->summon_spell->creature_sprite) continue;
        TextureRegistry& reg = TextureRegistry::shared();
        const TextureHandle t = LookPictures::texture(reg, c->summon_spell->creature_sprite.path);
        if (!t.valid()) continue;
        const float w = static_cast<float>(reg.width(t)) * _scale.x;
        const float h = static_cast<float>(reg.height(t)) * _scale.y;
        // The feet lie half the creature's size below its position, and the picture stands on
        // them. At scale 0.125 a tree of size 32 at (800, 400) has its feet at (100, 52); a 64 x
        // 96 picture shrinks to 8 x 12 with its corner at (96, 40).
        const Vector2 feet{at.x * _scale.x, (at.y + static_cast<float>(c->creature_size()) / 2.0f) * _scale.y};
        out.push_back({t, Rect2{feet.x - w / 2.0f, feet.y - h, w, h}});
    }
    return out;
}

// Later calls paint over earlier ones, so the order is sky, terrain, border, trees, dots and last
// the view frame, which no dot can hide.
void Minimap::_draw(CanvasCommandList& canvas) {
    const Rect2 all{0, 0, _minimap_size.x, _minimap_size.y};
    if (_has_sky) {
        // Two corners in the top colour and two in the bottom one blend into a vertical gradient.
        canvas.draw_polygon({{0, 0}, {all.size.x, 0}, {all.size.x, all.size.y}, {0, all.size.y}},
                            {_sky_top, _sky_top, _sky_bottom, _sky_bottom});
    } else {
        canvas.draw_rect(all, Color(0, 0, 0, 0.4f));
    }
    if (_thumb_texture.valid()) canvas.draw_texture_rect(_thumb_texture, all);
    if (show_border) canvas.draw_rect(all, BORDER_COLOR, false, 1.0f);
    for (const Tree& t : trees()) canvas.draw_texture_rect(t.picture, t.rect);
    for (const Dot& d : dots()) {
        canvas.draw_circle(d.centre, d.halo, d.dim);
        canvas.draw_arc(d.centre, d.halo, 0.0f, 6.2831853f, 25, d.dim, 1.0f);
        canvas.draw_circle(d.centre, d.radius, d.colour);
    }
    if (camera) {
        const Rect2 r = MinimapPicture::camera_rect({camera->position().x, camera->position().y}, camera->zoom().x,
                                                    _screen(), _scale, _minimap_size);
        canvas.draw_rect(r, CAMERA_RECT_COLOR, false, 1.0f);
    }
}

}  // namespace qel
