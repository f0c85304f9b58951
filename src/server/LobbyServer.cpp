#include "server/LobbyServer.h"

#include <algorithm>
#include <set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/log/Log.h"
#include "server/ArenaRuns.h"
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
#include "server/PasswordHasher.h"
#include "server/RelayRooms.h"

namespace qel {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct LobbyServer::Timer {
    explicit Timer(boost::asio::io_context& io) : timer(io) {}
    boost::asio::steady_timer timer;
};

LobbyServer::LobbyServer(LobbyConfig config)
    : _config(std::move(config)),
      _io(std::make_unique<boost::asio::io_context>(1)),
      _store(_config.data_dir) {
    WsServerOptions options;
    options.max_message_bytes = INBOUND_MAX_BYTES;
    options.handshake_timeout = _config.handshake_timeout;
    options.socket_receive_bytes = 1 << 18;
    options.socket_send_bytes = 1 << 20;
    _ws = std::make_unique<WsServer>(*_io, static_cast<WsServer::Events&>(*this), options);
    _timer = std::make_unique<Timer>(*_io);
    _hasher = std::make_unique<PasswordHasher>(*_io, _config.hash_threads);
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
    _store.set_coalescing_delay(_config.coalesced_save_delay);
    _store.on_saved = [this](const std::vector<std::string>& names) { _ladders->saved(names); };
}

LobbyServer::~LobbyServer() {
    // Workers first: nothing may post to the loop once it is going.
    _hasher.reset();
    _ws.reset();
}

bool LobbyServer::secure() const {
    return _ws->secure();
}

int LobbyServer::hashes_in_flight() const {
    return _hasher->in_flight();
}

bool LobbyServer::start() {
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
    _hotfix->reload(false);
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
    Log::info("Ranked matches: hosted by a player");
    return true;
}

void LobbyServer::run() {
    _next_pass = Clock::now();
    _last_match_watch = _next_pass;
    _last_tuning_check = _next_pass;
    _schedule_pass();
    _io->run();
}

void LobbyServer::stop() {
    boost::asio::post(*_io, [this] { _io->stop(); });
}

void LobbyServer::_schedule_pass() {
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
    _next_pass += period;
    auto now = Clock::now();
    // After a stall, start counting again from now instead of racing to catch up.
    if (_next_pass + period < now) _next_pass = now;
    _timer->timer.expires_at(_next_pass);
    _timer->timer.async_wait([this](const boost::system::error_code& ec) {
        if (ec) return;
        _pass();
        _schedule_pass();
    });
}

void LobbyServer::_pass() {
    ++_passes;
    std::vector<uint64_t> ids;
    ids.reserve(_clients.size());
    for (const auto& entry : _clients) ids.push_back(entry.first);
    for (uint64_t id : ids) _poll(id);
    for (const auto& entry : _written) {
        if (Client* c = find_client(entry.first); c && c->ws_open) _flush(*c);
    }
    _written.clear();
    _ranked->pair_queue();
    auto now = Clock::now();
    if (now - _last_match_watch >= std::chrono::seconds(1)) {
        _last_match_watch = now;
        _rejoin->watch();
        _ranked->watch();
        _store.retry_failed();
        _accounts->prune_failures();
    }
    if (now - _last_tuning_check > _config.tuning_check_interval) {
        _last_tuning_check = now;
        _hotfix->reload(true);
    }
    _games->flush_broadcast();
    _social->flush_outfits();
    _store.flush_due();
    _rate = _rooms->empty() ? LOOP_HZ : RELAY_HZ;
}

void LobbyServer::_poll(uint64_t id) {
    Client* c = find_client(id);
    if (!c) return;
    _handle_inbox(id);
    c = find_client(id);
    if (!c) return;
    if (c->closed) {
        _drop(id);
        return;
    }
    if (c->ws_open) _flush(*c);
    if (c->reading_paused && c->inbox.size() < INBOX_MAX / 2 && c->inbox_bytes < INBOX_MAX_BYTES / 2) {
        c->reading_paused = false;
        _ws->resume_reading(id);
    }
}

void LobbyServer::_handle_inbox(uint64_t id) {
    for (;;) {
        Client* c = find_client(id);
        if (!c || c->busy || c->inbox.empty()) return;
        Client::Inbound msg = std::move(c->inbox.front());
        c->inbox.pop_front();
        c->inbox_bytes -= msg.data.size();
        if (msg.binary) {
            _rooms->on_frame(*c, msg.data);
        } else {
            _read_text(*c, msg.data);
        }
    }
}

void LobbyServer::resume(uint64_t id) {
    Client* c = find_client(id);
    if (!c) return;
    c->busy = false;
    // What waited for the hash goes once its completion is done.
    if (!c->inbox.empty()) boost::asio::post(*_io, [this, id] { _handle_inbox(id); });
}

void LobbyServer::_read_text(Client& c, const std::string& text) {
    size_t length = LobbyText::length(text);
    if (length > TEXT_LIMIT &&
        !(length <= REPORT_MAX_CHARS && text.find("\"t\":\"log_report\"") != std::string::npos)) {
        return;
    }
    json msg = LobbyJson::parse(text);
    if (!msg.is_object()) return;
    std::string type = LobbyJson::text_of(msg, "t");
    if (length > TEXT_LIMIT && type != "log_report") return;
    _dispatch(c, type, msg);
}

void LobbyServer::_dispatch(Client& c, const std::string& type, const json& msg) {
    if (type == "log_report") return _reports->on_report(c, msg);
    if (type == "hello") return _on_hello(c, msg);
    if (type == "patch_get") return _on_patch_get(c, msg);
    if (type == "register") return _accounts->on_register(c, msg);
    if (type == "login") return _accounts->on_login(c, msg);
    if (type == "login_token") return _accounts->on_login_token(c, msg);
    if (type == "logout") return _accounts->on_logout(c, msg);
    if (type == "match_login") return _on_match_login(c, msg);
    if (c.match_id != 0) return _on_match_process_message(c, type, msg);
    if (!c.logged_in()) return error(c, "Log in first.");
    _dispatch_logged_in(c, type, msg);
}

void LobbyServer::_dispatch_logged_in(Client& c, const std::string& type, const json& msg) {
    static const std::set<std::string> ACHIEVEMENTS = {"achievement_report", "trophy", "trophy_remove"};
    if (type == "chat") return _social->on_chat(c, msg);
    if (type == "whisper") return _social->on_whisper(c, msg);
    if (type == "profile") return _social->on_profile(c, msg);
    if (type == "friend_request") return _social->on_friend_request(c, msg);
    if (type == "friend_respond") return _social->on_friend_respond(c, msg);
    if (type == "friend_remove") return _social->on_friend_remove(c, msg);
    if (type == "set_outfit") return _social->on_set_outfit(c, msg);
    if (type == "change_password") return _accounts->on_change_password(c, msg);
    if (type == "set_role") return _accounts->on_set_role(c, msg);
    if (type == "host_game") return _games->on_host_game(c, msg);
    if (type == "update_game") return _games->on_update_game(c, msg);
    if (type == "close_game") return _games->on_close_game(c);
    if (type == "join_private") return _games->on_join_private(c, msg);
    if (type == "ask_join") return _games->on_ask_join(c, msg);
    if (type == "join_answer") return _games->on_join_answer(c, msg);
    if (type == "relay_open") return _rooms->on_open(c);
    if (type == "relay_join") return _rooms->on_join(c, msg);
    if (type == "relay_leave") return _rooms->leave(c);
    if (type == "rejoin_decline") return _rejoin->on_decline(c);
    if (type == "queue_join") return _ranked->on_queue_join(c, msg);
    if (type == "queue_leave") return _ranked->on_queue_leave(c);
    if (type == "match_hosting") return _ranked->on_match_hosting(c, msg);
    if (type == "match_started") return _ranked->on_match_started(c);
    if (type == "match_result") return _ranked->on_match_result(c, msg);
    if (type == "match_leave") return _ranked->on_match_leave(c);
    if (type == "ladder") return _ranked->on_ladder(c, msg);
    if (type == "arena_draft") return _arena->on_draft(c);
    if (type == "arena_pick") return _arena->on_pick(c, msg);
    if (type == "arena_retire") return _arena->on_retire(c);
    if (type == "tune") return _hotfix->on_tune(c, msg);
    // Server-run custom games come with the match processes.
    if (ACHIEVEMENTS.count(type)) return _on_achievement_message(c, type, msg);
    // Unknown types are ignored.
}

void LobbyServer::_on_hello(Client& c, const json& msg) {
    c.build = LobbyText::first(LobbyJson::text_of(msg, "build"), 40);
    c.version = LobbyText::first(LobbyJson::text_of(msg, "version"), 20);
    c.base = LobbyText::first(LobbyJson::text_of(msg, "base"), 40);
    c.platform = LobbyText::first(LobbyJson::text_of(msg, "platform"), 20);
    send(c, {{"t", "welcome"},
             {"v", PROTOCOL_VERSION},
             {"motd", MOTD},
             {"secure", secure()},
             {"relay", true},
             {"build", ""},
             {"custom_server", false},
             {"tuning", _hotfix->table()}});
    _offer_update(c);
}

// ---- output ---------------------------------------------------------------

void LobbyServer::send(Client& c, const json& msg) {
    if (!c.ws_open) return;
    put(c, LobbyJson::dump_wire(msg), false);
}

bool LobbyServer::_write(Client& c, const std::string& data, bool binary) {
    return _ws->send(c.id, data, binary, _config.out_soft);
}

void LobbyServer::put(Client& c, std::string data, bool binary) {
    if (!c.ws_open) return;
    _written[c.id] = true;
    if (c.out.empty() && _write(c, data, binary)) return;
    c.out_bytes += data.size();
    c.out.push_back({std::move(data), binary});
    if (c.out_bytes > _config.out_max) {
        c.out.clear();
        c.out_bytes = 0;
        Log::warn("LOBBY ", "connection ", c.id, " (", c.ip, ") reads too slowly; closing it");
        close_connection(c, 1008, "Too far behind.");
    }
}

void LobbyServer::_flush(Client& c) {
    while (!c.out.empty() && _write(c, c.out.front().data, c.out.front().binary)) {
        c.out_bytes -= c.out.front().data.size();
        c.out.pop_front();
    }
}

void LobbyServer::broadcast(const json& msg) {
    std::string text = LobbyJson::dump_wire(msg);
    for (auto& [id, client] : _clients) {
        (void)id;
        if (client->logged_in() && client->match_id == 0 && client->ws_open) put(*client, text, false);
    }
}

void LobbyServer::error(Client& c, const std::string& reason) {
    send(c, {{"t", "error"}, {"reason", reason}});
}

void LobbyServer::notice(Client& c, const std::string& text) {
    send(c, {{"t", "notice"}, {"text", text}});
}

void LobbyServer::close_connection(Client& c, uint16_t code, std::string_view reason) {
    if (c.ws_open) _flush(c);
    c.ws_open = false;
    _ws->close(c.id, code, reason);
}

bool LobbyServer::save(Client* c, const std::vector<std::string>& names) {
    if (_store.save(names)) return true;
    if (c) error(*c, "The server could not save your account. It will keep trying.");
    return false;
}

// ---- connections ------------------------------------------------------------

WsServer::ConnId LobbyServer::on_accept(const std::string& ip) {
    if (static_cast<int64_t>(_clients.size()) >= _config.max_clients) return 0;
    if (!secure() && !LobbyAddress::is_local(ip)) return 0;
    int same = 0;
    for (const auto& entry : _clients) {
        if (entry.second->ip == ip) ++same;
    }
    if (same >= _config.per_address_max) return 0;
    auto client = std::make_unique<Client>();
    client->id = _next_id++;
    client->ip = ip;
    uint64_t id = client->id;
    _clients[id] = std::move(client);
    return id;
}

void LobbyServer::on_open(WsServer::ConnId id) {
    if (Client* c = find_client(id)) c->ws_open = !c->closed;
}

void LobbyServer::on_message(WsServer::ConnId id, std::string data, bool binary) {
    Client* c = find_client(id);
    if (!c) return;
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
    if ((c->inbox.size() >= INBOX_MAX || c->inbox_bytes >= INBOX_MAX_BYTES) && !c->reading_paused) {
        c->reading_paused = true;
        _ws->pause_reading(id);
    }
}

void LobbyServer::on_closed(WsServer::ConnId id) {
    if (Client* c = find_client(id)) {
        c->closed = true;
        c->ws_open = false;
    }
}

void LobbyServer::on_drained(WsServer::ConnId id) {
    if (Client* c = find_client(id); c && c->ws_open && !c->out.empty()) _flush(*c);
}

Client* LobbyServer::find_client(uint64_t id) {
    auto it = _clients.find(id);
    return it == _clients.end() ? nullptr : it->second.get();
}

const Client* LobbyServer::find_client(uint64_t id) const {
    auto it = _clients.find(id);
    return it == _clients.end() ? nullptr : it->second.get();
}

Client* LobbyServer::client_of(std::string_view name) {
    std::string lower = LobbyText::lower(name);
    auto it = _name_index.find(lower);
    if (it == _name_index.end()) return nullptr;
    Client* c = find_client(it->second);
    if (!c || LobbyText::lower(c->user) != lower) return nullptr;
    return c;
}

void LobbyServer::unindex_name(const std::string& lower, uint64_t id) {
    auto it = _name_index.find(lower);
    if (it != _name_index.end() && it->second == id) _name_index.erase(it);
}

void LobbyServer::_drop(uint64_t id) {
    auto it = _clients.find(id);
    if (it == _clients.end()) return;
    Client& c = *it->second;
    bool logged_in = c.logged_in();
    bool away = logged_in && _rejoin->note_away(c);
    _rooms->leave(c);
    std::unique_ptr<Client> gone = std::move(it->second);
    _clients.erase(it);
    _written.erase(id);
    _ranked->leave_queue(*gone);
    _games->forget_asker(id);
    if (logged_in) _ranked->abandon_matches(id, away);
    bool had_listing = _games->remove_listing(id);
    if (logged_in) unindex_name(LobbyText::lower(gone->user), id);
    if (logged_in) {
        Log::info(gone->user, " left");
        _social->broadcast_online();
        _social->push_friends_of(LobbyText::lower(gone->user));
    }
    if (had_listing) broadcast_games();
}

void LobbyServer::leave_for_takeover(Client& c) {
    bool away = _rejoin->note_away(c);
    _rooms->leave(c);
    _ranked->abandon_matches(c.id, away);
    _ranked->leave_queue(c);
    if (_games->remove_listing(c.id)) broadcast_games();
}

bool LobbyServer::leave_for_logout(Client& c) {
    bool had_listing = _games->remove_listing(c.id);
    _ranked->leave_queue(c);
    _ranked->abandon_matches(c.id, false);
    return had_listing;
}

std::string LobbyServer::game_address(const std::string& ip) const {
    if (!_config.public_host.empty() && LobbyAddress::is_local(ip)) return _config.public_host;
    return ip;
}

bool LobbyServer::near(const Client& c) const {
    if (_config.public_host.empty()) return false;
    return c.ip == _config.public_host || c.ip == "::ffff:" + _config.public_host ||
           LobbyAddress::is_local(c.ip);
}

// ---- services ---------------------------------------------------------------

bool LobbyServer::has_listing(const Client& c) const { return _games->has_listing(c.id); }
bool LobbyServer::in_queue(const Client& c) const { return _ranked->in_queue(c); }
bool LobbyServer::in_ranked_match(const Client& c) const { return _ranked->in_match(c.id) >= 0; }
json LobbyServer::games_list() const { return _games->game_list(); }
json LobbyServer::tuning() const { return _hotfix->table(); }
void LobbyServer::offer_rejoin(Client& c) { _rejoin->offer(c); }
void LobbyServer::broadcast_games() { _games->broadcast_games(); }

// Match processes, update offers, achievements and trophies plug in here.
// Until they do, their messages are ignored like unknown types.
void LobbyServer::_on_match_process_message(Client&, const std::string&, const json&) {}
void LobbyServer::_on_patch_get(Client&, const json&) {}
void LobbyServer::_on_match_login(Client&, const json&) {}
void LobbyServer::_offer_update(Client&) {}
void LobbyServer::_on_achievement_message(Client&, const std::string&, const json&) {}

}  // namespace qel
