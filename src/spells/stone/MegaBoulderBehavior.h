#pragma once
// A boulder that bounces as a small rock for about a second (harmless: units
// bounce it like land), cracks with a small blast into a giant one, and then
// blasts at every giant contact until its fourth. The giant reflects off land
// at half speed in sixteenths, hops sideways off units, and ends silently.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"
#include "platform/det/Pcg32.h"

namespace qel {

class MegaBoulderBehavior : public ProjectileBehavior {
public:
    static constexpr double GRAVITY = 0.25;
    static constexpr int CRACK_AGE = 50;
    static constexpr int SMALL_R = 16;
    static constexpr int GIANT_R = 32;
    static constexpr int CONTACT_AGE = 50;
    static constexpr int LAST_AGE = 200;
    static constexpr double HOP = 4.0;
    static constexpr double UNIT_LIFT = 16.0;
    static constexpr int OWNER_SAFE_AGE = 25;
    static constexpr const char* SMALL_PICTURE = "Spells/Spell Sprite Sheet/32.png";
    static constexpr const char* GIANT_PICTURE = "Spells/Spell Texture/Expanded Boulder.png";

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool passes_portal(Projectile& p) override {
        (void)p;
        return !giant;
    }

    int age = 0;
    bool giant = false;
    int blasts = 0;
    const char* picture = SMALL_PICTURE;

private:
    // True when the projectile ended.
    bool _small_step(Projectile& p);
    void _reflect(Projectile& p, Point2 at, Point2 contact);
    void _crack(Projectile& p);
    void _blast(Projectile& p, const Spell& record, Point2 at);

    SpellPtr _crack_record;
    SpellPtr _unit_record;
};

// Dropped from above the arena toward the aimed point, a meteor falls through
// whatever it meets, blasting on every step in contact and scattering
// pebbles (shared draws), until its eleventh contact step.
class MeteorBehavior : public ProjectileBehavior {
public:
    static constexpr int RADIUS = 32;
    static constexpr double GRAVITY = 0.25;
    static constexpr double PEBBLE_SPEED = 8.0;
    static constexpr int LAST_CONTACT = 10;
    static constexpr const char* PEBBLE = "Spells/Book of Stone/Spells/pebble";

    MeteorBehavior();
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int contacts = 0;
    int pebbles = 0;
    bool launched = false;

private:
    // The dust's own generator (drawing only).
    Pcg32 _dust;
};

}  // namespace qel
