/*
 * Checks who a connection is and ties it to an account record in the server's store. Each message
 * handler validates its input, then either answers at once or fills a HashJob and passes it to
 * _hash_then, whose continuation looks the record up again before changing it. Successful
 * registrations and logins end in log_in, which binds the name to the connection and sends the
 * first lobby data; log_out undoes the binding. The failure and registration lists hold plain
 * timestamps, shared by the handlers and thinned by prune_failures.
 */
#include "server/LobbyAccounts.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"
#include "platform/log/Log.h"
#include "server/AccountRecord.h"
#include "server/Client.h"
#include "server/LobbyAddress.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"
#include "server/PasswordHasher.h"
#include "server/RelayRooms.h"
#include "server/SecureRandom.h"

namespace qel {

using nlohmann::json;

static constexpr const char* LIMIT_TEXT = "Too many attempts. Wait a minute.";
// One text for a missing account and for a wrong password, so the login reply does not tell them
// apart.
static constexpr const char* WRONG_LOGIN = "Wrong account name or password.";
static constexpr const char* REGISTRATIONS_TEXT = "Too many new accounts from this address today. Try again tomorrow.";
static constexpr const char* TOKEN_EXPIRED = "Your saved login has expired. Enter your password.";
static constexpr int MAX_ROUNDS = 10000000;  // bound on a stored count, so a bad file cannot stall a worker

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t SALT_SIZE = 16;
// Part of the stored format: run() compares a fresh hash of this length with the stored one, so
// records written under another size would stop matching.
constexpr size_t HASH_SIZE = 32;
constexpr size_t TOKEN_SIZE = 32;

Bytes password_hash(const std::string& password, const Bytes& salt, int rounds) {
    return Crypto::pbkdf2_sha256(password, salt, static_cast<uint32_t>(rounds), HASH_SIZE);
}

// A base64 field of a record; empty when missing or malformed.
Bytes stored_bytes(const json& record, const char* key) {
    std::optional<std::string> bytes = Base64::decode(LobbyJson::text_of(record, key));
    return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes();
}

// The three fields belong together. A later check recomputes the hash from the stored salt and
// round count, so changing one without the others makes the password unusable.
void store_password(json& record, const Bytes& salt, const Bytes& hash, int rounds) {
    record[AccountRecord::SALT] = Base64::encode(salt);
    record[AccountRecord::HASH] = Base64::encode(hash);
    record[AccountRecord::ITERATIONS] = rounds;
}

// Tokens are kept only as this digest, so a leaked file logs nobody in.
std::string token_digest(const std::string& token) {
    // One fast hash is enough here because a token is 32 random bytes; a password can be guessed
    // from a list and needs the slow rounds instead.
    return Base64::encode(Crypto::sha256(token));
}

std::string pass_short_text() {
    return "Passwords need at least " + std::to_string(LobbyAccounts::PASS_MIN) + " characters.";
}

// The clamp works on 64 bits before the cast, so a huge stored number becomes MAX_ROUNDS instead
// of wrapping. A stored 0 or negative count becomes 1.
int stored_rounds(const json& record) {
    return static_cast<int>(
        std::clamp<int64_t>(LobbyJson::int_of(record, AccountRecord::ITERATIONS, LobbyAccounts::LEGACY_ITERATIONS), 1, MAX_ROUNDS));
}

}  // namespace

// What a hash job needs and finds; shared by its work and its completion.
struct LobbyAccounts::HashJob {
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
            // Hashed before the test for an empty expected value, so an unknown name costs the
            // same kind of work as a known one.
            Bytes got = password_hash(password, salt, iterations);
            ok = !expected.empty() && Crypto::constant_time_equal(got, expected);
            // A wrong password stops here and new_hash stays empty. Completions that check a
            // password must therefore look at ok before they store anything.
            if (!ok) return;
        }
        if (make_new) new_hash = password_hash(new_password, new_salt, rounds);
    }
};

// The dummy salt is drawn once and has the size of a real one; on_login uses it when no record
// exists for the name.
LobbyAccounts::LobbyAccounts(LobbyServer& server)
    : _server(server), _dummy_salt(SecureRandom::bytes(SALT_SIZE)) {}

// Length is tested first, then each byte against the ASCII set, so a name with accented letters is
// refused with the charset text.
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
        // Refuses a space at either end or after another space: in "Sir  Bob" the second space
        // fails. The i == 0 test must come before name[i - 1], which would otherwise read ahead of
        // the string.
        if (ch == ' ' && (i == 0 || i + 1 == name.size() || name[i - 1] == ' ')) return CHARSET_TEXT;
    }
    return {};
}

