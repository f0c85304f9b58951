/*
 * Answers which peer plays a seat, now or at a past tick, and keeps the record of how that
 * changed. The current peer list gives a base owner, and a per-seat list of changes overrides it
 * from each change's tick on. take_over and hand_back drop the changes at or after their tick
 * before appending, so the new entry comes last and wins. remember_first_owners copies the peer
 * list, so the peers must be set before it runs. write_owners and read_owners carry takeovers,
 * changes and first peers through JSON, but not the current peer list.
 */
#include "match/Seating.h"

#include <algorithm>

#include "match/GameSettings.h"

namespace qel {

namespace {

// Owner changes of one seat a snapshot may carry.
constexpr size_t MAX_OWNER_CHANGES = 256;

// Only one or two digits pass, so stoi can neither throw nor overflow: "" and "-1" and "123" are
// refused before it runs, and a two-digit number from MAX_SEATS up is refused after it.
std::optional<int> seat_key(const std::string& k) {
    if (k.empty() || k.size() > 2 || !std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int seat = std::stoi(k);
    if (seat >= GameSettings::MAX_SEATS) return std::nullopt;
    return seat;
}

// JSON keys are text, so seat 3 becomes "3". Starting from an object makes an empty map come out
// as {} and not null.
nlohmann::json int_keyed(const std::map<int, int64_t>& m) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : m) out[std::to_string(k)] = v;
    return out;
}

// Clearing first means a missing or malformed part leaves the map empty, not filled with old
// values. A bad entry is skipped alone; the others are still read.
void read_int_keyed(const nlohmann::json& from, std::map<int, int64_t>& into) {
    into.clear();
    if (!from.is_object()) return;
    for (const auto& [k, v] : from.items())
        if (const std::optional<int> seat = seat_key(k); seat && v.is_number_integer()) into[*seat] = v.get<int64_t>();
}

}  // namespace

// The loop runs to the end on purpose: when a seat was added twice, the later pair wins.
int64_t Seating::peer_of(int seat, int64_t none) const {
    int64_t peer = none;
    for (const auto& [s, p] : _peers)
        if (s == seat) peer = p;
    return peer;
}

int Seating::seat_of(int64_t peer) const {
    int seat = -1;
    for (const auto& [s, p] : _peers)
        if (p == peer) seat = s;
    return seat;
}

// With peer 5 in the seat and changes {0, 5}, {100, 1}, {200, 5}, tick 150 gives 1 and tick 200
// gives 5, because a change counts from its own tick. The last matching entry in list order wins,
// so the list has to stay ordered by tick.
int64_t Seating::owner_at(int seat, int64_t tick) const {
    int64_t owner = 1;
    for (const auto& [s, p] : _peers)
        if (s == seat) owner = p;
    if (auto it = _owners.find(seat); it != _owners.end())
        for (const auto& [t, p] : it->second)
            if (t <= tick) owner = p;
    return owner;
}

// Each listed seat's history is replaced by one entry from tick 0, so calling this in mid-match
// would drop its recorded changes.
void Seating::remember_first_owners() {
    _first_peer.clear();
    for (const auto& [seat, peer] : _peers) {
        _first_peer[seat] = peer;
        _owners[seat] = {{0, peer}};
    }
}

// A first peer match goes before a name match. The position in _watch_names is the seat number,
// and an empty name matches no seat, even one with a blank entry.
int Seating::own_seat(int64_t peer, const std::string& lower_name) const {
    for (const auto& [seat, p] : _first_peer)
        if (p == peer) return seat;
    for (size_t s = 0; s < _watch_names.size(); ++s)
        if (!lower_name.empty() && _watch_names[s] == lower_name) return static_cast<int>(s);
    return -1;
}

bool Seating::first_peer_is(int seat, int64_t peer) const {
    const auto it = _first_peer.find(seat);
    return it != _first_peer.end() && it->second == peer;
}

std::string Seating::account(int seat) const {
    const auto it = _account.find(seat);
    return it == _account.end() ? std::string() : it->second;
}

