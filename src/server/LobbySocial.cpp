/*
 * Applies lobby requests to account records and keeps each listener's online list in step by
 * numbering changes. Presence changes pass through _set_entry, which compares them with what was
 * last announced and stamps them from _seq; flush_presence then sends them as deltas, followed by
 * the queued lines. send_online_list stamps its receiver from the same counter, so a later flush
 * can tell which changes that client lacks. Friend handlers edit the records of both accounts,
 * save, then send fresh lists. Outfits wait in _pending_outfits until flush_outfits saves them and
 * asks for a presence recompute.
 */
#include "server/LobbySocial.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "server/AccountRecord.h"
#include "server/ArenaRuns.h"
#include "server/Client.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyLadders.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"
#include "server/ProfileWire.h"

namespace qel {

using nlohmann::json;

// clean_outfit copies just these parts and the colours below, so a key missing here is dropped
// from what a client sends.
static const char* const OUTFIT_PARTS[] = {"robe", "head", "staff", "glove", "hat", "beard"};
static const char* const OUTFIT_COLOURS[] = {"primary_color", "secondary_color", "hair_color", "skin_color"};

namespace {

// Returns a copy, empty when the key is absent or holds no array, so callers can loop or count
// without checking. Changing the result does not touch the record; list_add and list_remove write
// theirs back.
json list_of(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : json::array();
}

// The comparison is exact, case included, so callers pass names already lower-cased.
bool list_has(const json& list, const std::string& name) {
    for (const json& entry : list) {
        if (entry.is_string() && entry.get<std::string>() == name) return true;
    }
    return false;
}

// Drops every copy of the name, not just the first. The key holds an array afterwards, even if it
// was missing before.
void list_remove(json& record, const char* key, const std::string& name) {
    json kept = json::array();
    for (const json& entry : list_of(record, key)) {
        if (!(entry.is_string() && entry.get<std::string>() == name)) kept.push_back(entry);
    }
    record[key] = std::move(kept);
}

// A name already present is not added twice; a value that is no array is replaced by a list of
// just this name.
void list_add(json& record, const char* key, const std::string& name) {
    json list = list_of(record, key);
    if (!list_has(list, name)) list.push_back(name);
    record[key] = std::move(list);
}

// Six hex digits in either case with no leading sign: "a0FF3c" passes, "#a0FF3c" has seven
// characters and fails. The type test must come first, since get_ref throws on a value that is not
// a string.
bool is_hex6(const json& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 6) return false;
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    });
}

}  // namespace

LobbySocial::LobbySocial(LobbyServer& server) : _server(server) {}

// Falls back to the given name when the account is unknown or its stored name is empty, so callers
// have something to show.
std::string LobbySocial::display(const std::string& lower_name) {
    const json* acc = _server.store().find(lower_name);
    if (!acc) return lower_name;
    std::string name = AccountRecord::name(*acc);
    return name.empty() ? lower_name : name;
}

// An unknown account is read as an empty record instead of failing, and "outfit" is an object in
// either case. There is no "status" here; callers that need one add it.
json LobbySocial::profile(const std::string& lower_name) {
    const json* acc = _server.store().find(lower_name);
    json empty = json::object();
    // A reference, to avoid copying the record; `empty` is a named local so that it lives as long
    // as r does.
    const json& r = acc ? *acc : empty;
    auto outfit = r.find(AccountRecord::OUTFIT);
    return {{"name", display(lower_name)},
            {"rating", AccountRecord::rating(r)},
            {"games", AccountRecord::games(r)},
            {"wins", AccountRecord::wins(r)},
            {"losses", AccountRecord::losses(r)},
            {"xp", AccountRecord::xp(r)},
            {"outfit", outfit != r.end() && outfit->is_object() ? *outfit : json::object()},
            {"role", AccountRecord::role(r)},
            {"arena", ArenaRuns::stats(r)}};
}

