#include "progression/DraftSource.h"

namespace qel {

int DraftSource::listen_changed(std::function<void()> fn) {
    const int id = _next_listener++;
    _changed[id] = std::move(fn);
    return id;
}

void DraftSource::forget_changed(int id) { _changed.erase(id); }

void DraftSource::emit_changed() {
    // A listener may forget itself or others while being told.
    std::vector<int> ids;
    for (const auto& [id, fn] : _changed) ids.push_back(id);
    for (int id : ids)
        if (auto it = _changed.find(id); it != _changed.end() && it->second) it->second();
}

}  // namespace qel
