/*
 * Runs both ends of a game connection in one class, with is_server() choosing the side. Hosting
 * and joining build a relay peer or a direct peer and give it to start(), which first ends the
 * previous game. After that poll() drives everything: it runs the received calls through handlers
 * registered in the constructor, then compares the peer's open state with _was_open to notice a
 * connection made or lost. A connected client sends mm_hello, and the host cleans it, seats the
 * sender or makes it a spectator, and broadcasts the roster. Land hash, terrain and snapshot wait
 * in pending members until read, while draft and lockstep calls go straight to the attached Game.
 */
#include "net/MultiplayerManager.h"

#include <algorithm>

#include "match/Game.h"
#include "net/LockstepCalls.h"
#include "net/RelayPeer.h"
#include "platform/net/EnetPeer.h"
#include "platform/log/Log.h"
#include "platform/net/BoundedCbor.h"
#include "units/Outfit.h"

namespace qel {

namespace {

using Arg = RemoteCalls::Arg;
using Who = RemoteCalls::Who;

// The default limit is 64 << 10 = 65536 bytes. Among the calls built with this helper, only the
// settings, terrain and snapshot calls raise it.
RemoteCalls::Spec spec(std::vector<Arg> args, Who who, size_t max_bytes = size_t{64} << 10) {
    return RemoteCalls::Spec{std::move(args), who, false, 0, true, max_bytes};
}

// Walks the text one UTF-8 sequence at a time, so a cut never splits a character. A byte that
// cannot start a sequence, or a sequence running past the end, stops the walk, and what was
// gathered before it is the result.
std::string cut_name(const std::string& s) {
    // At most ROSTER_NAME_MAX characters (UTF-8 aware), control characters dropped.
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < s.size() && chars < MultiplayerManager::ROSTER_NAME_MAX;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is
        // 14, so three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80 gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) break;
        if (!(len == 1 && (c < 0x20 || c == 0x7f))) out.append(s, i, len);
        i += len;
        // A dropped control character counts too: a tab followed by "Ada" uses four of the sixteen
        // places and yields "Ada".
        ++chars;
    }
    return out;
}

}  // namespace

MultiplayerManager::MultiplayerManager() { _define_calls(); }

MultiplayerManager::~MultiplayerManager() { disconnect_game(); }

void MultiplayerManager::start(std::unique_ptr<PacketPeer> peer, bool relayed_game) {
    // Everything left from the previous game has to go before the new peer is stored, since
    // disconnect_game() closes and releases whatever _peer holds.
    disconnect_game();
    _peer = std::move(peer);
    relayed = relayed_game;
    _calls.set_peer(_peer.get());
    // True only for a host that is open already. A client starts at false even if its peer is
    // open, so that poll() sees the change to open and sends mm_hello.
    _was_open = _peer && _peer->is_server() && _peer->is_open();
    _add_host_entry();
}

void MultiplayerManager::_add_host_entry() {
    // A relay room's host learns it is peer 1 only when the lobby answers.
    _host_entry_due = !is_server();
    // A dedicated or spectating host takes no seat, so the roster then has no entry 1. Code that
    // looks up the host's entry must allow for that.
    if (!is_server() || dedicated || spectating_v) return;
    connected_players[1] = {{"peer", 1},
                            {"name", cut_name(local_player_name)},
                            {"outfit", local_outfit},
                            {"loadout", local_loadout},
                            {"arcane", local_arcane},
                            {"ready", false},
                            {"spectating", false}};
}

int MultiplayerManager::host_dedicated(uint16_t port, RelayLink* lobby) {
    // Set before host_game() because start() adds the host's roster entry and reads this flag to
    // leave it out.
    dedicated = true;
    return host_game(port, lobby);
}

// Without an open lobby link the game is hosted directly on the port. The relay branch returns OK
// once the room is asked for, before the lobby has answered; a refusal shows up later through the
// peer.
int MultiplayerManager::host_game(uint16_t port, RelayLink* lobby) {
    if (lobby && lobby->link_open()) {
        auto relay = std::make_unique<RelayPeer>(*lobby);
        relay->open_as_host();
        start(std::move(relay), true);
        // Must follow start(), because both disconnect_game() and _add_host_entry() write this
        // flag. With it set, poll() adds the host's entry once is_server() holds.
        _host_entry_due = true;
        return OK;
    }
    std::unique_ptr<EnetPeer> peer = EnetPeer::host(port);
    // Returning before start() leaves any game already connected untouched.
    if (!peer) return ERR_CANT_CREATE;
    start(std::move(peer), false);
    return OK;
}

