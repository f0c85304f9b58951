/*
 * Runs the lobby on one loop thread: the WsServer callbacks register connections and put their
 * messages into a per-client inbox, from which a route table hands each to the service that owns
 * its type. A timed pass does what no message triggers: pairing, time limits, retries, delayed
 * saves and the removal of closed connections. Answers go through put(), which writes directly or
 * queues within bounds. A closed connection is only marked at first; its Client object stays until
 * a pass drops it, so references held up the call stack stay valid.
 */
#include "server/LobbyServer.h"

#include <algorithm>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "server/ArenaRuns.h"
#include "server/CustomServerGames.h"
#include "server/HotfixTable.h"
#include "server/LobbyAccounts.h"
#include "server/LobbyAddress.h"
#include "server/LobbyGames.h"
#include "server/LobbyJson.h"
#include "server/LobbyLadders.h"
#include "server/LobbyRanked.h"
#include "server/LobbyRejoin.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"
#include "server/LogReports.h"
#include "server/MatchProcesses.h"
#include "server/PatchOffers.h"
#include "server/PasswordHasher.h"
#include "server/RelayRooms.h"
#include "server/ServerAchievements.h"
#include "server/ServerMatches.h"

namespace qel {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Wraps the timer in a type defined only here, so the class can hold it by pointer without knowing
// Boost's timer type.
struct LobbyServer::Timer {
    explicit Timer(boost::asio::io_context& io) : timer(io) {}
    boost::asio::steady_timer timer;
};

// The store takes its folder from the member _config, since the parameter has been moved from by
// then; this needs _config to be initialised before it.
LobbyServer::LobbyServer(LobbyConfig config)
    : _config(std::move(config)),
      _io(std::make_unique<boost::asio::io_context>(1)),
      _store(_config.data_dir) {
    WsServerOptions options;
    options.max_message_bytes = INBOUND_MAX_BYTES;
    options.handshake_timeout = _config.handshake_timeout;
    // 256 KiB to receive and 1 MiB to send, per socket.
    options.socket_receive_bytes = 1 << 18;
    options.socket_send_bytes = 1 << 20;
    options.close_grace = _config.close_grace;
    options.idle_timeout = _config.idle_timeout;
    options.plain_refuses_origin = true;
    _ws = std::make_unique<WsServer>(*_io, static_cast<WsServer::Events&>(*this), options);
    _timer = std::make_unique<Timer>(*_io);
    _hasher = std::make_unique<PasswordHasher>(*_io, _config.hash_threads);
    // Each service gets *this while those further down do not exist yet, so a service's
    // constructor must not call into a later one.
    _accounts = std::make_unique<LobbyAccounts>(*this);
    _social = std::make_unique<LobbySocial>(*this);
    _games = std::make_unique<LobbyGames>(*this);
    _rooms = std::make_unique<RelayRooms>(*this);
    _ranked = std::make_unique<LobbyRanked>(*this);
    _rejoin = std::make_unique<LobbyRejoin>(*this);
    _ladders = std::make_unique<LobbyLadders>(*this);
    _arena = std::make_unique<ArenaRuns>(*this);
    _reports = std::make_unique<LogReports>(*this);
    _hotfix = std::make_unique<HotfixTable>(*this);
    _processes = std::make_unique<MatchProcesses>(*this);
    _server_matches = std::make_unique<ServerMatches>(*this);
    _customs = std::make_unique<CustomServerGames>(*this);
    _patches = std::make_unique<PatchOffers>(*this);
    _achievements = std::make_unique<ServerAchievements>(*this);
    _store.set_coalescing_delay(_config.coalesced_save_delay);
    // The hook reaches into _ladders, so it is set only once that service exists.
    _store.on_saved = [this](const std::vector<std::string>& names) { _ladders->saved(names); };
}

LobbyServer::~LobbyServer() {
    // Workers first: nothing may post to the loop once it is going.
    _hasher.reset();
    _reports.reset();
    // The socket server holds this object as its event sink, so it goes while the other members
    // still stand.
    _ws.reset();
}

bool LobbyServer::secure() const {
    return _ws->secure();
}

int LobbyServer::hashes_in_flight() const {
    return _hasher->in_flight();
}

// The folder lock comes before the load, so a second server on the same folder stops before it
// reads any account. Listening comes last, so no client is accepted before accounts, achievements
// and tuning are loaded.
bool LobbyServer::start() {
    // TLS needs both paths. With either one empty the server runs unencrypted, and on_accept()
    // then takes local addresses only.
    if (!_config.tls_key.empty() && !_config.tls_cert.empty()) {
        std::string why;
        if (!_ws->use_tls(_config.tls_key, _config.tls_cert, &why)) {
            Log::error("Could not load the TLS key or certificate.");
            return false;
        }
    }
    if (!_lock.acquire(_config.data_dir)) {
        Log::error("Another lobby server is using the data folder ", _config.data_dir.string(), ".");
        return false;
    }
    _store.load();
    _achievements->load(_config.achievements_path.empty() ? UserPaths::content_root() / ServerAchievements::TABLE_PATH
                                                          : _config.achievements_path);
    _hotfix->reload(false);
    _processes->find_game();
    std::string why;
    if (!_ws->listen(_config.port, &why)) {
        Log::error("Could not listen on port ", _config.port, " (", why, ").");
        return false;
    }
    _port = _ws->port();
    std::error_code ec;
    auto data = std::filesystem::absolute(_config.data_dir, ec);
    Log::info("Wendrels lobby server on port ", _port, " (",
              secure() ? "wss" : "ws - UNENCRYPTED, local use only", "), ", _store.size(), " accounts, data in ",
              data.string());
    Log::info("Ranked matches: ", _processes->describe());
    return true;
}

// Blocks until stop(). The final saves come after the loop has ended, when no handler can change
// an account any more: outfits first, then whatever the store still holds back, then one more try
// for saves that failed.
void LobbyServer::run() {
    _next_pass = Clock::now();
    _last_match_watch = _next_pass;
    _last_tuning_check = _next_pass;
    _schedule_pass();
    _io->run();
    // No match process outlives its lobby.
    _processes->end_all();
    _social->flush_outfits(true);
    _store.flush_due(true);
    _store.retry_failed();
    if (_store.has_unsaved()) Log::error("Some accounts could not be saved before the server stopped.");
}

// Posted, so the handler now running finishes before the loop ends and run() goes on to the final
// saves.
void LobbyServer::stop() {
    boost::asio::post(*_io, [this] { _io->stop(); });
}

// Each deadline is counted from the previous one, not from now, so small delays do not add up. At
// a rate of 20 the period is 50 ms: a new deadline already 30 ms past is kept and fires at once,
// one 200 ms past is moved to now.
void LobbyServer::_schedule_pass() {
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
    _next_pass += period;
    auto now = Clock::now();
    // After a stall, start counting again from now instead of racing to catch up.
    if (_next_pass + period < now) _next_pass = now;
    _timer->timer.expires_at(_next_pass);
    _timer->timer.async_wait([this](const boost::system::error_code& ec) {
        // An error means the wait was cancelled; returning without scheduling again ends the chain
        // of passes.
        if (ec) return;
        _pass();
        _schedule_pass();
    });
}

// Clients are polled before the pairing and the flushes, so what their messages changed is paired,
// broadcast and saved in the same pass where it is due.
void LobbyServer::_pass() {
    ++_passes;
    // The ids are copied because _poll() may erase from _clients, which would invalidate an
    // iterator standing on that entry.
    std::vector<uint64_t> ids;
    ids.reserve(_clients.size());
    for (const auto& entry : _clients) ids.push_back(entry.first);
    auto now = Clock::now();
    for (uint64_t id : ids) _poll(id, now);
    _count_queued();
    _ranked->pair_queue();
    now = Clock::now();
    if (now - _last_match_watch >= std::chrono::seconds(1)) {
        _last_match_watch = now;
        _rejoin->watch();
        _processes->watch();
        _ranked->watch();
        _store.retry_failed();
        _accounts->prune_failures();
        // A full bucket limits an address no more than a new one would, so it can go; without this
        // the table would keep an entry for every address seen.
        for (auto it = _handshakes.begin(); it != _handshakes.end();) {
            it = it->second.full(now) ? _handshakes.erase(it) : std::next(it);
        }
    }
    if (now - _last_tuning_check > _config.tuning_check_interval) {
        _last_tuning_check = now;
        _hotfix->reload(true);
    }
    _patches->retry();
    _games->flush_broadcast();
    _social->flush_outfits();
    _store.flush_due();
    // Passes run at the relay rate while a relay room is open. The change takes effect when
    // _schedule_pass() next works out the period.
    _rate = _rooms->empty() ? LOOP_HZ : RELAY_HZ;
}

// Messages that came before a close are handled first, then the client is dropped together with
// any that still had to wait. The client is looked up again after its inbox, so no pointer is kept
// across the handlers.
void LobbyServer::_poll(uint64_t id, Clock::time_point now) {
    Client* c = find_client(id);
    if (!c) return;
    if (!c->inbox.empty()) {
        _handle_inbox(id);
        c = find_client(id);
        if (!c) return;
    }
    if (c->closed) {
        _drop(id);
        return;
    }
    if (c->ws_open && !c->out.empty()) _flush(*c);
    _steer_reading(*c);
    _check_anonymous(*c, now);
}

// A connection has a while to log in (or, for a match process, to present
// its key); one that idles without doing so only holds a place.
void LobbyServer::_check_anonymous(Client& c, Clock::time_point now) {
    // The clock restarts on every pass while the connection is logged in or waits for a hash, so a
    // logout or a refused login gives it the full time again.
    if (c.logged_in() || c.match_id != 0 || c.busy) {
        c.anonymous_since = now;
        return;
    }
    // Nothing is closed here before the socket is open, but the time counts from the accept: with
    // 30 seconds allowed and 5 spent on the handshake, 25 are left to log in. A connection closed
    // once has ws_open cleared and is not closed again.
    if (!c.ws_open || now - c.anonymous_since < _config.login_timeout) return;
    Log::info("LOBBY ", "connection ", c.id, " (", c.ip, ") did not log in in time; closing it");
    close_connection(c, 1008, "Took too long to log in.");
}

// A connection's requests wait, in order, while a hash runs for it, while
// much is queued for it (it would only queue more), and its relay frames
// while it has sent more than its byte rate allows.
void LobbyServer::_handle_inbox(uint64_t id) {
    for (;;) {
        // Looked up on every round, as the last handler may have started a hash or caused the
        // client to go.
        Client* c = find_client(id);
        if (!c || c->busy || c->inbox.empty()) return;
        // Counts both the client's own queue and what the transport holds. on_drained() or the
        // next pass takes the inbox up again.
        if (c->out_bytes + _ws->waiting_bytes(id) > _config.read_pause_bytes) return;
        Client::Inbound& next = c->inbox.front();
        if (next.binary) {
            auto now = Clock::now();
            // A relay frame that has to wait also holds back the text behind it, which keeps the
            // messages in order.
            if (!c->relay_bytes.ready(now)) return;
            c->relay_bytes.spend(static_cast<double>(next.data.size()), now);
        }
        // The reference next dies with pop_front(), so msg takes over the data. The message is out
        // of the inbox and its count before its handler runs, so it cannot be handled twice.
        Client::Inbound msg = std::move(next);
        c->inbox.pop_front();
        c->inbox_bytes -= msg.data.size();
        if (msg.binary) {
            _rooms->on_frame(*c, msg.data);
        } else {
            _read_text(*c, msg.data);
        }
    }
}

// Ends the wait that a hash caused. The posted call carries the id and not the pointer, since the
// client may be dropped before it runs.
void LobbyServer::resume(uint64_t id) {
    Client* c = find_client(id);
    if (!c) return;
    c->busy = false;
    // What waited for the hash goes once its completion is done.
    if (!c->inbox.empty()) boost::asio::post(*_io, [this, id] { _handle_inbox(id); });
}

// Post never runs f inline, even when called on the loop: it runs after the current handler has
// returned.
void LobbyServer::later(std::function<void()> f) { boost::asio::post(*_io, std::move(f)); }

// Text over the normal limit is parsed only when it may be a log report. That first test is a
// plain search, which costs no JSON parse and finds the type only when it is written without a
// space after the colon. What fails a test here is dropped without an answer.
void LobbyServer::_read_text(Client& c, const std::string& text) {
    size_t length = LobbyText::length(text);
    if (length > TEXT_LIMIT &&
        !(length <= REPORT_MAX_CHARS && text.find("\"t\":\"log_report\"") != std::string::npos)) {
        return;
    }
    json msg = LobbyJson::parse(text);
    if (!msg.is_object()) return;
    std::string type = LobbyJson::text_of(msg, "t");
    // The searched text may sit inside some other field of a long message, so the parsed type has
    // the last word.
    if (length > TEXT_LIMIT && type != "log_report") return;
    _dispatch(c, type, msg);
}

// The handler of every message type, found by one lookup. A route open to
// any connection is handled before the match-process and login rules.
struct LobbyServer::Route {
    // ANY is open to match processes as well; a LOGGED_IN route is not reached by one, as
    // _dispatch() sends its messages elsewhere first.
    enum Need { ANY, LOGGED_IN };
    Need need;
    bool changes_state;  // counted by the connection's request bucket
    // A plain function pointer, so the lambdas in the table can capture nothing and get the server
    // as s. The type is passed on for handlers that serve several message types.
    void (*handle)(LobbyServer& s, Client& c, const std::string& type, const json& msg);
};

// A new message type needs one row here; its need and changes_state decide which checks
// _dispatch() makes before the handler runs. The table is built once on first use and its keys
// view string literals, so the returned pointer stays valid. Null means an unknown type.
const LobbyServer::Route* LobbyServer::_route(std::string_view type) {
    using R = Route;
    // clang-format off
    static const std::unordered_map<std::string_view, Route> ROUTES = {
        {"log_report", {R::ANY, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._reports->on_report(c, m); }}},
        {"hello", {R::ANY, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._on_hello(c, m); }}},
        {"patch_get", {R::ANY, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._on_patch_get(c, m); }}},
        {"register", {R::ANY, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._accounts->on_register(c, m); }}},
        {"login", {R::ANY, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._accounts->on_login(c, m); }}},
        {"login_token", {R::ANY, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._accounts->on_login_token(c, m); }}},
        {"logout", {R::ANY, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._accounts->on_logout(c, m); }}},
        {"match_login", {R::ANY, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._on_match_login(c, m); }}},
        {"chat", {R::LOGGED_IN, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_chat(c, m); }}},
        {"whisper", {R::LOGGED_IN, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_whisper(c, m); }}},
        {"profile", {R::LOGGED_IN, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_profile(c, m); }}},
        {"friend_request", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_friend_request(c, m); }}},
        {"friend_respond", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_friend_respond(c, m); }}},
        {"friend_remove", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_friend_remove(c, m); }}},
        {"set_outfit", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._social->on_set_outfit(c, m); }}},
        {"change_password", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._accounts->on_change_password(c, m); }}},
        {"set_role", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._accounts->on_set_role(c, m); }}},
        {"host_game", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._games->on_host_game(c, m); }}},
        {"update_game", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._games->on_update_game(c, m); }}},
        {"close_game", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._games->on_close_game(c); }}},
        {"join_private", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._games->on_join_private(c, m); }}},
        {"ask_join", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._games->on_ask_join(c, m); }}},
        {"join_answer", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._games->on_join_answer(c, m); }}},
        {"relay_open", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._rooms->on_open(c); }}},
        {"relay_join", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._rooms->on_join(c, m); }}},
        {"relay_leave", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._rooms->leave(c); }}},
        {"rejoin_decline", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._rejoin->on_decline(c); }}},
        {"queue_join", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._ranked->on_queue_join(c, m); }}},
        {"queue_leave", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._ranked->on_queue_leave(c); }}},
        {"match_hosting", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._ranked->on_match_hosting(c, m); }}},
        {"match_started", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._ranked->on_match_started(c); }}},
        {"match_result", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._ranked->on_match_result(c, m); }}},
        {"match_leave", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._ranked->on_match_leave(c); }}},
        {"ladder", {R::LOGGED_IN, false, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._ranked->on_ladder(c, m); }}},
        {"arena_draft", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._arena->on_draft(c); }}},
        {"arena_pick", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._arena->on_pick(c, m); }}},
        {"arena_retire", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json&) { s._arena->on_retire(c); }}},
        {"tune", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._hotfix->on_tune(c, m); }}},
        {"host_server_game", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string&, const json& m) { s._customs->on_host(c, m); }}},
        {"achievement_report", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string& t, const json& m) { s._on_achievement_message(c, t, m); }}},
        {"trophy", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string& t, const json& m) { s._on_achievement_message(c, t, m); }}},
        {"trophy_remove", {R::LOGGED_IN, true, [](LobbyServer& s, Client& c, const std::string& t, const json& m) { s._on_achievement_message(c, t, m); }}},
    };
    // clang-format on
    auto it = ROUTES.find(type);
    return it == ROUTES.end() ? nullptr : &it->second;
}

