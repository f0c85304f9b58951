#include "server/LobbyAccounts.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"
#include "platform/log/Log.h"
#include "platform/net/AddressKey.h"
#include "server/Client.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"
#include "server/PasswordHasher.h"
#include "server/SecureRandom.h"

namespace qel {

using nlohmann::json;

static constexpr const char* LIMIT_TEXT = "Too many attempts. Wait a minute.";
static constexpr const char* WRONG_LOGIN = "Wrong account name or password.";
static constexpr const char* TOKEN_EXPIRED = "Your saved login has expired. Enter your password.";
static constexpr int MAX_ROUNDS = 10000000;  // bound on a stored count, so a bad file cannot stall a worker

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t SALT_SIZE = 16;
constexpr size_t HASH_SIZE = 32;
constexpr size_t TOKEN_SIZE = 32;

Bytes password_hash(const std::string& password, const Bytes& salt, int rounds) {
    return Crypto::pbkdf2_sha256(password, salt, static_cast<uint32_t>(rounds), HASH_SIZE);
}

// A base64 field of a record; empty when missing or malformed.
Bytes stored_bytes(const json& record, const char* key) {
    std::optional<std::string> bytes = Base64::decode(LobbyText::text_of(record, key));
    return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes();
}

void store_password(json& record, const Bytes& salt, const Bytes& hash, int rounds) {
    record["salt"] = Base64::encode(salt);
    record["hash"] = Base64::encode(hash);
    record["iterations"] = rounds;
}

// Tokens are kept only as this digest, so a leaked file logs nobody in.
std::string token_digest(const std::string& token) {
    return Base64::encode(Crypto::sha256(token));
}

// What a hash job needs and finds; shared by its work and its completion.
struct HashJob {
    bool check = true;  // false: only hash a new password
    std::string password;
    Bytes salt;
    int iterations = 0;
    Bytes expected;  // stored hash; empty for the dummy, which never matches
    int rounds = 0;  // for a rehash or a new password
    std::string new_password;
    bool make_new = false;
    bool ok = false;
    Bytes new_salt;
    Bytes new_hash;

    // Runs on a worker: checks the password, then hashes the new one.
    void run() {
        if (check) {
            Bytes got = password_hash(password, salt, iterations);
            ok = !expected.empty() && Crypto::constant_time_equal(got, expected);
            if (!ok) return;
        }
        if (make_new) new_hash = password_hash(new_password, new_salt, rounds);
    }
};

std::string pass_short_text() {
    return "Passwords need at least " + std::to_string(LobbyAccounts::PASS_MIN) + " characters.";
}

int stored_rounds(const json& record) {
    return static_cast<int>(
        std::clamp<int64_t>(LobbyText::int_of(record, "iterations", LobbyAccounts::LEGACY_ITERATIONS), 1, MAX_ROUNDS));
}

}  // namespace

LobbyAccounts::LobbyAccounts(LobbyServer& server)
    : _server(server), _dummy_salt(SecureRandom::bytes(SALT_SIZE)) {}

std::string LobbyAccounts::name_problem(const std::string& name) {
    size_t len = LobbyText::length(name);
    if (len < NAME_SHORTEST || len > NAME_LONGEST) {
        return "Names are " + std::to_string(NAME_SHORTEST) + " to " + std::to_string(NAME_LONGEST) + " characters.";
    }
    static const std::string CHARSET_TEXT = "Names use letters, numbers, spaces and underscores.";
    for (size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                  ch == ' ';
        if (!ok) return CHARSET_TEXT;
        if (ch == ' ' && (i == 0 || i + 1 == name.size() || name[i - 1] == ' ')) return CHARSET_TEXT;
    }
    return {};
}

void LobbyAccounts::set_password(json& record, const std::string& password, int rounds) {
    Bytes salt = SecureRandom::bytes(SALT_SIZE);
    store_password(record, salt, password_hash(password, salt, rounds), rounds);
    record["tokens"] = json::array();
}

std::string LobbyAccounts::role_word(const std::string& role) {
    if (role == "mod") return "a moderator";
    if (role == "admin") return "an administrator";
    if (role == "dev") return "a developer";
    return "an ordinary player";
}