int MultiplayerManager::join_game(const std::string& address, uint16_t port, int64_t room, RelayLink* lobby) {
    // Room 0, the default, means a direct connection. A room above 0 also falls back to the
    // address when the lobby link is closed.
    if (room > 0 && lobby && lobby->link_open()) {
        auto relay = std::make_unique<RelayPeer>(*lobby);
        relay->join_room(room);
        start(std::move(relay), true);
        return OK;
    }
    std::unique_ptr<EnetPeer> peer = EnetPeer::connect(address, port);
    if (!peer) return ERR_CANT_CONNECT;
    start(std::move(peer), false);
    return OK;
}

// Can be called repeatedly, since a second call finds no peer and clears what is already empty.
// The settings, map data and refusal text are kept, so they can still be read after the connection
// has gone.
void MultiplayerManager::disconnect_game() {
    _host_entry_due = false;
    // Closing comes first, while the peer still exists: a relay peer uses this moment to tell the
    // lobby it leaves.
    if (_peer) _peer->close();
    // The call layer was given a raw pointer to the peer, so it has to let go before reset()
    // destroys the object.
    _calls.set_peer(nullptr);
    _peer.reset();
    connected_players.clear();
    spectators.clear();
    accounts = nlohmann::json::object();
    pending_snapshot_v = nlohmann::json::object();
    pending_terrain_png_v.reset();
    terrain_hash_known = false;
    _announced = false;
    _announced_png.clear();
    _png_waiting.clear();
    _requests.clear();
    rejoining = resyncing = false;
    _was_open = false;
}

Game* MultiplayerManager::_game() const { return _game_ref.get(); }

void MultiplayerManager::attach_game(Game* game) { _game_ref = game; }

void MultiplayerManager::poll() {
    if (!_peer) return;
    _calls.poll();
    // Handlers and event callbacks run inside _calls.poll(), and one of them may end the game
    // through disconnect_game(), which leaves _peer null here.
    if (!_peer) return;
    // A relayed game's identities come from the lobby.
    if (auto* relay = dynamic_cast<RelayPeer*>(_peer.get())) accounts = relay->accounts;
    // Once is_server() holds, _add_host_entry() also clears the flag, so this runs once per hosted
    // game.
    if (_host_entry_due && is_server()) {
        _add_host_entry();
        _was_open = true;
    }
    const bool now_open = _peer->is_open();
    // Only the step from open to closed counts as losing the host. A client whose connection never
    // opened does not come through here.
    if (_was_open && !now_open && !is_server()) {
        // Lost the host: everyone learns it, then the connection closes.
        _was_open = false;
        // The match hears of the loss before the callback, and both run while the roster is still
        // filled; disconnect_game() empties it afterwards.
        if (Game* g = _game()) g->peer_links().server_disconnected();
        if (server_disconnected) server_disconnected();
        disconnect_game();
        return;
    }
    // The step from closed to open happens once per connection, so the entry is sent once. The
    // build id travels beside it because the host compares it before looking at the entry.
    if (now_open && !_was_open && !is_server()) {
        _was_open = true;
        nlohmann::json hello = {{"name", cut_name(local_player_name)},
                                {"outfit", local_outfit},
                                {"loadout", local_loadout},
                                {"arcane", local_arcane},
                                {"spectating", spectating_v}};
        _calls.call(1, "mm_hello", nlohmann::json::array({hello, build_id}));
    }
    _was_open = now_open;
}

nlohmann::json MultiplayerManager::roster() const {
    nlohmann::json out = nlohmann::json::array();
    // The map is ordered by peer id, so the list is too, with a seated host (peer 1) ahead of its
    // clients.
    for (const auto& [peer, entry] : connected_players) out.push_back(entry);
    return out;
}

std::optional<int64_t> MultiplayerManager::host_land_hash() const {
    // A separate flag tells "not received yet" from a hash, because 0 is a possible hash value.
    if (!terrain_hash_known) return std::nullopt;
    return pending_terrain_hash;
}

