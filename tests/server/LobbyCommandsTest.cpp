// The process's options and one-shot administration commands.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <sstream>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "server/LobbyCommands.h"
#include "server/LobbyConfig.h"
#include "server/LobbyHarness.h"
#include "server/LobbyText.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"
#include "platform/io/UserPaths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Keeps only the nine permission bits. A file that cannot be examined gives -1, which equals no
// real mode, so a missing file fails the check.
int mode_of(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Runs the commands inside the test process against a data folder named after the running test,
// and reads or writes the account files there directly, without a server in between.
class LobbyCommandsTest : public ::testing::Test {
protected:
    fs::path dir = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Puts the data folder in front of the given options, feeds the input in as standard input and
    // returns the exit code.
    int run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--data", dir.string()});
        std::istringstream in(input);
        return LobbyCommands::main(args, in);
    }
    // The file name is the encoded lower-case name. stored() builds the same path but does not
    // lower the name itself, so it must be given in lower case.
    void account(const std::string& name, const json& extra = json::object()) {
        json record = LobbyHarness::account(name, extra);
        write_text(dir / "accounts" / (AccountStore::encode_name(LobbyText::lower(name)) + ".json"), record.dump());
    }
    json stored(const std::string& lower) { return read_json(dir / "accounts" / (AccountStore::encode_name(lower) + ".json")); }
    // Derives the hash again from the record's own salt and round count and compares the Base64
    // text, so it works both for records made by the harness and for those a command rewrote.
    static bool password_is(const json& record, const std::string& password) {
        std::string salt = Base64::decode(record["salt"].get<std::string>()).value_or("");
        std::vector<uint8_t> hash = Crypto::pbkdf2_sha256(password, salt, record["iterations"].get<uint32_t>(), 32);
        return Base64::encode(hash) == record["hash"];
    }
};

TEST(LobbyConfigTest, Options) {
    // Values out of range are moved to the nearest limit: 1 client becomes 2 and -4 matches
    // becomes 0. The unknown option is skipped without swallowing its neighbour, and the last
    // --port, having no value, leaves 9100 in place.
    LobbyConfig c = LobbyConfig::from_args({"--port", "9100", "--max-clients", "1", "--bogus", "--public-host",
                                            "203.0.113.1", "--max-matches", "-4", "--player-hosted", "--port"});
    EXPECT_EQ(c.port, 9100);
    EXPECT_EQ(c.max_clients, 2);
    EXPECT_EQ(c.public_host, "203.0.113.1");
    EXPECT_EQ(c.max_matches, 0);
    EXPECT_TRUE(c.player_hosted);
    EXPECT_EQ(c.command, LobbyConfig::Command::NONE);

    LobbyConfig d = LobbyConfig::from_args({"--make-cert", "example.org", "--set-role", "Bob"});
    // Of two commands the later one wins, and its missing role is filled in as an empty string, so
    // the command can read both arguments.
    EXPECT_EQ(d.command, LobbyConfig::Command::SET_ROLE);
    EXPECT_EQ(d.command_args, (std::vector<std::string>{"Bob", ""}));
    EXPECT_EQ(LobbyConfig::from_args({"--make-cert"}).command_args[0], "localhost");
    EXPECT_EQ(LobbyConfig::from_args({"--port", "x"}).port, 9080);
}

TEST(LobbyConfigTest, DataFolderDefaultsToTheUserFolder) {
    fs::path user = fresh_dir("DataFolderDefaultsToTheUserFolder");
    UserPaths::set_user_dir(user);
    EXPECT_EQ(LobbyConfig::from_args({}).data_dir, user / "server");
    EXPECT_EQ(LobbyConfig::from_args({"--data", "elsewhere"}).data_dir, fs::path("elsewhere"));
    // The user folder is set for the whole process, so it is cleared again before other tests run.
    UserPaths::set_user_dir({});
}

TEST_F(LobbyCommandsTest, SetRoleRunsAloneAndChecksItsArguments) {
    // With --make-cert as well, only the role is set (and fails: no account).
    EXPECT_EQ(run({"--set-role", "ghost", "mod", "--make-cert"}), 1);
    EXPECT_FALSE(fs::exists(dir / "cert.pem"));
    // The data folder is closed to everyone but its owner even though the command itself failed.
    EXPECT_EQ(mode_of(dir), 0700);

    account("Some One");
    EXPECT_EQ(run({"--set-role", "some one", "king"}), 1);
    // The account is found whatever the case of its name, and the role is trimmed and lowered
    // before it is checked and stored.
    EXPECT_EQ(run({"--set-role", "SOME ONE", " Admin "}), 0);
    EXPECT_EQ(stored("some one")["role"], "admin");
    // No last-developer rule here.
    EXPECT_EQ(run({"--set-role", "some one", "dev"}), 0);
    EXPECT_EQ(run({"--set-role", "some one", "none"}), 0);
    // "none" is kept as an empty role, not as the word.
    EXPECT_EQ(stored("some one")["role"], "");
}

