/*
 * Places target markers and makes elves shoot at them. Volley's effect leaves a marker behind,
 * which ElfBehavior reads at a later turn start, while Flurry skips the markers and fires straight
 * away. Both take their point from elf_aim_point(), and both kinds of shooting go through
 * ElfArchery::fire() with a start age lowered by the fungus level.
 */
#include "spells/nature/ElfVolley.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/scene/ObjectRef.h"
#include "spells/BehaviourPictures.h"
#include "spells/nature/ElfArchery.h"
#include "units/Creature.h"

namespace qel {

ElfTargetMarker* ElfTargetMarker::place_at(Combat& game, Point2 at) {
    auto m = std::make_unique<ElfTargetMarker>();
    m->place(at);
    return static_cast<ElfTargetMarker*>(LastingField::add_to(game, std::move(m)));
}

void ElfTargetMarker::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    const TextureHandle icon = BehaviourPictures::texture(ICON);
    if (!icon.valid()) return;
    const float w = static_cast<float>(TextureRegistry::shared().width(icon));
    const float h = static_cast<float>(TextureRegistry::shared().height(icon));
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect(icon, Rect2{-w / 2.0f, -ICON_LIFT, w, h}, o);
}

std::vector<ElfTargetMarker*> ElfTargetMarker::all(const Combat& game) {
    std::vector<ElfTargetMarker*> out;
    for (LastingEntity* e : game.lasting_entities())
        if (auto* m = dynamic_cast<ElfTargetMarker*>(e); m && !m->field_gone()) out.push_back(m);
    return out;
}

void ElfTargetMarker::clear_targets(const Combat& game) {
    // all() returns a separate list, so ending markers here does not disturb the walk over the
    // combat's entities.
    for (ElfTargetMarker* m : all(game)) m->end();
}

Point2 elf_aim_point(const Projectile& p) {
    const Point2 a = p.aim_target_pos;
    // An aim of exactly (0, 0) counts as unset, just like a none or non-finite one.
    if (a.is_none() || !a.is_finite() || (a.x == 0.0 && a.y == 0.0)) return p.position;
    return a;
}

void Volley::effect(Projectile& p) {
    Combat* g = p.game_ref;
    if (!g) return;
    const Point2 aim = elf_aim_point(p);
    ElfTargetMarker::clear_targets(*g);
    ElfTargetMarker::place_at(*g, aim);
}

void Flurry::effect(Projectile& p) {
    Combat* g = p.game_ref;
    if (!g) return;
    const Point2 aim = elf_aim_point(p);
    ElfTargetMarker::clear_targets(*g);
    // The shooters are gathered as weak references first and looked up again before each shot, so
    // an elf that goes away during the loop is skipped.
    std::vector<ObjectRef<Creature>> elves;
    for (Creature* c : g->creatures())
        if (c && !c->is_being_freed() && c->creature_type_id == ElfArchery::ELF_STATE && c->creature_hp > 0)
            elves.emplace_back(c);
    for (const ObjectRef<Creature>& ref : elves)
        if (Creature* elf = ref.get())
            ElfArchery::fire(*g, *elf, aim, 10 - ElfArchery::fungus_level(*g, elf->owner_player_index) / 2);
}

void ElfBehavior::on_owner_turn_start() {
    Creature* elf = creature.get();
    if (!elf || elf->is_being_freed() || elf->creature_hp <= 0 || !game) return;
    // Gentler than Flurry: level 20 starts at 15, and levels 1 to 3 still start at 20.
    const int age = 20 - ElfArchery::fungus_level(*game, elf->owner_player_index) / 4;
    // The centres are copied before the first shot, so firing never works from marker pointers.
    std::vector<Point2> targets;
    for (ElfTargetMarker* m : ElfTargetMarker::all(*game)) targets.push_back(m->centre);
    for (Point2 t : targets) ElfArchery::fire(*game, *elf, t, age);
}

}  // namespace qel
