/*
 * Keeps one lobby connection and the state the lobby sends over it, and turns calls from the game
 * into JSON messages. poll drives it: it opens or reopens the socket, greets the lobby, hands
 * binary frames to relay_peer and passes text to handle_text, which checks a message before
 * _handle updates the fields and emits signals. Ordinary requests are dropped while offline, but
 * logins wait in _pending and go out after the greeting. The session token outlives a lost
 * connection, so that _on_open can log in again. Without regular calls to poll no message is
 * handled and no retry happens.
 */
#include "online/LobbyClient.h"

#include <algorithm>
#include <cctype>

#include "core/Loadout.h"
#include "core/Tuning.h"
#include "net/RelayPeer.h"
#include "online/BuildInfo.h"
#include "online/LobbyChatCommand.h"
#include "online/LobbyMessageCheck.h"
#include "online/LobbyUrl.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "ui/UiKit.h"

namespace qel {

// Shown when the lobby refuses to host a custom game on its own machines.
constexpr const char* CUSTOM_SERVER_FAIL =
    "The server could not host the game right now. Try again later, or host it yourself.";

namespace {

using json = nlohmann::json;
using Check = LobbyMessageCheck;

constexpr const char* UNREACHABLE = "The lobby cannot be reached. Try again, or play offline.";
constexpr const char* PLAIN_REFUSED =
    "This lobby address is not secure. Passwords are only sent over wss:// or to this computer.";

// Works byte by byte; the unsigned char parameter matters because tolower is undefined for
// negative values. Name comparisons here lower both sides with it.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

LobbyClient& LobbyClient::instance() {
    static LobbyClient client;
    return client;
}

LobbyClient::LobbyClient() : url(LobbyEndpoint::DEFAULT_URL) {}

LobbyClient::~LobbyClient() = default;

// Does not touch an open socket: the new address is used the next time _open_socket runs. Clearing
// _tried_fallback allows one fallback attempt for the new endpoint.
void LobbyClient::set_endpoint(const LobbyEndpoint& endpoint) {
    _endpoint = endpoint;
    url = endpoint.url;
    _tried_fallback = false;
}

// _was_open is set by _on_open, so a socket that has opened but not yet been greeted still counts
// as offline. A login made in that gap is queued and follows the hello instead of overtaking it.
bool LobbyClient::is_online() const { return _ws && _ws->is_open() && _was_open; }

bool LobbyClient::remembers_session() const { return _store && _store->load().has_value(); }

// ---- connection -------------------------------------------------------------

void LobbyClient::connect() {
    _want_connection = true;
    _want_reconnect = true;
    // A socket that is still connecting or open is kept, so repeated calls do not start a second
    // connection.
    if (_ws && !_ws->is_closed()) return;
    _open_socket();
}

// Closes the socket but leaves it in place; the next poll sees it closed and lets _on_closed reset
// the session and emit the signals. The reconnect wish is cleared first, so that path schedules no
// retry. Queued logins are discarded without an auth_failed.
void LobbyClient::disconnect() {
    _want_connection = false;
    _want_reconnect = false;
    _pending.clear();
    if (_ws) _ws->close();
}

void LobbyClient::_open_socket() {
    WsClientOptions options;
    options.max_message_bytes = MESSAGE_MAX;
    // A pinned certificate takes precedence: with one set, the url's exemption from the
    // certificate check is not even asked for, and peer verification stays at the option's
    // default.
    if (!_endpoint.pinned_cert_pem.empty()) {
        options.pinned_cert_pem = _endpoint.pinned_cert_pem;
    } else if (LobbyUrl::skips_certificate_check(url)) {
        options.verify_peer = false;
    }
    _ws = std::make_unique<WsClient>();
    _was_open = false;
    // An address that cannot be used takes the same path as a lost connection, so the fallback and
    // the retry delay apply to it as well. _ws is empty again when this returns.
    if (!_ws->connect(url, options)) {
        Log::warn("LOBBY ", "cannot read the lobby address");
        _on_closed();
    }
}

// One step of the connection, meant to be called repeatedly. A socket found closed is cleaned up
// first, then a new one is opened if reconnecting is wanted and _retry_at has passed. Both can
// happen in the same call, for instance when the fallback sets _retry_at to the present time.
void LobbyClient::poll() {
    if (!_ws || _ws->is_closed()) {
        if (_ws && _ws->is_closed()) _on_closed();
        if (_want_reconnect && !_ws && now() >= _retry_at) _open_socket();
        if (!_ws) return;
    }
    _ws->poll();
    // Comes before the inbox is read: it sends the hello and makes is_online true, which the
    // handlers need because send drops messages while offline.
    if (_ws->is_open() && !_was_open) _on_open();
    auto& inbox = _ws->inbox();
    // The inbox is emptied before the closed test below. A refusal that arrives together with the
    // close is thus handled first and can clear _want_reconnect before _on_closed reads it.
    while (!inbox.empty()) {
        WsClient::Message m = std::move(inbox.front());
        inbox.pop_front();
        if (m.binary) {
            if (relay_peer) relay_peer->on_frame(m.data);
        } else {
            handle_text(m.data);
        }
        if (!_ws) return;  // a handler closed the connection
    }
    if (_ws->is_closed()) _on_closed();
}

// Runs once per opened socket. The hello goes first, then a login with the held token if no other
// login is waiting, then the queue in the order it was filled. _send_now is used directly, and
// connection_changed follows when the greeting and logins are already on their way.
void LobbyClient::_on_open() {
    _was_open = true;
    _ever_opened = true;
    _backoff = BACKOFF_FIRST;
    const BuildInfo& build = BuildInfo::current();
    _send_now({{"t", "hello"},
               {"v", 1},
               {"build", build.id},
               {"base", build.base},
               {"platform", Device::os_name()},
               {"version", build.version.empty() ? UiKit::version() : build.version}});
    bool queued_auth = false;
    // A waiting login or registration replaces the automatic token login, so an old session does
    // not compete with the account just entered. A queued match_login is marked not secret and
    // does not hold the token login back.
    for (const Pending& p : _pending) queued_auth = queued_auth || p.secret;
    if (!queued_auth && !_session_token.empty()) {
        _last_auth_token = true;
        _send_now({{"t", "login_token"}, {"user", _session_user}, {"token", _session_token}});
    }
    while (!_pending.empty()) {
        Pending p = std::move(_pending.front());
        _pending.pop_front();
        _send_now(p.msg);
    }
    connection_changed.emit();
}

// Handles both the loss of a working connection and an attempt that never opened; _was_open tells
// them apart. The first resets the session, the second fails the waiting logins and may switch to
// the fallback address. Both then plan a retry if one is wanted.
void LobbyClient::_on_closed() {
    bool had = _was_open;
    // Copied before the reset below destroys the socket that holds the text.
    std::string why = _ws ? _ws->error() : std::string();
    _ws.reset();
    _was_open = false;
    if (had) {
        Log::info("LOBBY ", "the lobby connection closed");
        _reset_session_state();
        connection_changed.emit();
    } else {
        if (!why.empty()) Log::warn("LOBBY ", "could not reach the lobby at ", LobbyUrl::host_of(url), ": ", why);
        if (!_pending.empty()) {
            // Emptied before the address may change below, so a password that was checked against
            // the first url is not sent on to the fallback. The user is told through auth_failed
            // and has to log in again.
            _pending.clear();
            last_error = UNREACHABLE;
            auth_failed.emit(last_error);
        }
        // A first address that never answered: the fallback once.
        if (!_ever_opened && !_tried_fallback && !_endpoint.fallback_url.empty() && url == _endpoint.url) {
            _tried_fallback = true;
            url = _endpoint.fallback_url;
            Log::info("LOBBY ", "trying the fallback lobby address");
            // The fallback is due at once, and the return skips the doubling of the delay. If it
            // fails too, url no longer equals the endpoint's first address and the normal delay
            // applies.
            _retry_at = now();
            return;
        }
    }
    if (!_want_reconnect) return;
    // The present delay is used before it is doubled, so the waits run d, 2d, 4d and so on up to
    // BACKOFF_MAX. _on_open sets it back to BACKOFF_FIRST.
    _retry_at = now() + _backoff;
    _backoff = std::min(BACKOFF_MAX, _backoff * 2);
}

// Clears what depends on being logged in to this connection. The session token is left alone,
// which is what lets _on_open log in again after a drop; logout clears it separately. The fields
// are emptied before logged_out is emitted, so listeners already see the logged-out state, and
// without a user no signal is sent.
void LobbyClient::_reset_session_state() {
    bool was_logged_in = !user.empty();
    user.clear();
    role.clear();
    match_server = false;
    online.clear();
    games = json::array();
    if (was_logged_in) logged_out.emit();
}

void LobbyClient::_send_now(const json& msg) {
    if (!_ws || !_ws->is_open()) return;
    // The replace handler turns invalid UTF-8 into the replacement character. With the default
    // handler dump would throw on such text, which may come from typed names or chat.
    _ws->send_text(msg.dump(-1, ' ', false, json::error_handler_t::replace));
}

void LobbyClient::send(const json& msg) {
    if (!is_online()) return;
    _send_now(msg);
}

void LobbyClient::send_frame(std::string_view bytes) {
    if (is_online()) _ws->send_binary(bytes);
}

// Sends a login at once when online; otherwise it keeps it and starts connecting. The true flag
// marks it as a login for _on_open, which then leaves out its own token login.
void LobbyClient::_queue_auth(json msg) {
    if (is_online()) return _send_now(msg);
    _pending.push_back({std::move(msg), true});
    connect();
}

// Judged by the current url before a password is put into a message, so a refused one is neither
// queued nor sent. The refusal is reported through auth_failed, as a refusal by the lobby would
// be.
bool LobbyClient::_secrets_allowed() {
    if (LobbyUrl::may_carry_passwords(url)) return true;
    Log::warn("LOBBY ", "refused to send a password over an insecure connection");
    last_error = PLAIN_REFUSED;
    auth_failed.emit(last_error);
    return false;
}

// ---- account ----------------------------------------------------------------

bool LobbyClient::register_account(const std::string& name, const std::string& password, bool remember) {
    if (!_secrets_allowed()) return false;
    _remember = remember;
    _last_auth_token = false;
    _queue_auth({{"t", "register"}, {"user", name}, {"pass", password}, {"remember", remember}});
    return true;
}

bool LobbyClient::login(const std::string& name, const std::string& password, bool remember) {
    if (!_secrets_allowed()) return false;
    // Both flags are noted before sending because the reply handlers read them: _on_auth_ok uses
    // _remember to decide about saving, and _last_auth_token tells a refused password from a
    // refused token.
    _remember = remember;
    _last_auth_token = false;
    _queue_auth({{"t", "login"}, {"user", name}, {"pass", password}, {"remember", remember}});
    return true;
}

// False means there is no store or nothing saved, and nothing was sent. True means the login is on
// its way, not that it succeeded; the outcome comes as logged_in or auth_failed.
bool LobbyClient::login_saved() {
    if (!_store) return false;
    auto saved = _store->load();
    if (!saved) return false;
    _remember = true;
    _last_auth_token = true;
    _session_user = saved->user;
    _session_token = saved->token;
    _queue_auth({{"t", "login_token"}, {"user", saved->user}, {"token", saved->token}});
    return true;
}

// The order matters: the message needs the token that _forget_session wipes, and send must come
// before the local state is reset. The local logout happens even when offline, where the message
// is dropped. The connection itself stays open.
void LobbyClient::logout() {
    json msg = {{"t", "logout"}};
    if (!_session_token.empty()) msg["forget"] = _session_token;
    send(msg);
    _forget_session();
    _reset_session_state();
}

void LobbyClient::_forget_session() {
    _session_user.clear();
    _session_token.clear();
    if (_store) _store->forget();
}

bool LobbyClient::change_password(const std::string& old_password, const std::string& new_password) {
    if (!is_logged_in() || !_secrets_allowed()) return false;
    send({{"t", "change_password"}, {"old", old_password}, {"new", new_password}});
    return true;
}

// Logs in a match process by key instead of an account; success arrives as "match_ok" and sets
// match_server. Offline it waits in the queue like a login, but marked not secret.
void LobbyClient::match_login(const std::string& key) {
    json msg = {{"t", "match_login"}, {"key", key}};
    if (is_online()) return send(msg);
    _pending.push_back({std::move(msg), false});
    connect();
}

// ---- chat and people --------------------------------------------------------

void LobbyClient::_local_notice(const std::string& text) { notice.emit(text); }

// Answers wrong usage locally through notice, so those lines do not reach the lobby. For /r the
// missing partner is tested before the missing text: with nobody to answer, even a bare "/r" gets
// the explanation, while with a partner it is ignored.
void LobbyClient::send_chat(const std::string& line) {
    if (!is_logged_in()) return;
    LobbyChatCommand cmd = LobbyChatCommand::parse(line);
    switch (cmd.kind) {
        case LobbyChatCommand::CHAT:
            if (!cmd.text.empty()) send({{"t", "chat"}, {"text", cmd.text}});
            return;
        case LobbyChatCommand::WHISPER:
            if (cmd.name.empty() || cmd.text.empty()) return _local_notice(LobbyChatCommand::WHISPER_USAGE);
            return whisper(cmd.name, cmd.text);
        case LobbyChatCommand::REPLY:
            if (reply_to.empty()) return _local_notice(LobbyChatCommand::NOBODY_WHISPERED);
            if (cmd.text.empty()) return;
            return whisper(reply_to, cmd.text);
        case LobbyChatCommand::ROLE:
            if (cmd.name.empty() || cmd.text.empty()) return _local_notice(LobbyChatCommand::ROLE_USAGE);
            send({{"t", "set_role"}, {"user", cmd.name}, {"role", cmd.text}});
            return;
        case LobbyChatCommand::TROPHY:
            if (cmd.name.empty() || cmd.text.empty()) return _local_notice(LobbyChatCommand::TROPHY_USAGE);
            return award_trophy(cmd.name, cmd.text);
        case LobbyChatCommand::HELP: return _local_notice(LobbyChatCommand::help_text(is_admin()));
        case LobbyChatCommand::TUNE:
            if (!is_admin()) return _local_notice(LobbyChatCommand::TUNE_REFUSED);
            return _tune_command(cmd.text);
    }
}

// Finds out which record is meant, then asks the lobby for the change; nothing is applied here.
// The changed table comes back as a "tuning" message and goes through _take_tuning.
void LobbyClient::_tune_command(const std::string& args) {
    LobbyChatCommand::Tune t = LobbyChatCommand::parse_tune(args);
    if (t.show) return _local_notice(Tuning::describe(tuning));
    if (t.key.empty()) return _local_notice(LobbyChatCommand::TUNE_USAGE);
    // A record path, a catalogue id, or a spell name ignoring case.
    std::string key = t.key;
    if (!Tuning::_target(key)) {
        std::string wanted = lower(key);
        key.clear();
        // Takes the first catalogue entry whose name matches and sends its id as text, such as
        // "12". Entries without a spell are skipped. The key was emptied above, so it stays empty
        // when no name fits.
        for (const auto& [id, spell] : Loadout::catalog()) {
            if (spell && lower(spell->spell_name) == wanted) {
                key = std::to_string(id);
                break;
            }
        }
        if (key.empty()) return _local_notice("No spell is called " + t.key + ".");
    }
    if (t.clear) {
        send({{"t", "tune"}, {"key", key}, {"clear", true}});
        return;
    }
    // A clear has already returned, as it names no field.
    if (!Tuning::can_tune(t.field)) return _local_notice("A hotfix cannot change " + t.field + ".");
    send({{"t", "tune"}, {"key", key}, {"field", t.field}, {"value", t.value}});
}

void LobbyClient::whisper(const std::string& to, const std::string& text) {
    if (is_logged_in()) send({{"t", "whisper"}, {"to", to}, {"text", text}});
}

void LobbyClient::request_profile(const std::string& name) {
    if (is_logged_in()) send({{"t", "profile"}, {"user", name}});
}

void LobbyClient::friend_request(const std::string& name) {
    std::string stripped = name;
    while (!stripped.empty() && std::isspace(static_cast<unsigned char>(stripped.back()))) stripped.pop_back();
    size_t start = 0;
    while (start < stripped.size() && std::isspace(static_cast<unsigned char>(stripped[start]))) ++start;
    stripped = stripped.substr(start);
    if (is_logged_in() && !stripped.empty()) send({{"t", "friend_request"}, {"user", stripped}});
}

void LobbyClient::friend_respond(const std::string& name, bool accept) {
    if (is_logged_in()) send({{"t", "friend_respond"}, {"user", name}, {"accept", accept}});
}

void LobbyClient::friend_remove(const std::string& name) {
    if (is_logged_in()) send({{"t", "friend_remove"}, {"user", name}});
}

// Without a source, or when the source gives something other than an object, an empty outfit is
// sent, so the message keeps its shape. _on_auth_ok calls this after a login.
void LobbyClient::upload_outfit() {
    if (!is_logged_in()) return;
    json outfit = outfit_source ? outfit_source() : json::object();
    if (!outfit.is_object()) outfit = json::object();
    send({{"t", "set_outfit"}, {"outfit", outfit}});
}

void LobbyClient::award_trophy(const std::string& name, const std::string& title) {
    size_t a = title.find_first_not_of(" \t");
    size_t b = title.find_last_not_of(" \t");
    // A title of blanks alone is not sent. This test also guards the substr below, which would
    // throw if a were npos.
    if (!is_logged_in() || a == std::string::npos) return;
    send({{"t", "trophy"}, {"user", name}, {"title", title.substr(a, b - a + 1)}});
}

void LobbyClient::remove_trophy(const std::string& name, int index) {
    if (is_logged_in()) send({{"t", "trophy_remove"}, {"user", name}, {"index", index}});
}

bool LobbyClient::send_logs(const std::string& note) {
    std::string data = log_source ? log_source() : std::string();
    // An oversized log is refused as a whole, not cut, and false tells the caller that nothing was
    // sent. The note, in contrast, is shortened to fit.
    if (data.size() > LOG_REPORT_MAX) {
        Log::warn("LOBBY ", "the packed log is too large to send (", data.size(), " characters)");
        return false;
    }
    std::string cut = note.substr(0, LOG_NOTE_MAX);
    // Never end on half a character.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    // The loop above stops at a byte that is not 10xxxxxx. If its high bit is set, it is the lead
    // byte of the character whose tail was just removed, so it has to go as well.
    if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0x80)) cut.pop_back();
    const BuildInfo& build = BuildInfo::current();
    send({{"t", "log_report"}, {"data", data}, {"build", build.id}, {"platform", Device::os_name()}, {"note", cut}});
    return true;
}