// Hashes on the calling thread, unlike the message handlers, so the caller waits for the full
// round count. Changes only the record it is given; saving is left to the caller.
void LobbyAccounts::set_password(json& record, const std::string& password, int rounds) {
    Bytes salt = SecureRandom::bytes(SALT_SIZE);
    store_password(record, salt, password_hash(password, salt, rounds), rounds);
    record[AccountRecord::TOKENS] = json::array();
}

std::string LobbyAccounts::role_word(const std::string& role) {
    if (role == "mod") return "a moderator";
    if (role == "admin") return "an administrator";
    if (role == "dev") return "a developer";
    return "an ordinary player";
}

// Text that is no role is still returned, lower-cased, so a caller must look at *ok before using
// the result. An empty text counts as "none".
std::string LobbyAccounts::read_role(const std::string& text, bool* ok) {
    std::string role = LobbyText::lower(LobbyText::strip(text));
    if (role == "none" || role == "player") role.clear();
    *ok = role.empty() || role == "mod" || role == "admin" || role == "dev";
    return role;
}

bool LobbyAccounts::reserved_name(const std::string& name) {
    static const char* const RESERVED[] = {"admin", "administrator", "moderator", "mod", "dev", "developer",
                                           "server", "system", "lobby"};
    // Spaces and underscores do not make a role word another name.
    std::string bare;
    for (char ch : LobbyText::lower(name)) {
        if (ch != ' ' && ch != '_') bare.push_back(ch);
    }
    for (const char* word : RESERVED) {
        // The whole stripped name is compared: "M_o d" becomes "mod" and is refused, while
        // "Modest" passes.
        if (bare == word) return true;
    }
    return false;
}

namespace {

// Keeps the times younger than window; true when at least limit remain.
bool prune_over(std::vector<double>& times, double now, double window, size_t limit) {
    // A time exactly one window old is dropped. With failures at 0, 1, 2, 3 and 4 seconds, a
    // window of 60 and a limit of 5, the list is full until second 60; then the first goes, four
    // remain and the result is false.
    times.erase(std::remove_if(times.begin(), times.end(), [&](double t) { return now - t >= window; }), times.end());
    return times.size() >= limit;
}

void remove_one(std::vector<double>& times, double at) {
    // Exact comparison of doubles works because the same value was copied into the lists and never
    // recalculated. Only one entry goes, so another attempt with an equal time keeps its own.
    auto it = std::find(times.begin(), times.end(), at);
    if (it != times.end()) times.erase(it);
}

}  // namespace

// Each list is pruned before the result is combined with limited. Written the other way round, the
// short circuit would skip pruning once one list was full. Lookups use find, so asking does not
// create entries for unseen addresses or names.
bool LobbyAccounts::_rate_limited(Client& c, const std::string& account_lower) {
    double now = LobbyClock::unix_now();
    std::string address = LobbyAddress::key(c.ip);
    bool limited = prune_over(c.failures, now, FAILURE_WINDOW, FAILURES_MAX);
    if (auto it = _address_failures.find(address); it != _address_failures.end())
        limited = prune_over(it->second, now, FAILURE_WINDOW, FAILURES_MAX) || limited;
    if (auto it = _pair_failures.find({account_lower, address}); it != _pair_failures.end())
        limited = prune_over(it->second, now, FAILURE_WINDOW, FAILURES_MAX) || limited;
    return limited;
}

bool LobbyAccounts::_slowed(const std::string& account_lower) {
    auto it = _account_failures.find(account_lower);
    if (it == _account_failures.end()) return false;
    // At least 1, because a limit of 0 would be met even by a list that pruning had just emptied.
    int after = std::max(1, _server.config().account_slow_after);
    return prune_over(it->second, LobbyClock::unix_now(), FAILURE_WINDOW, static_cast<size_t>(after));
}

// Puts one timestamp into the lists and returns it with the keys used, which is what _release
// needs to take the same entries out again. Without an account name only the connection and the
// address are charged.
LobbyAccounts::Attempt LobbyAccounts::_add_failure(Client& c, const std::string& account_lower, bool count_account) {
    Attempt attempt{LobbyClock::unix_now(), account_lower, LobbyAddress::key(c.ip)};
    c.failures.push_back(attempt.at);
    _address_failures[attempt.address].push_back(attempt.at);
    if (!account_lower.empty()) {
        _pair_failures[{account_lower, attempt.address}].push_back(attempt.at);
        if (count_account) _account_failures[account_lower].push_back(attempt.at);
    }
    return attempt;
}