json LobbySocial::arena_run_of(const json& record) {
    return ArenaRuns::run_view(record);
}

// The order decides when several hold: a client with a listing shows as hosting even if it is also
// in the queue.
std::string LobbySocial::status_of(const Client& c) {
    if (_server.has_listing(c)) return "hosting";
    if (_server.in_queue(c)) return "searching";
    if (_server.in_ranked_match(c)) return "ranked";
    return "lobby";
}

// Builds the wanted state from scratch, keyed by lower-case name. Clients in a match are left out,
// which is why _recompute_all reports them as gone.
json LobbySocial::_online_entries() {
    json entries = json::object();
    for (auto& [id, client] : _server.clients()) {
        (void)id;
        if (!client->logged_in() || client->match_id != 0) continue;
        std::string lower = LobbyText::lower(client->user);
        json entry = profile(lower);
        entry["status"] = status_of(*client);
        entries[lower] = std::move(entry);
    }
    return entries;
}

// Keeps at most one posted flush waiting; flush_presence clears the flag at its end, so the next
// change posts again.
void LobbySocial::_post_flush() {
    if (_flush_posted) return;
    _flush_posted = true;
    _server.later([this] { flush_presence(); });
}

// Makes an account's announced entry the given one (none: not online) and
// notes the change for the next delta.
void LobbySocial::_set_entry(const std::string& lower, std::optional<json> entry) {
    auto before = _announced.find(lower);
    bool was = before != _announced.end();
    // Returns early when nothing would change for listeners: the new entry equals the announced
    // one, or a name to be removed was not announced. No number is used up and no flush is posted.
    if (entry ? was && before->second.entry == *entry : !was) return;
    // try_emplace keeps an existing note, so `known` records the state at the first change since
    // the last flush. An account that logs in and drops between two flushes stays at known =
    // false, and the shared delta does not mention it.
    auto [changed, added] = _changed.try_emplace(lower);
    if (added) changed->second.known = was;
    changed->second.seq = ++_seq;
    if (entry) {
        // The text is made before the entry is moved into the map; afterwards *entry is no longer
        // usable.
        std::string wire = LobbyJson::dump_wire(*entry);
        _announced[lower] = {std::move(*entry), std::move(wire)};
    } else {
        // The shown name has to be copied out before the erase destroys the entry it is read from.
        changed->second.gone_name = before->second.entry.value("name", lower);
        _announced.erase(before);
    }
    _post_flush();
}

void LobbySocial::_recompute_all() {
    _recompute = false;
    json entries = _online_entries();
    // Collected first and removed afterwards, because _set_entry erases from _announced and would
    // invalidate the iterator of a loop over it.
    std::vector<std::string> gone;
    for (const auto& [lower, announced] : _announced) {
        (void)announced;
        if (!entries.contains(lower)) gone.push_back(lower);
    }
    for (auto it = entries.begin(); it != entries.end(); ++it) _set_entry(it.key(), std::move(it.value()));
    for (const std::string& lower : gone) _set_entry(lower, std::nullopt);
}

// Just sets a mark; many calls before the next flush cost one recomputation.
void LobbySocial::broadcast_online() {
    _recompute = true;
    _post_flush();
}

void LobbySocial::broadcast_online_of(const std::string& lower) {
    Client* c = _server.client_of(lower);
    // A client in a match counts as not online, the same rule as in _online_entries; the two must
    // agree or a recompute would undo what was announced here.
    if (c && c->match_id == 0) {
        json entry = profile(lower);
        entry["status"] = status_of(*c);
        _set_entry(lower, std::move(entry));
    } else {
        _set_entry(lower, std::nullopt);
    }
}

// The line takes its number from the counter the presence changes use, so it can be compared with
// a client's list_seq. Its text is made once and shared by all receivers.
void LobbySocial::announce(const json& msg) {
    _lines.push_back({++_seq, LobbyServer::wire(msg)});
    _post_flush();
}

