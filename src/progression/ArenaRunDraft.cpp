/*
 * Turns the lobby's run record into the one-seat lists a draft holds, and sends picks back to the
 * lobby. Entering the tree connects to the lobby's change signal and reads the current record at
 * once; later changes go through take(), which accepts a whole record or none of it. choose()
 * itself alters no list: a pick shows once a record carrying it is taken.
 */
#include "progression/ArenaRunDraft.h"

#include "online/LobbyClient.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// A missing key passes as an empty list. A failed read can leave earlier ids in out, so take()
// reads into locals. The range is tested at 64 bits before narrowing: 4095 passes, 4096 fails.
bool read_ids(const nlohmann::json& run, const char* key, size_t cap, int max_id, std::vector<int>& out) {
    out.clear();
    auto it = run.find(key);
    if (it == run.end()) return true;
    if (!it->is_array() || it->size() > cap) return false;
    for (const auto& v : *it) {
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > max_id) return false;
        out.push_back(v.get<int>());
    }
    return true;
}

}  // namespace

ArenaRunDraft::ArenaRunDraft(LobbyClient& lobby) : Node("ArenaRunDraft"), _lobby(lobby) {
    mode = "arena";
    seats = 1;
    chooser = -1;
    picks = {{}};
    offers = {{}};
    kinds = {""};
    bonus = {{}};
    set_process_mode(ProcessMode::ALWAYS);
}

ArenaRunDraft::~ArenaRunDraft() {
    // The connected lambda captures this, so the connection must not outlive the node.
    if (_listening) _lobby.arena_run_changed.disconnect(_listening);
}

void ArenaRunDraft::on_enter_tree() {
    if (!_listening) _listening = _lobby.arena_run_changed.connect([this]() { take(_lobby.arena_run); });
    take(_lobby.arena_run);
}

void ArenaRunDraft::on_exit_tree() {
    if (_listening) _lobby.arena_run_changed.disconnect(_listening);
    _listening = 0;
}

bool ArenaRunDraft::take(const nlohmann::json& run) {
    // Before the lobby has answered (or without a run) the book stays empty.
    if (run.is_null() || (run.is_object() && run.empty())) {
        picks = {{}};
        offers = {{}};
        kinds = {""};
        bonus = {{}};
        done = false;
        emit_changed();
        return true;
    }
    std::vector<int> book, offer, free_spells;
    const bool ok = run.is_object() && read_ids(run, "book", MAX_LIST, MAX_ID, book) &&
                    read_ids(run, "offers", MAX_OFFERS, MAX_ID, offer) &&
                    read_ids(run, "bonus", MAX_LIST, MAX_ID, free_spells) &&
                    (!run.contains("kind") ||
                     (run["kind"].is_string() && run["kind"].get_ref<const std::string&>().size() <= MAX_KIND_NAME)) &&
                    (!run.contains("done") || run["done"].is_boolean());
    if (!ok) {
        Log::warn("Arena run: a malformed run record from the lobby was ignored");
        return false;
    }
    picks = {book};
    offers = {offer};
    kinds = {run.value("kind", std::string())};
    bonus = {free_spells};
    done = run.value("done", false);
    emit_changed();
    return true;
}

void ArenaRunDraft::choose(int seat, int index) {
    if (seat != 0 || done) return;
    // The round is the count of ids already held: with three in the book, the pick goes out as
    // round 3.
    _lobby.arena_pick(static_cast<int>(picks[0].size()), index);
}

std::string ArenaRunDraft::player_name(int seat) const {
    (void)seat;
    return _lobby.user;
}

}  // namespace qel