TEST_F(LobbyCommandsTest, ResetPassword) {
    // The saved token is there so that the reset can be seen to drop it.
    account("Forgetful", {{"tokens", json::array({{{"hash", "x"}, {"expires", 9999999999}}})}});
    EXPECT_EQ(run({"--reset-password", "nobody", "whatever1"}), 1);
    EXPECT_EQ(run({"--reset-password", "forgetful", "short"}), 1);
    // A refused reset leaves the old password, the one the harness gives its accounts, working.
    EXPECT_TRUE(password_is(stored("forgetful"), "secret1"));

    // "-" reads the password from standard input, so it stays out of the process list.
    EXPECT_EQ(run({"--reset-password", "Forgetful", "-"}, "from stdin 1\n"), 0);
    json record = stored("forgetful");
    // The line end is not part of the password read from standard input.
    EXPECT_TRUE(password_is(record, "from stdin 1"));
    EXPECT_EQ(record["iterations"], LobbyConfig::DEFAULT_HASH_ROUNDS);
    EXPECT_TRUE(record["tokens"].empty());
    EXPECT_EQ(mode_of(dir / "accounts" / "forgetful.json"), 0600);
    // The length rule applies to a password from standard input just as it does to an argument.
    EXPECT_EQ(run({"--reset-password", "Forgetful", "-"}, "abc\n"), 1);
    EXPECT_EQ(run({"--reset-password", "Forgetful", "argument1"}), 0);
    EXPECT_TRUE(password_is(stored("forgetful"), "argument1"));
}

TEST_F(LobbyCommandsTest, MakeCertWritesAKeyOnlyTheOwnerReads) {
    EXPECT_EQ(run({"--make-cert", "lobby.example"}), 0);
    ASSERT_TRUE(fs::exists(dir / "cert.pem"));
    EXPECT_EQ(mode_of(dir / "key.pem"), 0600);
    EXPECT_NE(read_text(dir / "cert.pem").find("BEGIN CERTIFICATE"), std::string::npos);
    // Clients that saved an earlier certificate rely on its validity and subject.
    std::string pem = read_text(dir / "cert.pem");
    // The BIO reads straight from the string's memory without copying it, so pem has to outlive
    // it. The two free functions act as deleters, which releases both objects even when an
    // assertion ends the test early.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                     X509_free);
    ASSERT_TRUE(cert);
    // timegm() reads the broken-down time as UTC, so the result does not depend on the machine's
    // time zone. A time that cannot be converted gives -1.
    auto utc = [](const ASN1_TIME* t) {
        struct tm parts {};
        return ASN1_TIME_to_tm(t, &parts) == 1 ? static_cast<int64_t>(timegm(&parts)) : -1;
    };
    // Both ends are fixed moments and not counted from the time of the run, so a certificate made
    // later has the same validity.
    EXPECT_EQ(utc(X509_get0_notBefore(cert.get())), 1767225600);  // 2026-01-01
    EXPECT_EQ(utc(X509_get0_notAfter(cert.get())), 2082758400);   // 2036-01-01
    char subject[256] = {};
    X509_NAME_oneline(X509_get_subject_name(cert.get()), subject, sizeof(subject));
    EXPECT_STREQ(subject, "/CN=lobby.example/O=Wendrels/C=GB");
    // The pair serves TLS.
    LobbyConfig config;
    config.data_dir = dir;
    // Port 0 lets the system choose a free port, so the test cannot clash with another server.
    config.port = 0;
    config.tls_key = (dir / "key.pem").string();
    config.tls_cert = (dir / "cert.pem").string();
    LobbyServer server(config);
    EXPECT_TRUE(server.start());
    EXPECT_TRUE(server.secure());
}

TEST_F(LobbyCommandsTest, MakeCertRefusesAHostThatWouldAddNamesAndKeepsOlderFiles) {
    ASSERT_EQ(run({"--make-cert", "lobby.example"}), 0);
    std::string key = read_text(dir / "key.pem");
    std::string cert = read_text(dir / "cert.pem");
    // The command still ends with 0, as it always does.
    EXPECT_EQ(run({"--make-cert", "lobby.example,DNS:bank.example"}), 0);
    EXPECT_EQ(read_text(dir / "key.pem"), key);
    EXPECT_EQ(read_text(dir / "cert.pem"), cert);
}

TEST_F(LobbyCommandsTest, BadTlsFilesStopTheStart) {
    write_text(dir / "key.pem", "not a key");
    write_text(dir / "cert.pem", "not a cert");
    // No command is among these options, so this goes on to start the server. The exit code 1
    // shows that it gives up instead of serving without TLS.
    EXPECT_EQ(run({"--port", "0", "--tls-key", (dir / "key.pem").string(), "--tls-cert", (dir / "cert.pem").string()}),
              1);
}

}  // namespace
}  // namespace qel::test