// A list may have been pruned or cleared since the attempt was counted, so a missing entry is
// passed over. The keys come from the attempt, not from the connection, whose user may have
// changed during the hash.
void LobbyAccounts::_release(Client& c, const Attempt& attempt) {
    remove_one(c.failures, attempt.at);
    if (auto it = _address_failures.find(attempt.address); it != _address_failures.end()) remove_one(it->second, attempt.at);
    if (auto it = _pair_failures.find({attempt.account, attempt.address}); it != _pair_failures.end())
        remove_one(it->second, attempt.at);
    if (auto it = _account_failures.find(attempt.account); it != _account_failures.end())
        remove_one(it->second, attempt.at);
}

void LobbyAccounts::prune_failures() {
    double now = LobbyClock::unix_now();
    // The limit of 1 has no effect since the result is ignored. Emptied entries are erased, which
    // keeps the maps from growing with each address or name ever seen; erase returns the next
    // iterator, so the loop must not advance again.
    auto prune = [now](auto& table, double window) {
        for (auto it = table.begin(); it != table.end();) {
            prune_over(it->second, now, window, 1);
            it = it->second.empty() ? table.erase(it) : std::next(it);
        }
    };
    prune(_address_failures, FAILURE_WINDOW);
    prune(_pair_failures, FAILURE_WINDOW);
    prune(_account_failures, FAILURE_WINDOW);
    prune(_registrations, REGISTRATION_WINDOW);
}

// Returns before the password is checked, so a handler must not rely on a result after this call.
// When the connection has gone or closed, then is not run and an attempt counted beforehand stays
// until its window passes.
void LobbyAccounts::_hash_then(Client& c, std::shared_ptr<HashJob> job, bool slow, std::function<void(Client&)> then) {
    c.busy = true;
    // The id is kept instead of the reference, because the Client may no longer exist when the
    // hash is done.
    uint64_t id = c.id;
    // Running this closure moves then out of it, so it is good for one run. The job is held by
    // shared_ptr and outlives the handler that made it.
    auto submit = [this, id, job, then = std::move(then)]() mutable {
        _server.hasher().submit([job] { job->run(); },
                                [this, id, then = std::move(then)] {
                                    Client* cl = _server.find_client(id);
                                    if (!cl) return;
                                    // Resumed before then runs, because then may start another
                                    // hash and set busy again, as the retries in on_login and
                                    // on_change_password do.
                                    _server.resume(id);
                                    if (cl->closed) return;
                                    then(*cl);
                                });
    };
    if (slow && _server.config().account_slow_delay.count() > 0) {
        _server.hasher().after(_server.config().account_slow_delay, std::move(submit));
    } else {
        submit();
    }
}

void LobbyAccounts::_auth_error(Client& c, const std::string& reason) {
    _server.send(c, {{"t", "auth_error"}, {"reason", reason}});
}

// Returns the plain token for the client while the record receives only its digest, so the token
// cannot be read back later. The caller saves the record.
std::string LobbyAccounts::_issue_token(json& record) {
    std::string token = Base64::encode(SecureRandom::bytes(TOKEN_SIZE));
    int64_t now = static_cast<int64_t>(LobbyClock::unix_now());
    json kept = json::array();
    if (record.contains(AccountRecord::TOKENS) && record[AccountRecord::TOKENS].is_array()) {
        for (const json& entry : record[AccountRecord::TOKENS]) {
            if (entry.is_object() && LobbyJson::int_of(entry, "expires") > now) kept.push_back(entry);
        }
    }
    // New entries go to the back, so trimming from the front removes the one issued longest ago:
    // with five live tokens a sixth login drops the first. Renewing a token in on_login_token does
    // not move its place.
    kept.push_back({{"hash", token_digest(token)},
                    {"expires", now + int64_t(TOKEN_DAYS) * 86400}});
    while (kept.size() > TOKENS_MAX) kept.erase(kept.begin());
    record[AccountRecord::TOKENS] = std::move(kept);
    return token;
}

