/*
 * Lays a sagging bridge between the caster and the first thing its line meets. On its first tick
 * the behaviour walks the line in half-velocity steps, then either refunds the cast or adds a
 * chain of Segment nodes and removes the shot. Each Segment waits out its delay, sinks to its
 * place and stamps its picture into the terrain. From then on segments run by themselves through
 * step().
 */
#include "spells/nature/VineBridgeBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "spells/BehaviourPictures.h"
#include "spells/SpellPictures.h"
#include "spells/TerrainBite.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {
namespace {

double size_of(const UnitRef& u) {
    if (Creature* c = u.creature()) return c->creature_size();
    return 32.0;
}

// Valid wendrels and minions, other than `skip`, within half their size
// plus `margin` of a point.
bool unit_near(Combat* game, Point2 at, double margin, const UnitRef& skip) {
    // The margin is added to half the unit's size: a 32 px unit with margin 2 is near up to 18 px
    // from its centre.
    if (!game) return false;
    for (Player* w : game->players()) {
        UnitRef u(w);
        if (w && !w->is_being_freed() && u != skip &&
            DetMath::dist(Point2{w->position.x, w->position.y}, at) <= size_of(u) / 2.0 + margin)
            return true;
    }
    for (Creature* c : game->creatures()) {
        UnitRef u(c);
        if (c && !c->is_being_freed() && u != skip &&
            DetMath::dist(Point2{c->position.x, c->position.y}, at) <= size_of(u) / 2.0 + margin)
            return true;
    }
    return false;
}

}  // namespace

Segment::Segment(int delay, int droop, std::shared_ptr<const Image> texture, PixelTerrain* map, Combat* game,
                 std::string picture_path)
    : Node2D("VineSegment"),
      _delay(delay),
      _droop(droop),
      _texture(std::move(texture)),
      _picture_path(std::move(picture_path)),
      _map(map),
      _game(game) {
    set_z_index(Z);
    set_process_mode(ProcessMode::PAUSABLE);
    // Its step comes from the shots' container it is laid in, or from a tree.
    set_fixed_process(true);
    hide();
    add_to_group("resolve_holders");
}

void Segment::step() {
    if (is_being_freed()) return;
    // The delay grows with the segment's index, so the bridge unrolls outward from the caster.
    if (_delay > 0) {
        --_delay;
        return;
    }
    show();
    queue_redraw();
    // The picture sinks one pixel per step. A droop of 0 or 1 is used up on the first visible
    // step, and the stamp follows at once.
    if (--_droop > 0) return;
    _stamp();
    // The group is left at once, as the queued free happens later. This also runs when _stamp()
    // declined, so a blocked segment stops holding as well.
    remove_from_group("resolve_holders");
    queue_free();
}

void Segment::_stamp() {
    if (!_texture || !_map) return;
    const Point2 at{position().x, position().y};
    // The empty reference skips nobody, so the caster blocks a stamp too. This keeps new ground
    // from being written onto a unit.
    if (unit_near(_game, at, 8.0, UnitRef{})) return;
    _map->stamp_image(_texture.get(), at.narrow(), 1.0);
    stamped = true;
    // The stamp has changed the ground, so footing is checked again.
    if (_game) TerrainBite::recheck_footing(*_game);
}

void Segment::on_draw(CanvasCommandList& canvas) {
    if (_picture_path.empty() || !_texture) return;
    // Top-left at (-8, -8 - droop): a 16-px picture centred droop px above its place.
    canvas.draw_texture_rect(BehaviourPictures::texture(_picture_path),
                             Rect2{-8.0f, -8.0f - static_cast<float>(_droop), static_cast<float>(_texture->width()),
                                   static_cast<float>(_texture->height())});
}

int VineBridgeBehavior::sag(int i, int n, int caster_size) {
    const int d = std::abs(n / 2 - i);
    // A parabola deepest at the middle, plus half the caster's size fading out toward the far end.
    // With n = 20 and size 32, i = 0 gives 0 + 16 = 16, i = 10 gives 25 + 8 = 33 and i = 19 gives
    // 4 + 0 = 4. The caller must keep n above zero.
    return ((n * n) / 4 - d * d) / 4 + static_cast<int>(static_cast<double>((n - i) * caster_size) / (2.0 * n));
}

