// Rejoining after a drop, log reports and the hotfix table against a running
// server.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <filesystem>

#include "platform/io/Base64.h"
#include "platform/io/Gzip.h"
#include "server/ReportFolder.h"
#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Fixture of the service tests, which run a real server on sockets with its timeouts and budgets
// set through lobby.config before start(). The rejoin tests go through relayed_match to reach a
// match under way, cut one side with drop, log in on a fresh connection and read what each side is
// told. The report tests send packed_log texts and then look into the data folder; the hotfix
// tests compare answers, broadcasts and tuning.json.
class LobbyServicesTest : public LobbyTest {
protected:
    // Both peers with their names sorted by role, so a test can address the host without knowing
    // which player the server chose.
    struct Match {
        std::unique_ptr<Peer> host, join;
        std::string host_name, join_name;
        int64_t room = 0;
    };
    // A live ranked match played through the host's relay room.
    Match relayed_match(const std::string& a_name, const std::string& b_name) {
        // Returns only once the server has taken in match_started. A drop before that would not be
        // a drop from a running match, and the rejoin tests rest on that state.
        Match m;
        auto a = player(a_name);
        auto b = player(b_name);
        a->send({{"t", "queue_join"}});
        b->send({{"t", "queue_join"}});
        json fa = a->wait_for("match_found");
        b->wait_for("match_found");
        // The server hands out the roles, so either player may be the host. Tests must therefore
        // build expected texts from host_name and join_name, not from the names they passed in.
        bool a_hosts = fa["role"] == "host";
        m.host = a_hosts ? std::move(a) : std::move(b);
        m.join = a_hosts ? std::move(b) : std::move(a);
        m.host_name = a_hosts ? a_name : b_name;
        m.join_name = a_hosts ? b_name : a_name;
        m.host->send({{"t", "relay_open"}});
        // The room has to exist before match_hosting is sent, because the joiner's match_ready is
        // expected to carry this same number under "relay".
        m.room = m.host->wait_for("relay_ok")["room"];
        m.host->send({{"t", "match_hosting"}});
        EXPECT_EQ(m.join->wait_for("match_ready")["relay"], m.room);
        m.join->send({{"t", "relay_join"}, {"room", m.room}});
        // The joiner is given id 2 in the room. A later rejoin gets a new id instead of this one,
        // see RejoinWithinTheGrace.
        EXPECT_EQ(m.join->wait_for("relay_ok")["id"], 2);
        m.host->send({{"t", "match_started"}});
        m.host->settle();
        m.join->settle();
        return m;
    }
    // Closes from the client's side, waits for the close to finish and destroys the peer. The
    // pointer is null afterwards, so the player can only return through a new peer. The server
    // learns of the close on its own time, which is why tests next wait for the notice at the
    // other side.
    static void drop(std::unique_ptr<Peer>& p) {
        p->ws.close();
        p->wait_closed();
        p.reset();
    }
    // The form in which the server expects the "data" of a log_report: gzip first, then Base64 so
    // that it fits in a JSON string.
    static std::string packed_log(const std::string& text) { return Base64::encode(Gzip::compress(text)); }
};

