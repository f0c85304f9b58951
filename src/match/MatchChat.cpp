/*
 * Cleans chat text, decides where a typed line goes, and names and colours the lines that are
 * shown. A typed line either goes to the lobby callback or is sent over an open connection and
 * then handed to receive as sender 0, so local and remote lines share one path for naming,
 * recording and display. The callbacks may be unset, and each is tested before it is called.
 */
#include "match/MatchChat.h"

#include <algorithm>
#include <cctype>

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr Color CHAT_DEFAULT_COLOUR{1.0f, 0.8f, 0.4f};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// UTF-8 bytes can be in a plain char.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string MatchChat::clean_line(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    std::string out;
    for (size_t i = a; i < b; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        // Plain text only: control characters become spaces.
        out.push_back(ch < 0x20 || ch == 0x7f ? ' ' : static_cast<char>(ch));
    }
    // With 201 or more bytes, out[200] exists and is the first byte to drop. If it continues a
    // character that began at 199, cut moves back to 199 and the whole character goes.
    if (out.size() > MAX) {
        size_t cut = MAX;
        // Never cut inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

void MatchChat::send(const std::string& text) {
    const std::string line = clean_line(text);
    if (line.empty()) return;
    // An unset login callback counts as logged out, so a "/" line then goes on like ordinary text.
    const bool logged_in = _lobby_logged_in && _lobby_logged_in();
    if (line[0] == '/' && logged_in) {
        if (_lobby_send) _lobby_send(line);
        return;
    }
    if (!_game.online() && GameSettings::flag_of(_game.setup().settings, "sandbox", false)) {
        if (_lobby_send) _lobby_send(line);
        return;
    }
    if (_game.online() && _game.ports().connection && _game.ports().connection->open())
        _game.ports().connection->send_call(0, "net_game_chat", nlohmann::json::array({line}));
    // Runs even without an open connection, so an offline line still shows on this machine.
    receive(0, line);
}

std::string MatchChat::_sender_name(int64_t sender) const {
    const Game& g = _game;
    const int64_t mine = g._my_peer();
    // Offline only sender 0 is this machine; a peer id is compared only online.
    if (sender == 0 || (g.online() && sender == mine)) {
        if (!g.watching() && g.local_seat() >= 0 && g.local_seat() < g.seat_count())
            return g.player_name(g.local_seat());
        const std::string name = g.ports().connection ? g.ports().connection->local_name() : std::string();
        // A watcher's seat can be negative, so it is raised to 0 before it serves as the last
        // resort for a name.
        return name.empty() ? g.player_name(std::max(0, g.local_seat())) : name;
    }
    // Seats come before the roster, and the roster before spectators; the first match names the
    // line.
    for (const auto& [seat, peer] : g.seating().peers())
        if (peer == sender && seat >= 0 && seat < g.seat_count()) return g.player_name(seat);
    if (g.ports().connection) {
        const nlohmann::json roster = g.ports().connection->roster();
        if (roster.is_array())
            for (const auto& r : roster)
                if (r.is_object() && GameSettings::int_of(r, "peer", 0) == sender && r.contains("name") &&
                    r["name"].is_string())
                    return r["name"].get<std::string>();
        const std::string watcher = g.ports().connection->spectator_name(sender);
        if (!watcher.empty()) return watcher;
    }
    return "Someone";
}

void MatchChat::receive(int64_t sender, const std::string& message) {
    // Text from another peer has not passed this machine's clean_line, so it is cleaned here too.
    const std::string line = clean_line(message);
    if (line.empty()) return;
    const std::string name = _sender_name(sender);
    _game._record("chat", nlohmann::json::array({name, line}));
    if (_line_view) _line_view(name, line, colour_of(name));
}

// Matches by name, not by seat: of two seats with the same name, the lower one gives the colour.
Color MatchChat::colour_of(const std::string& sender) const {
    const std::string want = lower(sender);
    for (int s = 0; s < _game.seat_count(); ++s) {
        const Player* p = _game.player(s);
        if (p && lower(_game.player_name(s)) == want) return p->player_color;
    }
    return CHAT_DEFAULT_COLOUR;
}

void MatchChat::system_line(const std::string& text) {
    Log::info(text);
    if (_system_view) _system_view(text);
}

}  // namespace qel