// The order of the checks matters. ANY routes come first, then a match process has everything else
// sent to its own handler, even types the table knows, and only then comes the login rule. So
// "chat" from a match process goes to ServerMatches, and an unknown type sent before login is
// answered with "Log in first." instead of being ignored.
void LobbyServer::_dispatch(Client& c, const std::string& type, const json& msg) {
    const Route* route = _route(type);
    if (route && route->need == Route::ANY) {
        if (route->changes_state && !_allowed(c, type)) return;
        return route->handle(*this, c, type, msg);
    }
    if (c.match_id != 0) return _on_match_process_message(c, type, msg);
    if (!c.logged_in()) return error(c, "Log in first.");
    // Unknown types are ignored.
    if (!route) return;
    if (route->changes_state && !_allowed(c, type)) return;
    route->handle(*this, c, type, msg);
}

// The request bucket: a connection that sends state-changing requests faster
// than the bucket refills is refused until it slows down. The log notes the
// start of each run of refusals, not every one.
bool LobbyServer::_allowed(Client& c, const std::string& type) {
    // The flag is cleared by the first request let through, so the next run of refusals is logged
    // again.
    if (c.actions.try_take(1.0, Clock::now())) {
        c.throttled = false;
        return true;
    }
    if (!c.throttled) {
        c.throttled = true;
        Log::warn("LOBBY ", "connection ", c.id, " (", c.ip, ") sends requests too fast; refusing them for now");
    }
    static constexpr const char* TOO_FAST = "Too many requests. Wait a moment.";
    if (type == "register" || type == "login" || type == "login_token") {
        send(c, {{"t", "auth_error"}, {"reason", TOO_FAST}});
    } else {
        error(c, TOO_FAST);
    }
    return false;
}

