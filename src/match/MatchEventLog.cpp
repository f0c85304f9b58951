#include "match/MatchEventLog.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace qel {

void MatchEventLog::attach(std::shared_ptr<MatchEventView> view) {
    if (!view) return;
    if (std::find(_views.begin(), _views.end(), view) != _views.end()) return;
    _views.push_back(std::move(view));
}

void MatchEventLog::detach(const MatchEventView* view) {
    _views.erase(std::remove_if(_views.begin(), _views.end(), [&](const auto& v) { return v.get() == view; }),
                 _views.end());
}

void MatchEventLog::add(MatchEvent event) {
    if (_views.empty()) return;
    if (_events.size() >= MAX_EVENTS) {
        ++_dropped;
        return;
    }
    _events.push_back(std::move(event));
}

void MatchEventLog::drain() {
    if (_dropped > 0) {
        Log::warn("EVENTS ", _dropped, " match events past ", MAX_EVENTS, " in one tick were dropped");
        _dropped = 0;
    }
    if (_events.empty()) return;
    // The spare buffers keep their room from drain to drain; a drain inside a
    // view's finds them taken and starts from empty ones.
    std::vector<MatchEvent> batch = std::move(_spare_events);
    batch.clear();
    batch.swap(_events);
    // A copy: a view's drain may attach or detach views.
    std::vector<std::shared_ptr<MatchEventView>> views = std::move(_spare_views);
    views.assign(_views.begin(), _views.end());
    for (const std::shared_ptr<MatchEventView>& v : views) v->drain(std::span<const MatchEvent>(batch));
    batch.clear();
    views.clear();
    _spare_events = std::move(batch);
    _spare_views = std::move(views);
}

}  // namespace qel
