// The counting stand-ins forward every call unchanged and count it; only a
// port a null object answers is wrapped.

#include <gtest/gtest.h>

#include "CountingPorts.h"
#include "app/MatchAssembly.h"
#include "app/NullPorts.h"
#include "match/Game.h"

namespace qel {
namespace {

class AnsweringHooks : public NullMatchRuleHooks {
public:
    bool turn_is_private(const Game&) const override { return true; }
};

TEST(CountingPorts, ForwardsTheAnswerAndCountsTheCall) {
    NullCallTally tally;
    const auto inner = std::make_shared<AnsweringHooks>();
    CountingRuleHooks hooks(inner, tally);
    const AssembledMatch m = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    const Game& g = *m.game;
    EXPECT_TRUE(hooks.turn_is_private(g)) << "the wrapped answer, unchanged";
    EXPECT_TRUE(hooks.turn_is_private(g));
    CountingConnection connection(std::make_shared<NullConnection>(), tally);
    EXPECT_TRUE(connection.is_server());
    EXPECT_EQ(connection.my_peer(), 1);
    connection.poll();
    EXPECT_EQ(tally.calls().at("rule_hooks"), 2);
    // Each call adds one under its port's name, whichever method it was: is_server, my_peer and
    // poll make 3.
    EXPECT_EQ(tally.calls().at("connection"), 3);
    tally.reset();
    // A reset removes the entries themselves and does not leave them at zero.
    EXPECT_TRUE(tally.calls().empty());
}

TEST(CountingPorts, OnlyTheCountedPortsAreCounted) {
    EXPECT_TRUE(NullCallTally::counts("rule_hooks"));
    EXPECT_TRUE(NullCallTally::counts("connection"));
    EXPECT_FALSE(NullCallTally::counts("registry"));
}

}  // namespace
}  // namespace qel