// Builds a new object from known keys, so extra keys a peer adds are not carried over. A missing
// or mistyped field becomes an empty or false value; only an input that is no object is rejected
// outright.
std::optional<nlohmann::json> MultiplayerManager::clean_entry(const nlohmann::json& e) {
    if (!e.is_object()) return std::nullopt;
    nlohmann::json out = nlohmann::json::object();
    out["name"] = e.contains("name") && e["name"].is_string() ? cut_name(e["name"].get<std::string>()) : std::string();
    out["outfit"] =
        e.contains("outfit") && e["outfit"].is_object() ? Outfit::network_dict(e["outfit"]) : nlohmann::json::object();
    nlohmann::json book = nlohmann::json::array();
    if (e.contains("loadout") && e["loadout"].is_array())
        for (const auto& id : e["loadout"]) {
            // The cap counts accepted ids, not those read. Ids must lie in 0 to 99999 and others
            // are skipped, so [5, -1, 100000, 7] becomes [5, 7].
            if (book.size() >= 24) break;
            if (id.is_number_integer() && id.get<int64_t>() >= 0 && id.get<int64_t>() < 100000)
                book.push_back(id.get<int64_t>());
        }
    out["loadout"] = book;
    out["arcane"] = e.contains("arcane") && e["arcane"].is_boolean() && e["arcane"].get<bool>();
    out["spectating"] = e.contains("spectating") && e["spectating"].is_boolean() && e["spectating"].get<bool>();
    // A peer cannot arrive already marked ready. The client's mm_roster handler puts the host's
    // value back after cleaning.
    out["ready"] = false;
    return out;
}

MultiplayerManager::OutfitCleaner& MultiplayerManager::joining_outfit_cleaner() {
    // One cleaner serves the whole process. It is created empty on first use and set by assigning
    // through the returned reference, so callers test it before calling.
    static OutfitCleaner cleaner;
    return cleaner;
}

void MultiplayerManager::_on_joined(int64_t peer) { Log::info("Game connection: peer ", peer, " joined"); }

void MultiplayerManager::_on_left(int64_t peer) {
    if (!is_server()) {
        // A client's link is to the host alone: losing it is losing the host.
        return;
    }
    // The peer leaves the roster, the spectators and the picture queue before anyone is told, so
    // listeners that read the roster no longer find it.
    connected_players.erase(peer);
    spectators.erase(peer);
    // Otherwise announce_terrain() would later address a picture to a peer that is gone.
    std::erase(_png_waiting, peer);
    Log::info("Game connection: peer ", peer, " left");
    // Sent ahead of the new roster because clients raise their own player_disconnected from
    // mm_left; the roster alone only replaces their lists.
    _calls.call(0, "mm_left", nlohmann::json::array({peer}));
    if (Game* g = _game()) g->peer_links().player_disconnected(peer);
    if (player_disconnected) player_disconnected(peer);
    _broadcast_roster();
}

void MultiplayerManager::_broadcast_roster() {
    if (!is_server()) return;
    nlohmann::json specs = nlohmann::json::object();
    // JSON object keys are strings, so the peer ids are written as text, and the mm_roster handler
    // parses them back.
    for (const auto& [p, n] : spectators) specs[std::to_string(p)] = n;
    _calls.call(0, "mm_roster", nlohmann::json::array({roster(), specs}));
    // The host raises its own event here, since its mm_roster handler returns without doing
    // anything.
    if (roster_changed) roster_changed();
}

bool MultiplayerManager::_take_request(int64_t peer) {
    // Terrain and snapshot requests share one count, which is reset only when the game is
    // disconnected. The eighth request passes and the ninth is dropped.
    if (++_requests[peer] <= REQUESTS_PER_PEER) return true;
    Log::warn("Game connection: peer ", peer, " asked too often; request dropped");
    return false;
}