void LobbySocial::flush_presence() {
    // Still marked while it runs: the changes it settles are sent here.
    _flush_posted = true;
    // Has to run before any delta is built, so that the changes it finds go out in this flush.
    if (_recompute) _recompute_all();
    // The delta of every change since `since`; shared by the listeners whose
    // list is older than all of them, who are told "gone" only for what they
    // knew.
    // Joined from the entries' ready-made texts: the bytes the whole message
    // would serialise to (keys in name order, no blanks), with no entry
    // copied, for each listener that needs its own.
    auto delta_since = [this](uint64_t since, bool shared) -> LobbyServer::Bytes {
        std::string set;
        std::string gone;
        for (const auto& [lower, changed] : _changed) {
            // Skips what the listener's list already holds: with since = 7, change 7 is skipped
            // and change 8 is sent.
            if (changed.seq <= since) continue;
            // The state now decides, not the steps that led there: an account that dropped and
            // came back is sent once, under "set".
            if (auto now = _announced.find(lower); now != _announced.end()) {
                if (!set.empty()) set += ',';
                set += now->second.wire;
            } else if (!shared || changed.known) {
                if (!gone.empty()) gone += ',';
                gone += LobbyJson::dump_wire(json(changed.gone_name));
            }
        }
        // A null result means there is nothing to tell; the callers test for it before sending.
        if (set.empty() && gone.empty()) return nullptr;
        std::string text;
        // The fixed pieces below take 39 bytes, so 48 covers them and the text is not reallocated
        // while it grows.
        text.reserve(set.size() + gone.size() + 48);
        text += R"({"gone":[)";
        text += gone;
        text += R"(],"set":[)";
        text += set;
        text += R"(],"t":"online_delta"})";
        return std::make_shared<const std::string>(std::move(text));
    };
    // The lowest number among the gathered changes. With changes 5, 8 and 9, a listener at
    // list_seq 3 lacks all of them and gets the shared text, while one at 6 gets its own with 8
    // and 9.
    uint64_t first = UINT64_MAX;
    for (const auto& entry : _changed) first = std::min(first, entry.second.seq);
    LobbyServer::Bytes shared = _changed.empty() ? nullptr : delta_since(0, true);
    for (auto& [id, client] : _server.clients()) {
        (void)id;
        // Clients without a list are skipped, as a delta means nothing without the list it
        // changes. There is no match_id test here, unlike for the lines below.
        if (!client->logged_in() || !client->has_list || _changed.empty()) continue;
        // list_seq is not raised after a delta and need not be: later changes have higher numbers,
        // so the client falls into the shared case at the next flush.
        if (client->list_seq < first) {
            if (shared) _server.put(*client, shared, false, true);
        } else if (LobbyServer::Bytes own = delta_since(client->list_seq, false)) {
            _server.put(*client, own, false, true);
        }
    }
    _changed.clear();
    // Each line reaches those logged in when it was said.
    for (const Line& line : _lines) {
        for (auto& [id, client] : _server.clients()) {
            (void)id;
            if (client->logged_in() && client->match_id == 0 && client->ws_open && client->list_seq < line.seq)
                _server.put(*client, line.wire, false, true);
        }
    }
    _lines.clear();
    _flush_posted = false;
}

void LobbySocial::send_online_list(Client& c) {
    // The text is joined from _announced, so a pending recompute has to be settled first. The
    // changes it finds still reach the other listeners with the next flush.
    if (_recompute) _recompute_all();
    // What was last announced is the list as everyone will have it once the
    // gathered changes are out, in name order; its receiver gets only later
    // changes. The text is what the whole message would serialise to (keys
    // in order, no blanks).
    size_t size = 32;
    // One byte more per entry pays for its comma; the 32 covers the fixed text around the list.
    for (const auto& entry : _announced) size += entry.second.wire.size() + 1;
    std::string text;
    text.reserve(size);
    text += R"({"t":"online","users":[)";
    bool first = true;
    for (const auto& entry : _announced) {
        if (!first) text += ',';
        first = false;
        text += entry.second.wire;
    }
    text += "]}";
    if (c.ws_open) _server.put(c, std::make_shared<const std::string>(std::move(text)), false);
    c.has_list = true;
    // Takes a number of its own, after every change so far and before the next one. If the last
    // change was 9, the list is 10 and the next change 11, which the flush will send to this
    // client.
    c.list_seq = ++_seq;
}