// ---- games ------------------------------------------------------------------

void LobbyClient::host_game(const json& listing) {
    if (!is_logged_in() || !listing.is_object()) return;
    json msg = listing;
    // Set after the copy, so a "t" in the listing cannot change the message type.
    msg["t"] = "host_game";
    send(msg);
}

void LobbyClient::update_game(const json& fields) {
    if (!is_logged_in() || !fields.is_object()) return;
    json msg = fields;
    msg["t"] = "update_game";
    send(msg);
}

void LobbyClient::close_game() {
    // A match process has no user but may close its game too, hence the second condition.
    if (is_logged_in() || match_server) send({{"t", "close_game"}});
}

void LobbyClient::join_private(int64_t id, const std::string& password, bool watch) {
    if (is_logged_in()) send({{"t", "join_private"}, {"id", id}, {"password", password}, {"watch", watch}});
}

void LobbyClient::ask_join(int64_t id) {
    if (is_logged_in()) send({{"t", "ask_join"}, {"id", id}});
}

void LobbyClient::join_answer(const json& from, bool ok) {
    // The asker's connection number, as the request named it.
    if (!from.is_number_integer() && !from.is_string()) return;
    if (is_logged_in()) send({{"t", "join_answer"}, {"from", from}, {"ok", ok}});
}

