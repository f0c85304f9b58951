#include "server/QueuePairing.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace qel {

namespace {

using Places = std::vector<size_t>;  // queue places, ascending

// The first place after `after` in a sorted list, or npos.
size_t first_after(const Places& places, size_t after) {
    auto it = std::upper_bound(places.begin(), places.end(), after);
    return it == places.end() ? std::numeric_limits<size_t>::max() : *it;
}

struct Group {
    std::vector<size_t> members;  // queue places, ascending
    // Rating to queue places, all and patient only.
    std::map<int64_t, Places> by_rating;
    std::map<int64_t, Places> patient_by_rating;
};

}  // namespace

std::optional<std::pair<size_t, size_t>> QueuePairing::best(const std::vector<Entry>& queue, double now,
                                                            int64_t close_gap, double widen_seconds) {
    constexpr size_t NONE = std::numeric_limits<size_t>::max();
    std::map<std::tuple<std::string, int64_t, std::string>, Group> groups;
    std::vector<bool> patient(queue.size(), false);
    for (size_t i = 0; i < queue.size(); ++i) {
        const Entry& e = queue[i];
        if (!e.present) continue;
        // A pair is patient when the earlier-joined of the two has waited long
        // enough; that holds exactly when one of them has.
        patient[i] = now - e.queued_at >= widen_seconds;
        Group& g = groups[{e.build, e.turn_time, e.mode}];
        g.members.push_back(i);
        g.by_rating[e.rating].push_back(i);
        if (patient[i]) g.patient_by_rating[e.rating].push_back(i);
    }

    // The smallest candidate gap of every group.
    std::optional<int64_t> best_gap;
    std::vector<std::pair<Group*, int64_t>> gaps;
    for (auto& [key, g] : groups) {
        (void)key;
        if (g.members.size() < 2) continue;
        std::vector<std::pair<int64_t, size_t>> sorted;
        sorted.reserve(g.members.size());
        for (size_t i : g.members) sorted.push_back({queue[i].rating, i});
        std::sort(sorted.begin(), sorted.end());
        int64_t smallest = std::numeric_limits<int64_t>::max();
        for (size_t k = 1; k < sorted.size(); ++k) smallest = std::min(smallest, sorted[k].first - sorted[k - 1].first);
        std::optional<int64_t> gap;
        if (smallest <= close_gap) {
            gap = smallest;
        } else {
            // Only pairs with a patient player stand; a patient player's
            // nearest partner is a neighbour in rating order.
            for (size_t k = 0; k < sorted.size(); ++k) {
                if (!patient[sorted[k].second]) continue;
                if (k > 0) gap = std::min(gap.value_or(sorted[k].first - sorted[k - 1].first), sorted[k].first - sorted[k - 1].first);
                if (k + 1 < sorted.size())
                    gap = std::min(gap.value_or(sorted[k + 1].first - sorted[k].first), sorted[k + 1].first - sorted[k].first);
            }
        }
        if (!gap) continue;
        gaps.push_back({&g, *gap});
        if (!best_gap || *gap < *best_gap) best_gap = gap;
    }
    if (!best_gap) return std::nullopt;

    // The first pair in queue order with that gap, over the groups that reach it.
    std::optional<std::pair<size_t, size_t>> found;
    for (auto& [g, gap] : gaps) {
        if (gap != *best_gap) continue;
        bool need_patience = gap > close_gap;
        for (size_t i : g->members) {
            if (found && i > found->first) break;
            int64_t r = queue[i].rating;
            size_t j = NONE;
            for (int64_t partner : {r - gap, r + gap}) {
                const auto& index = need_patience && !patient[i] ? g->patient_by_rating : g->by_rating;
                auto it = index.find(partner);
                if (it != index.end()) j = std::min(j, first_after(it->second, i));
            }
            if (j == NONE) continue;
            if (!found || std::make_pair(i, j) < *found) found = std::make_pair(i, j);
            break;
        }
    }
    return found;
}

}  // namespace qel