// Friends go out as full profiles with a status, open requests as shown names only. An account
// missing from the store ends the call with nothing sent.
void LobbySocial::send_friends(Client& c) {
    const json* acc = _server.store().find(c.user);
    if (!acc) return;
    // Holds the sort keys beside the JSON, so the comparison need not look into it.
    struct Entry {
        bool online;
        std::string lower;
        json value;
    };
    std::vector<Entry> friends;
    for (const json& name : list_of(*acc, AccountRecord::FRIENDS)) {
        if (!name.is_string()) continue;
        std::string lower = LobbyText::lower(name.get<std::string>());
        Client* other = _server.client_of(lower);
        json entry = profile(lower);
        entry["status"] = other ? status_of(*other) : "offline";
        friends.push_back({other != nullptr, lower, std::move(entry)});
    }
    // Online friends come first, each group in order of lower-case name, so the order does not
    // depend on when a friend was added.
    std::sort(friends.begin(), friends.end(), [](const Entry& a, const Entry& b) {
        if (a.online != b.online) return a.online;
        return a.lower < b.lower;
    });
    json list = json::array();
    for (auto& entry : friends) list.push_back(std::move(entry.value));
    auto names = [&](const char* key) {
        json out = json::array();
        for (const json& name : list_of(*acc, key)) {
            if (name.is_string()) out.push_back(display(LobbyText::lower(name.get<std::string>())));
        }
        return out;
    };
    _server.send(c, {{"t", "friends"}, {"friends", list}, {"incoming", names("incoming")}, {"outgoing", names("outgoing")}});
}

// Finds the receivers through this account's own three lists, which works because friendships and
// requests are recorded on both sides. The account itself is not sent anything.
void LobbySocial::push_friends_of(const std::string& lower_name) {
    const json* acc = _server.store().find(lower_name);
    if (!acc) return;
    // A set, so that someone who stands in more than one list is sent one update.
    std::set<std::string> names;
    for (const char* key : {AccountRecord::FRIENDS, AccountRecord::INCOMING, AccountRecord::OUTGOING}) {
        for (const json& name : list_of(*acc, key)) {
            if (name.is_string()) names.insert(LobbyText::lower(name.get<std::string>()));
        }
    }
    for (const auto& name : names) {
        if (Client* other = _server.client_of(name)) send_friends(*other);
    }
}

std::optional<std::string> LobbySocial::clean_chat(Client& c, const std::string& text) {
    // Cut before control characters are dropped, so those count towards the limit. A line left
    // empty returns before the rate check and does not use up any of the allowance.
    std::string line = LobbyText::without_controls(LobbyText::first(LobbyText::strip(text), CHAT_MAX));
    if (line.empty()) return std::nullopt;
    double now = LobbyClock::unix_now();
    // A sliding window: times at least CHAT_WINDOW seconds old are forgotten, and a sixth line
    // within five seconds is refused. Refused lines are not recorded, so trying again does not
    // lengthen the wait.
    c.chats.erase(std::remove_if(c.chats.begin(), c.chats.end(), [now](double t) { return now - t >= CHAT_WINDOW; }),
                  c.chats.end());
    if (c.chats.size() >= CHAT_BURST) {
        _server.error(c, "Slow down a little.");
        return std::nullopt;
    }
    c.chats.push_back(now);
    return line;
}

