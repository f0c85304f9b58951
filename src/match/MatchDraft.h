#pragma once
// The in-match spell draft as the match controller sees it. A match whose
// settings ask for a draft holds its first turn until the draft is done;
// the draft itself lives with the progression code, whose maker the match's
// rules carry. Without one no draft is made and the match plays its own books.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class Game;
class Node;

class MatchDraft {
public:
    virtual ~MatchDraft() = default;
    virtual bool is_done() const = 0;
    // Deals the first offers (the machine that runs the draft only).
    virtual void start() = 0;
    // A draft call from the game connection ("draft_state", "draft_pick", "draft_done").
    virtual void receive(const std::string& call, int64_t sender, const nlohmann::json& args) = 0;
};

}  // namespace qel
