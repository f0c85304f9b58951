// The match's side of the in-match chat: where a typed line goes, and how a
// line that arrives is named. A line is named by the peer that sent it, as
// the connection layer wrote it, never by anything inside the call, so no
// one can speak under another player's name.

#include <algorithm>
#include <cctype>

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Given to a line whose name matches no seat, such as a spectator's or one from "Someone".
constexpr Color CHAT_DEFAULT_COLOUR{1.0f, 0.8f, 0.4f};

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

void Game::send_chat(const std::string& text) {
    const std::string line = clean_chat_line(text);
    if (line.empty()) return;
    const bool logged_in = lobby_logged_in && lobby_logged_in();
    // A slash line is a command only while logged in. Otherwise "/hello" falls through and is
    // handled as ordinary chat.
    if (line[0] == '/' && logged_in) {
        if (lobby_chat) lobby_chat(line);
        return;
    }
    // In an offline sandbox every line that gets this far goes to the lobby, slash or not, and
    // none is recorded or shown from here.
    if (!online && GameSettings::flag_of(game_settings_record, "sandbox", false)) {
        if (lobby_chat) lobby_chat(line);
        return;
    }
    if (online && connection && connection->open())
        connection->send_call(0, "net_game_chat", nlohmann::json::array({line}));
    // The sender's own copy is shown directly, under peer 0, which _chat_sender_name reads as the
    // local player. It appears even when the connection is closed.
    net_game_chat(0, line);
}

std::string Game::_chat_sender_name(int64_t sender) const {
    const int64_t mine = _my_peer();
    if (sender == 0 || (online && sender == mine)) {
        if (!watching && local_player_id >= 0 && local_player_id < seat_count()) return player_name(local_player_id);
        const std::string name = connection ? connection->local_name() : std::string();
        return name.empty() ? player_name(std::max(0, local_player_id)) : name;
    }
    // Seats are tried first, then the roster, then the spectators, so a seated peer gets its match
    // name even if the roster holds another.
    for (const auto& [seat, peer] : player_to_peer)
        if (peer == sender && seat >= 0 && seat < seat_count()) return player_name(seat);
    if (connection) {
        const nlohmann::json roster = connection->roster();
        // Entries of the wrong shape are skipped. The default peer 0 matches nobody, since sender
        // 0 has already returned above.
        if (roster.is_array())
            for (const auto& r : roster)
                if (r.is_object() && GameSettings::int_of(r, "peer", 0) == sender && r.contains("name") &&
                    r["name"].is_string())
                    return r["name"].get<std::string>();
        const std::string watcher = connection->spectator_name(sender);
        if (!watcher.empty()) return watcher;
    }
    return "Someone";
}

void Game::net_game_chat(int64_t sender, const std::string& message) {
    // Cleaned again because an arriving line need not have passed through send_chat on this side.
    const std::string line = clean_chat_line(message);
    if (line.empty()) return;
    const std::string name = _chat_sender_name(sender);
    _record("chat", nlohmann::json::array({name, line}));
    if (chat_line) chat_line(name, line, chat_colour(name));
}

// Finds the seat by name, ignoring case. If two seats share a name, the lower seat's colour is
// used.
Color Game::chat_colour(const std::string& sender) const {
    const std::string want = lower(sender);
    for (int s = 0; s < seat_count(); ++s) {
        const Player* p = player(s);
        if (p && lower(player_name(s)) == want) return p->player_color;
    }
    return CHAT_DEFAULT_COLOUR;
}

void Game::_chat_system_line(const std::string& text) {
    Log::info(text);
    if (chat_system) chat_system(text);
}

}  // namespace qel
