/*
 * Darkens the arena through one child view that covers it. Each displayed frame advances the fade,
 * rebuilds the light list from the watching side's units and hands both to the shader in a fresh
 * material. Other code learns of the night through night(), which looks for a living field among
 * the match's lasting entities.
 */
#include "fields/NightfallField.h"

#include <algorithm>
#include <memory>

#include "combat/Combat.h"
#include "core/PixelTerrain.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/ShaderMaterial.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// The darkness: one white rectangle over the arena and well beyond it, which
// the night shader turns into the night.
class NightView : public CanvasItem {
public:
    NightView() : CanvasItem("NightView") {
        set_top_level(true);
        set_z_index(20);
        set_z_as_relative(false);
        set_process_mode(ProcessMode::ALWAYS);
    }
    float w = 4000.0f;
    float h = 2000.0f;

protected:
    // A polygon rather than a rectangle: a plain rectangle carries no UV,
    // and the shader maps UV across the sheet to world pixels.
    void on_draw(CanvasCommandList& canvas) override {
        // At 4000 by 2000 the corners run from (-4000, -4000) to (8000, 4000), which is 3w by 4h.
        // world_origin and world_size in frame() describe this same rectangle, so the two must
        // change together or the lights drift off their units.
        const float x0 = -w, y0 = -2.0f * h, x1 = 2.0f * w, y1 = 2.0f * h;
        canvas.draw_colored_polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, Color{1.0f, 1.0f, 1.0f, 1.0f},
                                    {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    }
};

}  // namespace

NightfallField::NightfallField() : LastingField("NightfallField") {
    add_to_group("smoke_night");
    add_to_group(SmokeView::PLACES_GROUP);
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    _view = add(std::make_unique<NightView>());
    // Two floats, x then y, for each light: 48 entries, with unused ones left at zero and _count
    // telling how many pairs are filled.
    _lights.assign(2 * MAX_LIGHTS, 0.0f);
}

void NightfallField::frame(double delta) {
    if (!game || field_gone()) return;
    // At 1.5 per second the fade is complete after two thirds of a second.
    _fade = std::min(1.0, _fade + FADE_RATE * delta);
    const int side = viewer_side ? viewer_side() : _view_side;
    _lights.assign(2 * MAX_LIGHTS, 0.0f);
    _count = 0;
    if (side != SEEN_ALL) {
        auto light = [&](Point2 at) {
            // Lights past the 24th are dropped; players are entered first, so creatures are the
            // first to go without.
            if (_count >= MAX_LIGHTS) return;
            _lights[2 * _count] = static_cast<float>(at.x);
            _lights[2 * _count + 1] = static_cast<float>(at.y);
            ++_count;
        };
        const std::vector<Player*> players = game->players();
        // The index doubles as the seat for player_dead, so empty entries are skipped without
        // shifting the others.
        for (size_t s = 0; s < players.size(); ++s) {
            Player* p = players[s];
            if (!p || game->match().player_dead(static_cast<int>(s))) continue;
            if (game->_side_of(p->player_index()) != side) continue;
            light(Point2::of(p->position));
        }
        for (Creature* c : game->creatures()) {
            if (!c || game->_side_of(c->owner_player_index) != side) continue;
            light(Point2::of(c->position));
        }
    }
    // After 0.4 s the fade is 0.6, giving 0.516 for a watching side and 0.21 when everything is
    // seen.
    _dark = static_cast<float>((side == SEEN_ALL ? DARK_SEEN_ALL : DARK_SIDE) * _fade);
    auto* view = static_cast<NightView*>(_view);
    // Without a terrain the view keeps the size it had, at first 4000 by 2000.
    if (const PixelTerrain* t = game->terrain()) {
        view->w = static_cast<float>(t->width);
        view->h = static_cast<float>(t->height);
    }
    if (_shader.valid()) {
        ShaderMaterial m;
        m.shader = _shader;
        m.set_param("lights", _lights);
        m.set_param("count", _count);
        m.set_param("radius", static_cast<float>(NIGHT_SIGHT));
        m.set_param("dark", _dark);
        m.set_param("world_origin", Vector2{-view->w, -2.0f * view->h});
        m.set_param("world_size", Vector2{3.0f * view->w, 4.0f * view->h});
        view->set_material(m);
    }
    view->queue_redraw();
}

// An ended field may still be listed until the frame's frees, so the gone flag decides.
bool NightfallField::night(Combat& combat) {
    for (LastingEntity* e : combat.lasting_entities())
        if (auto* n = dynamic_cast<NightfallField*>(e); n && !n->field_gone()) return true;
    return false;
}

NightfallField* NightfallField::make(Combat& combat, int owner_seat) {
    auto field = std::make_unique<NightfallField>();
    field->owner_index = owner_seat;
    // The cast fits because the entity handed over is the NightfallField made above.
    return static_cast<NightfallField*>(LastingField::add_to(combat, std::move(field)));
}

}  // namespace qel