void LobbyServer::_on_hello(Client& c, const json& msg) {
    // Kept without control characters: they name files and reach the log.
    auto field = [&](const char* key, size_t max) {
        // Controls are taken out before the cut, so they do not use up the length: a build of 42
        // characters with 2 controls at its start keeps 40, where cutting first would leave 38.
        return LobbyText::first(LobbyText::without_controls(LobbyJson::text_of(msg, key)), max);
    };
    c.build = field("build", 40);
    c.version = field("version", 20);
    c.base = field("base", 40);
    c.platform = field("platform", 20);
    // build and custom_server both depend on whether match processes are on; with them off the
    // client gets an empty build.
    send(c, {{"t", "welcome"},
             {"v", PROTOCOL_VERSION},
             {"motd", MOTD},
             {"secure", secure()},
             {"relay", true},
             {"build", _processes->on() ? _processes->build() : std::string()},
             {"custom_server", _processes->on()},
             {"tuning", _hotfix->table()}});
    _offer_update(c);
}

// ---- output ---------------------------------------------------------------

LobbyServer::Bytes LobbyServer::wire(const json& msg) {
    // Shared, so one serialised message can wait in many clients' queues without a copy for each.
    return std::make_shared<const std::string>(LobbyJson::dump_wire(msg));
}

