/*
 * Turns a creature into a delayed bomb thrower. VineBloom::effect() hangs a VineBloomPrime node on
 * the casting creature; at the owner's next turn start that node launches two batches of bombs and
 * then applies a blast of its own at the same point. Until then it draws swirls from a display
 * clock that the bombs do not use.
 */
#include "spells/nature/VineBloom.h"

#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "spells/BehaviourPictures.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/Creature.h"
#include "units/UnitMatch.h"

namespace qel {

VineBloomPrime::VineBloomPrime() : Node2D(NODE_NAME) {
    set_z_index(7);
    add_to_group("hold_scenery");
}

void VineBloomPrime::advance(double delta) {
    // Written as a negated test so that a NaN delta is rejected along with zero and negative ones.
    if (!(delta > 0.0)) return;
    _clock += CLOCK_RATE * delta;
    queue_redraw();
}

VineBloomPrime::Swirl VineBloomPrime::swirl(int n, double t, double size) {
    // Drawing only: the platform's maths is fine here.
    const double s = (4096.0 - 500.0 * n) / 4096.0;
    const double r = (size > 0.0 ? size : 32.0) / 2.0;
    const double a = 0.12 * t + 0.6 * n;
    double turn = 512.0 * t * 2.0 * 3.14159265358979323846 / 65536.0;
    // The scale shrinks by 500/4096 per swirl and drops below zero from n = 9, at -404/4096. A
    // negative scale on both axes equals a half turn, so the sign moves into the angle and the
    // returned scale stays positive.
    if (s < 0.0) turn += 3.14159265358979323846;
    return {Vector2{static_cast<float>(std::sin(a) * r), static_cast<float>(std::cos(a) * r)}, static_cast<float>(turn),
            static_cast<float>(std::abs(s))};
}

void VineBloomPrime::on_draw(CanvasCommandList& canvas) {
    const Creature* t = trap.get();
    const TextureHandle picture = BehaviourPictures::texture(SWIRL_PICTURE);
    if (!t || !picture.valid()) return;
    const TextureRegistry& reg = TextureRegistry::shared();
    const float w = static_cast<float>(reg.width(picture)), h = static_cast<float>(reg.height(picture));
    for (int n = 0; n < SWIRLS; ++n) {
        const Swirl sw = swirl(n, _clock, t->creature_size());
        canvas.set_transform(Transform2D::from_parts(sw.at, sw.angle, Vector2{sw.scale, sw.scale}));
        canvas.draw_texture_rect(picture, Rect2{-w / 2.0f, -h / 2.0f, w, h});
    }
    // The transform is put back so that later drawing on this canvas does not inherit the last
    // swirl's.
    canvas.set_transform(Transform2D());
}

void VineBloomPrime::on_owner_turn_start() {
    Creature* t = trap.get();
    Combat* g = game;
    if (!t || t->is_being_freed() || !g) return;
    // The position is copied once, so the bombs and the final blast share one origin whatever the
    // launches do.
    const Point2 at = Point2::of(t->position);
    for (const char* path : {THORN_RECORD, VINE_RECORD}) {
        for (int i = 0; i < BOMBS; ++i) {
            // The draw comes before the launch, so ten draws are used, thorn batch first, whatever
            // each launch returns. Changing the order would hand the bombs different angles.
            const double a = g->match().shared_randf() * SpellAngles::TWO_PI;
            ChildLaunch::Child c;
            c.record = ChildLaunch::record(path);
            c.at = at;
            c.direction = {0.0, -1.0};
            c.power = 0.0;
            c.map = g->terrain();
            // Sideways speed spans -8 to 8, and vertical speed -10 to 2: angle 0 gives (0, 2) and
            // half a turn gives (0, -10).
            c.velocity = {DetMath::sin(a) * 8.0, DetMath::cos(a) * 6.0 - 4.0};
            ChildLaunch::launch(g, c, ChildLaunch::Register::SELF);
        }
    }
    auto kill = std::make_shared<Spell>();
    kill->spell_name = "Vine Bloom";
    // Equal bounds leave no damage range to roll.
    kill->damage_min = KILL_DAMAGE;
    kill->damage_max = KILL_DAMAGE;
    kill->terrain_damage = false;
    g->_apply_explosion(at, 1.0, kill.get(), UnitRef(t), Point2{}, true);
}

void VineBloom::effect(Projectile& p) {
    Creature* t = p.owner_player.creature();
    // The lookup by node name is what stops a second prime, so the constructor has to keep using
    // NODE_NAME.
    if (!t || t->is_being_freed() || t->find_child(VineBloomPrime::NODE_NAME)) return;
    auto prime = std::make_unique<VineBloomPrime>();
    prime->trap = ObjectRef<Creature>(t);
    prime->game = p.game_ref;
    t->add(std::move(prime));
}

}  // namespace qel
