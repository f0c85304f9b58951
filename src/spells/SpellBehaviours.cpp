#include "spells/SpellBehaviours.h"

#include <memory>
#include <string_view>
#include <utility>

#include "core/BehaviorRegistry.h"
#include "fields/BlackHoleBehavior.h"
#include "fields/ChokeBallBehavior.h"
#include "fields/FieldInstall.h"
#include "fields/HurricaneBehavior.h"
#include "fields/MarkBehavior.h"
#include "fields/NaturesWrathBehavior.h"
#include "fields/QuakeBehavior.h"
#include "fields/SmokeBombBehavior.h"
#include "fields/SpiritHurricaneBehavior.h"
#include "fields/StaticBallBehavior.h"
#include "fields/StaticShieldBehavior.h"
#include "fields/TetherBehavior.h"
#include "fields/VoidBombCollapse.h"
#include "fields/WellBehavior.h"
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "spells/arcane/ArcaneFlashBehavior.h"
#include "spells/arcane/ImpSelfDestructBehavior.h"
#include "spells/cogs/CuckooClockBehavior.h"
#include "spells/cogs/MechanicalArrowBehavior.h"
#include "spells/flame/FlameDragonBreathBehavior.h"
#include "spells/flame/NapalmLauncher.h"
#include "spells/frost/FrostArrowBehavior.h"
#include "spells/frost/FrostDragonBreathBehavior.h"
#include "spells/frost/IceBallBehavior.h"
#include "spells/frost/IceBombBallBehavior.h"
#include "spells/frost/IceBombBehavior.h"
#include "spells/frost/SnowballBehavior.h"
#include "spells/frost/SylphArrowBehavior.h"
#include "spells/frost/SylphArrowCarrier.h"
#include "spells/seas/BrineBoltBehavior.h"
#include "spells/seas/WaterBallBehavior.h"
#include "spells/stone/DisruptionBehavior.h"
#include "spells/stone/PebbleShotCarrier.h"
#include "spells/stone/ScatterRockBehavior.h"
#include "spells/undardark/ZombieBreathBehavior.h"

namespace qel {
namespace {

using Factory = BehaviorRegistry::Factory;

template <class T>
std::pair<std::string_view, Factory> entry(std::string_view name) {
    return {name, [] { return std::make_unique<T>(); }};
}

const std::vector<std::pair<std::string_view, Factory>>& table() {
    static const std::vector<std::pair<std::string_view, Factory>> t = {
        // Burst children.
        entry<FrostArrowBehavior>("frost_arrow_behavior"),
        entry<SylphArrowBehavior>("sylph_arrow_behavior"),
        entry<IceBallBehavior>("ice_ball_behavior"),
        entry<IceBombBallBehavior>("ice_bomb_ball_behavior"),
        entry<IceBombBehavior>("ice_bomb_behavior"),
        entry<FrostDragonBreathBehavior>("frost_dragon_breath_behavior"),
        entry<FlameDragonBreathBehavior>("flame_dragon_breath_behavior"),
        entry<ScatterRockBehavior>("scatter_rock_behavior"),
        entry<DisruptionBehavior>("disruption_behavior"),
        entry<SnowballBehavior>("snowball_behavior"),
        // Clockwork bursts.
        entry<CuckooClockBehavior>("cuckoo_clock_behavior"),
        entry<MechanicalArrowBehavior>("mechanical_arrow_behavior"),
        // Water ball.
        entry<WaterBallBehavior>("water_ball_behavior"),
        // Arcane delayed blasts.
        entry<ArcaneFlashBehavior>("arcane_flash_behavior"),
        entry<ImpSelfDestructBehavior>("imp_self_destruct_behavior"),
        // Stream carriers.
        entry<ArcaneArrowCarrier>("arcane_arrow_carrier"),
        entry<NapalmLauncher>("napalm_launcher"),
        entry<SylphArrowCarrier>("sylph_arrow_carrier"),
        entry<BrineBoltBehavior>("brine_bolt_behavior"),
        entry<PebbleShotCarrier>("pebble_shot_carrier"),
        entry<ZombieBreathBehavior>("zombie_breath_behavior"),
        // Lasting fields.
        entry<StaticBallBehavior>("static_ball_behavior"),
        entry<StaticShieldBehavior>("static_shield_behavior"),
        entry<ChokeBallBehavior>("choke_ball_behavior"),
        entry<SmokeBombBehavior>("smoke_bomb_behavior"),
        entry<BlackHoleBehavior>("black_hole_behavior"),
        entry<WellBehavior>("well_behavior"),
        entry<VoidBombCollapse>("void_bomb_collapse"),
        entry<QuakeBehavior>("quake_behavior"),
        entry<HurricaneBehavior>("hurricane_behavior"),
        entry<SpiritHurricaneBehavior>("spirit_hurricane_behavior"),
        entry<MarkBehavior>("mark_behavior"),
        entry<TetherBehavior>("tether_behavior"),
        entry<NaturesWrathBehavior>("natures_wrath_behavior"),
    };
    return t;
}

}  // namespace

void SpellBehaviours::register_all() {
    for (const auto& [name, factory] : table()) BehaviorRegistry::add(BehaviorKind::PROJECTILE, name, factory);
    // Smoke Step's clouds are placed by the combat side itself.
    FieldInstall::install();
}

std::vector<std::string> SpellBehaviours::names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : table()) out.emplace_back(name);
    return out;
}

}  // namespace qel