// Registers each call with its argument types, who may send it and its handler. Handlers index and
// convert their arguments without checking again, so a spec and its handler must be changed
// together.
void MultiplayerManager::_define_calls() {
    _calls.joined = [this](int64_t p) { _on_joined(p); };
    _calls.left = [this](int64_t p) { _on_left(p); };
    _calls.define("mm_hello", spec({Arg::RECORD, Arg::TEXT}, Who::ANY_PEER),
                  [this](int64_t sender, const nlohmann::json& a) {
                      if (!is_server() || sender == 1) return;
                      // Compared before anything in the entry is read: a peer on another build is
                      // told "build" and gets no place in the roster.
                      if (a[1].get<std::string>() != build_id) {
                          Log::warn("Game connection: peer ", sender, " runs another build (",
                                    a[1].get<std::string>().substr(0, 64), ")");
                          _calls.call(sender, "mm_refused", nlohmann::json::array({"build"}));
                          return;
                      }
                      std::optional<nlohmann::json> entry = clean_entry(a[0]);
                      if (!entry) return;
                      (*entry)["peer"] = sender;
                      // In a relayed game the name is the account the lobby vouched for,
                      // and only expected accounts take a seat. The lobby may have named
                      // the peer in this same read, so its identities are taken now.
                      if (auto* relay = dynamic_cast<RelayPeer*>(_peer.get())) accounts = relay->accounts;
                      const std::string key = std::to_string(sender);
                      // A vouched account's name replaces the one the peer sent. A peer without a
                      // vouched account keeps its own name but is made a spectator, whatever it
                      // asked for.
                      if (relayed) {
                          if (accounts.contains(key) && accounts[key].is_object() && accounts[key].contains("user") &&
                              accounts[key]["user"].is_string())
                              (*entry)["name"] = cut_name(accounts[key]["user"].get<std::string>());
                          else (*entry)["spectating"] = true;
                      }
                      if (auto& clean = joining_outfit_cleaner(); clean && (*entry)["outfit"].contains("original")) {
                          const nlohmann::json vouched =
                              relayed && accounts.contains(key) ? accounts[key] : nlohmann::json::object();
                          (*entry)["outfit"]["original"] = clean((*entry)["outfit"]["original"], vouched);
                      }
                      // Runs after the relay rules above, which may have just turned the peer into
                      // a spectator. One that held a seat loses it here.
                      if ((*entry)["spectating"].get<bool>()) {
                          spectators[sender] = (*entry)["name"].get<std::string>();
                          connected_players.erase(sender);
                      } else {
                          connected_players[sender] = *entry;
                      }
                      _broadcast_roster();
                      if (!settings.empty())
                          _calls.call(sender, "mm_settings", nlohmann::json::array({settings, map_data}));
                      // A peer that joins after the announcement missed the broadcast hash, so it
                      // is sent now. The picture itself goes out only on request.
                      if (_announced) _calls.call(sender, "mm_land_hash", nlohmann::json::array({_announced_hash}));
                  });
    _calls.define("mm_refused", spec({Arg::TEXT}, Who::HOST_ONLY), [this](int64_t, const nlohmann::json& a) {
        refusal = a[0].get<std::string>().substr(0, 64);
        Log::warn("Game connection: the host refused this machine (", refusal, ")");
    });
    _calls.define("mm_roster", spec({Arg::LIST, Arg::RECORD}, Who::HOST_ONLY),
                  [this](int64_t, const nlohmann::json& a) {
                      if (is_server()) return;
                      // The host's list replaces the local one rather than being merged, so
                      // entries the host dropped disappear here as well.
                      connected_players.clear();
                      for (const auto& e : a[0]) {
                          if (connected_players.size() >= 16) break;
                          std::optional<nlohmann::json> c = clean_entry(e);
                          // An entry without a whole-number peer id is skipped and does not count
                          // towards the sixteen kept.
                          if (!c || !e.contains("peer") || !e["peer"].is_number_integer()) continue;
                          const int64_t p = e["peer"].get<int64_t>();
                          (*c)["peer"] = p;
                          // Read from the raw entry, because clean_entry() has set the cleaned one
                          // to false.
                          if (e.contains("ready") && e["ready"].is_boolean()) (*c)["ready"] = e["ready"];
                          connected_players[p] = *c;
                      }
                      spectators.clear();
                      for (const auto& [k, v] : a[1].items()) {
                          if (spectators.size() >= 64) break;
                          char* end = nullptr;
                          const long long p = std::strtoll(k.c_str(), &end, 10);
                          // The whole key must be a number: "12" gives peer 12, while "12x" stops
                          // at the x and is skipped.
                          if (end && *end == '\0' && v.is_string()) spectators[p] = cut_name(v.get<std::string>());
                      }
                      if (roster_changed) roster_changed();
                  });
    _calls.define("mm_ready", spec({Arg::BOOL}, Who::ANY_PEER), [this](int64_t sender, const nlohmann::json& a) {
        if (!is_server()) return;
        auto it = connected_players.find(sender);
        // Spectators and refused peers have no roster entry, so their ready marks are ignored.
        if (it == connected_players.end()) return;
        it->second["ready"] = a[0].get<bool>();
        _broadcast_roster();
    });
    _calls.define("mm_left", spec({Arg::INT}, Who::HOST_ONLY), [this](int64_t, const nlohmann::json& a) {
        if (is_server()) return;
        const int64_t p = a[0].get<int64_t>();
        connected_players.erase(p);
        spectators.erase(p);
        if (Game* g = _game()) g->peer_links().player_disconnected(p);
        if (player_disconnected) player_disconnected(p);
    });
    _calls.define("mm_settings", spec({Arg::RECORD, Arg::RECORD}, Who::HOST_ONLY, size_t{256} << 10),
                  [this](int64_t, const nlohmann::json& a) {
                      if (is_server()) return;
                      settings = a[0];
                      settings.erase("password");
                      map_data = a[1];
                      if (settings_changed) settings_changed();
                  });
    _calls.define("mm_land_hash", spec({Arg::INT}, Who::HOST_ONLY), [this](int64_t, const nlohmann::json& a) {
        // The value is stored before the flag that host_land_hash() checks, and a later
        // announcement simply overwrites it.
        pending_terrain_hash = a[0].get<int64_t>();
        terrain_hash_known = true;
    });
    _calls.define("mm_terrain_request", spec({}, Who::ANY_PEER), [this](int64_t sender, const nlohmann::json&) {
        if (!is_server() || !_take_request(sender)) return;
        // With a picture at hand the answer is immediate. Otherwise the peer waits in
        // _png_waiting, at most once however often it asks, until announce_terrain() serves the
        // queue.
        if (_announced)
            _calls.call(sender, "mm_terrain", nlohmann::json::array({nlohmann::json::binary(_announced_png)}));
        else if (std::find(_png_waiting.begin(), _png_waiting.end(), sender) == _png_waiting.end())
            _png_waiting.push_back(sender);
    });
    // The extra 1024 bytes leave room for the call's own encoding around a picture of the full 6
    // MiB; the handler then applies the exact limit to the picture alone.
    _calls.define("mm_terrain", spec({Arg::BYTES}, Who::HOST_ONLY, MAX_TERRAIN_BYTES + 1024),
                  [this](int64_t, const nlohmann::json& a) {
                      const auto& bin = a[0].get_binary();
                      if (bin.empty() || bin.size() > MAX_TERRAIN_BYTES) {
                          Log::error("Game connection: a terrain picture of ", bin.size(), " bytes dropped");
                          return;
                      }
                      // The match checks the picture itself (image limits) before using it.
                      pending_terrain_png_v = std::vector<uint8_t>(bin.begin(), bin.end());
                  });
    _calls.define("mm_snapshot_request", spec({Arg::TEXT}, Who::ANY_PEER),
                  [this](int64_t sender, const nlohmann::json& a) {
                      if (!is_server() || sender == 1 || !_take_request(sender)) return;
                      spectators[sender] = cut_name(a[0].get<std::string>());
                      // Asking for a snapshot gives up a seat. The change is made before the
                      // callback and the match run, so both already see the peer as a spectator.
                      connected_players.erase(sender);
                      if (spectator_joined) spectator_joined(sender);
                      if (Game* g = _game()) g->spectating().send_snapshot(sender);
                  });
    _calls.define("mm_snapshot", spec({Arg::BYTES}, Who::HOST_ONLY, MAX_SNAPSHOT_BYTES + 1024),
                  [this](int64_t, const nlohmann::json& a) {
                      const auto& bin = a[0].get_binary();
                      std::optional<nlohmann::json> snap =
                          BoundedCbor::decode(bin, CborLimits{MAX_SNAPSHOT_BYTES, 24, 4'000'000});
                      // A snapshot that does not decode, or is not an object, is dropped and
                      // pending_snapshot_v keeps its earlier value.
                      if (!snap || !snap->is_object()) {
                          Log::error("Bad spectator snapshot");
                          return;
                      }
                      pending_snapshot_v = std::move(*snap);
                  });
    // The draft's calls: the state (masked per seat) and the lists come from the
    // host alone; any peer sends its pick (round, index). The match's draft reads them.
    const std::vector<std::pair<std::string, RemoteCalls::Spec>> draft_calls = {
        {"draft_state", spec({Arg::RECORD}, Who::HOST_ONLY)},
        {"draft_pick", spec({Arg::INT, Arg::INT}, Who::ANY_PEER)},
        {"draft_done", spec({Arg::LIST}, Who::HOST_ONLY)}};
    for (const auto& call : draft_calls) {
        // The handler outlives this local list, so it captures its own copy of the name. Without
        // an attached match the call is dropped.
        const std::string name = call.first;
        _calls.define(name, call.second, [this, name](int64_t sender, const nlohmann::json& a) {
            if (Game* g = _game()) g->peer_links().receive(sender, name, a);
        });
    }
    for (LockstepCalls::Def& d : LockstepCalls::lockstep()) {
        const std::string name = d.name;
        _calls.define(name, d.spec, [this, name](int64_t sender, const nlohmann::json& a) {
            if (Game* g = _game()) g->peer_links().receive(sender, name, a);
        });
    }
}

