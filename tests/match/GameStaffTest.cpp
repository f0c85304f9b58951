// Which seats are staff seats: the practice dummy never, frozen flags first,
// online the lobby's vouched role and the peer's wish, offline this
// machine's staff account and switch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/NullPorts.h"
#include "app/MatchAssembly.h"
#include "match/Game.h"

namespace qel {
namespace {

using nlohmann::json;

class VouchingConnection : public NullConnection {
public:
    json accounts = json::object();
    json roster_v = json::array();
    json vouched_accounts() const override { return accounts; }
    json roster() const override { return roster_v; }
};

std::unique_ptr<Game> two_seats() {
    auto g = std::make_unique<Game>(MatchRules{});
    // No match is played, on purpose: the staff rule of a bare controller's seats.
    MatchAssembly::bind_controller_only(*g);
    g->state().players = {nullptr, nullptr};
    return g;
}

TEST(GameStaff, OfflineTheLocalAccountAndSwitchDecide) {
    struct Case {
        std::optional<bool> lobby_staff, switch_on;
        bool sandbox;
        bool seat0, seat1;
    };
    for (const Case& c : {
             Case{std::nullopt, std::nullopt, false, false, false},  // nothing to ask
             Case{true, true, false, true, true},
             Case{true, false, false, false, false},                 // switch off
             Case{false, true, false, false, false},                 // not a staff account
             Case{true, std::nullopt, false, false, false},          // no switch known
             Case{true, true, true, true, false},                    // the sandbox's dummy is seat 1
         }) {
        auto g = two_seats();
        if (c.lobby_staff) change_ports(*g, [&](MatchPorts& p) { p.lobby_staff = [v = *c.lobby_staff] { return v; }; });
        if (c.switch_on) change_ports(*g, [&](MatchPorts& p) { p.staff_switch_on = [v = *c.switch_on] { return v; }; });
        if (c.sandbox) change_setup(*g, [&](MatchSetup& s) { s.settings = json{{"sandbox", true}}; });
        EXPECT_EQ(g->is_staff(0), c.seat0);
        EXPECT_EQ(g->is_staff(1), c.seat1);
        EXPECT_FALSE(g->is_staff(2));
        EXPECT_FALSE(g->is_staff(-1));
    }
}

TEST(GameStaff, FrozenFlagsAnswerBeforeAnythingElse) {
    auto g = two_seats();
    change_ports(*g, [&](MatchPorts& p) {
        p.lobby_staff = [] { return true; };
        p.staff_switch_on = [] { return true; };
    });
    g->state().staff_flags = {false, true};
    EXPECT_FALSE(g->is_staff(0));
    EXPECT_TRUE(g->is_staff(1));
    g->state().staff_flags = {true};
    EXPECT_FALSE(g->is_staff(1));  // outside the frozen list
}

TEST(GameStaff, OnlineTheLobbyVouchesAndThePeerWishes) {
    struct Case {
        json account;
        json arcane;  // null: the roster entry says nothing
        bool staff;
    };
    for (const Case& c : {
             Case{json{{"user", "ann"}, {"role", "mod"}}, true, true},
             Case{json{{"user", "ann"}, {"role", "admin"}}, json(), true},
             Case{json{{"user", "ann"}, {"role", "dev"}}, false, false},
             Case{json{{"user", "ann"}, {"role", ""}}, true, false},
             Case{json{{"user", "ann"}}, true, false},
             Case{json(), true, false},  // not vouched: a direct connection
         }) {
        auto g = two_seats();
        auto conn = std::make_shared<VouchingConnection>();
        if (!c.account.is_null()) conn->accounts["7"] = c.account;
        json entry = {{"peer", 7}, {"name", "ann"}};
        if (!c.arcane.is_null()) entry["arcane"] = c.arcane;
        conn->roster_v.push_back(entry);
        change_ports(*g, [&](MatchPorts& p) { p.connection = conn; });
        g->lockstep_session().set_online(true);
        g->seating().set_peers({{0, 1}, {1, 7}});
        // Online the local account and switch do not speak for other seats.
        change_ports(*g, [&](MatchPorts& p) {
            p.lobby_staff = [] { return true; };
            p.staff_switch_on = [] { return true; };
        });
        EXPECT_EQ(g->is_staff(1), c.staff) << c.account.dump();
        EXPECT_FALSE(g->is_staff(0));
    }
}

}  // namespace
}  // namespace qel