void LobbyServer::send(Client& c, const json& msg) {
    // Tested before wire(), so a connection that is not open costs no serialising.
    if (!c.ws_open) return;
    put(c, wire(msg), false);
}

// False means the transport did not take the message; put() then queues it and _flush() leaves it
// at the front. out_soft is the limit for what may wait in the transport for this connection.
bool LobbyServer::_write(Client& c, const Bytes& data, bool binary, bool bulk) {
    return _ws->send(c.id, data, binary, _config.out_soft, bulk);
}

void LobbyServer::put(Client& c, std::string data, bool binary) {
    put(c, std::make_shared<const std::string>(std::move(data)), binary);
}

// Output is bounded three ways: per connection (all of it, and lobby
// messages on their own, whose senders are not throttled like relay frames),
// and over all connections together. A connection whose queue goes past a
// bound is the one too far behind; one with nothing queued always takes a
// message, so nothing waits forever. The budget counts what the transport
// holds too: each connection may leave out_soft there, which over every
// connection is several budgets.
void LobbyServer::put(Client& c, const Bytes& data, bool binary, bool bulk) {
    if (!c.ws_open || !data) return;
    size_t size = data->size();
    // A direct write is tried only while the queue is empty; otherwise the new message would
    // overtake those already waiting.
    if (c.out.empty() && _write(c, data, binary, bulk)) {
        // The test below compares what waits in the transport with this message's own size. For a
        // message of 300 bytes, 300 waiting means nothing was ahead of it, while 900 means 600
        // older bytes were still unsent, so this connection is behind and is closed.
        _count_queued();
        // Past the budget, one that still had bytes waiting is behind.
        if (_queued_now.load() > _config.out_budget && _ws->waiting_bytes(c.id) > size) _too_far_behind(c);
        return;
    }
    c.out.push_back({data, binary});
    c.out_bytes += size;
    // Lobby text counts towards both of the connection's bounds, a relay frame towards out_bytes
    // alone. _unqueue() must mirror this exactly or the counters drift.
    if (!binary) c.out_text_bytes += size;
    _queued += size;
    _count_queued();
    bool over = c.out_bytes > _config.out_max || c.out_text_bytes > _config.out_text_max ||
                _queued_now.load() > _config.out_budget;
    if (over) _too_far_behind(c);
}

