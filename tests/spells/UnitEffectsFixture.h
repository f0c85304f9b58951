#pragma once
// Unit effects on the small arena with the shipped records: lasting entities
// stepped by hand, one 1/50 s step at a time, and minions summoned with a
// behaviour by name.

#include <memory>
#include <string>
#include <vector>

#include "SpellsFixture.h"
#include "combat/LastingEntity.h"
#include "fields/LastingField.h"
#include "units/CreatureFixture.h"

namespace qel::test {

// A combat side with familiars on, the fungus at a level the test sets; the
// match-side calls the unit effects make are noted by the arena's ports.
class NotingCombat : public RecordingCombat {
public:
    using RecordingCombat::RecordingCombat;
    int fungus = 0;
    bool _familiars_on() const override { return true; }
    int _familiar_level(int, int f) const override { return f == 6 ? fungus : 0; }
};

class UnitEffects : public SpellsTest {
protected:
    void SetUp() override {
        SpellsTest::SetUp();
        auto c = std::make_unique<NotingCombat>(arena.m, arena.ports.ports());
        noting = c.get();
        arena.m.set_combat(std::move(c));
    }
    NotingCombat* noting = nullptr;

    // One 1/50 s step of every lasting entity of the container, in its order.
    void step_entities(int n = 1) {
        for (int i = 0; i < n; ++i) {
            for (LastingEntity* e : arena.combat().lasting_entities()) e->field_frame(LastingField::TICK);
            arena.combat().run_deferred();
            arena.combat().flush_frees();
        }
    }
    template <class T>
    std::vector<T*> entities() {
        std::vector<T*> out;
        for (LastingEntity* e : arena.combat().lasting_entities())
            if (auto* t = dynamic_cast<T*>(e); t && !t->field_gone()) out.push_back(t);
        return out;
    }
    Creature* minion(int seat, Vec2 at, int type, const std::string& behaviour = "", int hp = 60, int size = 32) {
        SpellPtr s = minion_spell("Minion", type, hp, size);
        if (!behaviour.empty()) s->creature_behavior_script.name = behaviour;
        return arena.m.summon(s, seat, at);
    }
    static void put(Player& p, Point2 centre) {
        p.position = centre.narrow();
        p.mover->set_position(centre.x, centre.y);
        p.mover->vel_x = p.mover->vel_y = 0.0;
    }
    static void put(Creature& c, Point2 centre) {
        c.position = centre.narrow();
        if (c.mover) {
            c.mover->set_position(centre.x, centre.y);
            c.mover->vel_x = c.mover->vel_y = 0.0;
        }
    }
    // A one-shot spell's shot from an owner, with an aim point.
    Projectile* cast(const std::string& record, UnitRef owner, Point2 at, Point2 aim = Point2::none()) {
        Projectile* p = shot(content_record(record), at, {}, owner);
        p->game_ref = &arena.combat();
        p->aim_target_pos = aim;
        return p;
    }
};

}  // namespace qel::test
