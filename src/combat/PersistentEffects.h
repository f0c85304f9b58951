#pragma once
// Lasting circles left at a blast (fire, healing, harm to foes, weather) and
// the rain shower. Each effect's clock is a binary64 sum of the tick's 1/60 s
// that restarts from 0 when it acts (so 0.5 s acts on every 31st tick, the
// first one interval after the effect is made); effects act after the
// controller's tick in creation order and age at every seat's turn end.
// Rain drops follow the same restart rule (0.15 s: every 9th tick; a 3 s
// shower ends on its 181st tick after 20 drops); each drop takes two shared
// draws, x first.

#include <cstdint>
#include <vector>

#include "combat/Point2.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class PersistentEffect {
public:
    enum EffectType : int { NONE = 0, FIRE = 1, HEAL = 2, DAMAGE_AURA = 3, WEATHER = 4 };

    EffectType effect_type = NONE;
    int lifetime_turns = 3;
    int turns_remaining = 3;
    double radius = 60.0;
    int damage_per_tick = 5;
    int heal_per_tick = 0;
    double tick_rate = 0.5;
    SpellColour effect_color{1.0f, 0.5f, 0.0f, 0.5f};
    int owner_player_index = -1;
    bool burns_terrain = false;
    double terrain_burn_radius = 5.0;
    Point2 position;
    double clock = 0.0;
    // Seconds of steps and holds: the drawing's pulse only.
    double shown_time = 0.0;
    uint64_t serial = 0;

    // One application to every unit inside.
    void apply(Combat& combat);
    // Drawing strength: 0 for a lifetime of 0 or less.
    double strength() const;
};

class PersistentEffects {
public:
    // Beyond these a record's value is capped, with one logged line.
    static constexpr int MAX_LIFETIME_TURNS = 100;
    static constexpr double MAX_RAIN_DURATION = 60.0;
    // Floors of rates given as zero or less.
    static constexpr double MIN_TICK_RATE = 1.0 / 60.0;
    static constexpr double MIN_RAIN_SPAWN_RATE = 1.0 / 60.0;

    explicit PersistentEffects(Combat& combat) : _combat(combat) {}

    std::vector<PersistentEffect> persistent_effects;

    void _spawn_persistent_effect(Point2 pos, const Spell& spell, int owner_index);
    // After the controller's tick: every effect's clock, in creation order.
    void step(double delta);
    // At every seat's turn end; expired effects are forgotten.
    void _tick_persistent_effects();
    int expired_total = 0;

    // Rain.
    bool _rain_active = false;
    SpellPtr _rain_spell;
    double _rain_timer = 0.0;
    double _rain_spawn_timer = 0.0;
    Point2 _rain_center;
    int rain_drops = 0;
    void _start_rain_spell(const SpellPtr& spell, Point2 pointer);
    void _process_rain(double delta);
    void _spawn_rain_projectile();

    std::vector<int64_t> hash_entries() const;

private:
    Combat& _combat;
    uint64_t _serial = 0;
};

}  // namespace qel