// The queue is emptied first, so close_connection() finds nothing left to flush and the memory is
// free at once. The Client object itself stays until a pass drops it, so callers may go on using
// their reference.
void LobbyServer::_too_far_behind(Client& c) {
    _queued -= c.out_bytes;
    c.out.clear();
    c.out_bytes = 0;
    c.out_text_bytes = 0;
    _count_queued();
    Log::warn("LOBBY ", "connection ", c.id, " (", c.ip, ") reads too slowly; closing it");
    ++_closed_behind;
    close_connection(c, 1008, "Too far behind.");
}

// Takes one entry off the counters. Call it before the entry is popped, since out refers into the
// queue.
void LobbyServer::_unqueue(Client& c, const Client::Out& out) {
    size_t size = out.data->size();
    c.out_bytes -= size;
    if (!out.binary) c.out_text_bytes -= size;
    _queued -= size;
}

// Stops at the first message the transport refuses. That one and those behind it keep their order
// and wait for on_drained() or the next pass.
void LobbyServer::_flush(Client& c) {
    bool any = false;
    while (!c.out.empty() && _write(c, c.out.front().data, c.out.front().binary, true)) {
        _unqueue(c, c.out.front());
        c.out.pop_front();
        any = true;
    }
    if (any) _count_queued();
}