TEST_F(LobbyServicesTest, RejoinWithinTheGrace) {
    start();
    Match m = relayed_match("Alice", "Bob");
    drop(m.join);
    EXPECT_EQ(m.host->wait_for("notice")["text"],
              "Your opponent lost their connection. They have 180 seconds to come back.");
    // The fallback of true makes a relay_peer message without the "on" field fail the check.
    EXPECT_FALSE(m.host->wait_for("relay_peer").value("on", true));

    auto back = peer();
    back->send({{"t", "login"}, {"user", m.join_name}, {"pass", "secret1"}});
    // The offer follows the login unasked; it names the room, which the client must send back in
    // relay_join.
    json offer = back->wait_for("rejoin_offer");
    EXPECT_EQ(offer["room"], m.room);
    EXPECT_EQ(offer["ranked"], true);
    EXPECT_EQ(offer["title"], m.host_name + " vs " + m.join_name);
    // Up to ten of the 180 seconds may pass between the drop and this offer, which leaves room for
    // a slow machine.
    EXPECT_GE(offer["left"].get<int>(), 170);
    EXPECT_LE(offer["left"].get<int>(), 180);
    back->send({{"t", "relay_join"}, {"room", m.room}, {"rejoin", true}});
    // The returning player is a new member of the room: the old connection had id 2, this one gets
    // 3.
    EXPECT_EQ(back->wait_for("relay_ok")["id"], 3);
    EXPECT_EQ(m.host->wait_for("notice")["text"], m.join_name + " is back.");

    // The new connection stands in the match: its report counts.
    m.host->send({{"t", "match_result"}, {"winner", m.host_name}});
    // Both sides name the same winner, and the second report comes from the connection that took
    // over. The host's gain shows that it was counted as the joiner's.
    back->send({{"t", "match_result"}, {"winner", m.host_name}});
    EXPECT_GT(m.host->wait_for("rating")["delta"], 0);
}

TEST_F(LobbyServicesTest, DecliningTheRejoinForfeits) {
    start();
    Match m = relayed_match("Alice", "Bob");
    drop(m.join);
    m.host->wait_for("notice");
    auto back = peer();
    back->send({{"t", "login"}, {"user", m.join_name}, {"pass", "secret1"}});
    back->wait_for("rejoin_offer");
    back->send({{"t", "rejoin_decline"}});
    // The decline ends the grace at once; the default 180 seconds are not waited out.
    EXPECT_EQ(m.host->wait_for("match_void")["text"], "Your opponent did not come back. You win by forfeit.");
    // Both accounts are new and equally rated, so the forfeit moves 16 points from one to the
    // other. The loser's message arrives on the new connection, although the old one played the
    // match.
    EXPECT_EQ(m.host->wait_for("rating")["delta"], 16);
    EXPECT_EQ(back->wait_for("rating")["delta"], -16);
}

TEST_F(LobbyServicesTest, StayingAwayPastTheGraceForfeits) {
    // Shortens the grace so that the test can sit it out; the 5 second wait below covers it with
    // time to spare.
    lobby.config.rejoin_seconds = 1;
    start();
    Match m = relayed_match("Alice", "Bob");
    drop(m.join);
    EXPECT_EQ(m.host->wait_for("notice")["text"], "Your opponent lost their connection. They have 1 seconds to come back.");
    EXPECT_EQ(m.host->wait_for("match_void", 5s).value("text", ""), "Your opponent did not come back. You win by forfeit.");
    EXPECT_EQ(m.host->wait_for("rating")["delta"], 16);
    // Too late to come back: no offer.
    auto back = peer();
    back->send({{"t", "login"}, {"user", m.join_name}, {"pass", "secret1"}});
    back->wait_for("auth_ok");
    // auth_ok is awaited first, so the login is known to have worked and the missing offer is not
    // just a failed login.
    EXPECT_TRUE(of_type(back->settle(), "rejoin_offer").empty());
}