std::string LobbyAccounts::read_role(const std::string& text, bool* ok) {
    std::string role = LobbyText::lower(LobbyText::strip(text));
    if (role == "none" || role == "player") role.clear();
    *ok = role.empty() || role == "mod" || role == "admin" || role == "dev";
    return role;
}

bool LobbyAccounts::_rate_limited(Client& c, const std::string& account_lower) {
    double now = LobbyText::unix_now();
    auto young = [now](std::vector<double>& times) {
        times.erase(std::remove_if(times.begin(), times.end(), [now](double t) { return now - t >= FAILURE_WINDOW; }),
                    times.end());
        return times.size() >= FAILURES_MAX;
    };
    bool limited = young(c.failures);
    if (auto it = _address_failures.find(AddressKey::of(c.ip)); it != _address_failures.end()) limited = young(it->second) || limited;
    if (auto it = _account_failures.find(account_lower); it != _account_failures.end())
        limited = young(it->second) || limited;
    return limited;
}

void LobbyAccounts::_add_failure(Client& c, const std::string& account_lower) {
    double now = LobbyText::unix_now();
    c.failures.push_back(now);
    _address_failures[AddressKey::of(c.ip)].push_back(now);
    if (!account_lower.empty()) _account_failures[account_lower].push_back(now);
}

void LobbyAccounts::prune_failures() {
    double now = LobbyText::unix_now();
    for (auto* table : {&_address_failures, &_account_failures}) {
        for (auto it = table->begin(); it != table->end();) {
            auto& times = it->second;
            times.erase(std::remove_if(times.begin(), times.end(),
                                       [now](double t) { return now - t >= FAILURE_WINDOW; }),
                        times.end());
            it = times.empty() ? table->erase(it) : std::next(it);
        }
    }
}

void LobbyAccounts::_auth_error(Client& c, const std::string& reason) {
    _server.send(c, {{"t", "auth_error"}, {"reason", reason}});
}

std::string LobbyAccounts::_issue_token(json& record) {
    std::string token = Base64::encode(SecureRandom::bytes(TOKEN_SIZE));
    int64_t now = static_cast<int64_t>(LobbyText::unix_now());
    json kept = json::array();
    if (record.contains("tokens") && record["tokens"].is_array()) {
        for (const json& entry : record["tokens"]) {
            if (entry.is_object() && LobbyText::int_of(entry, "expires") > now) kept.push_back(entry);
        }
    }
    kept.push_back({{"hash", token_digest(token)},
                    {"expires", now + int64_t(TOKEN_DAYS) * 86400}});
    while (kept.size() > TOKENS_MAX) kept.erase(kept.begin());
    record["tokens"] = std::move(kept);
    return token;
}

json LobbyAccounts::_auth_ok(const json& record) const {
    auto obj_or_empty = [&](const char* key) {
        auto it = record.find(key);
        return it != record.end() && it->is_object() ? *it : json::object();
    };
    json profile = _server.social().profile(LobbyText::lower(LobbyText::text_of(record, "name")));
    return {{"t", "auth_ok"},
            {"user", LobbyText::text_of(record, "name")},
            {"rating", LobbyText::int_of(record, "rating", START_RATING)},
            {"games", LobbyText::int_of(record, "games")},
            {"wins", LobbyText::int_of(record, "wins")},
            {"losses", LobbyText::int_of(record, "losses")},
            {"xp", LobbyText::int_of(record, "xp")},
            {"outfit", obj_or_empty("outfit")},
            {"role", LobbyText::text_of(record, "role")},
            {"achievements", obj_or_empty("ach")},
            {"arena", profile["arena"]},
            {"arena_run", _server.social().arena_run_of(record)}};
}

