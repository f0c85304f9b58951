/*
 * Ties behaviour names to the classes that carry them out. A static table pairs each name with a
 * factory; register_all feeds those pairs to the BehaviorRegistry, and names lists the same table,
 * so the two cannot drift apart. Registration concerns the whole program and makes no behaviour
 * yet: an instance comes into being when a factory is called. add_rules is the separate step for a
 * single match, filling the MatchRules it is given with hooks and with the parts that the arcane,
 * frost and unit-effect code contribute.
 */
#include "spells/SpellBehaviours.h"

#include <memory>
#include <string_view>
#include <utility>

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "spells/DiggingCharge.h"
#include "spells/MeleeStrike.h"
#include "spells/arcane/ArcaneBombBehavior.h"
#include "spells/arcane/ArcaneTowerFountain.h"
#include "spells/frost/BlizzardBehavior.h"
#include "spells/nature/VineWhipBehavior.h"
#include "spells/overlight/RisingStarBehavior.h"
#include "spells/seas/DelugeBehavior.h"
#include "spells/seas/EnglishSummerBehavior.h"
#include "spells/seas/MaelstromBehavior.h"
#include "spells/seas/OceansFuryBehavior.h"
#include "spells/smoke/ShadowRainBehavior.h"
#include "spells/stone/FissureBehavior.h"
#include "spells/stone/KablamBehavior.h"
#include "spells/storm/ConductorRodBehavior.h"
#include "spells/storm/StormBehavior.h"
#include "fields/BlackHoleBehavior.h"
#include "fields/ChokeBallBehavior.h"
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
#include "spells/frost/IceShieldBuilder.h"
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
#include "spells/arcane/ImpBanishment.h"
#include "spells/cogs/CogsUnitSpells.h"
#include "spells/effects/UnitEffects.h"
#include "spells/nature/ElfVolley.h"
#include "spells/nature/EntangleBehavior.h"
#include "spells/nature/VineBloom.h"
#include "spells/seas/WaterCreatures.h"

namespace qel {
namespace {

using Factory = BehaviorRegistry::Factory;

// Pairs a name with a factory for a class that needs no constructor arguments. The name is kept as
// a view and not copied, so it must refer to text that outlives the table; the string literals
// used below do.
template <class T>
std::pair<std::string_view, Factory> entry(std::string_view name) {
    // The lambda builds a new object on each call. That matters because behaviours hold the state
    // of one shot, such as the age and step counters of a StreamCarrier; a shared instance would
    // mix the counts of two shots in flight.
    return {name, [] { return std::make_unique<T>(); }};
}

// A behaviour of a shared mechanism made with its own numbers.
template <class T, const auto& NUMBERS>
std::pair<std::string_view, Factory> numbered(std::string_view name) {
    // NUMBERS is a reference template argument, so it must name an object with static storage, and
    // each set of numbers gives a distinct factory type. The lambda therefore needs no capture and
    // cannot outlive the numbers it passes on. MeleeStrike shows the use: seven names below share
    // that one class and differ in the constant handed to its constructor.
    return {name, [] { return std::make_unique<T>(NUMBERS); }};
}

// The table is a local static, built on the first call and kept until the program ends. Callers
// get a reference to that one object, so the views and factories they read stay valid between
// calls, and no other static object has to be initialised before it in a set order.
const std::vector<std::pair<std::string_view, Factory>>& table() {
    // A name here is a lookup key shared with the spell records, so renaming one means changing
    // the records that use it too. A new behaviour needs its header included above and one line in
    // this list. Names should stay unique: registering a name again replaces its factory, so of
    // two equal names the later line would win, while names() would still list both. The order of
    // lines otherwise shows in the result of names(), and the group comments have no effect on
    // lookup.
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
        entry<DelugeBehavior>("deluge_behavior"),
        // Arcane delayed blasts.
        entry<ArcaneBombBehavior>("arcane_bomb_behavior"),
        // Melee strikes.
        numbered<MeleeStrike, MeleeStrike::RAKE>("steam_dragon_rake_behavior"),
        numbered<MeleeStrike, MeleeStrike::SMASH>("frost_giant_smash_behavior"),
        numbered<MeleeStrike, MeleeStrike::WALLOP>("golem_wallop_behavior"),
        numbered<MeleeStrike, MeleeStrike::SUNDER>("paladin_sunder_behavior"),
        numbered<MeleeStrike, MeleeStrike::BACKSTAB>("backstab_behavior"),
        numbered<MeleeStrike, MeleeStrike::STAB>("stab_behavior"),
        numbered<MeleeStrike, MeleeStrike::BITE>("bite_behavior"),
        // Digging charges.
        numbered<DiggingCharge, DiggingCharge::TUNNEL>("dwarf_mine_behavior"),
        numbered<DiggingCharge, DiggingCharge::RUN>("dark_knight_charge_behavior"),
        // Vine whip and dynamite.
        entry<VineWhipBehavior>("vine_whip_behavior"),
        entry<KablamBehavior>("kablam_behavior"),
        // Multi-turn overhead emitters.
        entry<StormBehavior>("storm_behavior"),
        entry<BlizzardBehavior>("blizzard_behavior"),
        entry<RisingStarBehavior>("rising_star_behavior"),
        entry<EnglishSummerBehavior>("english_summer_behavior"),
        entry<MaelstromBehavior>("maelstrom_behavior"),
        // Conductor rod.
        entry<ConductorRodBehavior>("conductor_rod_behavior"),
        // Fissure and shadow rain.
        entry<FissureBehavior>("fissure_behavior"),
        entry<ShadowRainBehavior>("shadow_rain_behavior"),
        // Ocean's fury.
        entry<OceansFuryBehavior>("oceans_fury_behavior"),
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
        // Unit effects: one-shot spells, the bell, the blast of the past, entangle, hydration.
        entry<ImpBanishment>("imp_banishment"),
        entry<VineBloom>("vine_bloom"),
        entry<Volley>("volley"),
        entry<Flurry>("flurry"),
        entry<Dive>("dive"),
        entry<Hydration>("hydration"),
        entry<Recall>("recall"),
        entry<CallingBell>("calling_bell"),
        entry<Redo>("redo"),
        entry<BlastFromThePast>("blast_from_the_past"),
        entry<FamiliarCharge>("familiar_charge"),
        entry<EntangleBehavior>("entangle_behavior"),
    };
    return t;
}

}  // namespace

