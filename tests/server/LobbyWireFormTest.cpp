// The server writes some messages by joining ready-made texts instead of
// serialising a whole value; each must still be exactly the compact form of
// its value, keys in name order, as every other message is.

#include <string>
#include <vector>

#include "LobbyHarness.h"

namespace qel::test {
namespace {

using LobbyWireForm = LobbyTest;

// Moves every text message that has arrived into texts.
void take_texts(Peer& p, std::vector<std::string>* texts) {
    auto& inbox = p.ws.inbox();
    while (!inbox.empty()) {
        if (!inbox.front().binary) texts->push_back(std::move(inbox.front().data));
        inbox.pop_front();
    }
}

size_t count_with(const std::vector<std::string>& texts, const std::string& part) {
    size_t n = 0;
    for (const std::string& text : texts) n += text.find(part) != std::string::npos;
    return n;
}

TEST_F(LobbyWireForm, JoinedTextsAreTheCompactFormOfTheirValues) {
    start();
    auto watcher = player("Watcher");
    ASSERT_TRUE(watcher);
    watcher->settle();
    // Three logins at once: the watcher gets merged deltas, each newcomer a
    // full list and deltas of its own for the logins after it.
    std::vector<std::unique_ptr<Peer>> newcomers;
    for (const char* name : {"Bob_1", "Zed", "Amy"}) {
        newcomers.push_back(peer());
        ASSERT_TRUE(newcomers.back());
        newcomers.back()->send({{"t", "register"}, {"user", name}, {"pass", "secret1"}});
    }
    std::vector<std::string> seen;
    ASSERT_TRUE(watcher->ws.wait_until(
        [&] {
            take_texts(*watcher, &seen);
            return count_with(seen, "joined the lobby.") == 3;
        },
        10s));
    watcher->send({{"t", "profile"}, {"user", "zed"}});
    ASSERT_TRUE(watcher->ws.wait_until(
        [&] {
            take_texts(*watcher, &seen);
            return count_with(seen, R"("t":"profile")") == 1;
        },
        5s));
    for (auto& p : newcomers) {
        p->send({{"t", "profile"}, {"user", "watcher"}});
        ASSERT_TRUE(p->ws.wait_until(
            [&] {
                take_texts(*p, &seen);
                return count_with(seen, R"("t":"profile")") > 0 &&
                       seen.back().find(R"("t":"profile")") != std::string::npos;
            },
            5s));
    }
    EXPECT_GE(count_with(seen, R"("t":"online_delta")"), 1u);
    EXPECT_EQ(count_with(seen, R"("t":"online")"), 3u);
    EXPECT_EQ(count_with(seen, R"("t":"profile")"), 4u);
    for (const std::string& text : seen) {
        json value = json::parse(text, nullptr, false);
        ASSERT_TRUE(value.is_object()) << text;
        EXPECT_EQ(text, value.dump()) << "not in compact form";
    }
}

}  // namespace
}  // namespace qel::test