json LobbySocial::_chat_line(const Client& from, const std::string& text) {
    return {{"t", "chat"},
            {"from", from.user},
            {"text", text},
            {"time", LobbyClock::now_hhmm()},
            {"ts", static_cast<int64_t>(LobbyClock::unix_now())},
            {"system", false}};
}

void LobbySocial::on_chat(Client& c, const json& msg) {
    auto line = clean_chat(c, LobbyJson::text_of(msg, "text"));
    if (!line) return;
    _server.broadcast(_chat_line(c, *line));
}

void LobbySocial::on_whisper(Client& c, const json& msg) {
    std::string to = LobbyJson::text_of(msg, "to");
    // The receiver is looked up before clean_chat, so a whisper to someone who is not online does
    // not count against the sender's rate.
    Client* target = _server.client_of(LobbyText::strip(to));
    if (!target) {
        _server.error(c, (to.empty() ? std::string("Nobody") : to) + " is not online.");
        return;
    }
    auto line = clean_chat(c, LobbyJson::text_of(msg, "text"));
    if (!line) return;
    json out = _chat_line(c, *line);
    out["to"] = target->user;
    out["whisper"] = true;
    _server.send(*target, out);
    // The sender gets a copy to show; one who whispers to themselves has already received it.
    if (target != &c) _server.send(c, out);
}

void LobbySocial::on_profile(Client& c, const json& msg) {
    std::string sent = LobbyJson::text_of(msg, "user");
    std::string lower = LobbyText::lower(LobbyText::strip(sent));
    const json* acc = _server.store().find(lower);
    if (!acc) {
        // The name is echoed as it was sent, so it is cut to 20 characters.
        _server.error(c, "There is no wendrel called " + LobbyText::first(sent, 20) + ".");
        return;
    }
    Client* other = _server.client_of(lower);
    std::string name = AccountRecord::name(*acc);
    ProfileWire::Extra extra{name.empty() ? lower : name, other ? status_of(*other) : "offline",
                             _server.ladders().rating_rank_of(*acc)};
    if (c.ws_open) _server.put(c, ProfileWire::answer(*acc, extra), false);
}

void LobbySocial::on_friend_request(Client& c, const json& msg) {
    std::string target_name = LobbyText::strip(LobbyJson::text_of(msg, "user"));
    std::string target = LobbyText::lower(target_name);
    std::string me = LobbyText::lower(c.user);
    // Both point at the stored records: the edits below change them in place, and save is called
    // with the two names afterwards.
    json* theirs = _server.store().find(target);
    json* mine = _server.store().find(me);
    if (!theirs) return _server.error(c, "There's no wendrel called " + target_name + ".");
    if (!mine) return;
    if (target == me) return _server.error(c, "You can't add yourself.");
    std::string stored = display(target);
    if (list_has(list_of(*mine, AccountRecord::FRIENDS), target)) return _server.notice(c, stored + " is already your friend.");
    if (list_of(*mine, AccountRecord::FRIENDS).size() >= MAX_FRIENDS) return _server.error(c, "Your friends list is full.");
    // The other side has already asked, so this request counts as accepting theirs. It stands
    // before the limits on open requests, which therefore cannot block it.
    if (list_has(list_of(*mine, AccountRecord::INCOMING), target)) return _answer_request(c, target, true);
    // A repeated request skips the limits and the save, yet the sender still gets the notice and a
    // fresh list.
    bool asked_before = list_has(list_of(*mine, AccountRecord::OUTGOING), target);
    if (!asked_before) {
        if (list_of(*mine, AccountRecord::OUTGOING).size() >= _server.config().friend_requests_out_max)
            return _server.error(c, "You have too many open friend requests.");
        if (list_of(*theirs, AccountRecord::INCOMING).size() >= _server.config().friend_requests_in_max)
            return _server.error(c, stored + " has too many open friend requests.");
        // A request is two halves, outgoing here and incoming there; _answer_request and
        // on_friend_remove clear both.
        list_add(*mine, AccountRecord::OUTGOING, target);
        list_add(*theirs, AccountRecord::INCOMING, me);
        _server.save(&c, {me, target});
    }
    _server.notice(c, "Friend request sent to " + stored + ".");
    send_friends(c);
    // An open request is announced once, not at every repeat.
    if (Client* other = _server.client_of(target); other && !asked_before) {
        _server.notice(*other, c.user + " wants to be your friend.");
        send_friends(*other);
    }
}