// The custom-game counterpart of the ranked tests: the joiner of a game in play gets an offer, but
// declining costs nobody anything, and a host that drops is offered nothing.
TEST_F(LobbyServicesTest, NoAwayEntryForTheHostOrAGameNotUnderWay) {
    start();
    // A custom game being played: its joiner may come back, with no forfeit.
    auto host = player("Hoster");
    auto joiner = player("Joiner");
    host->send({{"t", "host_game"}, {"title", "Custom"}});
    host->send({{"t", "relay_open"}});
    int64_t room = host->wait_for("relay_ok")["room"];
    joiner->send({{"t", "relay_join"}, {"room", room}});
    joiner->wait_for("relay_ok");
    // The status puts the custom game under way, as match_started does for a ranked one. The
    // settle after it makes sure the server has read it before the joiner's connection goes.
    host->send({{"t", "update_game"}, {"status", "playing"}});
    host->settle();
    drop(joiner);
    auto back = peer();
    back->send({{"t", "login"}, {"user", "Joiner"}, {"pass", "secret1"}});
    json offer = back->wait_for("rejoin_offer");
    EXPECT_EQ(offer["ranked"], false);
    EXPECT_EQ(offer["title"], "Custom");
    back->send({{"t", "rejoin_decline"}});
    EXPECT_TRUE(of_type(host->settle(), "match_void").empty());

    // The host itself who drops gets no entry.
    drop(host);
    auto host_back = peer();
    host_back->send({{"t", "login"}, {"user", "Hoster"}, {"pass", "secret1"}});
    host_back->wait_for("auth_ok");
    EXPECT_TRUE(of_type(host_back->settle(), "rejoin_offer").empty());
}

TEST_F(LobbyServicesTest, LogReportsAreKeptAndBounded) {
    start();
    auto a = player("Reporter");
    a->send({{"t", "log_report"}, {"data", packed_log("line one\nline two\n")}, {"build", "b1"},
             {"platform", "Linux"}, {"note", "crashed"}});
    EXPECT_EQ(a->wait_for("notice")["text"], "Log sent - thank you.");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(lobby.data_dir() / "reports")) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::string name = files[0].filename().string();
    EXPECT_NE(name.find("_Reporter_"), std::string::npos);
    // The name starts with eight digits of date, so the character at index 8 is the T before the
    // time, as in 20200101T000000.
    EXPECT_EQ(name.substr(8, 1), "T");
    std::string text = read_text(files[0]);
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the header line. A blank line then parts the header and note from the unpacked log.
    EXPECT_EQ(text.rfind("from Reporter (127.0.0.1), build b1, Linux, at ", 0), 0u);
    EXPECT_NE(text.find("\nnote: crashed\n\nline one\nline two\n"), std::string::npos);

    // Once per 30 seconds, per connection and per address.
    a->send({{"t", "log_report"}, {"data", packed_log("again")}});
    EXPECT_EQ(a->wait_for("notice")["text"], "A log was just sent - wait a moment before sending another.");
    auto b = peer();
    // This peer has sent nothing before, but shares its address with the first reporter, so only
    // the limit per address can refuse it.
    b->send({{"t", "log_report"}, {"data", packed_log("from a new connection")}});
    EXPECT_EQ(b->wait_for("notice")["text"], "A log was just sent - wait a moment before sending another.");

    // Not gzip; a bomb past the bound.
    auto c = peer("127.0.4.1");
    // Valid Base64 whose content is not gzip, so the failure comes from the unpacking step.
    c->send({{"t", "log_report"}, {"data", Base64::encode("plain text")}});
    EXPECT_EQ(c->wait_for("notice")["text"], "The log could not be read by the server.");
    auto d = peer("127.0.4.2");
    // Unpacks to 8388609 bytes, one more than 8 MiB, while the repeated letter keeps the message
    // itself small.
    d->send({{"t", "log_report"}, {"data", packed_log(std::string((8 << 20) + 1, 'z'))}});
    EXPECT_EQ(d->wait_for("notice")["text"], "The log could not be read by the server.");

    // A sender that is not logged in is named by its address.
    auto e = peer("127.0.4.3");
    e->send({{"t", "log_report"}, {"data", packed_log("anon")}});
    EXPECT_EQ(e->wait_for("notice")["text"], "Log sent - thank you.");
    bool by_address = false;
    // The folder also holds the first report and is listed in no fixed order, so every name is
    // looked at.
    for (const auto& entry : fs::directory_iterator(lobby.data_dir() / "reports"))
        by_address |= entry.path().filename().string().find("_127.0.4.3_") != std::string::npos;
    EXPECT_TRUE(by_address);
}