// Adds the clients' queues to what the transport holds. Call it after a change to either, as put()
// tests the stored sum. The peak is read and then written in two steps, which holds only while one
// thread does the counting.
void LobbyServer::_count_queued() {
    size_t now = _queued + _ws->waiting_total();
    _queued_now.store(now);
    if (now > _queued_peak.load()) _queued_peak.store(now);
}

// Serialised once and shared by all receivers. put() may close a client that is too far behind but
// does not erase it, so the loop over _clients stays valid.
void LobbyServer::broadcast(const json& msg) {
    Bytes text = wire(msg);
    for (auto& [id, client] : _clients) {
        (void)id;
        if (client->logged_in() && client->match_id == 0 && client->ws_open) put(*client, text, false, true);
    }
}

void LobbyServer::error(Client& c, const std::string& reason) {
    send(c, {{"t", "error"}, {"reason", reason}});
}

void LobbyServer::notice(Client& c, const std::string& text) {
    send(c, {{"t", "notice"}, {"text", text}});
}

// Hands over what the transport still takes, then clears ws_open, which makes put() ignore this
// client from here on. The Client is not removed here: on_closed() marks it and a later pass drops
// it.
void LobbyServer::close_connection(Client& c, uint16_t code, std::string_view reason) {
    if (c.ws_open) _flush(c);
    c.ws_open = false;
    _ws->close(c.id, code, reason);
}

// c may be null when there is nobody to tell. A pass calls retry_failed() about once a second, so
// false means not saved yet, and the caller decides whether to go on.
bool LobbyServer::save(Client* c, const std::vector<std::string>& names) {
    if (_store.save(names)) return true;
    if (c) error(*c, "The server could not save your account. It will keep trying.");
    return false;
}

// ---- connections ------------------------------------------------------------

WsServer::ConnId LobbyServer::on_accept(const std::string& ip) {
    // Returning 0 refuses the connection, so no client may have that id. The count limits come
    // before the handshake token is taken, so a connection they refuse costs its address none.
    if (static_cast<int64_t>(_clients.size()) >= _config.max_clients) return 0;
    if (!secure() && !LobbyAddress::is_local(ip)) return 0;
    std::string key = LobbyAddress::key(ip);
    // With a limit of 8, an address that holds 7 connections gets one more and the next is
    // refused, until _drop() gives a place back.
    if (auto it = _per_address.find(key); it != _per_address.end() && it->second >= _config.per_address_max) return 0;
    auto now = Clock::now();
    if (secure()) {
        // A TLS handshake costs the loop far more than the peer: an address
        // gets a few a second.
        auto [bucket, added] = _handshakes.try_emplace(key, _config.handshakes_per_second, _config.handshake_burst);
        (void)added;
        // try_emplace() leaves an existing bucket as it is, so tokens already spent still count;
        // the rate and burst are used only for an address without one.
        if (!bucket->second.try_take(1.0, now)) return 0;
    }
    auto client = std::make_unique<Client>();
    client->id = _next_id++;
    client->ip = ip;
    client->address_key = key;
    client->anonymous_since = now;
    client->actions = TokenBucket(_config.actions_per_second, _config.action_burst);
    client->relay_bytes = TokenBucket(_config.relay_bytes_per_second, _config.relay_burst_bytes);
    uint64_t id = client->id;
    // _clients owns the object and _by_id only points at it, so both entries must be removed
    // together, as _drop() does.
    _by_id[id] = client.get();
    _clients[id] = std::move(client);
    ++_per_address[key];
    _connection_count.store(_clients.size());
    return id;
}