void LobbyClient::rejoin_decline() {
    if (is_logged_in()) send({{"t", "rejoin_decline"}});
    // The offer is dropped even when the message could not be sent, so it is not shown again from
    // this field.
    rejoin_offer = json::object();
}

void LobbyClient::host_server_game(const json& settings, const std::string& title, const std::string& map, int max,
                                   bool is_private, const std::string& password, bool spectate) {
    if (!is_logged_in()) return;
    send({{"t", "host_server_game"},
          {"settings", settings},
          {"title", title},
          {"map", map},
          {"max", max},
          {"private", is_private},
          {"password", password},
          {"spectate", spectate}});
}

// ---- ranked and match processes --------------------------------------------

void LobbyClient::queue_join(int turn_time, const std::string& mode) {
    if (is_logged_in()) send({{"t", "queue_join"}, {"turn_time", turn_time}, {"mode", mode}});
}

void LobbyClient::queue_leave() { send({{"t", "queue_leave"}}); }

void LobbyClient::match_hosting(int port, const std::string& map) {
    if (is_logged_in()) send({{"t", "match_hosting"}, {"port", port}, {"map", map}});
}

void LobbyClient::match_started() {
    // Needs a match on record, which "match_found" sets for a player and a ranked "match_ok" for a
    // match process. In an unranked one ranked_match is empty and nothing is sent.
    if ((is_logged_in() || match_server) && !ranked_match.empty()) send({{"t", "match_started"}});
}