void LobbyAccounts::on_register(Client& c, const json& msg) {
    std::string name = LobbyText::strip(LobbyText::text_of(msg, "user"));
    std::string password = LobbyText::text_of(msg, "pass");
    bool remember = LobbyText::flag_of(msg, "remember");
    std::string lower = LobbyText::lower(name);
    if (_rate_limited(c, lower)) return _auth_error(c, LIMIT_TEXT);
    if (std::string problem = name_problem(name); !problem.empty()) return _auth_error(c, problem);
    if (LobbyText::length(password) < PASS_MIN) return _auth_error(c, pass_short_text());
    if (_server.store().find(lower)) {
        _add_failure(c, lower);
        return _auth_error(c, "That name is taken.");
    }
    auto job = std::make_shared<HashJob>();
    job->check = false;
    job->new_password = password;
    job->make_new = true;
    job->rounds = _server.config().hash_rounds;
    job->new_salt = SecureRandom::bytes(SALT_SIZE);
    c.busy = true;
    uint64_t id = c.id;
    _server.hasher().submit(
        [job] { job->run(); },
        [this, id, job, name, lower, remember] {
            Client* cl = _server.find_client(id);
            if (!cl) return;
            _server.resume(id);
            if (cl->closed) return;
            // Someone may have taken the name while this one hashed.
            if (_server.store().find(lower)) {
                _add_failure(*cl, lower);
                return _auth_error(*cl, "That name is taken.");
            }
            json record = {{"name", name},
                           {"created", LobbyText::utc_stamp()},
                           {"rating", START_RATING},
                           {"games", 0},
                           {"wins", 0},
                           {"losses", 0},
                           {"friends", json::array()},
                           {"incoming", json::array()},
                           {"outgoing", json::array()}};
            store_password(record, job->new_salt, job->new_hash, job->rounds);
            _server.store().insert(lower, std::move(record));
            _server.save(cl, {lower});
            Log::info("registered ", name);
            log_in(*cl, name, remember);
        });
}

void LobbyAccounts::on_login(Client& c, const json& msg) {
    std::string name = LobbyText::strip(LobbyText::text_of(msg, "user"));
    std::string lower = LobbyText::lower(name);
    bool remember = LobbyText::flag_of(msg, "remember");
    if (_rate_limited(c, lower)) return _auth_error(c, LIMIT_TEXT);
    auto job = std::make_shared<HashJob>();
    job->password = LobbyText::text_of(msg, "pass");
    job->rounds = _server.config().hash_rounds;
    const json* record = _server.store().find(lower);
    if (record) {
        job->salt = stored_bytes(*record, "salt");
        job->expected = stored_bytes(*record, "hash");
        job->iterations = stored_rounds(*record);
        if (job->iterations < job->rounds) {
            job->make_new = true;
            job->new_password = job->password;
            job->new_salt = SecureRandom::bytes(SALT_SIZE);
        }
    } else {
        job->salt = _dummy_salt;
        job->iterations = job->rounds;
    }
    std::string stored_hash = record ? LobbyText::text_of(*record, "hash") : std::string();
    c.busy = true;
    uint64_t id = c.id;
    _server.hasher().submit(
        [job] { job->run(); },
        [this, id, job, lower, remember, stored_hash, msg] {
            Client* cl = _server.find_client(id);
            if (!cl) return;
            _server.resume(id);
            if (cl->closed) return;
            json* acc = _server.store().find(lower);
            if (acc && LobbyText::text_of(*acc, "hash") != stored_hash) {
                // The password changed while this hashed: check against the new one.
                return on_login(*cl, msg);
            }
            if (!acc || !job->ok) {
                _add_failure(*cl, lower);
                return _auth_error(*cl, WRONG_LOGIN);
            }
            if (job->make_new) {
                store_password(*acc, job->new_salt, job->new_hash, job->rounds);
                _server.save(cl, {lower});
            }
            log_in(*cl, LobbyText::text_of(*acc, "name"), remember);
        });
}