json LobbyAccounts::_auth_ok(const json& record) const {
    // Gives the client an object in either case: a field that is missing or of another type is
    // sent as {}.
    auto obj_or_empty = [&](const char* key) {
        auto it = record.find(key);
        return it != record.end() && it->is_object() ? *it : json::object();
    };
    json profile = _server.social().profile(LobbyText::lower(AccountRecord::name(record)));
    return {{"t", "auth_ok"},
            {"user", AccountRecord::name(record)},
            {"rating", AccountRecord::rating(record)},
            {"games", AccountRecord::games(record)},
            {"wins", AccountRecord::wins(record)},
            {"losses", AccountRecord::losses(record)},
            {"xp", AccountRecord::xp(record)},
            {"outfit", obj_or_empty(AccountRecord::OUTFIT)},
            {"role", AccountRecord::role(record)},
            {"achievements", obj_or_empty(AccountRecord::ACH)},
            {"arena", profile["arena"]},
            {"arena_run", _server.social().arena_run_of(record)}};
}

void LobbyAccounts::on_register(Client& c, const json& msg) {
    std::string name = LobbyText::strip(LobbyJson::text_of(msg, "user"));
    std::string password = LobbyJson::text_of(msg, "pass");
    bool remember = LobbyJson::flag_of(msg, "remember");
    std::string lower = LobbyText::lower(name);
    // The limit comes before the other checks, so a connection over it learns nothing about the
    // name.
    if (_rate_limited(c, lower)) return _auth_error(c, LIMIT_TEXT);
    if (std::string problem = name_problem(name); !problem.empty()) return _auth_error(c, problem);
    if (reserved_name(name)) return _auth_error(c, "That name is reserved.");
    if (LobbyText::length(password) < PASS_MIN) return _auth_error(c, pass_short_text());
    if (_server.store().find(lower)) {
        _add_failure(c, lower);
        return _auth_error(c, "That name is taken.");
    }
    // Counted now, so registrations hashing in parallel cannot pass the cap;
    // given back when the name turns out taken.
    std::string address = LobbyAddress::key(c.ip);
    double now = LobbyClock::unix_now();
    std::vector<double>& made = _registrations[address];
    // A negative setting counts as 0 instead of turning into a huge size_t. With a cap of 0 the
    // test below is true even for an empty list, which closes registration.
    size_t cap = static_cast<size_t>(std::max(0, _server.config().registrations_per_address_day));
    if (prune_over(made, now, REGISTRATION_WINDOW, cap)) {
        Log::warn("LOBBY ", "registration refused for ", c.ip, ": ", made.size(), " new accounts today");
        return _auth_error(c, REGISTRATIONS_TEXT);
    }
    made.push_back(now);
    auto job = std::make_shared<HashJob>();
    job->check = false;
    job->new_password = password;
    job->make_new = true;
    // The count is fixed in the job here and stored with the hash, so both agree even if the
    // setting changes while the worker runs.
    job->rounds = _server.config().hash_rounds;
    job->new_salt = SecureRandom::bytes(SALT_SIZE);
    _hash_then(c, job, false, [this, job, name, lower, remember, address, now](Client& cl) {
        // Someone may have taken the name while this one hashed.
        if (_server.store().find(lower)) {
            // Looked up again instead of using made, since prune_failures may have erased the
            // entry during the hash.
            if (auto it = _registrations.find(address); it != _registrations.end()) remove_one(it->second, now);
            _add_failure(cl, lower);
            return _auth_error(cl, "That name is taken.");
        }
        json record = {{AccountRecord::NAME, name},
                       {AccountRecord::CREATED, LobbyClock::utc_stamp()},
                       {AccountRecord::RATING, START_RATING},
                       {AccountRecord::GAMES, 0},
                       {AccountRecord::WINS, 0},
                       {AccountRecord::LOSSES, 0},
                       {AccountRecord::FRIENDS, json::array()},
                       {AccountRecord::INCOMING, json::array()},
                       {AccountRecord::OUTGOING, json::array()}};
        store_password(record, job->new_salt, job->new_hash, job->rounds);
        // The record must be in the store before log_in, which finds it there to build the answer.
        _server.store().insert(lower, std::move(record));
        _server.save(&cl, {lower});
        Log::info("registered ", name);
        log_in(cl, name, remember);
    });
}

