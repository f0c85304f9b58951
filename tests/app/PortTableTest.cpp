// Every port of every kind of match is answered: by the program's own code,
// or by a null object the profile names with its reason. A null object that
// stands in for an answer still to be built names the work that builds it;
// those are printed, so what is left is visible in every run.

#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/MatchAssembly.h"
#include "app/NullPortMarker.h"
#include "match/Game.h"
#include "match/MatchCombat.h"

namespace qel {
namespace {

// The ports the root binds for every kind of match.
const char* const PORTS[] = {
    "services",     "connection", "match_lobby",   "achievements",  "presentation", "bot_factory", "local_sample",
    "quit_program", "recorder",   "replay_reader", "reload_screen", "registry",     "heal_orbs",   "select_creature",
};

// What a site brings of its own, for the kinds whose sites bring it.
MatchNeeds needs_of(const MatchProfile& p) {
    MatchNeeds n;
    const bool peers = p.kind == MatchKind::ONLINE || p.kind == MatchKind::LOCKSTEP_PEER ||
                       p.kind == MatchKind::MATCH_HOST;
    if (peers) n.connection = std::make_shared<GameConnection>();
    if (p.kind == MatchKind::ONLINE || p.kind == MatchKind::MATCH_HOST) n.lobby = std::make_shared<MatchLobby>();
    if (!p.null_at("local_sample")) n.local_sample = [](Game&) { return nlohmann::json::array(); };
    if (!p.null_at("quit_program")) n.quit_program = [](int) {};
    return n;
}

TEST(PortTable, EveryPortIsBoundForEveryProfile) {
    std::set<std::string> gaps;
    for (const MatchProfile& profile : MatchProfile::table()) {
        SCOPED_TRACE(std::string(profile.name));
        AssembledMatch m = MatchAssembly::build(profile.kind, needs_of(profile));
        ASSERT_TRUE(m.game);
        for (const char* port : PORTS) {
            SCOPED_TRACE(port);
            const PortBinding* b = m.binding(port);
            ASSERT_NE(b, nullptr) << "the root leaves the port off its sheet";
            EXPECT_FALSE(b->answered_by.empty()) << "nothing answers the port";
            if (!b->null) continue;
            const NullPortNote note = b->null->null_port();
            EXPECT_FALSE(note.name.empty());
            EXPECT_FALSE(note.reason.empty()) << "a null object without its reason";
            if (!note.known_gap.empty()) {
                gaps.insert(std::string(port) + " (" + std::string(note.reason) + "): " + std::string(note.known_gap));
                continue;
            }
            const NullChoice* choice = profile.null_at(port);
            EXPECT_NE(choice, nullptr) << note.name << " answers a port the profile does not name";
            if (choice) {
                EXPECT_FALSE(choice->reason.empty());
            }
        }
        // Every null the table names is a port the root binds (no stale rows).
        for (const NullChoice& n : profile.nulls)
            EXPECT_NE(m.binding(std::string(n.port)), nullptr) << n.port;
    }
    for (const std::string& g : gaps) std::printf("known gap: %s\n", g.c_str());
}

// The sheet says what the match holds: a port it calls answered is bound.
TEST(PortTable, SheetMatchesTheAssembledMatch) {
    for (const MatchProfile& profile : MatchProfile::table()) {
        SCOPED_TRACE(std::string(profile.name));
        AssembledMatch m = MatchAssembly::build(profile.kind, needs_of(profile));
        const Game& g = *m.game;
        EXPECT_EQ(g.services.get(), static_cast<MatchServices*>(m.combat.get()));
        EXPECT_TRUE(g.connection);
        EXPECT_TRUE(g.match_lobby);
        EXPECT_EQ(m.combat->server_mode, profile.server_mode);
        EXPECT_EQ(g.record_input, profile.record_input);
        const auto empty = [&](const char* port) { return m.binding(port)->null && profile.null_at(port); };
        EXPECT_EQ(static_cast<bool>(g.make_recorder), !empty("recorder"));
        EXPECT_EQ(static_cast<bool>(g.bot_factory), !empty("bot_factory"));
        EXPECT_EQ(static_cast<bool>(g.local_sample), !empty("local_sample"));
        EXPECT_EQ(static_cast<bool>(g.quit_program), !empty("quit_program"));
        EXPECT_TRUE(g.replay_reader);
    }
}

// A site that brings its own connection gets it, never the profile's null.
TEST(PortTable, SiteConnectionWinsOverTheNull) {
    MatchNeeds n;
    auto mine = std::make_shared<GameConnection>();
    n.connection = mine;
    AssembledMatch m = MatchAssembly::build(MatchKind::WINDOW, std::move(n));
    EXPECT_EQ(m.game->connection, mine);
    EXPECT_EQ(m.binding("connection")->null, nullptr);
}

}  // namespace
}  // namespace qel