std::string Seating::roster_name(int seat) const {
    const auto it = _roster.find(seat);
    if (it == _roster.end() || !it->second.is_object() || !it->second.contains("name") ||
        !it->second["name"].is_string())
        return {};
    return it->second["name"].get<std::string>();
}

// With a takeover at tick 100, a call for 120 returns false and changes nothing, while a call for
// 80 moves the takeover to 80 and drops the change recorded at 100.
bool Seating::take_over(int seat, int64_t from_tick) {
    if (const auto it = _takeover.find(seat); it != _takeover.end() && it->second <= from_tick) return false;
    _takeover[seat] = from_tick;
    auto& owners = _owners[seat];
    std::erase_if(owners, [&](const auto& e) { return e.first >= from_tick; });
    owners.emplace_back(from_tick, 1);
    return true;
}

std::optional<int64_t> Seating::takeover_tick(int seat) const {
    const auto it = _takeover.find(seat);
    if (it == _takeover.end()) return std::nullopt;
    return it->second;
}

// Erasing the takeover lets a later take_over of the seat succeed again. The first peer is left as
// it was, even if the person returns through another peer.
void Seating::hand_back(int seat, int64_t from_tick, int64_t peer) {
    _takeover.erase(seat);
    auto& owners = _owners[seat];
    std::erase_if(owners, [&](const auto& e) { return e.first >= from_tick; });
    owners.emplace_back(from_tick, peer);
    _left.erase(seat);
    _away.erase(seat);
    // Only an existing pair is rewritten; a seat without one gets its new owner through the change
    // list alone.
    for (auto& [s, p] : _peers)
        if (s == seat) p = peer;
}

void Seating::set_left(int seat, bool left) {
    if (left) _left.insert(seat);
    else _left.erase(seat);
}

std::optional<double> Seating::away_since(int seat) const {
    const auto it = _away.find(seat);
    if (it == _away.end()) return std::nullopt;
    return it->second;
}

void Seating::set_bots(std::vector<int> seats, std::vector<int> levels) {
    _bot_seats = std::move(seats);
    _bot_levels = std::move(levels);
}

void Seating::add_bot(int seat, int level) {
    _bot_seats.push_back(seat);
    _bot_levels.push_back(level);
}

bool Seating::bot_seat(int seat) const {
    return std::find(_bot_seats.begin(), _bot_seats.end(), seat) != _bot_seats.end();
}

void Seating::write_owners(nlohmann::json& lockstep) const {
    nlohmann::json owners = nlohmann::json::object();
    for (const auto& [seat, list] : _owners) {
        nlohmann::json l = nlohmann::json::array();
        // Both values are numbers, so the braces make a two-element array, the shape read_owners
        // checks for.
        for (const auto& [t, p] : list) l.push_back({t, p});
        owners[std::to_string(seat)] = l;
    }
    lockstep["takeover"] = int_keyed(_takeover);
    lockstep["seat_owners"] = std::move(owners);
    lockstep["seat_peer0"] = int_keyed(_first_peer);
}

void Seating::read_owners(const nlohmann::json& lockstep) {
    // An absent part comes back as null, which the readers treat as empty.
    const auto part = [&](const char* key) {
        return lockstep.is_object() && lockstep.contains(key) ? lockstep[key] : nlohmann::json();
    };
    read_int_keyed(part("takeover"), _takeover);
    read_int_keyed(part("seat_peer0"), _first_peer);
    _owners.clear();
    const nlohmann::json owners = part("seat_owners");
    if (!owners.is_object()) return;
    for (const auto& [k, v] : owners.items()) {
        const std::optional<int> seat = seat_key(k);
        if (!seat || !v.is_array()) continue;
        auto& list = _owners[*seat];
        for (const auto& e : v)
            if (e.is_array() && e.size() == 2 && e[0].is_number_integer() && e[1].is_number_integer() &&
                list.size() < MAX_OWNER_CHANGES)
                list.emplace_back(e[0].get<int64_t>(), e[1].get<int64_t>());
    }
}

}  // namespace qel