TEST_F(LobbyServicesTest, TheNewestThreeHundredReportsAreKept) {
    fs::path reports = lobby.data_dir() / "reports";
    for (int i = 0; i < 300; ++i) {
        char name[64];
        // Zero padding makes name order equal age order, and the 2020 date puts all of these
        // before the report sent below.
        std::snprintf(name, sizeof name, "20200101T%06d_old.txt", i);
        write_text(reports / name, "old");
    }
    start();
    auto a = peer();
    a->send({{"t", "log_report"}, {"data", packed_log("newest")}});
    EXPECT_EQ(a->wait_for("notice")["text"], "Log sent - thank you.");
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(reports)) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 300u);
    // 300 old files and one new make 301, so exactly one has to go: number 000000, while 000001
    // stays.
    EXPECT_FALSE(fs::exists(reports / "20200101T000000_old.txt"));
    EXPECT_TRUE(fs::exists(reports / "20200101T000001_old.txt"));
}

// A burst of large reports from many addresses cannot push out the reports
// kept before it: the largest share goes first.
TEST_F(LobbyServicesTest, ABurstOfReportsDoesNotEvictOlderOnes) {
    fs::path reports = lobby.data_dir() / "reports";
    const char* kept[] = {"20200101T000000_Alice_1.txt", "20200101T000001_Bob_2.txt", "20200102T000000_Alice_3.txt"};
    for (const char* name : kept) write_text(reports / name, "from Alice\n\nan earlier log\n");
    // Room for 3 MiB. Logs are stored unpacked, so three reports of 1 MiB each already fill it,
    // and their headers and the earlier files push it over; from the third report on something
    // must be removed.
    lobby.config.report_kept_bytes = uint64_t(3) << 20;
    // High enough that the server-wide budget refuses none of the six reports, which leaves the
    // folder's size as the limit under test.
    lobby.config.report_burst = 100;
    start();
    const std::string big = packed_log(std::string(size_t(1) << 20, 'x'));
    for (int i = 0; i < 6; ++i) {
        auto p = peer("127.0.5." + std::to_string(i + 1));
        p->send({{"t", "log_report"}, {"data", big}});
        // Waiting for each answer makes the reports arrive one after another. Which notice comes
        // does not matter here, only what the folder holds in the end.
        json answer = p->wait_for("notice", 30s);
        EXPECT_TRUE(answer.is_object()) << i;
    }
    for (const char* name : kept) EXPECT_TRUE(fs::exists(reports / name)) << name;
    uint64_t total = 0;
    for (const auto& entry : fs::directory_iterator(reports)) total += entry.file_size();
    EXPECT_LE(total, lobby.config.report_kept_bytes);
}

// Reports from many addresses share one budget over the whole server; what
// is over it is refused with a notice and keeps nothing.
TEST_F(LobbyServicesTest, ReportsShareAServerWideBudget) {
    lobby.config.report_burst = 3;
    // One report per 1000 minutes, so nothing is refilled while the test runs and the burst of 3
    // is the whole budget.
    lobby.config.reports_per_minute = 0.001;
    start();
    std::vector<std::string> answers;
    for (int i = 0; i < 5; ++i) {
        // A new address for each report keeps the 30 second limit per address out of the way.
        auto p = peer("127.0.6." + std::to_string(i + 1));
        p->send({{"t", "log_report"}, {"data", packed_log("log " + std::to_string(i))}});
        answers.push_back(p->wait_for("notice", 30s).value("text", ""));
    }
    const std::string busy = "The server is taking many logs just now - try again in a few minutes.";
    EXPECT_EQ(answers, (std::vector<std::string>{"Log sent - thank you.", "Log sent - thank you.",
                                                 "Log sent - thank you.", busy, busy}));
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(lobby.data_dir() / "reports")) count += entry.is_regular_file();
    EXPECT_EQ(count, 3u);
}