void MultiplayerManager::announce_terrain(const std::vector<uint8_t>& png, int64_t land_hash) {
    if (!is_server()) return;
    // Kept so that requests arriving later can be answered from mm_terrain_request without the
    // match.
    _announced_png = png;
    _announced_hash = land_hash;
    _announced = true;
    // The hash goes to everyone, while the picture, which can be megabytes, goes only to peers
    // that asked for it.
    _calls.call(0, "mm_land_hash", nlohmann::json::array({land_hash}));
    for (int64_t p : _png_waiting)
        _calls.call(p, "mm_terrain", nlohmann::json::array({nlohmann::json::binary(_announced_png)}));
    _png_waiting.clear();
}

void MultiplayerManager::request_terrain_png() {
    if (is_server()) return;
    // Clearing first means that a picture found later is the answer to this request and not a
    // leftover.
    pending_terrain_png_v.reset();
    _calls.call(1, "mm_terrain_request");
}

void MultiplayerManager::request_snapshot() {
    // An empty object stands for "not arrived yet", so an older snapshot must not remain here
    // while the new one is on its way.
    pending_snapshot_v = nlohmann::json::object();
    _calls.call(1, "mm_snapshot_request", nlohmann::json::array({cut_name(local_player_name)}));
}

void MultiplayerManager::send_snapshot(int64_t peer, const nlohmann::json& snapshot) {
    _calls.call(peer, "mm_snapshot", nlohmann::json::array({nlohmann::json::binary(BoundedCbor::encode(snapshot))}));
}

