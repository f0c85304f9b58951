// What keeps the lobby's work in step with its size: the pairing search
// against the plain comparison of every two queued players, the games list
// sent once per pass of the loop, and the ladders kept while no save moves
// a sort key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "server/LobbyGames.h"
#include "server/LobbyHarness.h"
#include "server/LobbyLadders.h"
#include "server/QueuePairing.h"

namespace qel::test {
namespace {

using Pairing = std::optional<std::pair<size_t, size_t>>;

// The pairing as first written: every two players in queue order.
Pairing reference_pair(const std::vector<QueuePairing::Entry>& q, double now, int64_t close, double widen) {
    Pairing best;
    int64_t best_gap = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        if (!q[i].present) continue;
        for (size_t j = i + 1; j < q.size(); ++j) {
            if (!q[j].present || q[i].build != q[j].build || q[i].turn_time != q[j].turn_time || q[i].mode != q[j].mode)
                continue;
            int64_t gap = std::llabs(q[i].rating - q[j].rating);
            bool patient = now - std::min(q[i].queued_at, q[j].queued_at) >= widen;
            if (gap > close && !patient) continue;
            if (!best || gap < best_gap) {
                best = std::make_pair(i, j);
                best_gap = gap;
            }
        }
    }
    return best;
}

TEST(QueuePairingTest, FindsThePairOfThePlainComparisonOnRandomQueues) {
    std::mt19937_64 rng(20261231);
    int paired = 0;
    for (int round = 0; round < 4000; ++round) {
        size_t n = std::uniform_int_distribution<size_t>(0, round % 4 == 0 ? 120 : 14)(rng);
        // Narrow and wide rating spreads, few or many ties, clocks that went back.
        int64_t spread = std::vector<int64_t>{3, 40, 400, 2000}[round % 4];
        std::vector<QueuePairing::Entry> q(n);
        double now = 1000.0;
        for (auto& e : q) {
            e.present = std::uniform_int_distribution<int>(0, 9)(rng) != 0;
            e.build = std::uniform_int_distribution<int>(0, 5)(rng) == 0 ? "old" : "new";
            e.turn_time = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 8 : 60;
            e.mode = std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? "arena" : "";
            e.rating = 1500 + std::uniform_int_distribution<int64_t>(-spread, spread)(rng);
            e.queued_at = now - std::uniform_real_distribution<double>(0.0, 30.0)(rng);
        }
        Pairing want = reference_pair(q, now, 200, 20.0);
        Pairing got = QueuePairing::best(q, now, 200, 20.0);
        ASSERT_EQ(got, want) << "round " << round << " of " << n;
        paired += want.has_value();
    }
    EXPECT_GT(paired, 1000);  // the cases are not all empty
}

TEST(QueuePairingTest, EdgeCases) {
    auto entry = [](int64_t rating, double at) {
        QueuePairing::Entry e;
        e.rating = rating;
        e.queued_at = at;
        return e;
    };
    // 1500, 1600, 1650: the pair 1600/1650 first.
    EXPECT_EQ(QueuePairing::best({entry(1500, 100), entry(1600, 100), entry(1650, 100)}, 100, 200, 20),
              std::make_pair(size_t(1), size_t(2)));
    // 250 apart: only after the earlier has waited 20 s.
    EXPECT_FALSE(QueuePairing::best({entry(1500, 100), entry(1750, 101)}, 119.9, 200, 20));
    EXPECT_EQ(QueuePairing::best({entry(1500, 100), entry(1750, 101)}, 120, 200, 20),
              std::make_pair(size_t(0), size_t(1)));
    // Equal gaps: the first pair in queue order, partner included.
    EXPECT_EQ(QueuePairing::best({entry(1500, 0), entry(1500, 0), entry(1500, 0)}, 0, 200, 20),
              std::make_pair(size_t(0), size_t(1)));
    EXPECT_EQ(QueuePairing::best({entry(1600, 0), entry(1500, 0), entry(1700, 0)}, 0, 200, 20),
              std::make_pair(size_t(0), size_t(1)));
    EXPECT_FALSE(QueuePairing::best({entry(1500, 0)}, 0, 200, 20));
}

using LobbyScaleTest = LobbyTest;

TEST_F(LobbyScaleTest, GamesListChangesGoOutOncePerPassAndNoneIsLost) {
    lobby.config.action_burst = 1000;  // the burst is about the list broadcasts, not the request rate
    start();
    auto host = player("Host", "127.0.1.1");
    auto watcher = player("Watcher", "127.0.1.2");
    host->send({{"t", "host_game"}, {"title", "Start"}});
    host->settle();
    watcher->settle();
    uint64_t before = lobby.server().games().broadcasts();
    for (int i = 0; i < 60; ++i) host->send({{"t", "update_game"}, {"title", "Title " + std::to_string(i)}});
    host->settle();
    auto lists = of_type(watcher->settle(), "games");
    ASSERT_FALSE(lists.empty());
    // The last change reached everyone ...
    EXPECT_EQ(lists.back()["games"][0]["title"], "Title 59");
    // ... in far fewer lists than changes.
    EXPECT_LE(lists.size(), 10u);
    EXPECT_LE(lobby.server().games().broadcasts() - before, 10u);
}

TEST_F(LobbyScaleTest, LaddersAreKeptUntilASaveMovesASortKey) {
    for (int i = 0; i < 5; ++i) {
        lobby.write_account(LobbyHarness::account("Rated" + std::to_string(i), {{"rating", 1500 + 10 * i}, {"games", 3}}));
    }
    start();
    auto a = peer();
    ASSERT_EQ(a->login("Rated0").value("t", ""), "auth_ok");
    auto ladder = [&] {
        a->send({{"t", "ladder"}});
        return a->wait_for("ladder");
    };
    json first = ladder();
    ASSERT_EQ(first["players"].size(), 5u);
    EXPECT_EQ(first["players"][0]["name"], "Rated4");
    uint64_t builds = lobby.server().ladders().builds();
    // Saves that sort nothing: an outfit, a saved login, a friend request.
    a->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"robe", 4}}}}}});
    ASSERT_FALSE(a->wait_presence("Rated0").is_discarded());
    a->send({{"t", "friend_request"}, {"user", "Rated1"}});
    a->settle();
    json again = ladder();
    EXPECT_EQ(lobby.server().ladders().builds(), builds);
    EXPECT_EQ(again["players"][4]["outfit"]["original"]["robe"], 4);  // entries are fresh, the order kept
    // A settled match moves ratings: the order is built anew.
    auto b = peer("127.0.0.2");
    ASSERT_EQ(b->login("Rated4").value("t", ""), "auth_ok");
    a->send({{"t", "queue_join"}});
    b->send({{"t", "queue_join"}});
    json fa = a->wait_for("match_found");
    b->wait_for("match_found");
    Peer& host = fa["role"] == "host" ? *a : *b;
    Peer& join = fa["role"] == "host" ? *b : *a;
    host.send({{"t", "match_started"}});
    join.send({{"t", "match_started"}});
    join.settle();
    host.send({{"t", "match_result"}, {"winner", "Rated0"}});
    join.send({{"t", "match_result"}, {"winner", "Rated0"}});
    a->wait_for("rating");
    json moved = ladder();
    EXPECT_EQ(lobby.server().ladders().builds(), builds + 1);
    EXPECT_EQ(moved["players"][3]["name"], "Rated0");  // 1518, past Rated1
}

}  // namespace
}  // namespace qel::test
