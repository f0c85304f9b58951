/*
 * Builds snapshots of a match for three drawing nodes: the aim indicators, the slab preview and
 * the shields' looks. attach() gives each node a source callback that calls one of the builders,
 * so the match is read anew each time a node asks. The callbacks capture the game and the combat
 * by reference, so both must outlive any call of them.
 */
#include "presentation/GameIndicators.h"

#include "combat/Combat.h"
#include "combat/DeflectionShield.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/SmokeView.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

// A selected creature takes precedence over the active wendrel. The result need not be alive, so
// aim_view tests it before use.
UnitRef acting(const Game& g) {
    if (Creature* c = g.unit_control().selected()) return UnitRef(c);
    return UnitRef(g.unit_control().active_wendrel());
}

// Gives a default body when the reference holds neither a player nor a creature.
AimBody body_of(const UnitRef& u) {
    if (const Player* p = u.player()) return p->aim_body();
    if (const Creature* c = u.creature()) return c->aim_body();
    return AimBody{};
}

bool active(const UnitRef& u) {
    if (const Player* p = u.player()) return p->is_active;
    if (const Creature* c = u.creature()) return c->is_active;
    return false;
}

Vector2 vec(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

AimView GameIndicators::aim_view(const Game& g, const Combat& c) {
    AimView v;
    const Spell* spell = g.current_spell();
    v.state.spell = spell;
    v.state.targeting = c.targeting._teleport_active;
    v.state.arrow_targeting = g.click_mode() == Game::ARROW;
    // The combat side's own placing flag and four click modes fold into one state, so a new
    // placing mode has to be added here to be shown as one.
    v.state.placing = c._summon_placing || g.click_mode() == Game::SUMMON || g.click_mode() == Game::TOWER ||
                      g.click_mode() == Game::WALL || g.click_mode() == Game::CONFIRM;
    v.state.aim_phase = g.turn_phase() == TurnPhase::AIM;
    v.state.hidden = g.turn_is_private();
    // The phase keeps its default when the services port is not a MatchCombat.
    if (const auto* mc = dynamic_cast<const MatchCombat*>(g.ports().services.get())) v.phase = mc->reticle_phase();
    v.pointer = {g.view_pointer().x, g.view_pointer().y};
    const UnitRef unit = acting(g);
    v.unit_active = unit.alive() && active(unit);
    // Body and aim keep their defaults unless the unit is both alive and active.
    if (v.unit_active) {
        v.body = body_of(unit);
        const Vec2 o = AimMeter::origin(v.body);
        // The aim is an offset from the body's aim origin, not a place in the world: origin (100,
        // 200) and pointer (160, 180) give (60, -20), which aim_clamp then limits for the spell.
        const Vec2 aim = g.aim_clamp(spell, Vec2{g.view_pointer().x - o.x, g.view_pointer().y - o.y});
        v.aim = {aim.x, aim.y};
    }
    // Written first so that a touch target, when there is one, overwrites it below.
    if (!c._arrow_target_pos.is_none()) v.homing_point = vec(c._arrow_target_pos);
    // The touch controls' target, while a finger holds one, shows where the shot will home.
    if (g.arrow_target_view()) v.homing_point = Vector2{g.arrow_target_view()->x, g.arrow_target_view()->y};
    // The null test must come first, because there may be no current spell.
    v.far = spell && spell->spell_id == 10 && g.action_held("far_flash");
    return v;
}

SlabPreview::View GameIndicators::slab_view(const Game& g, const Combat& c) {
    SlabPreview::View v;
    v.exists = true;
    v.turn_private = g.turn_is_private();
    v.targeting = c.targeting._teleport_active;
    // -1 stands for no targeting spell.
    v.targeting_spell = c.targeting._teleport_spell ? static_cast<int>(c.targeting._teleport_spell->spell_id) : -1;
    v.pointer = {g.view_pointer().x, g.view_pointer().y};
    // The image and the spot test are filled in only while the rock slab is being targeted. The
    // test captures the combat by reference, so a kept view must not be asked after the combat is
    // gone.
    if (v.targeting && v.targeting_spell == SlabPreview::ROCK_SLAB_ID) {
        v.slab = c.placements._slab_image();
        v.spot_ok = [&c](Vector2 at) { return c.placements.slab_spot_ok(Point2{at.x, at.y}); };
    }
    return v;
}

std::vector<ShieldLooks::Sprite> GameIndicators::shields(const Game& g, const Combat& c) {
    std::vector<ShieldLooks::Sprite> out;
    // Null when the game has no smoke view child; each sprite's seen value then keeps its default.
    const auto* smoke = dynamic_cast<const SmokeView*>(g.find_child(SmokeView::NAME));
    for (const auto& entity : c.deflectors.active_deflectors) {
        const auto* shield = dynamic_cast<const DeflectionShield*>(entity.get());
        // Drops other kinds of deflector and shields with nothing to draw. The spell test also
        // makes the dereference below valid.
        if (!shield || shield->expired || !shield->has_animation || !shield->spell) continue;
        const Spell& s = *shield->spell;
        ShieldLooks::Sprite sprite;
        // The address serves as the id, so it stays the same from call to call while the shield
        // exists.
        sprite.id = reinterpret_cast<std::uintptr_t>(shield);
        sprite.sheet = s.deflection_sprite_sheet.path;
        sprite.frame_count = s.deflection_frame_count;
        sprite.frame_size = {s.deflection_frame_size.x, s.deflection_frame_size.y};
        sprite.y_offset = s.deflection_sprite_y_offset;
        sprite.fps = s.deflection_fps;
        Point2 at = shield->position;
        // A following shield is drawn at its owner's aim origin.
        if (shield->follows_owner && shield->owner_entity.alive()) {
            const Vec2 o = AimMeter::origin(body_of(shield->owner_entity));
            at = Point2{o.x, o.y};
        }
        sprite.at = vec(at);
        sprite.opacity = static_cast<float>(shield->opacity);
        if (smoke) sprite.seen = static_cast<float>(smoke->deflector_factor(shield));
        out.push_back(std::move(sprite));
    }
    return out;
}

void GameIndicators::attach(Game& game, Combat& combat, Node& world) {
    auto indicators = std::make_unique<AimIndicators>();
    // The source is set before add(), since the move leaves the local pointer empty.
    indicators->source = [&game, &combat] { return aim_view(game, combat); };
    world.add(std::move(indicators));
    auto looks = std::make_unique<ShieldLooks>();
    looks->source = [&game, &combat] { return shields(game, combat); };
    world.add(std::move(looks));
    auto slab = std::make_unique<SlabPreview>();
    slab->source = [&game, &combat] { return slab_view(game, combat); };
    game.add(std::move(slab));
}

}  // namespace qel
