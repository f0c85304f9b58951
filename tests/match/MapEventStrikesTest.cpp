// The strikes from the sky in a real match: comets, the rain of chaos and the
// sky ray drop a sky volley at the strike's x and half the floor's height;
// a storm brings its emitter and, when it lasts, a storm record of the seat.

#include <gtest/gtest.h>

#include "SmokeViewMatch.h"
#include "combat/Projectile.h"
#include "match/MapEvents.h"

namespace qel {
namespace {

using test::ViewMatch;

TEST(MapEventStrikes, SkyKindsDropAVolleyAndAStormBringsItsEmitter) {
    struct Case {
        const char* map;
        const char* record;
        int turn;
        bool storm;
    };
    for (const Case& k : {Case{"Zovud Odova", "comet", 4, false}, Case{"Graveyard", "rain_of_chaos", 4, false},
                          Case{"Sky Castles", "sky_ray", 4, false}, Case{"Verad Izize", "storm", 4, true}}) {
        ViewMatch m;
        ASSERT_TRUE(m.start()) << k.map;
        Game& g = m.g();
        Combat& c = m.combat();
        MapEvents e;
        e.configure(nlohmann::json{{"arma_from", 0}}, k.map);
        g.turns().set_number(k.turn);
        const size_t shots = c.active_projectiles.size();
        const size_t storms = c.storms.active_storms.size();
        ASSERT_TRUE(e.fire(g, c, 1)) << k.map;
        ASSERT_GT(c.active_projectiles.size(), shots) << k.map;
        const Projectile* first = c.active_projectiles[shots].get();
        ASSERT_NE(first, nullptr);
        if (k.storm) {
            EXPECT_EQ(c.active_projectiles.size(), shots + 1) << k.map;
            ASSERT_EQ(c.storms.active_storms.size(), storms + 1) << k.map;
            EXPECT_EQ(c.storms.active_storms.back().owner_index, 1);
            EXPECT_EQ(c.storms.active_storms.back().emitter.get(), first);
        } else {
            // The record's count of drops, each starting above the arena, none with an owner.
            const SpellPtr record = MapEvents::strike_record(e.event_name(), k.record);
            ASSERT_NE(record, nullptr) << k.map;
            EXPECT_EQ(c.active_projectiles.size(), shots + static_cast<size_t>(record->sky_volley_count)) << k.map;
            for (size_t i = shots; i < c.active_projectiles.size(); ++i) {
                const Projectile* p = c.active_projectiles[i].get();
                ASSERT_NE(p, nullptr);
                EXPECT_LT(p->position.y, 0.0) << k.map;
                EXPECT_FALSE(p->owner_player.alive()) << k.map;
            }
            EXPECT_EQ(c.storms.active_storms.size(), storms);
        }
    }
}

TEST(MapEventStrikes, AMatchWithoutItsCombatMakesNoSkyStrike) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    MapEvents e;
    e.configure(nlohmann::json{{"arma_from", 0}}, "Zovud Odova");
    m.g().turns().set_number(4);
    auto kept = m.g().ports().services;
    change_ports(m.g(), [&](MatchPorts& p) { p.services = nullptr; });
    EXPECT_FALSE(e.fire(m.g(), m.combat(), 0));
    change_ports(m.g(), [&](MatchPorts& p) { p.services = kept; });
}

}  // namespace
}  // namespace qel
