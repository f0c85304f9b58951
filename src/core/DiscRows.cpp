#include "core/DiscRows.h"

#include <map>
#include <mutex>

namespace qel {

namespace {

std::mutex g_lock;
std::map<int, std::vector<int>> g_widths;
std::map<int, std::vector<DiscRows::Span>> g_spans;

bool fits(long long x, long long d, long long r) {
    return x * x + d * d - (x > d ? x : d) <= r * r;
}

}  // namespace

// Top half: x grows from 0 while the condition still holds one step further;
// the centre row and the lower half: x shrinks from r while it fails. Both
// walks are monotone, so the whole disc costs O(r).
std::vector<int> DiscRows::_compute(int r) {
    std::vector<int> w(static_cast<size_t>(2 * r + 1), 0);
    long long x = 0;
    for (int t = -r; t < 0; ++t) {
        const long long d = -t;
        while (x < r && fits(x + 1, d, r)) ++x;
        w[static_cast<size_t>(t + r)] = static_cast<int>(x);
    }
    x = r;
    for (int t = 0; t <= r; ++t) {
        while (x > 0 && !fits(x, t, r)) --x;
        w[static_cast<size_t>(t + r)] = static_cast<int>(x);
    }
    return w;
}

const std::vector<int>& DiscRows::half_widths(int r) {
    static const std::vector<int> EMPTY;
    if (r < 0) return EMPTY;
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_widths.find(r);
    if (it != g_widths.end()) return it->second;
    if (r > MAX_CACHED_RADIUS) {
        thread_local std::vector<int> scratch;
        scratch = _compute(r);
        return scratch;
    }
    return g_widths.emplace(r, _compute(r)).first->second;
}

const std::vector<DiscRows::Span>& DiscRows::spans(int r) {
    static const std::vector<Span> EMPTY;
    if (r < 0) return EMPTY;
    const std::vector<int>& w = half_widths(r);
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_spans.find(r);
    if (it != g_spans.end()) return it->second;
    std::vector<Span> s;
    s.reserve(w.size());
    for (int t = -r; t <= r; ++t) {
        const int half = w[static_cast<size_t>(t + r)];
        s.push_back(Span{t, -half, half});
    }
    if (r > MAX_CACHED_RADIUS) {
        thread_local std::vector<Span> scratch;
        scratch = std::move(s);
        return scratch;
    }
    return g_spans.emplace(r, std::move(s)).first->second;
}

}  // namespace qel
