/*
 * Turns the lobby client's signals into chat lines and people rows, leaving out names on the
 * player's ignore list. The constructor makes both sections, replays the chat the lobby already
 * holds, then connects to its signals. Chat entries and notices all end in _add_line, which caps
 * the log, while presence and friend changes rebuild the people list. The ignore list is static:
 * one cached copy, loaded from the settings file on first use, serves every dock.
 */
#include "menu/SocialDock.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "menu/HubLists.h"
#include "menu/MenuPortraits.h"
#include "online/LobbyClient.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "progression/WendrelPortrait.h"
#include "ui/Chevron.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

using json = nlohmann::json;

// An unset optional means the file has not been read yet; an empty vector means it was read, or
// tried, and gave no names.
std::optional<std::vector<std::string>>& cache() {
    static std::optional<std::vector<std::string>> names;
    return names;
}

// Works byte by byte. The lambda takes unsigned char because tolower is undefined for negative
// values other than EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

// The reference points into the cache, so set_ignored changes what it shows and forget_cache
// leaves it dangling. Copy the list to keep it.
const std::vector<std::string>& SocialDock::ignored() {
    auto& names = cache();
    if (names) return *names;
    // Marks the cache as filled before the file is opened, so a failed load also counts as an
    // empty list and the file is not tried again on every chat line.
    names.emplace();
    ConfigFile cfg;
    if (!cfg.load(UserPaths::user_path("settings.cfg"))) return *names;
    json list = cfg.get_json("social", "ignored", json::array());
    if (!list.is_array()) {
        Log::warn("SOCIAL ", "the ignore list in settings.cfg is not a list; ignoring nobody");
        return *names;
    }
    for (const json& n : list) {
        // Entries that are not strings, are empty or exceed 64 bytes are skipped one by one
        // without losing the rest. The byte limit is the same one set_ignored applies.
        if (n.is_string() && !n.get<std::string>().empty() && n.get<std::string>().size() <= 64) names->push_back(n);
        if (names->size() >= 1000) break;
    }
    return *names;
}

// Case does not matter: with "Bob" on the list, "BOB" is ignored too.
bool SocialDock::is_ignored(const std::string& name) {
    std::string want = lower(name);
    for (const std::string& n : ignored()) {
        if (lower(n) == want) return true;
    }
    return false;
}

// Returns true only when the list changed and was saved. A name already in the wanted state gives
// false, just as a bad name or a failed write does. An open dock is not told: the people list
// follows at its next refresh_people, and chat lines already shown stay.
bool SocialDock::set_ignored(const std::string& name, bool on) {
    if (name.empty() || name.size() > 64 || is_ignored(name) == on) return false;
    std::vector<std::string> next = ignored();
    if (on) next.push_back(name);
    else std::erase_if(next, [&](const std::string& n) { return lower(n) == lower(name); });
    // The file is written first and the cache replaced only on success, so a failed save leaves
    // the old list in force.
    bool saved = ConfigFile::edit(UserPaths::user_path("settings.cfg"),
                                  [&](ConfigFile& cfg) { cfg.set_json("social", "ignored", json(next)); });
    if (!saved) return false;
    cache() = next;
    return true;
}

void SocialDock::forget_cache() { cache().reset(); }

SocialDock::SocialDock(LobbyClient& lobby) : _lobby(lobby) {
    set_name("SocialDock");
    add_theme_constant_override("separation", MenuKit::ROW_GAP);
    VBoxContainer* chat = _section("Chat");
    _log = chat->add(std::make_unique<VBoxContainer>());
    _input = chat->add(UiKit::field(PLACEHOLDER));
    _input->set_tooltip_text("Say something to everyone, or /w name message to whisper");
    _input->text_submitted.connect(this, [this](const std::string& line) { send_line(line); });
    _people_box = _section("Online");
    // Replayed through the same handler as live chat, so the ignore list and the line cap apply.
    // It has to come after _log is made, since _add_line writes to it.
    for (const json& entry : _lobby.chat) _on_chat(entry);
    _chat_slot = _lobby.chat_received.connect(this, &SocialDock::_on_chat);
    _notice_slot = _lobby.notice.connect(this, &SocialDock::_on_notice);
    _online_slot = _lobby.online_changed.connect(this, &SocialDock::refresh_people);
    _friends_slot = _lobby.friends_changed.connect(this, &SocialDock::refresh_people);
    refresh_people();
}