void LobbyClient::match_leave() {
    if (!is_logged_in() || ranked_match.empty()) return;
    send({{"t", "match_leave"}});
    ranked_match = json::object();
    ranked_changed.emit();
}

// Clearing ranked_match makes the report a one-time act: a second call for the same match finds it
// empty and returns before sending.
void LobbyClient::report_result(const std::string& winner) {
    if (!is_logged_in() || ranked_match.empty()) return;
    send({{"t", "match_result"}, {"winner", winner}});
    ranked_match = json::object();
    ranked_changed.emit();
}

void LobbyClient::report_achievements(const json& report) {
    if (!is_logged_in() || !report.is_object()) return;
    json msg = report;
    msg["t"] = "achievement_report";
    send(msg);
}

void LobbyClient::request_ladder(const std::string& mode) {
    if (is_logged_in()) send({{"t", "ladder"}, {"mode", mode}});
}

void LobbyClient::arena_draft() {
    if (is_logged_in()) send({{"t", "arena_draft"}});
}

void LobbyClient::arena_pick(int round, int index) {
    if (is_logged_in()) send({{"t", "arena_pick"}, {"round", round}, {"index", index}});
}

void LobbyClient::arena_retire() {
    if (is_logged_in()) send({{"t", "arena_retire"}});
}

