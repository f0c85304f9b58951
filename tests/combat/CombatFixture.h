#pragma once
// Small combat arenas: a match with wendrels on flat ground, records made in
// code, and a combat side that records the neighbours' calls.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Combat.h"
#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "core/PixelTerrain.h"
#include "support/FakeCombatPorts.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitFixture.h"

namespace qel::test {

inline std::shared_ptr<Image> ground_at(int w, int h, int ground) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = ground; y < h; ++y)
        for (int x = 0; x < w; ++x) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    return img;
}

inline SpellPtr blast_spell(int dmax = 50, double radius = 40.0) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Blast";
    s->damage_max = dmax;
    s->damage_min = 15;
    s->splash_damage = true;
    s->explosion_radius = radius;
    s->knockback_force = 0.0;
    return s;
}

class RecordingCombat : public Combat {
public:
    using Combat::Combat;
    std::vector<std::string> calls;
    std::vector<double> digs;
    int void_orb = 0;
    bool familiars = false;
    void _dig_circle(Point2 at, double r) override {
        digs.push_back(r);
        Combat::_dig_circle(at, r);
    }
    void _start_resolve() override { calls.push_back("start_resolve"); Combat::_start_resolve(); }
    void _check_win_condition() override { calls.push_back("check_win"); }
    bool _familiars_on() const override { return familiars; }
    int _familiar_level(int, int f) const override { return f == 11 ? void_orb : 0; }
};

// The combat side alone plays by no rules of the libraries above it; a test
// of those libraries hands the standard set.
struct Arena {
    explicit Arena(std::shared_ptr<Image> picture = ground_at(800, 400, 300))
        : Arena(MatchRules{}, std::move(picture)) {}
    explicit Arena(MatchRules rules, std::shared_ptr<Image> picture = ground_at(800, 400, 300))
        : m(std::move(picture), 11, std::move(rules)) {
        auto c = std::make_unique<RecordingCombat>(m, ports.ports());
        rec = c.get();
        m.set_combat(std::move(c));
    }
    Player& seat(float x, float feet_y) { return m.add_player(Vec2{x, feet_y}); }
    Combat& combat() { return m.combat(); }
    // Made before the match and its combat side, which hold them.
    FakeCombatPorts ports;
    CombatMatch m;
    RecordingCombat* rec = nullptr;
};

}  // namespace qel::test
