#pragma once
// Accounts of the lobby: registration, logins by password or saved token,
// logout, password changes, one connection per account, the limits on failed
// attempts, and roles.
//
// Passwords are kept as salted PBKDF2-HMAC-SHA256 with the round count stored
// on the record. New passwords get the configured count (600000 by default);
// a record hashed with fewer rounds is rehashed at its next good login. Hashes
// run on the hasher's workers; a login for a name that does not exist hashes
// a dummy, so the answer's timing does not tell which names exist.
//
// Failed attempts count per connection, per address and per (account,
// address); any of these at the limit refuses. Failures of one account from
// everywhere only slow its password checks down, so nobody can lock another
// player out. An attempt is counted when its hash is submitted and released
// when it succeeds, so attempts racing in parallel cannot pass the limit. A
// saved-login token is checked before any limit: it cannot be guessed.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class LobbyAccounts {
public:
    static constexpr int LEGACY_ITERATIONS = 10000;  // rounds of records that do not say
    static constexpr int NAME_SHORTEST = 3;
    static constexpr int NAME_LONGEST = 16;
    static constexpr int PASS_MIN = 6;
    static constexpr int TOKEN_DAYS = 30;
    static constexpr int TOKENS_MAX = 5;
    static constexpr int START_RATING = 1500;
    static constexpr int FAILURES_MAX = 5;
    static constexpr double FAILURE_WINDOW = 60.0;
    static constexpr double REGISTRATION_WINDOW = 86400.0;

    explicit LobbyAccounts(LobbyServer& server);

    void on_register(Client& c, const nlohmann::json& msg);
    void on_login(Client& c, const nlohmann::json& msg);
    void on_login_token(Client& c, const nlohmann::json& msg);
    void on_logout(Client& c, const nlohmann::json& msg);
    void on_change_password(Client& c, const nlohmann::json& msg);
    void on_set_role(Client& c, const nlohmann::json& msg);

    void log_in(Client& c, const std::string& stored_name, bool remember);
    void log_out(Client& c);

    std::string role_of(const Client& c);
    bool is_admin(const Client& c);
    nlohmann::json who(const Client& c);

    // Forgets failure records older than the window (called once a second).
    void prune_failures();

    // "" when the name is good, else the refusal text.
    static std::string name_problem(const std::string& name);
    // Names that read as a role or as the server itself ("Admin",
    // "Moderator", "Server" ...), in any case; not open to registration.
    static bool reserved_name(const std::string& name);
    // Sets salt, hash and rounds on a record and drops its saved logins.
    static void set_password(nlohmann::json& record, const std::string& password, int rounds);
    static std::string role_word(const std::string& role);
    // The role as the commands and messages read it: lower-cased, "none" and
    // "player" mean ""; sets *ok false when it is not a role.
    static std::string read_role(const std::string& text, bool* ok);

private:
    struct HashJob;
    // A failure counted ahead of its hash; released when the attempt succeeds.
    struct Attempt {
        double at = 0.0;
        std::string account;  // lower-case, "" for none
        std::string address;  // per-address key
    };

    bool _rate_limited(Client& c, const std::string& account_lower);
    Attempt _add_failure(Client& c, const std::string& account_lower, bool count_account = true);
    void _release(Client& c, const Attempt& attempt);
    bool _slowed(const std::string& account_lower);
    // Hashes on a worker while the connection's later messages wait (after a
    // delay when the account is being slowed down); then runs `then` when the
    // connection is still there and open.
    void _hash_then(Client& c, std::shared_ptr<HashJob> job, bool slow, std::function<void(Client&)> then);
    void _auth_error(Client& c, const std::string& reason);
    std::string _issue_token(nlohmann::json& record);
    nlohmann::json _auth_ok(const nlohmann::json& record) const;

    LobbyServer& _server;
    std::vector<uint8_t> _dummy_salt;
    std::map<std::string, std::vector<double>> _address_failures;
    std::map<std::pair<std::string, std::string>, std::vector<double>> _pair_failures;  // (account, address)
    std::map<std::string, std::vector<double>> _account_failures;  // from everywhere: slows, never refuses
    std::map<std::string, std::vector<double>> _registrations;     // per address, last 24 hours
};

}  // namespace qel