void LobbyClient::match_info(const std::string& map) {
    if (match_server) send({{"t", "match_info"}, {"map", map}});
}

void LobbyClient::match_running() {
    if (match_server) send({{"t", "match_running"}});
}

void LobbyClient::match_report(const json& result) {
    // These match_ calls depend on match_server, which "match_ok" sets and a lost connection
    // clears, so the process must log in again before it can report.
    if (match_server) send({{"t", "match_report"}, {"result", result}});
}

// ---- server messages ----------------------------------------------------------

void LobbyClient::_take_tuning(LobbyClient& client, const json& table) {
    if (!table.is_object()) return;
    client.tuning = table;
    // During a game the table is kept and announced but not applied, so the running match goes on
    // with the values it started with.
    if (!Tuning::in_game) Tuning::apply(table);
    client.tuning_changed.emit();
}

// The gate for incoming text. The tests run from cheap to specific: size, JSON with a string "t",
// length of the type, then the check of the fields for that type. A message that fails one is
// logged and dropped, and the connection goes on.
void LobbyClient::handle_text(const std::string& text) {
    if (text.size() > MESSAGE_MAX) {
        Log::warn("LOBBY ", "dropped an oversized lobby message");
        return;
    }
    json msg = json::parse(text, nullptr, false);
    if (!msg.is_object() || !msg.contains("t") || !msg["t"].is_string()) {
        Log::warn("LOBBY ", "dropped a lobby message that is not a typed JSON object");
        return;
    }
    std::string type = msg["t"].get<std::string>();
    if (type.size() > 64) {
        Log::warn("LOBBY ", "dropped a lobby message with an overlong type");
        return;
    }
    // Must come before _handle, whose branches index fields such as msg["users"] on a const object
    // without testing for them; a missing key there is undefined behaviour.
    if (std::string problem = Check::problem(type, msg); !problem.empty()) {
        Log::warn("LOBBY ", "dropped a malformed \"", type, "\" message: ", problem);
        return;
    }
    _handle(type, msg);
    // Emitted after _handle, so listeners find the fields already updated. Types that _handle does
    // not know are passed on here as well.
    message.emit(type, msg);
}