void LobbyAccounts::on_login(Client& c, const json& msg) {
    std::string name = LobbyText::strip(LobbyJson::text_of(msg, "user"));
    std::string lower = LobbyText::lower(name);
    bool remember = LobbyJson::flag_of(msg, "remember");
    if (_rate_limited(c, lower)) return _auth_error(c, LIMIT_TEXT);
    auto job = std::make_shared<HashJob>();
    job->password = LobbyJson::text_of(msg, "pass");
    job->rounds = _server.config().hash_rounds;
    const json* record = _server.store().find(lower);
    if (record) {
        job->salt = stored_bytes(*record, AccountRecord::SALT);
        job->expected = stored_bytes(*record, AccountRecord::HASH);
        job->iterations = stored_rounds(*record);
        // Only a lower count triggers a rehash: 10000 stored against 600000 configured does, the
        // reverse leaves the record alone. The plain password is at hand only during a login, so
        // this is the moment to do it.
        if (job->iterations < job->rounds) {
            job->make_new = true;
            job->new_password = job->password;
            job->new_salt = SecureRandom::bytes(SALT_SIZE);
        }
    } else {
        job->salt = _dummy_salt;
        job->iterations = job->rounds;
    }
    // Remembered to notice a password change or rehash during the wait. It is empty without a
    // record, so an account registered meanwhile also counts as a change.
    std::string stored_hash = record ? LobbyJson::text_of(*record, AccountRecord::HASH) : std::string();
    // Asked before _add_failure, so the attempt does not count towards its own delay. With
    // account_slow_after at 3, the fourth attempt within a minute is the first slow one.
    bool slow = _slowed(lower);
    Attempt attempt = _add_failure(c, lower);
    _hash_then(c, job, slow, [this, job, lower, remember, stored_hash, msg, attempt](Client& cl) {
        // Fetched again, because the pointer from before the hash may no longer be valid.
        json* acc = _server.store().find(lower);
        if (acc && LobbyJson::text_of(*acc, AccountRecord::HASH) != stored_hash) {
            // The password changed while this hashed: check against the new one.
            _release(cl, attempt);
            // Starts over with the same message, including the limit check, and counts a new
            // attempt in place of the released one.
            return on_login(cl, msg);
        }
        // The attempt is not released here; leaving it in the lists is what makes it a failure.
        if (!acc || !job->ok) return _auth_error(cl, WRONG_LOGIN);
        // log_in empties the connection's and the pair's lists but not those of the address and
        // the account, so this attempt must be taken out of them here.
        _release(cl, attempt);
        if (job->make_new) {
            store_password(*acc, job->new_salt, job->new_hash, job->rounds);
            _server.save(&cl, {lower});
        }
        log_in(cl, AccountRecord::name(*acc), remember);
    });
}

void LobbyAccounts::on_login_token(Client& c, const json& msg) {
    std::string name = LobbyText::strip(LobbyJson::text_of(msg, "user"));
    std::string lower = LobbyText::lower(name);
    std::string token = LobbyJson::text_of(msg, "token");
    // The token first: 256 random bits cannot be guessed, so no limit needs
    // to stand before a good one.
    json* acc = _server.store().find(lower);
    bool matched = false;
    if (acc && !token.empty() && acc->contains(AccountRecord::TOKENS) && (*acc)[AccountRecord::TOKENS].is_array()) {
        int64_t now = static_cast<int64_t>(LobbyClock::unix_now());
        std::string digest = token_digest(token);
        json kept = json::array();
        bool dropped = false;
        // Each entry is copied so its expiry can be changed. The loop goes on after a match,
        // because kept replaces the whole list and must include the other live tokens.
        for (json entry : (*acc)[AccountRecord::TOKENS]) {
            if (!entry.is_object() || LobbyJson::int_of(entry, "expires") <= now) {
                dropped = true;
                continue;
            }
            if (Crypto::constant_time_equal(LobbyJson::text_of(entry, "hash"), digest)) {
                // Each use moves the expiry to 30 days from now, so a saved login ends only after
                // 30 days without use, unless it is dropped for another reason.
                entry["expires"] = now + int64_t(TOKEN_DAYS) * 86400;
                matched = true;
            }
            kept.push_back(std::move(entry));
        }
        if (matched || dropped) {
            (*acc)[AccountRecord::TOKENS] = std::move(kept);
            // A moved expiry owes nobody an answer: written with the next
            // save of the account or within the coalescing delay.
            _server.store().save_later(lower);
        }
    }
    if (!matched) {
        if (_rate_limited(c, lower)) return _auth_error(c, LIMIT_TEXT);
        // Not counted against the account itself: a wrong token says nothing
        // about its password.
        _add_failure(c, lower, false);
        // token_rejected marks this refusal as being about the token; the limit refusal above
        // lacks it, as the token may have nothing to do with that.
        _server.send(c, {{"t", "auth_error"}, {"reason", TOKEN_EXPIRED}, {"token_rejected", true}});
        return;
    }
    // matched is true only when acc was found, so the dereference holds. No new token is issued:
    // the client goes on using the one it sent.
    log_in(c, AccountRecord::name(*acc), false);
}