// Unpacking and writing a report never hold the loop: while the report's
// work is held, another client is answered.
TEST_F(LobbyServicesTest, ReportsAreWorkedOffTheLoop) {
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    int waiting = 0;
    // Runs on the thread that works the report and blocks there until release is set. It refers to
    // locals of this test, so the checks below are EXPECTs: an ASSERT that returned early would
    // leave the hook waiting on variables that are gone.
    lobby.config.report_work_hook = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        ++waiting;
        changed.notify_all();
        // The wait gives up the mutex, which lets the test read the counter and set release. A
        // hook entered after the release passes straight through.
        changed.wait(lock, [&] { return release; });
    };
    start();
    auto reporter = peer("127.0.7.1");
    reporter->send({{"t", "log_report"}, {"data", packed_log("held")}});
    auto other = peer("127.0.7.2");
    EXPECT_TRUE(other->welcome.is_object());
    {
        std::unique_lock<std::mutex> lock(mutex);
        // From here on the report's work is known to be held, not merely on its way.
        EXPECT_TRUE(changed.wait_for(lock, 10s, [&] { return waiting > 0; }));
    }
    // The settle needs answers from the loop while the hook is blocked, so it proves that the loop
    // still runs; the report itself has no answer yet.
    EXPECT_TRUE(of_type(reporter->settle(), "notice").empty());
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_EQ(reporter->wait_for("notice").value("text", ""), "Log sent - thank you.");
}

TEST(ReportFolderTest, SendersAreReadFromFileNames) {
    // The sender stands between the underscore after the time stamp and the one before the closing
    // number. In "20260101T120000___1_4.txt" the first underscore is the separator, which leaves
    // "__1". Without a number or the .txt ending there is no sender, and the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"20260101T120000_Alice_3.txt", "Alice"}, {"20260101T120000_127.0.0.1_12.txt", "127.0.0.1"},
        {"20260101T120000___1_4.txt", "__1"},  // "::1" with its colons replaced
        {"20260101T120000_old.txt", ""},          {"notes.txt", ""},
        {"20260101T120000_Alice_3.log", ""},
    };
    for (auto [name, sender] : cases) EXPECT_EQ(ReportFolder::sender_of(name), sender) << name;
}