void LobbyClient::_handle(const std::string& type, const json& msg) {
    if (type.rfind("relay_", 0) == 0) {
        if (type == "relay_fail" && Check::text(msg, "reason") == "version") {
            // Set before the peer hears of the failure, so whoever reacts to the peer can already
            // read the reason.
            version_refusal = UiKit::version_mismatch();
        }
        if (relay_peer) relay_peer->on_message(msg);
        return;
    }
    if (type == "welcome") {
        welcome = msg;
        _relay = msg.value("relay", false);
        if (msg.contains("tuning")) _take_tuning(*this, msg["tuning"]);
    } else if (type == "auth_ok") {
        _on_auth_ok(msg);
    } else if (type == "auth_error") {
        _on_auth_error(msg);
    } else if (type == "error") {
        last_error = Check::text(msg, "reason");
        Log::info("LOBBY ", "the lobby refused: ", last_error);
        // Recognised by its wording, as the message carries no code for it. Reconnecting would log
        // in again with the held token, so both the wish to reconnect and the token are dropped.
        // The text must stay in step with the server's.
        if (last_error.find("somewhere else") != std::string::npos) {
            _want_reconnect = false;
            _want_connection = false;
            _forget_session();
        }
        notice.emit(last_error);
    } else if (type == "notice") {
        notice.emit(Check::text(msg, "text"));
    } else if (type == "custom_server_fail") {
        Log::info("LOBBY ", "the lobby could not host the custom game");
        notice.emit(CUSTOM_SERVER_FAIL);
    } else if (type == "online") {
        _on_online(msg, false);
    } else if (type == "online_delta") {
        _on_online(msg, true);
    } else if (type == "games") {
        games = msg["games"];
        games_changed.emit();
    } else if (type == "chat") {
        _on_chat(msg);
    } else if (type == "friends") {
        // A list that is missing becomes an empty array, so readers can loop over the three keys
        // without testing.
        friends = {{"friends", msg.value("friends", json::array())},
                   {"incoming", msg.value("incoming", json::array())},
                   {"outgoing", msg.value("outgoing", json::array())}};
        friends_changed.emit();
    } else if (type == "profile") {
        profile_received.emit(msg["profile"]);
    } else if (type == "news") {
        news = msg["items"];
        news_changed.emit();
    } else if (type == "role") {
        role = Check::text(msg, "role");
        role_changed.emit();
    } else if (type == "password_changed") {
        notice.emit("Your password has been changed.");
    } else if (type == "tuning") {
        _take_tuning(*this, msg["tuning"]);
        if (std::string note = Check::text(msg, "note"); !note.empty()) notice.emit(note);
    } else if (type == "join_request") {
        join_request.emit(msg);
    } else if (type == "rejoin_offer") {
        rejoin_offer = msg;
        rejoin_offered.emit(msg);
    } else if (type == "match_found") {
        ranked_match = msg;
        ranked_match.erase("t");
        ranked_changed.emit();
    } else if (type == "match_void") {
        ranked_match = json::object();
        notice.emit(Check::text(msg, "text"));
        ranked_changed.emit();
    } else if (type == "rating" || type == "arena") {
        // Overwrites the numbers that are present and leaves the others: a message with just a
        // rating of 1510 keeps the old wins and losses.
        for (const char* key : {"rating", "games", "wins", "losses", "xp"}) {
            if (msg.contains(key) && msg[key].is_number()) account[key] = msg[key];
        }
        if (type == "arena") arena_result = msg;
        // A rating or arena result ends the match, so match_started, match_leave and report_result
        // do nothing until another is found.
        ranked_match = json::object();
        ranked_changed.emit();
    } else if (type == "arena_run") {
        arena_run = msg.value("run", json());
        arena_run_changed.emit();
    } else if (type == "ladder") {
        ladder = msg;
        if (!ladder.contains("mode") || !ladder["mode"].is_string()) ladder["mode"] = "";
    } else if (type == "match_ok") {
        match_server = true;
        ranked_match = json::object();
        // The non-empty object is what later lets match_started through for this process.
        if (msg.value("ranked", false)) ranked_match = {{"id", msg.value("id", json())}, {"role", "server"}};
        ranked_changed.emit();
    } else if (type == "achievement") {
        _on_achievement(msg);
    }
}