void LobbyAccounts::on_logout(Client& c, const json& msg) {
    std::string forget = LobbyJson::text_of(msg, "forget");
    // The token is removed before log_out, which clears the user name needed to find the record.
    // Other saved logins of the account stay.
    if (c.logged_in() && !forget.empty()) {
        std::string lower = LobbyText::lower(c.user);
        if (json* acc = _server.store().find(lower); acc && acc->contains(AccountRecord::TOKENS) && (*acc)[AccountRecord::TOKENS].is_array()) {
            std::string digest = token_digest(forget);
            json kept = json::array();
            for (const json& entry : (*acc)[AccountRecord::TOKENS]) {
                if (!Crypto::constant_time_equal(LobbyJson::text_of(entry, "hash"), digest))
                    kept.push_back(entry);
            }
            (*acc)[AccountRecord::TOKENS] = std::move(kept);
            _server.save(&c, {lower});
        }
    }
    log_out(c);
}

void LobbyAccounts::log_in(Client& c, const std::string& stored_name, bool remember) {
    std::string lower = LobbyText::lower(stored_name);
    Client* other = _server.client_of(lower);
    // A connection logging in again to its own account is not thrown out. For another one, the
    // user name is cleared before closing, so it no longer carries the account that c is about to
    // take.
    if (other && other != &c) {
        _server.error(*other, "Logged in from somewhere else.");
        _server.leave_for_takeover(*other);
        other->user.clear();
        other->has_list = false;
        _server.close_connection(*other, 1000, "");
    }
    // Switching accounts on one connection logs the old one out first, giving up its room and
    // index entry. The same account again keeps them.
    if (c.logged_in() && LobbyText::lower(c.user) != lower) log_out(c);
    c.user = stored_name;
    _server.index_name(lower, c.id);
    // A good login forgives this connection and this account from this address. Earlier failures
    // in the address's list stay, so one good login does not reset guesses at other accounts.
    c.failures.clear();
    _pair_failures.erase({lower, LobbyAddress::key(c.ip)});
    Log::info(stored_name, " logged in from ", c.ip);

    json* acc = _server.store().find(lower);
    if (!acc) return;
    json ok = _auth_ok(*acc);
    // The token is added to the reply after it was built, and the save follows because
    // _issue_token changed the record.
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
    social.announce({{"t", "chat"},
                     {"from", ""},
                     {"text", stored_name + " joined the lobby."},
                     {"time", LobbyClock::now_hhmm()},
                     {"ts", static_cast<int64_t>(LobbyClock::unix_now())},
                     {"system", true}});
}

void LobbyAccounts::log_out(Client& c) {
    if (!c.logged_in()) return;
    // Leaves games and rooms while c.user is still set. The result tells whether a listing went
    // away, which decides on the broadcast at the end.
    bool had_listing = _server.leave_for_logout(c);
    // The room's members were told who this is; another identity (or none)
    // must not keep that seat.
    _server.rooms().leave(c);
    // Copied because c.user is cleared before the friends are told, and they must be told after
    // it, when the account is no longer online here.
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
    job->password = LobbyJson::text_of(msg, "old");
    job->new_password = LobbyJson::text_of(msg, "new");
    job->salt = stored_bytes(*acc, AccountRecord::SALT);
    job->expected = stored_bytes(*acc, AccountRecord::HASH);
    job->iterations = stored_rounds(*acc);
    job->rounds = _server.config().hash_rounds;
    // A new password that is too short is not hashed, but the refusal waits until the old password
    // has proved right.
    job->make_new = LobbyText::length(job->new_password) >= PASS_MIN;
    job->new_salt = SecureRandom::bytes(SALT_SIZE);
    std::string stored_hash = LobbyJson::text_of(*acc, AccountRecord::HASH);
    bool slow = _slowed(lower);
    Attempt attempt = _add_failure(c, lower);
    _hash_then(c, job, slow, [this, job, lower, stored_hash, msg, attempt](Client& cl) {
        // The connection may have logged out or changed accounts during the hash; the change is
        // then dropped without an answer and the attempt given back.
        if (LobbyText::lower(cl.user) != lower) return _release(cl, attempt);
        json* acc = _server.store().find(lower);
        if (!acc) return _release(cl, attempt);
        if (LobbyJson::text_of(*acc, AccountRecord::HASH) != stored_hash) {
            _release(cl, attempt);
            return on_change_password(cl, msg);
        }
        // The attempt stays counted, so guessing the old password here uses up the same limits as
        // guessing at login.
        if (!job->ok) return _server.error(cl, "Your current password is wrong.");
        _release(cl, attempt);
        if (!job->make_new) return _server.error(cl, pass_short_text());
        // Saved logins go with the old password, so other devices must enter the new one. This
        // connection stays logged in but gets no new token.
        store_password(*acc, job->new_salt, job->new_hash, job->rounds);
        (*acc)[AccountRecord::TOKENS] = json::array();
        _server.save(&cl, {lower});
        _server.send(cl, {{"t", "password_changed"}});
    });
}

