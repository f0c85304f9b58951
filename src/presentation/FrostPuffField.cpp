/*
 * Holds the puffs in seven parallel arrays where one index is one puff, so each array must grow,
 * move and shrink with the others. Time is turned into whole steps; a step moves and ages every
 * puff and packs out the finished ones, and drawing reads what is left.
 */
#include "presentation/FrostPuffField.h"

#include <cmath>

#include "core/Spell.h"
#include "presentation/FxFieldOf.h"
#include "presentation/FxInput.h"
#include "ui/UiPictures.h"

namespace qel {

FrostPuffField::FrostPuffField() : FxNode("FrostPuffField", Clock::FIXED) { set_z_index(Z); }

FrostPuffField* FrostPuffField::of(Node* game) { return fx_field_of<FrostPuffField>(game, "FrostPuffField"); }

// A non-finite position or velocity is refused, and a full pool drops the new puff, keeping the
// old ones. A vel16 of 24 is stored as 1.5 pixels per step.
void FrostPuffField::add(Vector2 at, Vector2 vel16, bool falls) {
    if (!FxInput::finite(at, "frost puff position") || !FxInput::finite(vel16, "frost puff velocity")) return;
    if (count() >= MAX_PUFFS) return;
    _x.push_back(at.x);
    _y.push_back(at.y);
    _vx.push_back(vel16.x / 16.0f);
    _vy.push_back(vel16.y / 16.0f);
    _age.push_back(0);
    _frame.push_back(0);
    _falls.push_back(falls ? 1 : 0);
}

bool FrostPuffField::melt(Node* game, FxProjectile& proj) {
    const Spell* s = proj.fx_spell();
    if (!s || s->original_particle_type != FROST_PARTICLE) return false;
    if (FrostPuffField* field = of(game)) {
        const Vector2 v = proj.fx_velocity();
        field->add(proj.fx_position(), Vector2{v.x * 16.0f, v.y * 16.0f}, false);
    }
    // Runs even when no field was found: the projectile then ends without a puff, and the result
    // is still true.
    proj.fx_end_quietly();
    return true;
}

void FrostPuffField::step() {
    std::size_t out = 0;
    const std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) {
        // Speed changes before position, so a puff falling from rest moves 0.25 pixels in its
        // first step and 0.5 in its second.
        if (_falls[i]) _vy[i] += GRAVITY;
        _x[i] += _vx[i];
        _y[i] += _vy[i];
        // The fifth step brings frame 1 with the age back at 1, and each later frame takes four
        // steps. Frame 8 would come at step 33, where the puff is dropped.
        if (++_age[i] > 4) {
            _age[i] -= 4;
            ++_frame[i];
        }
        if (_frame[i] >= FRAMES) continue;
        // Survivors slide down in their old order; out never passes i, so no unread puff is
        // overwritten.
        if (out != i) {
            _x[out] = _x[i], _y[out] = _y[i], _vx[out] = _vx[i], _vy[out] = _vy[i];
            _age[out] = _age[i], _frame[out] = _frame[i], _falls[out] = _falls[i];
        }
        ++out;
    }
    for (auto* v : {&_x, &_y, &_vx, &_vy}) v->resize(out);
    _age.resize(out);
    _frame.resize(out);
    _falls.resize(out);
}

void FrostPuffField::advance(double delta) {
    const int steps = _steps.advance(delta);
    for (int i = 0; i < steps; ++i) step();
    if (steps > 0) queue_redraw();
}

void FrostPuffField::on_draw(CanvasCommandList& canvas) {
    const TextureHandle sheet = UiPictures::texture(SHEET);
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.flip_h = true;  // half a turn: upside down and mirrored
    o.flip_v = true;
    for (std::size_t i = 0; i < count(); ++i) {
        if (_frame[i] < 0) continue;
        const Rect2 at{std::floor(_x[i]) - 8.0f, std::floor(_y[i]) - 8.0f, FRAME, FRAME};
        canvas.draw_texture_rect_region(sheet, at, Rect2{static_cast<float>(FRAME * _frame[i]), 0, FRAME, FRAME}, o);
    }
}

}  // namespace qel