// Fills the account from the reply before anything is announced. account starts empty here, unlike
// in the rating update, so numbers of a previous user do not linger.
void LobbyClient::_on_auth_ok(const json& msg) {
    user = Check::text(msg, "user");
    role = Check::text(msg, "role");
    account = json::object();
    for (const char* key : {"rating", "games", "wins", "losses", "xp"}) {
        if (msg.contains(key) && msg[key].is_number()) account[key] = msg[key];
    }
    if (msg.contains("arena")) account["arena"] = msg["arena"];
    achievements =
        msg.contains("achievements") && msg["achievements"].is_object() ? msg["achievements"] : json::object();
    arena_run = msg.value("arena_run", json());
    last_error.clear();
    std::string token = Check::text(msg, "token");
    // With a token, the session is held for reconnecting and written to the store if "remember"
    // was chosen. Without one, a token login keeps the session it used, while a password login
    // drops it.
    if (!token.empty()) {
        _session_user = user;
        _session_token = token;
        if (_remember && _store) _store->save({user, token});
    } else if (!_last_auth_token) {
        // A login without "remember" forgets what was remembered.
        _forget_session();
    }
    Log::info("LOBBY ", "logged in as ", user);
    // Comes after user is set, since upload_outfit does nothing unless logged in.
    upload_outfit();
    logged_in.emit();
    arena_run_changed.emit();
}

