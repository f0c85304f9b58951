// What a bot sees: a unit hidden from its side stands where that side last
// saw it, the same for every bot of the side, and only while it samples.
#include <gtest/gtest.h>

#include "BotRig.h"
#include "bot/BotEval.h"
#include "bot/BotPlayer.h"
#include "core/DetMath.h"
#include "combat/UnitRef.h"
#include "core/PixelMover.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "world/SmokeRules.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

// Notes the viewing side at the moment the base sample returns. The side is read through a static
// call, so a sample that left its own side set would change what later callers see.
class SideNotingBot : public BotPlayer {
public:
    using BotPlayer::BotPlayer;
    json sample(Game& game) override {
        json s = BotPlayer::sample(game);
        after_sample = viewing_side();
        return s;
    }
    int after_sample = 0;
};

// Seats 0 and 2 share a side and seat 1 is the foe. The foe is seen, vanishes and then moves 200
// px, after which each side is asked where it stands.
TEST(BotView, HiddenFoesStandWhereTheSideLastSawThem) {
    test::use_content();
    std::shared_ptr<MatchCombat> combat;
    std::shared_ptr<SideNotingBot> a, b;
    test::MatchRig rig(
        StandardRules::build(),
        json{{"players", 4}, {"seed", 3}, {"turn_time", 0}, {"teams", true}, {"spell_rounds", false}},
        test::flat_land(1600, 600, 500),
        [&](Game& g) {
            // The bots have to enter the ports in this setup callback. The test keeps its own
            // shared pointers so that it can read after_sample later.
            a = std::make_shared<SideNotingBot>(0, 1);
            b = std::make_shared<SideNotingBot>(2, 1);
            a->clock = b->clock = BotClocks::counted(1000);
            change_ports(g, [&](MatchPorts& p) {
                p.seat_players.emplace_back(0, a);
                p.seat_players.emplace_back(2, b);
            });
        },
        test::assembled(&combat));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    ASSERT_TRUE(g.team_mode);
    ASSERT_TRUE(BotEval::ally(g, 0, 2)) << "seats 0 and 2 play on one side";
    rig.tick(5);  // the book notes where everyone stands
    EXPECT_EQ(a->after_sample, SmokeRules::SEEN_ALL) << "the side is reset after each sample";
    Player* foe = g.player(1);
    const Point2 seen = BotPlayer::centre(g, *foe);
    auto* gc = dynamic_cast<GameCombat*>(&combat->combat());
    ASSERT_TRUE(gc);
    // Order matters: the place is noted while the foe is visible, then it vanishes, and only then
    // moves. Moving it first would let the book note the new place.
    gc->smoke.set_vanish(UnitRef(foe), 3);
    // The mover and the unit each hold a position, so both are set to keep them in agreement
    // through the next tick.
    foe->mover->set_position(seen.x + 200.0, seen.y);
    foe->position = DetMath::make(seen.x + 200.0, seen.y);
    rig.tick(1);
    const Point2 truth = BotPlayer::centre(g, *foe);
    // Guards the checks below: if the foe had not really moved, the remembered place and the true
    // one would be the same and prove nothing.
    EXPECT_NE(truth, seen);
    for (int seat : {0, 2}) {
        const Point2 p = BotPlayer::centre_seen_by(g, seat, *foe);
        EXPECT_NEAR(p.x, seen.x, 1.0) << "seat " << seat << " sees the foe where it vanished";
    }
    EXPECT_EQ(BotPlayer::centre_seen_by(g, 1, *foe), truth) << "its own side sees it";
    EXPECT_EQ(BotPlayer::viewing_side(), SmokeRules::SEEN_ALL);
}

}  // namespace
}  // namespace qel
