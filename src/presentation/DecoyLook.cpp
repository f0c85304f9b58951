/*
 * Builds a decoy's appearance by duplicating the visible sprites of a wendrel figure, then
 * animates the duplicates from the minion's own movement. Dressing creates the node, copies the
 * figure if it is on screen, and runs one follow step. Later frames only follow the minion: the
 * whole node is flipped for facing and the limbs are placed from a pose.
 */
#include "presentation/DecoyLook.h"

#include <cmath>
#include <memory>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/SpriteNode.h"
#include "presentation/MinionLook.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

bool is_limb(WendrelLook::Piece p) {
    return p == WendrelLook::STAFF || p == WendrelLook::GLOVE || p == WendrelLook::BACK_FOOT ||
           p == WendrelLook::FRONT_FOOT;
}

Vector2 limb_of(const WendrelLook::Pose& pose, WendrelLook::Piece p) {
    switch (p) {
        case WendrelLook::STAFF: return pose.staff;
        case WendrelLook::GLOVE: return pose.glove;
        case WendrelLook::BACK_FOOT: return pose.back_foot;
        case WendrelLook::FRONT_FOOT: return pose.front_foot;
        default: return {};
    }
}

}  // namespace

// Starting from the minion's present x keeps the first follow step from reading its place in the
// world as a stride.
DecoyLook::DecoyLook(Creature& minion) : Node2D(NAME), _minion(&minion) {
    set_z_index(1);
    set_process(true);
    _prev_x = minion.position.x;
}

// The look owns the new node; the returned pointer is only a view of it. The search by name makes
// a second call for the same look return null.
DecoyLook* DecoyLook::dress(MinionLook& look, Creature& minion, const WendrelLook* figure, const Player* wendrel) {
    if (!minion.has_tag(TAG) || look.find_child(NAME)) return nullptr;
    auto* copy = static_cast<DecoyLook*>(look.add_child(std::unique_ptr<DecoyLook>(new DecoyLook(minion))));
    // Only a figure on screen is copied.
    if (figure && wendrel && figure->is_visible_in_tree()) copy->_copy(*figure, *wendrel);
    // With nothing copied the decoy keeps its own look rather than vanish.
    look.own_look_hidden = copy->_pieces > 0 || copy->_bubble;
    // A zero-length step sets the mirror and the limb places at once, before the first processed
    // frame.
    copy->follow(0.0);
    return copy;
}

void DecoyLook::_copy(const WendrelLook& figure, const Player& wendrel) {
    _copied_facing = figure.shown_facing_right();
    // The bubble the figure draws round itself (none in a tower).
    if (!wendrel.is_in_tower) {
        _bubble = true;
        _bubble_radius = static_cast<float>(wendrel.CHARACTER_SIZE + 1) / 2.0f;
        _bubble_colour = wendrel.player_color.with_alpha(WendrelLook::DISC_ALPHA);
    }
    const float s = _copied_facing ? 1.0f : -1.0f;
    // Indexed by piece value, so this order must match the Piece enum. The two empty entries
    // belong to pieces that are not limbs.
    const Vector2 now[WendrelLook::PIECE_COUNT] = {figure._limb_glove,      figure._limb_back_foot, {}, {},
                                                   figure._limb_front_foot, figure._limb_staff};
    // Back to front, as the figure draws them.
    for (int i = 0; i < WendrelLook::PIECE_COUNT; ++i) {
        const auto piece = static_cast<WendrelLook::Piece>(i);
        const SpriteNode* part = figure.sprite(piece);
        if (!part || !part->is_visible() || !part->texture().valid()) continue;
        SpriteNode* copy = static_cast<SpriteNode*>(add_child(part->duplicate()));
        copy->set_visible(true);
        ++_pieces;
        if (is_limb(piece)) {
            const Vector2 at = copy->position();
            // Taking out the offset the limb had when copied leaves a neutral place to which any
            // pose can be added. Facing left, a sprite at x = -10 with offset 4 rests at -6, and
            // adding the same offset later as 4 * -1 gives -10 again.
            _limbs.push_back({copy, piece, Vector2{at.x - now[i].x * s, at.y - now[i].y}});
        }
    }
    queue_redraw();
}

void DecoyLook::follow(double delta) {
    Creature* m = _minion.get();
    // The minion may be gone before its look, in which case the copy stays as it was.
    if (!m) return;
    // The mirror: the copy turns when the decoy shows the other facing.
    const float mirror = m->shown_facing_right() == _copied_facing ? 1.0f : -1.0f;
    set_scale(Vector2{mirror, 1.0f});
    if (_limbs.empty()) return;
    const PixelMover* mover = m->mover.get();
    // A minion without a mover counts as grounded, so the airborne branch below can read the mover
    // without a null check.
    const bool grounded = !mover || mover->on_ground;
    // Walking is judged by the distance moved since the last step, more than 0.05 in x, and not by
    // a velocity.
    const bool moving = grounded && std::abs(m->position.x - _prev_x) > 0.05;
    _prev_x = m->position.x;
    WendrelLook::Pose pose;
    if (moving) {
        phase = std::fmod(phase + WendrelLook::WALK_PHASE_SPEED * delta, 6.28);
        pose = WendrelLook::pose(phase, WALK_SIZE);
    } else if (grounded) {
        // Standing resets the walk, so the next stride begins from phase 0. In the air the phase
        // is held instead, and the walk resumes from it if the minion lands moving.
        phase = 0.0;
        pose = WendrelLook::rest_pose(WALK_SIZE);
    } else {
        pose = WendrelLook::airborne(WendrelLook::pose(phase, WALK_SIZE), WALK_SIZE, mover->vel_y);
    }
    // Offsets use the copied facing, not the present one, because the node's scale already applies
    // the mirror. Using the present facing would flip the limbs twice.
    const float s = _copied_facing ? 1.0f : -1.0f;
    for (const Limb& l : _limbs) {
        const Vector2 d = limb_of(pose, l.piece);
        l.copy->set_position(Vector2{l.rest.x + d.x * s, l.rest.y + d.y});
    }
}

void DecoyLook::on_draw(CanvasCommandList& canvas) {
    if (_bubble) canvas.draw_circle({0, 0}, _bubble_radius, _bubble_colour);
}

}  // namespace qel
