#pragma once
// The in-match spell draft, from the match's side: whether a match drafts,
// making the draft and its screen, holding the first turn and the lockstep
// go until it is done, and giving every seat its drafted book.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class Game;
class MatchDraft;

class DraftPhase {
public:
    using Screen = std::function<void(Game&, MatchDraft&)>;

    explicit DraftPhase(Game& game) : _game(game) {}

    // Shows the draft screen on its own layer; bound by the root where the
    // match is drawn (none: the draft plays without its screen).
    void set_screen(Screen screen) { _screen = std::move(screen); }
    bool has_screen() const { return static_cast<bool>(_screen); }

    // The draft while there is one (a child node of the match named "Draft").
    MatchDraft* node() const { return _node; }
    // The match takes no sample while this holds.
    bool holds_ticks() const;
    // "clash", "arena" or "" (see GameSettings::draft_mode).
    std::string mode() const;
    bool wanted() const;
    void begin();
    // Host online, at the ready barrier: starts a pending draft once; true
    // when the draft holds the go until it is done.
    bool holds_go();
    // Every seat's drafted list becomes its book (without the book rules).
    void finished(const std::vector<std::vector<int64_t>>& lists);

private:
    Game& _game;
    Screen _screen;
    MatchDraft* _node = nullptr;
    bool _started = false;
};

}  // namespace qel