void LobbySocial::_answer_request(Client& c, const std::string& asker, bool accept) {
    std::string me = LobbyText::lower(c.user);
    json* theirs = _server.store().find(asker);
    json* mine = _server.store().find(me);
    if (!theirs || !mine) return;
    // One half of the request is enough to settle it. With neither half nothing happens; otherwise
    // an accept would make a friend of someone who had not asked.
    if (!list_has(list_of(*mine, AccountRecord::INCOMING), asker) && !list_has(list_of(*theirs, AccountRecord::OUTGOING), me)) return;
    // The cap holds on both sides, not only for the one who asks; a refused
    // accept leaves the request open.
    if (accept && list_of(*mine, AccountRecord::FRIENDS).size() >= MAX_FRIENDS) return _server.error(c, "Your friends list is full.");
    if (accept && list_of(*theirs, AccountRecord::FRIENDS).size() >= MAX_FRIENDS)
        return _server.error(c, display(asker) + "'s friends list is full.");
    list_remove(*mine, AccountRecord::INCOMING, asker);
    list_remove(*theirs, AccountRecord::OUTGOING, me);
    // Both may have asked each other; settle both directions.
    list_remove(*mine, AccountRecord::OUTGOING, asker);
    list_remove(*theirs, AccountRecord::INCOMING, me);
    if (accept) {
        list_add(*mine, AccountRecord::FRIENDS, asker);
        list_add(*theirs, AccountRecord::FRIENDS, me);
    }
    _server.save(&c, {me, asker});
    send_friends(c);
    if (Client* other = _server.client_of(asker)) {
        // A refused asker gets no notice, but the list sent next no longer shows the request.
        if (accept) _server.notice(*other, c.user + " accepted your friend request.");
        send_friends(*other);
    }
}

void LobbySocial::on_friend_respond(Client& c, const json& msg) {
    std::string asker = LobbyText::lower(LobbyText::strip(LobbyJson::text_of(msg, "user")));
    _answer_request(c, asker, LobbyJson::flag_of(msg, "accept"));
}

// Ends a friendship, withdraws a request or drops a received one alike, since the name leaves all
// three lists on both sides.
void LobbySocial::on_friend_remove(Client& c, const json& msg) {
    std::string other_name = LobbyText::lower(LobbyText::strip(LobbyJson::text_of(msg, "user")));
    std::string me = LobbyText::lower(c.user);
    json* mine = _server.store().find(me);
    if (!mine) return;
    for (const char* key : {AccountRecord::FRIENDS, AccountRecord::INCOMING, AccountRecord::OUTGOING}) list_remove(*mine, key, other_name);
    std::vector<std::string> changed = {me};
    // A name with no account is still cleared from the caller's lists. The caller's own name is
    // left out here, so it is not processed and saved twice.
    if (json* theirs = _server.store().find(other_name); theirs && other_name != me) {
        for (const char* key : {AccountRecord::FRIENDS, AccountRecord::INCOMING, AccountRecord::OUTGOING}) list_remove(*theirs, key, me);
        changed.push_back(other_name);
    }
    _server.save(&c, changed);
    send_friends(c);
    if (Client* other = _server.client_of(other_name); other && other != &c) send_friends(*other);
}

