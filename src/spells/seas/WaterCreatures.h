#pragma once
// The Book of Seas' water creatures. The troll's fist punches the first unit
// of any seat (its own wendrel too, never itself) that comes within reach,
// once between two turn starts of its seat, harder at each growth stage;
// Hydration grows the trolls its blast reaches, 28 to 29 to 30, to full
// health; the Water Lord's Dive moves the floating diver (and its rider)
// along the water to a clicked column. Growth and dive raise water splashes:
// a picture at the arena's bottom and, nine steps later, a knock blast
// without damage of its own at the splash point.

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/MinionBehavior.h"
#include "combat/ProjectileBehavior.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "fields/LastingField.h"
#include "spells/effects/OneShotSpell.h"

namespace qel {

class WaterTrollFist : public MinionBehavior {
public:
    static constexpr double TICK = 1.0 / 50.0;
    static constexpr double BLAST_RADIUS = 16.0;
    static constexpr double KNOCKBACK = 32.0;
    static constexpr int SWING_TICKS = 25;
    static constexpr double SPIN_PER_TICK = 4000.0 / 65536.0 * 6.283185307179586476925286766559;

    bool armed = true;
    int swing_age = -1;
    Point2 swing_vector;
    double accum = 0.0;
    std::shared_ptr<Spell> hit_record;

    static int damage_for(int type_id);
    // floor((size + floor(m 4/3)) / 2) for a target of size s and a troll of size m.
    static int reach(double s, double m);

    void attached() override;
    void on_owner_turn_start() override { armed = true; }
    void frame(double delta);
    void step();
    void hash(std::vector<int64_t>& out) const;
    void on_fixed_step(double delta) override { frame(delta); }

private:
    std::vector<UnitRef> _units() const;
    void _punch_test(Creature& troll);
    void _punch(const UnitRef& target, Point2 d);
};

class WaterSplash : public LastingField {
public:
    static constexpr int TICKS_A_FRAME = 8;
    static constexpr int SOUND_AGE = 3;
    static constexpr int SOUND_ID = 160;
    static constexpr const char* SHEET = "Spells/Explosion sprite sheets/watersplash.png";

    WaterSplash() : LastingField("WaterSplash") {}

    Point2 at;
    double size = 32.0;
    double arena_height = 960.0;
    int age = 0;
    bool blasted = false;

    static WaterSplash* start(Combat& game, Point2 at, double size, double arena_height);

protected:
    void begin() override;
    void step() override;
    int64_t kind_code() const override { return 47; }
    void hash_own(std::vector<int64_t>& out) const override;
};

class Hydration : public ProjectileBehavior {
public:
    static constexpr int SPLASH_EVERY = 2;
    static constexpr double SPLASH_JITTER = 16.0;

    int counter = 0;

    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;
    // One growth stage of a troll (type 28 or 29), its mover lifted so the feet stay.
    static bool grow(Combat& game, Creature& troll);
};

class Dive : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

}  // namespace qel