// Read from the record on each call, so a role change applies at once without a new login.
std::string LobbyAccounts::role_of(const Client& c) {
    if (!c.logged_in()) return {};
    const json* acc = _server.store().find(c.user);
    return acc ? AccountRecord::role(*acc) : std::string();
}

bool LobbyAccounts::is_admin(const Client& c) {
    std::string role = role_of(c);
    return role == "admin" || role == "dev";
}

// Lists the achievement names only, not their stored values. Without a login the role and the list
// are empty.
json LobbyAccounts::who(const Client& c) {
    json ach = json::array();
    if (c.logged_in()) {
        if (const json* acc = _server.store().find(c.user); acc && acc->contains(AccountRecord::ACH) && (*acc)[AccountRecord::ACH].is_object()) {
            for (auto it = (*acc)[AccountRecord::ACH].begin(); it != (*acc)[AccountRecord::ACH].end(); ++it) ach.push_back(it.key());
        }
    }
    return {{"user", c.user}, {"role", role_of(c)}, {"ach", ach}};
}

void LobbyAccounts::on_set_role(Client& c, const json& msg) {
    if (!is_admin(c)) return _server.error(c, "Only an administrator can do that.");
    std::string sent = LobbyJson::text_of(msg, "user");
    std::string lower = LobbyText::lower(LobbyText::strip(sent));
    bool known_role = false;
    std::string role = read_role(LobbyJson::text_of(msg, "role"), &known_role);
    json* acc = _server.store().find(lower);
    if (!acc) return _server.error(c, "There is no account called " + sent + ".");
    if (!known_role) return _server.error(c, "A role is mod, admin, dev or none.");
    // Copied before the role is overwritten; the checks below and the log line need the old value.
    std::string old_role = AccountRecord::role(*acc);
    auto high = [](const std::string& r) { return r == "admin" || r == "dev"; };
    // Both ends of the change count. An administrator may turn a player into a moderator and back,
    // but making or demoting an administrator takes a developer.
    if (role_of(c) != "dev" && (high(old_role) || high(role))) return _server.error(c, "Only the developer can do that.");
    // Keeps at least one developer, since only a developer can appoint another. The scan leaves
    // out the account being changed: with two developers one can step down, the last cannot.
    if (old_role == "dev" && role != "dev") {
        bool other_dev = false;
        for (const auto& [key, record] : _server.store().table()) {
            if (key != lower && AccountRecord::role(record) == "dev") other_dev = true;
        }
        if (!other_dev) return _server.error(c, "That is the last developer.");
    }
    (*acc)[AccountRecord::ROLE] = role;
    std::string stored = AccountRecord::name(*acc);
    _server.save(&c, {lower});
    Log::info("ROLE ", c.user, " made ", stored, " ", role_word(role), " (was '", old_role, "')");
    _server.notice(c, stored + " is now " + role_word(role) + ".");
    if (Client* target = _server.client_of(lower)) {
        _server.send(*target, {{"t", "role"}, {"role", role}});
        // Someone changing their own role has already had the notice above and gets only the role
        // message.
        if (target != &c) _server.notice(*target, "You are now " + role_word(role) + ".");
    }
    _server.social().broadcast_online();
}

}  // namespace qel
