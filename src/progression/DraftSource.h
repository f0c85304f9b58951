#pragma once
// What the draft screen reads of a draft: the in-match draft and the ranked
// arena run (drafted on the lobby server) both offer it. The lists are the
// view: ids in pick order, -1 where a spell is hidden from this machine.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "progression/DraftTables.h"

namespace qel {

class DraftSource {
public:
    static constexpr int ROUNDS = DraftTables::ROUNDS;
    static constexpr int GIVEN = DraftTables::GIVEN;

    virtual ~DraftSource() = default;

    std::string mode = "arena";
    int seats = 0;
    std::vector<std::vector<int>> picks;
    std::vector<std::vector<int>> offers;
    std::vector<std::string> kinds;
    std::vector<std::vector<int>> bonus;
    int chooser = -1;
    bool done = false;

    virtual int picks_to_make() const { return DraftTables::PICKS; }
    // Seconds for one pick; 0 or less: no timer.
    virtual double pick_seconds() const = 0;
    // Seconds left for the seat's pick; below 0: no timer.
    virtual double seconds_left(int seat) const = 0;
    virtual void choose(int seat, int index) = 0;

    // --- the match side ---------------------------------------------------------
    virtual bool online() const = 0;
    virtual int local_player_id() const = 0;
    // Computer seats: seat -> level.
    virtual std::map<int, int> bots() const = 0;
    virtual std::string player_name(int seat) const = 0;

    // --- the event `changed`: after every view update and at the end ------------
    int listen_changed(std::function<void()> fn);
    void forget_changed(int id);
    void emit_changed();

private:
    std::map<int, std::function<void()>> _changed;
    int _next_listener = 1;
};

}  // namespace qel