TEST_F(LobbyServicesTest, HotfixTuneByTheDeveloper) {
    // The role comes from the account file, so it is written before the server starts and Dev logs
    // in instead of registering.
    lobby.write_account(LobbyHarness::account("Dev", {{"role", "dev"}}));
    start();
    auto dev = peer();
    ASSERT_EQ(dev->login("Dev").value("t", ""), "auth_ok");
    dev->settle();
    auto pleb = player("Pleb");
    auto anonymous = peer();

    // Sends one change and returns whichever answer comes, the new table or the refusal, so that
    // both kinds can be checked in one line.
    auto tune = [&](const json& fields) {
        json msg = fields;
        msg["t"] = "tune";
        dev->send(msg);
        return dev->wait_for("tuning|error");
    };
    pleb->send({{"t", "tune"}, {"key", "12"}, {"field", "damage"}, {"value", 3}});
    EXPECT_EQ(pleb->wait_for("error")["reason"], "Only the developer can change hotfixes.");

    // The blanks around the field name are trimmed, and 3.0 is kept as the integer 3, in the note
    // as well as in the table.
    json got = tune({{"key", "12"}, {"field", " damage "}, {"value", 3.0}});
    EXPECT_EQ(got["note"], "12 damage = 3. New games play it.");
    EXPECT_TRUE(got["tuning"]["spells"]["12"]["damage"].is_number_integer());
    // Everyone hears of it, without the note.
    json heard = anonymous->wait_for("tuning");
    EXPECT_FALSE(heard.contains("note"));
    EXPECT_EQ(heard["tuning"]["spells"]["12"]["damage"], 3);
    EXPECT_FALSE(pleb->wait_for("tuning").contains("note"));

    EXPECT_EQ(tune({{"key", "12"}, {"field", "speed"}, {"value", 2.5}})["tuning"]["spells"]["12"]["speed"], 2.5);
    EXPECT_EQ(tune({{"key", "12"}, {"field", "homing"}, {"value", true}})["note"], "12 homing = true. New games play it.");
    EXPECT_EQ(tune({{"key", "12"}, {"field", "speed"}, {"value", "fast"}})["reason"],
              "The value must be a number, true or false.");
    // A field name may not start with a digit.
    EXPECT_EQ(tune({{"key", "12"}, {"field", "9lives"}, {"value", 1}})["reason"], "Hotfix with /tune <spell> <field> <value>.");
    // An empty key is refused for a single field, but together with "clear" it means all spells,
    // as used further down.
    EXPECT_EQ(tune({{"key", ""}, {"field", "x"}, {"value", 1}})["reason"], "Hotfix with /tune <spell> <field> <value>.");
    // A null value removes the field's hotfix. That is why speed is absent from the file checked
    // next, while damage and homing remain.
    EXPECT_EQ(tune({{"key", "12"}, {"field", "speed"}, {"value", nullptr}})["note"],
              "12 speed is back to normal. New games play it.");
    json file = read_json(lobby.data_dir() / "tuning.json");
    EXPECT_EQ(file["spells"]["12"], json({{"damage", 3}, {"homing", true}}));

    EXPECT_EQ(tune({{"key", "12"}, {"clear", true}})["note"], "Hotfixes for 12 cleared. New games play it.");
    // Gives the table an entry again, so that clearing everything has something to remove.
    tune({{"key", "5"}, {"field", "a"}, {"value", 1}});
    json cleared = tune({{"key", ""}, {"clear", true}});
    EXPECT_EQ(cleared["note"], "All hotfixes cleared. New games play it.");
    EXPECT_TRUE(cleared["tuning"]["spells"].empty());
    // The welcome carries the table.
    EXPECT_TRUE(peer()->welcome["tuning"]["spells"].empty());
}

TEST_F(LobbyServicesTest, HotfixFileEditsReachEveryone) {
    write_text(lobby.data_dir() / "tuning.json", R"({"spells": {"7": {"damage": 40}}})");
    // The server looks at the file five times a second here, which bounds how long an edit takes
    // to be noticed.
    lobby.config.tuning_check_interval = 200ms;
    start();
    auto a = peer();
    EXPECT_EQ(a->welcome["tuning"]["spells"]["7"]["damage"], 40);

    // A hand edit reaches every connection at the next check.
    write_text(lobby.data_dir() / "tuning.json", R"({"spells": {"7": {"damage": 41, "bad name": 1, "t": "x"}}})");
    json heard = a->wait_for("tuning", 3s);
    ASSERT_FALSE(heard.is_discarded());
    // Only the usable entry is taken from the edit: "bad name" has a blank in it and the value of
    // "t" is a string, so both are left out without rejecting the rest.
    EXPECT_EQ(heard["tuning"]["spells"]["7"], json({{"damage", 41}}));

    // A broken edit keeps the last table; a removed file empties it.
    write_text(lobby.data_dir() / "tuning.json", "{ broken");
    // 800 ms spans about four checks, enough to see that the unreadable file is not broadcast. The
    // new connection then shows that 41 is still in force.
    EXPECT_TRUE(a->wait_for("tuning", 800ms).is_discarded());
    EXPECT_EQ(peer()->welcome["tuning"]["spells"]["7"]["damage"], 41);
    fs::remove(lobby.data_dir() / "tuning.json");
    heard = a->wait_for("tuning", 3s);
    ASSERT_FALSE(heard.is_discarded());
    EXPECT_TRUE(heard["tuning"]["spells"].empty());
}

}  // namespace
}  // namespace qel::test
