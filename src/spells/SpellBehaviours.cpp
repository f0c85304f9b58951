#include "spells/SpellBehaviours.h"

#include <memory>
#include <string_view>
#include <utility>

#include "core/BehaviorRegistry.h"
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "spells/arcane/ArcaneArrowFlight.h"
#include "spells/arcane/ArcaneFlashBehavior.h"
#include "spells/arcane/ImpSelfDestructBehavior.h"
#include "spells/cogs/CuckooClockBehavior.h"
#include "spells/cogs/MechanicalArrowBehavior.h"
#include "spells/flame/FlameDragonBreathBehavior.h"
#include "spells/flame/NapalmLauncher.h"
#include "spells/frost/FrostArrowBehavior.h"
#include "spells/frost/IceFragmentBehavior.h"
#include "spells/nature/ThornBallBehavior.h"
#include "spells/nature/ThornMineBehavior.h"
#include "spells/nature/VineBridgeBehavior.h"
#include "spells/frost/FrostDragonBreathBehavior.h"
#include "spells/frost/IceBallBehavior.h"
#include "spells/frost/IceBombBallBehavior.h"
#include "spells/frost/IceBombBehavior.h"
#include "spells/frost/SnowballBehavior.h"
#include "spells/frost/SylphArrowBehavior.h"
#include "spells/frost/SylphArrowCarrier.h"
#include "spells/overlight/SkyRayBehavior.h"
#include "spells/seas/BrineBoltBehavior.h"
#include "spells/seas/WaterBallBehavior.h"
#include "spells/smoke/ShurikenSpin.h"
#include "spells/stone/DisruptionBehavior.h"
#include "spells/stone/MegaBoulderBehavior.h"
#include "spells/stone/MudBallBehavior.h"
#include "spells/storm/ChainLightningBehavior.h"
#include "spells/storm/ThundershockBehavior.h"
#include "spells/stone/PebbleShotCarrier.h"
#include "spells/stone/ScatterRockBehavior.h"
#include "spells/undardark/ZombieBreathBehavior.h"
#include "spells/void/HookBehavior.h"
#include "spells/cogs/ClockworkBombBehavior.h"
#include "spells/cogs/CogFallBehavior.h"
#include "spells/cogs/MechanicalBitBehavior.h"
#include "spells/flame/NapalmGlobSmoke.h"
#include "spells/seas/ClamVisual.h"
#include "spells/seas/DropletSkidSplash.h"
#include "spells/seas/DropletVisual.h"
#include "spells/stone/PebbleBehavior.h"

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
        // Settling shots.
        entry<MechanicalBitBehavior>("mechanical_bit_behavior"),
        entry<PebbleBehavior>("pebble_behavior"),
        // Water droplets.
        entry<DropletVisual>("droplet_visual"),
        entry<BigDropletBehavior>("big_droplet_behavior"),
        entry<SprayVisual>("spray_visual"),
        entry<DropletSkidSplash>("droplet_skid_splash"),
        entry<ClamVisual>("clam_visual"),
        // Burning globs.
        entry<NapalmGlobSmoke>("napalm_glob_smoke"),
        entry<FirewalkGlob>("firewalk_glob"),
        entry<NapalmBombSmoke>("napalm_bomb_smoke"),
        // Mines and turn-fused bombs.
        entry<ClockworkBombBehavior>("clockwork_bomb_behavior"),
        entry<ThornBallBehavior>("thorn_ball_behavior"),
        entry<ThornBombBehavior>("thorn_bomb_behavior"),
        entry<ThornMineBehavior>("thorn_mine_behavior"),
        // Lightning.
        entry<ChainLightningBehavior>("chain_lightning_behavior"),
        // Ring fills.
        entry<MudBallBehavior>("mud_ball_behavior"),
        entry<DisruptionFragmentBehavior>("disruption_fragment_behavior"),
        entry<VineBombBehavior>("vine_bomb_behavior"),
        // Heavy rocks.
        entry<MegaBoulderBehavior>("mega_boulder_behavior"),
        entry<MeteorBehavior>("meteor_behavior"),
        // Sky ray, homing arrows, thrown stars.
        entry<SkyRayBehavior>("sky_ray_behavior"),
        entry<ArcaneArrowFlight>("arcane_arrow_flight"),
        entry<ShurikenSpin>("shuriken_spin"),
        // Frost settlers.
        entry<IceFragmentBehavior>("ice_fragment_behavior"),
        entry<SnowDropBehavior>("snow_drop_behavior"),
        // Hook and rift.
        entry<HookBehavior>("hook_behavior"),
        entry<RiftBehavior>("rift_behavior"),
        // Shaped falls.
        entry<CogFallBehavior>("cog_fall_behavior"),
        entry<CometBehavior>("comet_behavior"),
        // Lightning marches.
        entry<ThundershockBehavior>("thundershock_behavior"),
        entry<StormDragonBreathBehavior>("storm_dragon_breath_behavior"),
        // Vine bridge.
        entry<VineBridgeBehavior>("vine_bridge_behavior"),
    };
    return t;
}

}  // namespace

void SpellBehaviours::register_all() {
    for (const auto& [name, factory] : table()) BehaviorRegistry::add(BehaviorKind::PROJECTILE, name, factory);
}

std::vector<std::string> SpellBehaviours::names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : table()) out.emplace_back(name);
    return out;
}

}  // namespace qel