void LobbyClient::_on_auth_error(const json& msg) {
    last_error = Check::text(msg, "reason");
    // A refused token would be refused again at the next reconnect, so it is dropped. A refused
    // password leaves the saved session alone unless the lobby sets token_rejected.
    if (_last_auth_token || msg.value("token_rejected", false)) _forget_session();
    _last_auth_token = false;
    Log::info("LOBBY ", "login refused: ", last_error);
    auth_failed.emit(last_error);
}

// Either replaces the list or applies a change to it, then sorts it by name ignoring case. In a
// change, names in "set" are removed along with those in "gone" and added afresh, so an update
// does not leave a double. With Ann and Bob online, gone "ann" and set "bob" remove both and put
// the new Bob entry back.
void LobbyClient::_on_online(const json& msg, bool delta) {
    auto name_of = [](const json& entry) { return lower(entry.value("name", std::string())); };
    if (!delta) {
        online.clear();
        for (const json& entry : msg["users"]) online.push_back(entry);
    } else {
        std::vector<std::string> drop;
        for (const json& name : msg.value("gone", json::array())) drop.push_back(lower(name.get<std::string>()));
        for (const json& entry : msg.value("set", json::array())) drop.push_back(name_of(entry));
        // binary_search below needs the names sorted, in the same lower case that name_of returns.
        std::sort(drop.begin(), drop.end());
        std::erase_if(online, [&](const json& e) { return std::binary_search(drop.begin(), drop.end(), name_of(e)); });
        for (const json& entry : msg.value("set", json::array())) online.push_back(entry);
    }
    std::stable_sort(online.begin(), online.end(),
                     [&](const json& a, const json& b) { return name_of(a) < name_of(b); });
    online_changed.emit();
}

// Builds an entry with a fixed set of keys, so listeners can read them without testing; "time" is
// the exception and is there only if sent as text.
void LobbyClient::_on_chat(const json& msg) {
    json entry = {{"text", Check::text(msg, "text")},
                  {"from", Check::text(msg, "from")},
                  {"to", Check::text(msg, "to")},
                  {"system", msg.value("system", false)},
                  {"whisper", msg.value("whisper", false)}};
    if (msg.contains("time") && msg["time"].is_string()) entry["time"] = msg["time"];
    chat.push_back(entry);
    while (chat.size() > CHAT_KEPT) chat.pop_front();
    if (entry["whisper"].get<bool>()) {
        std::string from = entry["from"];
        // A whisper from this user, in whatever case the name is written, does not count, so /r
        // keeps pointing at the other person.
        if (!from.empty() && lower(from) != lower(user)) reply_to = from;
    }
    chat_received.emit(entry);
}

// Takes the id as a number or as text and files the date under its text form, so 12 and "12" reach
// the same entry. The signal carries a number; atoi makes that 0 for text that does not start with
// one.
void LobbyClient::_on_achievement(const json& msg) {
    const json& id = msg["id"];
    std::string key = id.is_string() ? id.get<std::string>() : std::to_string(id.get<int64_t>());
    std::string date = Check::text(msg, "date");
    achievements[key] = date;
    int number = id.is_number() ? int(id.get<int64_t>()) : std::atoi(key.c_str());
    achievement_unlocked.emit(number, date);
}

}  // namespace qel