void LobbyServer::on_open(WsServer::ConnId id) {
    // Stays false when the close was noted first, so nothing is queued for a connection already
    // gone.
    if (Client* c = find_client(id)) c->ws_open = !c->closed;
}

void LobbyServer::on_message(WsServer::ConnId id, std::string data, bool binary) {
    Client* c = find_client(id);
    if (!c) return;
    // The size must be read before data is moved into the inbox on the next line.
    c->inbox_bytes += data.size();
    c->inbox.push_back({std::move(data), binary});
    // Handled as it arrives (still one at a time, on this one thread), so a
    // relay frame or an answer does not wait for the next pass; the pass is
    // left the timers, the pairing and whatever waited for a hash.
    if (!c->busy && !c->closed) {
        _handle_inbox(id);
        c = find_client(id);
        if (!c) return;
    }
    // Done after the handling, so only what is still left in the inbox counts towards a pause.
    _steer_reading(*c);
}

// Pausing and resuming have different thresholds, so a client near the limit does not switch back
// and forth with each message. If INBOX_MAX were 100, reading would stop at 100 waiting messages
// and go on at 49 or fewer, and then only when the bytes are below half of their limit too.
void LobbyServer::_steer_reading(Client& c) {
    bool full = c.inbox.size() >= INBOX_MAX || c.inbox_bytes >= INBOX_MAX_BYTES;
    if (full && !c.reading_paused) {
        c.reading_paused = true;
        _ws->pause_reading(c.id);
    } else if (!full && c.reading_paused && c.inbox.size() < INBOX_MAX / 2 && c.inbox_bytes < INBOX_MAX_BYTES / 2) {
        c.reading_paused = false;
        _ws->resume_reading(c.id);
    }
}

// Marks the client and no more. A handler may still hold a reference to it, so the removal is left
// to _poll() in the next pass.
void LobbyServer::on_closed(WsServer::ConnId id) {
    if (Client* c = find_client(id)) {
        c->closed = true;
        c->ws_open = false;
    }
}

// The waiting output goes first; that may bring it below read_pause_bytes, which _handle_inbox()
// tests before it takes up the held requests.
void LobbyServer::on_drained(WsServer::ConnId id) {
    Client* c = find_client(id);
    if (!c || !c->ws_open) return;
    if (!c->out.empty()) _flush(*c);
    // Requests held while its output was large go on.
    if (!c->busy && !c->inbox.empty()) {
        _handle_inbox(id);
        if ((c = find_client(id))) _steer_reading(*c);
    }
}

Client* LobbyServer::find_client(uint64_t id) {
    auto it = _by_id.find(id);
    return it == _by_id.end() ? nullptr : it->second;
}

const Client* LobbyServer::find_client(uint64_t id) const {
    auto it = _by_id.find(id);
    return it == _by_id.end() ? nullptr : it->second;
}

// The index entry may be out of date, so it counts only when the client it names still exists and
// still carries that name.
Client* LobbyServer::client_of(std::string_view name) {
    std::string lower = LobbyText::lower(name);
    auto it = _name_index.find(lower);
    if (it == _name_index.end()) return nullptr;
    Client* c = find_client(it->second);
    if (!c || LobbyText::lower(c->user) != lower) return nullptr;
    return c;
}

// After a takeover the name may already point to the newer connection, so the entry is erased only
// while it is still this one's.
void LobbyServer::unindex_name(const std::string& lower, uint64_t id) {
    auto it = _name_index.find(lower);
    if (it != _name_index.end() && it->second == id) _name_index.erase(it);
}

