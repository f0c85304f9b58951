#pragma once
// The match's outbound events of one tick and the views that read them. The
// match appends while it ticks; after the tick (the tree's tick_finished,
// past every deferred call and free) the log hands its events, in the order
// they were appended, to each view in the order the views were attached, and
// empties. A view gets the events const and answers nothing, so what it does
// cannot reach the tick. A log without views keeps nothing, so a match
// without views plays exactly as one with them.

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "match/MatchEvent.h"

namespace qel {

class MatchEventView {
public:
    virtual ~MatchEventView() = default;
    // The tick's events in order; a view visits each with a visitor that
    // satisfies handles_every_match_event.
    virtual void drain(std::span<const MatchEvent> events) = 0;
};

class MatchEventLog {
public:
    // A tick that appends more than this is broken; the rest is dropped with
    // one logged line per drain.
    static constexpr std::size_t MAX_EVENTS = std::size_t{1} << 16;

    // Attaching a view twice attaches it once.
    void attach(std::shared_ptr<MatchEventView> view);
    void detach(const MatchEventView* view);
    bool has_views() const { return !_views.empty(); }
    std::size_t view_count() const { return _views.size(); }
    const std::vector<std::shared_ptr<MatchEventView>>& views() const { return _views; }

    // Kept only while a view listens.
    void add(MatchEvent event);
    template <class Kind>
    void add(Kind kind) {
        if (_views.empty()) return;
        add(MatchEvent(std::move(kind)));
    }

    std::span<const MatchEvent> pending() const { return _events; }
    std::size_t dropped() const { return _dropped; }

    // Every view reads the events, then the log is empty. Events a view's
    // drain appends wait for the next drain.
    void drain();

private:
    std::vector<std::shared_ptr<MatchEventView>> _views;
    std::vector<MatchEvent> _events;
    std::size_t _dropped = 0;
    // Buffers a drain hands back for the next one.
    std::vector<MatchEvent> _spare_events;
    std::vector<std::shared_ptr<MatchEventView>> _spare_views;
};

}  // namespace qel