// Builds a new object from known keys instead of editing what was sent, so anything else is
// dropped. If "original" is sent with just a robe, the other five parts become -1; if it is not an
// object, it stays empty. A bad colour is left out.
json LobbySocial::clean_outfit(const json& outfit) {
    json original = json::object();
    auto sent = outfit.find("original");
    if (sent != outfit.end() && sent->is_object()) {
        for (const char* part : OUTFIT_PARTS) {
            auto it = sent->find(part);
            original[part] = it == sent->end() ? -1 : LobbyJson::clamp_number(*it, -1, -1, 255);
        }
    }
    json clean = {{"original", original}};
    for (const char* key : OUTFIT_COLOURS) {
        auto it = outfit.find(key);
        if (it != outfit.end() && is_hex6(*it)) clean[key] = *it;
    }
    return clean;
}

void LobbySocial::on_set_outfit(Client& c, const json& msg) {
    auto it = msg.find("outfit");
    if (it == msg.end() || !it->is_object()) return;
    std::string me = LobbyText::lower(c.user);
    json* acc = _server.store().find(me);
    if (!acc) return;
    json clean = clean_outfit(*it);
    auto pending = _pending_outfits.find(me);
    if (pending != _pending_outfits.end()) {
        // Replaces the outfit but keeps the due time of the first change, so a player who keeps
        // changing cannot put off the write for ever.
        pending->second.outfit = std::move(clean);
        return;
    }
    if (acc->contains(AccountRecord::OUTFIT) && (*acc)[AccountRecord::OUTFIT] == clean) return;
    _pending_outfits[me] = {std::move(clean), std::chrono::steady_clock::now() + _server.config().coalesced_save_delay};
}

void LobbySocial::flush_outfits(bool all) {
    if (_pending_outfits.empty()) return;
    auto now = std::chrono::steady_clock::now();
    std::vector<std::string> changed;
    for (auto it = _pending_outfits.begin(); it != _pending_outfits.end();) {
        if (!all && it->second.due > now) {
            ++it;
            continue;
        }
        json* acc = _server.store().find(it->first);
        // Compared again at write time: changes from A to B and back to A within the delay end as
        // stored, and cost no save or announcement. The entry is dropped as well if the account is
        // gone.
        if (acc && !(acc->contains(AccountRecord::OUTFIT) && (*acc)[AccountRecord::OUTFIT] == it->second.outfit)) {
            (*acc)[AccountRecord::OUTFIT] = std::move(it->second.outfit);
            changed.push_back(it->first);
        }
        it = _pending_outfits.erase(it);
    }
    if (changed.empty()) return;
    // On disk before anyone, the sender included, is shown the new outfit.
    for (const std::string& name : changed) _server.save(_server.client_of(name), {name});
    broadcast_online();
    for (const std::string& name : changed) push_friends_of(name);
}

// The built-in item is returned when the file is missing, unreadable or not an array; an empty
// array gives an empty list.
json LobbySocial::load_news() {
    json fallback = json::array(
        {{{"title", "Welcome to Qel!"}, {"body", "Find a ranked match on the Play tab, or host your own game."}, {"date", ""}}});
    std::filesystem::path path = _server.store().data_dir() / "news.json";
    if (!Files::exists(path)) return fallback;
    std::optional<std::string> text = Files::read(path, NEWS_FILE_MAX);
    if (!text) return fallback;  // the reason is logged by the reader
    json all = LobbyJson::parse(*text);
    if (!all.is_array()) return fallback;
    json items = json::array();
    // NEWS_MAX limits the positions looked at, not the items kept: with one entry among the first
    // eight that is no object, seven are returned.
    for (size_t i = 0; i < all.size() && i < NEWS_MAX; ++i) {
        const json& entry = all[i];
        if (!entry.is_object()) continue;
        items.push_back({{"title", LobbyText::first(LobbyJson::text_of(entry, "title"), 80)},
                         {"body", LobbyText::first(LobbyJson::text_of(entry, "body"), 300)},
                         {"date", LobbyText::first(LobbyJson::text_of(entry, "date"), 20)}});
    }
    return items;
}

}  // namespace qel