void LobbyAccounts::on_login_token(Client& c, const json& msg) {
    std::string name = LobbyText::strip(LobbyText::text_of(msg, "user"));
    std::string lower = LobbyText::lower(name);
    std::string token = LobbyText::text_of(msg, "token");
    if (_rate_limited(c, lower)) return _auth_error(c, LIMIT_TEXT);
    json* acc = _server.store().find(lower);
    bool matched = false;
    if (acc && !token.empty()) {
        int64_t now = static_cast<int64_t>(LobbyText::unix_now());
        std::string digest = token_digest(token);
        json kept = json::array();
        if (acc->contains("tokens") && (*acc)["tokens"].is_array()) {
            for (json entry : (*acc)["tokens"]) {
                if (!entry.is_object() || LobbyText::int_of(entry, "expires") <= now) continue;
                if (Crypto::constant_time_equal(LobbyText::text_of(entry, "hash"), digest)) {
                    entry["expires"] = now + int64_t(TOKEN_DAYS) * 86400;
                    matched = true;
                }
                kept.push_back(std::move(entry));
            }
        }
        (*acc)["tokens"] = std::move(kept);
        _server.save(&c, {lower});
    }
    if (!matched) {
        _add_failure(c, lower);
        _server.send(c, {{"t", "auth_error"}, {"reason", TOKEN_EXPIRED}, {"token_rejected", true}});
        return;
    }
    log_in(c, LobbyText::text_of(*acc, "name"), false);
}

void LobbyAccounts::on_logout(Client& c, const json& msg) {
    std::string forget = LobbyText::text_of(msg, "forget");
    if (c.logged_in() && !forget.empty()) {
        std::string lower = LobbyText::lower(c.user);
        if (json* acc = _server.store().find(lower); acc && acc->contains("tokens") && (*acc)["tokens"].is_array()) {
            std::string digest = token_digest(forget);
            json kept = json::array();
            for (const json& entry : (*acc)["tokens"]) {
                if (!Crypto::constant_time_equal(LobbyText::text_of(entry, "hash"), digest))
                    kept.push_back(entry);
            }
            (*acc)["tokens"] = std::move(kept);
            _server.save(&c, {lower});
        }
    }
    log_out(c);
}

void LobbyAccounts::log_in(Client& c, const std::string& stored_name, bool remember) {
    std::string lower = LobbyText::lower(stored_name);
    Client* other = _server.client_of(lower);
    if (other && other != &c) {
        _server.error(*other, "Logged in from somewhere else.");
        _server.leave_for_takeover(*other);
        other->user.clear();
        other->has_list = false;
        _server.close_connection(*other, 1000, "");
    }
    if (c.logged_in() && LobbyText::lower(c.user) != lower) log_out(c);
    c.user = stored_name;
    _server.index_name(lower, c.id);
    c.failures.clear();
    _account_failures.erase(lower);
    Log::info(stored_name, " logged in from ", c.ip);

    json* acc = _server.store().find(lower);
    if (!acc) return;
    json ok = _auth_ok(*acc);
    if (remember) {
        ok["token"] = _issue_token(*acc);
        _server.save(&c, {lower});
    }
    _server.send(c, ok);

    LobbySocial& social = _server.social();
    social.broadcast_online_of(lower);
    social.send_online_list(c);
    social.send_friends(c);
    social.push_friends_of(lower);
    _server.send(c, {{"t", "games"}, {"games", _server.games_list()}});
    _server.send(c, {{"t", "news"}, {"items", social.load_news()}});
    _server.offer_rejoin(c);
    _server.broadcast({{"t", "chat"},
                       {"from", ""},
                       {"text", stored_name + " joined the lobby."},
                       {"time", LobbyText::now_hhmm()},
                       {"ts", static_cast<int64_t>(LobbyText::unix_now())},
                       {"system", true}});
}

void LobbyAccounts::log_out(Client& c) {
    if (!c.logged_in()) return;
    bool had_listing = _server.leave_for_logout(c);
    std::string name = c.user;
    _server.unindex_name(LobbyText::lower(name), c.id);
    c.user.clear();
    c.has_list = false;
    LobbySocial& social = _server.social();
    social.broadcast_online();
    social.push_friends_of(LobbyText::lower(name));
    if (had_listing) _server.broadcast_games();
}

