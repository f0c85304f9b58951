#pragma once
// The match's side of the in-match chat: where a typed line goes, and how a
// line that arrives is named. A line is named by the peer that sent it, as
// the connection layer wrote it, never by anything inside the call, so no
// one can speak under another player's name. The overlay that shows lines
// is this machine's (none: lines go nowhere).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/Color.h"

namespace qel {

class Game;

class MatchChat {
public:
    using LineView = std::function<void(const std::string& sender, const std::string& text, Color colour)>;
    using SystemView = std::function<void(const std::string& text)>;

    explicit MatchChat(Game& game) : _game(game) {}

    // A chat line as shown: trimmed, plain text, at most MAX bytes; "" is dropped.
    static constexpr size_t MAX = 200;
    static std::string clean_line(const std::string& text);

    // A line to show (sender, text, the sender's colour), and a system line.
    void set_line_view(LineView view) { _line_view = std::move(view); }
    void set_system_view(SystemView view) { _system_view = std::move(view); }
    // The lobby's side: whether this machine is logged in, and a line for its chat.
    void set_lobby_login(std::function<bool()> logged_in) { _lobby_logged_in = std::move(logged_in); }
    void set_lobby_send(std::function<void(const std::string& line)> send) { _lobby_send = std::move(send); }

    // A typed line: to the lobby (a "/" command while logged in, or anything
    // in the offline sandbox), else to every machine of the match, this one too.
    void send(const std::string& text);
    // A line that arrived (sender 0: this machine); named by the seat or roster of the sending peer.
    void receive(int64_t sender, const std::string& message);
    // The first existing wendrel whose player name matches (ignoring case); else the default chat colour.
    Color colour_of(const std::string& sender) const;
    // A system line for the chat (also logged).
    void system_line(const std::string& text);

private:
    std::string _sender_name(int64_t sender) const;

    Game& _game;
    LineView _line_view;
    SystemView _system_view;
    std::function<bool()> _lobby_logged_in;
    std::function<void(const std::string&)> _lobby_send;
};

}  // namespace qel