std::string MultiplayerManager::spectator_name(int64_t peer) const {
    auto it = spectators.find(peer);
    return it == spectators.end() ? std::string() : it->second;
}

std::vector<int64_t> MultiplayerManager::spectator_peers() const {
    std::vector<int64_t> out;
    if (!is_server()) return out;
    for (const auto& [peer, name] : spectators) out.push_back(peer);
    return out;
}

void MultiplayerManager::net_ready() {
    // The host does not call itself over the network; it marks peer 1 ready in the match's
    // lockstep session directly.
    if (is_server()) {
        if (Game* g = _game()) g->lockstep_session().ready(1);
        return;
    }
    _calls.call(1, "net_ready");
}

void MultiplayerManager::send_call(int64_t dest, const std::string& name, const nlohmann::json& args) {
    _calls.call(dest, name, args);
}

void MultiplayerManager::set_ready(bool ready) {
    if (is_server()) {
        // The check matters because operator[] would create a record holding nothing but "ready"
        // for a host without a seat.
        if (connected_players.count(1)) connected_players[1]["ready"] = ready;
        _broadcast_roster();
    } else {
        // A client does not touch its own entry; the mark shows up when the host's roster comes
        // back.
        _calls.call(1, "mm_ready", nlohmann::json::array({ready}));
    }
}

void MultiplayerManager::sync_settings(const nlohmann::json& settings_record, const nlohmann::json& map_record) {
    if (!is_server()) return;
    // The call is declared with two records, so anything that is not an object is replaced by an
    // empty one before it is kept and sent.
    settings = settings_record.is_object() ? settings_record : nlohmann::json::object();
    map_data = map_record.is_object() ? map_record : nlohmann::json::object();
    nlohmann::json sent = settings;
    // The game's password stays with the host.
    sent.erase("password");
    _calls.call(0, "mm_settings", nlohmann::json::array({sent, map_data}));
}

}  // namespace qel
