#pragma once
// The views of a match starting, as a test watches them: each moment calls
// its slot when one is set.

#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "match/MatchViews.h"

namespace qel::test {

class WatchedViews : public MatchViews {
public:
    std::function<void(const Game&)> backdrop;
    std::function<void(Game&, const nlohmann::json&)> picture_replay;
    std::function<void(Game&)> opening;
    std::function<void(Game&)> log_replay;

    void backdrop_changed(const Game& g) override {
        if (backdrop) backdrop(g);
    }
    void picture_replay_begins(Game& g, const nlohmann::json& data) override {
        if (picture_replay) picture_replay(g, data);
    }
    void match_opens(Game& g) override {
        if (opening) opening(g);
    }
    void log_replay_begins(Game& g) override {
        if (log_replay) log_replay(g);
    }
};

// Views that do only `opening` (a get-ready stage under test).
inline std::shared_ptr<WatchedViews> opening_views(std::function<void(Game&)> opening) {
    auto v = std::make_shared<WatchedViews>();
    v->opening = std::move(opening);
    return v;
}

}  // namespace qel::test