SocialDock::~SocialDock() = default;

VBoxContainer* SocialDock::_section(const std::string& title) {
    auto* head = add(std::make_unique<HBoxContainer>());
    head->set_name(title + "Section");
    head->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    // Starts open, to agree with the body, which starts out visible.
    auto* chevron = head->add(std::make_unique<Chevron>(true, 10));
    auto* toggle = head->add(UiKit::button(title, 15));
    toggle->set_flat(true);
    toggle->set_text_alignment(HAlign::LEFT);
    toggle->set_h_size_flags(SizeFlags::EXPAND_FILL);
    auto* body = add(std::make_unique<VBoxContainer>());
    body->set_name(title);
    body->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    toggle->pressed.connect(this, [chevron, body] {
        body->set_visible(!body->is_visible());
        // Taken from the body's visibility after the flip, so the chevron cannot get out of step
        // with it.
        chevron->set_open(body->is_visible());
    });
    return body;
}

// Adds nothing to the log itself; a sent line shows up only if the lobby reports it through
// chat_received.
void SocialDock::send_line(const std::string& line) {
    if (line.empty()) return;
    _lobby.send_chat(line);
    if (_input) _input->set_text("");
}

void SocialDock::_add_line(const std::string& text) {
    _lines.push_back(text);
    // Long lines wrap inside the dock instead of widening it.
    _log->add(UiKit::label(text, 14))->set_autowrap(AutowrapMode::WORD);
    while (_lines.size() > LINES_SHOWN) {
        _lines.erase(_lines.begin());
        if (!_log->children().empty()) _log->children().front()->free_now();
    }
}

void SocialDock::_on_chat(const json& entry) {
    std::string from = entry.value("from", std::string());
    // Comes before the system test, so a system entry that carries an ignored name is dropped as
    // well.
    if (!from.empty() && is_ignored(from)) return;
    std::string text = HubLists::plain(entry.value("text", std::string()), 400);
    if (entry.value("system", false) || from.empty()) return _add_line(text);
    if (entry.value("whisper", false)) {
        std::string to = entry.value("to", std::string());
        // Decides the direction of a whisper. For user "Ann", an entry from "ann" to "Bob" with
        // text "hi" reads "to Bob: hi"; for any other user it reads "from ann: hi".
        bool mine = lower(from) == lower(_lobby.user);
        return _add_line(mine ? "to " + HubLists::plain(to, 32) + ": " + text
                              : "from " + HubLists::plain(from, 32) + ": " + text);
    }
    _add_line(HubLists::plain(from, 32) + ": " + text);
}

void SocialDock::_on_notice(const std::string& text) { _add_line(HubLists::plain(text, 2000)); }

// Clears _people and the rows together and fills them in the same loop, so people_shown() matches
// the screen. Rows past PEOPLE_SHOWN are dropped, so the order HubLists::people returns decides
// who is left out.
void SocialDock::refresh_people() {
    std::vector<PersonRow> rows = HubLists::people(_lobby.online, _lobby.friends, ignored());
    _people.clear();
    while (!_people_box->children().empty()) _people_box->children().back()->free_now();
    for (const PersonRow& r : rows) {
        if (_people.size() >= PEOPLE_SHOWN) break;
        // A friend Ann with status "away" reads "* Ann  (away)"; with no status the brackets are
        // left out.
        std::string line = (r.is_friend ? "* " : "") + r.name + (r.status.empty() ? "" : "  (" + r.status + ")");
        _people.push_back(line);
        auto* row = _people_box->add(std::make_unique<HBoxContainer>());
        row->add(MenuPortraits::portrait(r.outfit, r.rating, r.games));
        auto* name = row->add(UiKit::label(line, 14));
        name->set_h_size_flags(SizeFlags::EXPAND_FILL);
        name->set_v_size_flags(SizeFlags::SHRINK_CENTER);
        name->set_overrun(OverrunBehavior::ELLIPSIS);
    }
}

}  // namespace qel