// Has to run before a spell's behaviour is looked up by name, since the table by itself does not
// reach the registry. It takes no match and keeps no state of its own; what belongs to one match
// goes through add_rules.
void SpellBehaviours::register_all() {
    // All entries go in under the PROJECTILE kind, including the unit effects at the end of the
    // table, so a lookup has to ask for that kind as well as the name.
    for (const auto& [name, factory] : table()) BehaviorRegistry::add(BehaviorKind::PROJECTILE, name, factory);
    // This installation is separate from the table, so whatever it sets up does not appear in
    // names().
    UnitEffects::install();
}

// Works on the rules object passed in, so each match that needs these hooks must have its own
// rules passed through here. Registering the behaviours does not do it: without this call
// comet_silhouette and launcher_start_age are not set by this class, even though the comet and the
// arrow carrier can already be built by name.
void SpellBehaviours::add_rules(MatchRules& rules) {
    ArcaneTowerFountain::add_rules(rules);
    IceShieldBuilder::add_rules(rules);
    UnitEffects::add_rules(rules);
    // The strike marker predicts a comet's path with the comet's own shape.
    rules.comet_silhouette = &CometBehavior::_silhouette;
    // Lets the combat side shift the start of an arrow stream without knowing the carrier's class.
    // The call must come after the launcher has its behaviour and before its first tick, because
    // StreamCarrier reads first_age() once, on that tick. A start age of 10 makes the first step
    // count as 11, so with the 20-step window and an interval of 5 children leave at ages 15 and
    // 20, two instead of four.
    rules.launcher_start_age = [](Projectile& launcher, int age) {
        // The cast gives null for a launcher that has no behaviour or one of another class, and
        // the age is then ignored.
        if (auto* carrier = dynamic_cast<ArcaneArrowCarrier*>(launcher.behavior_node.get())) carrier->start_age = age;
    };
}

// Reads the table directly and not the registry, so it gives the same answer whether or not
// register_all has run.
std::vector<std::string> SpellBehaviours::names() {
    std::vector<std::string> out;
    // Each view is copied into a string of its own, so the caller may keep or change the list
    // without touching the table.
    for (const auto& [name, factory] : table()) out.emplace_back(name);
    return out;
}

}  // namespace qel