// Undoes everything a closed connection held. The Client leaves _clients and _by_id early but
// lives on in gone, so the services can still be given its id and name, while lookups and
// broadcasts no longer find it.
void LobbyServer::_drop(uint64_t id) {
    auto it = _clients.find(id);
    if (it == _clients.end()) return;
    Client& c = *it->second;
    bool logged_in = c.logged_in();
    // Must come before the room is left, as note_away() reads c.room and needs the game to be
    // still under way. The answer goes on to abandon_matches(), which has to know whether the
    // player may return.
    bool away = logged_in && _rejoin->note_away(c);
    _rooms->leave(c);
    std::unique_ptr<Client> gone = std::move(it->second);
    _clients.erase(it);
    _by_id.erase(id);
    _connection_count.store(_clients.size());
    // Its unsent bytes no longer count towards the budget that all connections share.
    _queued -= gone->out_bytes;
    if (auto count = _per_address.find(gone->address_key); count != _per_address.end() && --count->second <= 0)
        _per_address.erase(count);
    _ranked->leave_queue(*gone);
    _games->forget_asker(id);
    _patches->forget(id);
    if (gone->match_id != 0) _server_matches->process_lost(gone->match_id);
    // A ranked match left changes the opponent's presence too.
    bool in_match = logged_in && _ranked->in_match(id) >= 0;
    if (logged_in) _ranked->abandon_matches(id, away);
    bool had_listing = _games->remove_listing(id);
    if (logged_in) unindex_name(LobbyText::lower(gone->user), id);
    if (logged_in) {
        Log::info(gone->user, " left");
        if (in_match) {
            _social->broadcast_online();
        } else {
            _social->broadcast_online_of(LobbyText::lower(gone->user));
        }
        _social->push_friends_of(LobbyText::lower(gone->user));
    }
    if (had_listing) broadcast_games();
}

// Gives up the room, matches, queue place and listing as a drop does, but the connection stays in
// _clients. Here too note_away() has to come before the room is left.
void LobbyServer::leave_for_takeover(Client& c) {
    bool away = _rejoin->note_away(c);
    _rooms->leave(c);
    _ranked->abandon_matches(c.id, away);
    _ranked->leave_queue(c);
    if (_games->remove_listing(c.id)) broadcast_games();
}

// Passes false for away, so a player who logs out has no seat kept for a return. A removed listing
// is only reported back; sending the new games list is left to the caller.
bool LobbyServer::leave_for_logout(Client& c) {
    bool had_listing = _games->remove_listing(c.id);
    _ranked->leave_queue(c);
    _ranked->abandon_matches(c.id, false);
    return had_listing;
}

// Other players cannot reach a host by a local address, so the configured public host takes its
// place when there is one.
std::string LobbyServer::game_address(const std::string& ip) const {
    if (!_config.public_host.empty() && LobbyAddress::is_local(ip)) return _config.public_host;
    return ip;
}

// The prefixed form is how an IPv4 peer appears on an IPv6 socket that also takes IPv4. Without a
// public host nothing counts as near, not even a local address.
bool LobbyServer::near(const Client& c) const {
    if (_config.public_host.empty()) return false;
    return c.ip == _config.public_host || c.ip == "::ffff:" + _config.public_host ||
           LobbyAddress::is_local(c.ip);
}

// ---- services ---------------------------------------------------------------

bool LobbyServer::has_listing(const Client& c) const { return _games->has_listing(c.id); }
bool LobbyServer::in_queue(const Client& c) const { return _ranked->in_queue(c); }
// in_match() answers -1 when there is no match.
bool LobbyServer::in_ranked_match(const Client& c) const { return _ranked->in_match(c.id) >= 0; }
json LobbyServer::games_list() const { return _games->game_list(); }
json LobbyServer::tuning() const { return _hotfix->table(); }
void LobbyServer::offer_rejoin(Client& c) { _rejoin->offer(c); }
void LobbyServer::broadcast_games() { _games->broadcast_games(); }

void LobbyServer::_on_match_process_message(Client& c, const std::string& type, const json& msg) {
    _server_matches->on_message(c, type, msg);
}
void LobbyServer::_on_patch_get(Client& c, const json& msg) { _patches->on_get(c, msg); }
void LobbyServer::_on_match_login(Client& c, const json& msg) { _server_matches->on_login(c, msg); }
void LobbyServer::_offer_update(Client& c) { _patches->offer(c); }
void LobbyServer::_on_achievement_message(Client& c, const std::string& type, const json& msg) {
    _achievements->on_message(c, type, msg);
}

}  // namespace qel
