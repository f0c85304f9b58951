// Who plays a seat at a tick: the peer it was given, the host from a
// takeover, the person again from a hand-back; and a snapshot's owner tables
// read back with every foreign entry left out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/Seating.h"

namespace qel {
namespace {

using nlohmann::json;

// Seat 0 belongs to peer 1, the host, and seat 1 to peer 7. The first owners are remembered once
// the peers are set, so that a rejoiner can be matched to them later.
Seating two_peers() {
    Seating s;
    s.set_peers({{0, 1}, {1, 7}});
    s.remember_first_owners();
    return s;
}

TEST(SeatingTest, TheOwnerFollowsTakeoversAndHandBacks) {
    Seating s = two_peers();
    ASSERT_TRUE(s.take_over(1, 100));
    EXPECT_FALSE(s.take_over(1, 150)) << "a later takeover of a seat already taken changes nothing";
    ASSERT_TRUE(s.take_over(1, 80)) << "an earlier one moves the start back";
    s.set_left(1, true);
    s.mark_away(1, 5000.0);
    // The person returns as peer 9, not 7. The hand-back also clears the taken, left and away
    // marks set above.
    s.hand_back(1, 200, 9);
    struct Case {
        int seat;
        int64_t tick;
        int64_t owner;
    };
    // A change counts from its own tick: seat 1 is peer 7's up to 79, the host's from 80 to 199
    // and peer 9's from 200 on. Seat 4 was given to nobody, so the host owns it.
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 7}, Case{1, 79, 7}, Case{1, 80, 1}, Case{1, 199, 1},
                          Case{1, 200, 9}, Case{1, 5000, 9}, Case{4, 10, 1}}) {
        SCOPED_TRACE(std::to_string(c.seat) + "@" + std::to_string(c.tick));
        EXPECT_EQ(s.owner_at(c.seat, c.tick), c.owner);
    }
    EXPECT_FALSE(s.taken_over(1));
    EXPECT_FALSE(s.has_left(1));
    EXPECT_FALSE(s.away_since(1).has_value());
    EXPECT_EQ(s.peer_of(1), 9);
    EXPECT_EQ(s.seat_of(9), 1);
    EXPECT_EQ(s.seat_of(7), -1) << "the peer no longer plays a seat";
    EXPECT_EQ(s.peer_of(5), -1);
    // The second argument replaces -1 as the answer for a seat without a peer.
    EXPECT_EQ(s.peer_of(5, 0), 0);
}

TEST(SeatingTest, ARejoinerFindsItsSeatByItsFirstPeerOrItsName) {
    Seating s = two_peers();
    s.set_watch_names({"ann", "bo"});
    EXPECT_EQ(s.own_seat(7, ""), 1);
    EXPECT_EQ(s.own_seat(42, "bo"), 1) << "a new connection, the seat's name";
    EXPECT_EQ(s.own_seat(42, ""), -1) << "no name matches nothing";
    EXPECT_EQ(s.own_seat(42, "cy"), -1);
    EXPECT_TRUE(s.first_peer_is(1, 7));
    EXPECT_FALSE(s.first_peer_is(1, 1));
}

TEST(SeatingTest, TheOwnerTablesRoundTripThroughASnapshot) {
    Seating host = two_peers();
    host.take_over(1, 40);
    json lockstep = json::object();
    host.write_owners(lockstep);
    // The watcher sets the same peers but does not call remember_first_owners before it reads the
    // tables.
    Seating watcher;
    watcher.set_peers({{0, 1}, {1, 7}});
    watcher.read_owners(lockstep);
    // Ticks 39 and 40 lie on either side of the takeover.
    for (int64_t tick : {0, 39, 40, 1000}) EXPECT_EQ(watcher.owner_at(1, tick), host.owner_at(1, tick)) << tick;
    EXPECT_EQ(watcher.takeover_tick(1), std::optional<int64_t>(40));
    EXPECT_TRUE(watcher.first_peer_is(1, 7));
}

TEST(SeatingTest, ForeignOwnerTablesAreLeftOut) {
    json owners_list = json::array();
    // Change k gives the seat to peer 100 + k from tick k. The first 256 are kept, so the last
    // owner is 100 + 255 = 355, at tick 299 as well.
    for (int k = 0; k < 300; ++k) owners_list.push_back({k, 100 + k});
    // The key " 1" carries an earlier tick than "1"; read as seat 1, it would move that takeover
    // from 5 to 3.
    const json lockstep = {{"takeover", {{"1", 5}, {"9", 5}, {"-1", 5}, {" 1", 3}, {"x", 1}, {"0", "soon"}}},
                           {"seat_owners", {{"2", owners_list}, {"3", {{1, 2, 3}, {"a", 2}, 7}}, {"7", {{0, 2}}}}},
                           {"seat_peer0", 12}};
    Seating s;
    s.read_owners(lockstep);
    EXPECT_EQ(s.takeover_tick(1), std::optional<int64_t>(5));
    for (int seat : {0, 9}) EXPECT_FALSE(s.taken_over(seat)) << seat;
    EXPECT_EQ(s.owner_at(2, 255), 355) << "the first changes are kept";
    EXPECT_EQ(s.owner_at(2, 299), 355) << "the rest are not";
    EXPECT_EQ(s.owner_at(3, 10), 1) << "malformed changes are dropped";
    // Peer 12 equals the bare number stored there and still finds no seat.
    EXPECT_EQ(s.own_seat(12, ""), -1) << "a first-peer table that is no table";
    Seating none;
    // A snapshot that is plain text must be survived and leave no takeover behind.
    none.read_owners(json("not a record"));
    EXPECT_FALSE(none.any_taken_over());
}

TEST(SeatingTest, ComputerSeats) {
    Seating s;
    // Seats and levels are parallel lists in the order given, not sorted: seat 3 has level 0 and
    // seat 1 level 2. add_bot appends to both.
    s.set_bots({3, 1}, {0, 2});
    s.add_bot(4, 1);
    EXPECT_TRUE(s.bot_seat(1));
    EXPECT_FALSE(s.bot_seat(0));
    EXPECT_EQ(s.bot_seats(), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(s.bot_levels(), (std::vector<int>{0, 2, 1}));
}

}  // namespace
}  // namespace qel
