/*
 * Slips counting wrappers between a match and the null objects that answer its rule hooks and
 * connection. wrap swaps them into the game's ports; from then on each call adds one to its port's
 * total in the tally and goes on to the inner object with the same arguments, and any answer comes
 * back unchanged. The wrappers hold the tally by reference, so it must live as long as they do.
 */
#include "CountingPorts.h"

#include "match/Game.h"

namespace qel {

// Only the keys of null_ports matter here. Calling this twice with the same names would wrap the
// wrappers and count each call twice.
void NullCallTally::wrap(Game& game, const std::map<std::string, std::string>& null_ports) {
    MatchPorts ports = game.ports();
    // The second test matters because the wrapper calls its inner object without checking the
    // pointer.
    if (null_ports.count("rule_hooks") && ports.rule_hooks)
        ports.rule_hooks = std::make_shared<CountingRuleHooks>(ports.rule_hooks, *this);
    if (null_ports.count("connection") && ports.connection)
        ports.connection = std::make_shared<CountingConnection>(ports.connection, *this);
    // The changes so far were made to a local set of ports; the game uses the wrappers only once
    // it is bound to them.
    game.bind(std::move(ports));
}

// The call is noted before it is forwarded, so it counts even if the inner object throws.
void CountingRuleHooks::minion_fired(Game& g, Creature& c, Vec2 start, Vec2 direction, double power) {
    _note();
    _inner->minion_fired(g, c, start, direction, power);
}
void CountingRuleHooks::minion_aim_cancelled(Game& g, Creature& c) {
    _note();
    _inner->minion_aim_cancelled(g, c);
}
void CountingRuleHooks::minion_exploded(Game& g, Vec2 at, int hp, Creature& c) {
    _note();
    _inner->minion_exploded(g, at, hp, c);
}
// A const method can count too, since the constness of the wrapper does not reach the tally behind
// its reference.
bool CountingRuleHooks::zombie_monkeys(const Game& g) const {
    _note();
    return _inner->zombie_monkeys(g);
}
void CountingRuleHooks::auto_select_gate(Game& g) {
    _note();
    _inner->auto_select_gate(g);
}
void CountingRuleHooks::send_snapshots(Game& g) {
    _note();
    _inner->send_snapshots(g);
}

// Plain questions count the same as actions, so asking whether the connection is open already
// marks the port as reached.
bool CountingConnection::open() const {
    _note();
    return _inner->open();
}
bool CountingConnection::spectating() const {
    _note();
    return _inner->spectating();
}
bool CountingConnection::is_server() const {
    _note();
    return _inner->is_server();
}
int64_t CountingConnection::my_peer() const {
    _note();
    return _inner->my_peer();
}
nlohmann::json CountingConnection::vouched_accounts() const {
    _note();
    return _inner->vouched_accounts();
}
nlohmann::json CountingConnection::roster() const {
    _note();
    return _inner->roster();
}
std::optional<int64_t> CountingConnection::host_land_hash() const {
    _note();
    return _inner->host_land_hash();
}
std::optional<std::vector<uint8_t>> CountingConnection::pending_terrain_png() const {
    _note();
    return _inner->pending_terrain_png();
}
void CountingConnection::announce_terrain(const std::vector<uint8_t>& png, int64_t land_hash) {
    _note();
    _inner->announce_terrain(png, land_hash);
}
void CountingConnection::request_terrain_png() {
    _note();
    _inner->request_terrain_png();
}
void CountingConnection::net_ready() {
    _note();
    _inner->net_ready();
}
bool CountingConnection::force_land_png() const {
    _note();
    return _inner->force_land_png();
}
void CountingConnection::set_force_land_png(bool on) {
    _note();
    _inner->set_force_land_png(on);
}
// All methods of this class add to one total, which tells that the connection was used but not by
// which call.
void CountingConnection::send_call(int64_t dest, const std::string& name, const nlohmann::json& args) {
    _note();
    _inner->send_call(dest, name, args);
}
void CountingConnection::attach_game(Game* game) {
    _note();
    _inner->attach_game(game);
}
std::string CountingConnection::spectator_name(int64_t peer) const {
    _note();
    return _inner->spectator_name(peer);
}
std::vector<int64_t> CountingConnection::spectator_peers() const {
    _note();
    return _inner->spectator_peers();
}
void CountingConnection::send_snapshot(int64_t peer, const nlohmann::json& snapshot) {
    _note();
    _inner->send_snapshot(peer, snapshot);
}
void CountingConnection::close() {
    _note();
    _inner->close();
}
void CountingConnection::request_snapshot() {
    _note();
    _inner->request_snapshot();
}
int CountingConnection::rejoin_state() const {
    _note();
    return _inner->rejoin_state();
}
void CountingConnection::set_rejoin_state(int state) {
    _note();
    _inner->set_rejoin_state(state);
}
std::string CountingConnection::local_name() const {
    _note();
    return _inner->local_name();
}
nlohmann::json CountingConnection::pending_snapshot() const {
    _note();
    return _inner->pending_snapshot();
}
nlohmann::json CountingConnection::host_map_data() const {
    _note();
    return _inner->host_map_data();
}
// If the match polls regularly, this alone keeps the total growing, so a count for one cast needs
// a reset of the tally before it.
void CountingConnection::poll() {
    _note();
    _inner->poll();
}

}  // namespace qel