void VineBridgeBehavior::setup(Projectile& p) { p.monitoring = false; }

void VineBridgeBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Set before any work so that a further tick returns early and the bridge is laid once.
    p.has_exploded = true;
    Combat* game = p.game_ref;
    const PixelTerrain* t = p.map_ref.get();
    const Point2 shot{p.vel_x, p.vel_y};
    const UnitRef& caster = p.owner_player;
    Point2 start = p.position;
    double caster_size = 32.0;
    if (Player* w = caster.player()) {
        start = {w->position.x, w->position.y};
        caster_size = w->CHARACTER_SIZE;
    } else if (Creature* c = caster.creature()) {
        start = {c->position.x, c->position.y};
    }
    auto cross = [&](Point2 q) {
        const int pts[4][2] = {{2, 0}, {-2, 0}, {0, -2}, {0, 2}};
        for (const auto& o : pts)
            if (t && t->is_solid(static_cast<int>(std::floor(q.x + o[0])), static_cast<int>(std::floor(q.y + o[1]))))
                return true;
        // The caster is skipped because the walk starts at its own centre and would otherwise end
        // on the first test.
        return unit_near(game, q, 2.0, caster);
    };
    int n = 0;
    Point2 at = start;
    const Point2 step{shot.x * 0.5, shot.y * 0.5};
    for (;;) {
        const bool hit = cross(at);
        ++n;
        // The point moves on even after a hit, so it always equals start plus n steps.
        at = {at.x + step.x, at.y + step.y};
        if (hit) break;
        // Leaving these bounds ends the walk without a refund of its own; a long enough line still
        // gets its bridge.
        if (at.x < -640.0 || at.y < -480.0 || (t && (at.x > t->width + 640.0 || at.y > t->height))) break;
        // This bound ends a walk that gets nowhere, such as one with zero velocity.
        if (n > STEP_LIMIT) break;
    }
    walked = n;
    // Too long or too short a line lays nothing: the charge is returned and the seat's cooldown
    // entry for this spell is erased.
    if (n > STEP_LIMIT || n <= MIN_STEPS) {
        refunded = true;
        if (game && p.spell) {
            game->_refund_charge(*p.spell);
            const int seat = caster.seat();
            auto it = game->seat_tables.spell_cooldowns.find(seat);
            if (it != game->seat_tables.spell_cooldowns.end()) it->second.erase(p.spell->resource_path);
        }
        p.remove_silently();
        return;
    }
    const Point2 disp{at.x - start.x, at.y - start.y};
    Node* parent = p.parent();
    for (int i = 0; i < n && parent; ++i) {
        // The displacement divided by n is one walking step, so segments sit on the tested points
        // and the last one, n - 1, on the point that ended the walk.
        const Point2 q{start.x + disp.x * i / n, start.y + disp.y * i / n};
        const int s = sag(i, n, static_cast<int>(caster_size));
        // The pictures repeat in fours: vine, FLOWER_A, vine, FLOWER_B.
        const char* picture = (i % 2 == 0) ? VINE : (i % 4 == 1 ? FLOWER_A : FLOWER_B);
        auto seg = std::make_unique<Segment>(SEGMENT_DELAY * i, s, SpellPictures::get(picture), p.map_ref.get(), game,
                                             picture);
        // The node is placed at its final, sagged height, and on_draw() lifts the picture by the
        // remaining droop. With q.y = 100 and s = 33 it sinks from about 100 to 133, where it is
        // stamped.
        seg->set_position(Vector2{static_cast<float>(q.x), static_cast<float>(q.y + s)});
        // Segments hang on the shot's parent, not on the shot, so they outlast its removal below.
        parent->add(std::move(seg));
        ++segments;
    }
    p.remove_silently();
}

}  // namespace qel