void LobbyAccounts::on_change_password(Client& c, const json& msg) {
    std::string lower = LobbyText::lower(c.user);
    if (_rate_limited(c, lower)) return _server.error(c, LIMIT_TEXT);
    json* acc = _server.store().find(lower);
    if (!acc) return _server.error(c, "Your current password is wrong.");
    auto job = std::make_shared<HashJob>();
    job->password = LobbyText::text_of(msg, "old");
    job->new_password = LobbyText::text_of(msg, "new");
    job->salt = stored_bytes(*acc, "salt");
    job->expected = stored_bytes(*acc, "hash");
    job->iterations = stored_rounds(*acc);
    job->rounds = _server.config().hash_rounds;
    job->make_new = LobbyText::length(job->new_password) >= PASS_MIN;
    job->new_salt = SecureRandom::bytes(SALT_SIZE);
    std::string stored_hash = LobbyText::text_of(*acc, "hash");
    c.busy = true;
    uint64_t id = c.id;
    _server.hasher().submit(
        [job] { job->run(); },
        [this, id, job, lower, stored_hash, msg] {
            Client* cl = _server.find_client(id);
            if (!cl) return;
            _server.resume(id);
            if (cl->closed || LobbyText::lower(cl->user) != lower) return;
            json* acc = _server.store().find(lower);
            if (!acc) return;
            if (LobbyText::text_of(*acc, "hash") != stored_hash) return on_change_password(*cl, msg);
            if (!job->ok) {
                _add_failure(*cl, lower);
                return _server.error(*cl, "Your current password is wrong.");
            }
            if (!job->make_new) return _server.error(*cl, pass_short_text());
            store_password(*acc, job->new_salt, job->new_hash, job->rounds);
            (*acc)["tokens"] = json::array();
            _server.save(cl, {lower});
            _server.send(*cl, {{"t", "password_changed"}});
        });
}

std::string LobbyAccounts::role_of(const Client& c) {
    if (!c.logged_in()) return {};
    const json* acc = _server.store().find(c.user);
    return acc ? LobbyText::text_of(*acc, "role") : std::string();
}

bool LobbyAccounts::is_admin(const Client& c) {
    std::string role = role_of(c);
    return role == "admin" || role == "dev";
}

json LobbyAccounts::who(const Client& c) {
    json ach = json::array();
    if (c.logged_in()) {
        if (const json* acc = _server.store().find(c.user); acc && acc->contains("ach") && (*acc)["ach"].is_object()) {
            for (auto it = (*acc)["ach"].begin(); it != (*acc)["ach"].end(); ++it) ach.push_back(it.key());
        }
    }
    return {{"user", c.user}, {"role", role_of(c)}, {"ach", ach}};
}

void LobbyAccounts::on_set_role(Client& c, const json& msg) {
    if (!is_admin(c)) return _server.error(c, "Only an administrator can do that.");
    std::string sent = LobbyText::text_of(msg, "user");
    std::string lower = LobbyText::lower(LobbyText::strip(sent));
    bool known_role = false;
    std::string role = read_role(LobbyText::text_of(msg, "role"), &known_role);
    json* acc = _server.store().find(lower);
    if (!acc) return _server.error(c, "There is no account called " + sent + ".");
    if (!known_role) return _server.error(c, "A role is mod, admin, dev or none.");
    std::string old_role = LobbyText::text_of(*acc, "role");
    auto high = [](const std::string& r) { return r == "admin" || r == "dev"; };
    if (role_of(c) != "dev" && (high(old_role) || high(role))) return _server.error(c, "Only the developer can do that.");
    if (old_role == "dev" && role != "dev") {
        bool other_dev = false;
        for (const auto& [key, record] : _server.store().table()) {
            if (key != lower && LobbyText::text_of(record, "role") == "dev") other_dev = true;
        }
        if (!other_dev) return _server.error(c, "That is the last developer.");
    }
    (*acc)["role"] = role;
    std::string stored = LobbyText::text_of(*acc, "name");
    _server.save(&c, {lower});
    Log::info("ROLE ", c.user, " made ", stored, " ", role_word(role), " (was '", old_role, "')");
    _server.notice(c, stored + " is now " + role_word(role) + ".");
    if (Client* target = _server.client_of(lower)) {
        _server.send(*target, {{"t", "role"}, {"role", role}});
        if (target != &c) _server.notice(*target, "You are now " + role_word(role) + ".");
    }
    _server.social().broadcast_online();
}

}  // namespace qel
