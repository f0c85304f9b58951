/*
 * Reads the lag setting and simulates a slow link with it. LaggedPeer takes events from the peer
 * it wraps, gives each a due time and hands it out on the first poll() at or after that time.
 * Delay is therefore added on the receiving side only, and its precision depends on how often
 * poll() is called.
 */
#include "platform/net/NetLag.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

std::optional<NetLagConfig> NetLag::parse(const std::string& text) {
    double v[4] = {0, 0, 0, 0};
    size_t n = 0, at = 0;
    bool ok = !text.empty() && text.size() <= 64;
    // Takes one field per turn: "80,20,0" fills three values and leaves the loss at 0. A trailing
    // comma makes one more, empty field, which is refused.
    while (ok && at <= text.size() && n < 5) {
        const size_t comma = text.find(',', at);
        const std::string field = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        const double d = std::strtod(field.c_str(), &end);
        // Written as !(d >= 0.0) so that NaN fails too; an infinite value is caught by the upper
        // bounds below.
        if (field.empty() || !end || *end != '\0' || !(d >= 0.0) || n >= 4) {
            ok = false;
            break;
        }
        v[n++] = d;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    ok = ok && n >= 3 && v[0] <= NetLag::MAX_MS && v[1] <= NetLag::MAX_MS && v[2] <= NetLag::MAX_MS && v[3] <= 100.0;
    if (!ok) {
        Log::error("The network lag switch must be \"base,jitter,spike\" in ms with an optional loss in percent; \"",
                   text.substr(0, 64), "\" ignored");
        return std::nullopt;
    }
    return NetLagConfig{v[0], v[1], v[2], v[3]};
}

std::optional<NetLagConfig> NetLag::from_env() {
    // Parsed once per process, so a bad setting is logged a single time and later changes to the
    // variable have no effect.
    static const std::optional<NetLagConfig> config = []() -> std::optional<NetLagConfig> {
        const std::string text = Env::dev_get("QEL_NET_LAG");
        if (text.empty()) return std::nullopt;
        return parse(text);
    }();
    return config;
}

LaggedPeer::LaggedPeer(std::unique_ptr<PacketPeer> inner, NetLagConfig config, std::function<double()> now_ms,
                       uint32_t seed)
    : _inner(std::move(inner)), _config(config), _now(std::move(now_ms)), _rng(seed) {}

std::vector<PeerEvent> LaggedPeer::poll() {
    const double now = _now();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (PeerEvent& e : _inner->poll()) {
        double due = now + _config.base_ms + unit(_rng) * _config.jitter_ms;
        // About one event in fifty gets the spike on top of its delay.
        if (_config.spike_ms > 0.0 && unit(_rng) < 0.02) due += _config.spike_ms;
        // Joins, leaves and reliable packets stay in order.
        if (e.kind != PeerEvent::PACKET || e.reliable) {
            // Due times in this queue never go down: if one event is due at 140 and the next draws
            // 110, the next also waits until 140. That is why the loop below need only look at the
            // front.
            due = std::max(due, _last_reliable_due);
            _last_reliable_due = due;
            _reliable.push_back(Waiting{due, std::move(e)});
        } else {
            _unreliable.push_back(Waiting{due, std::move(e)});
        }
    }
    std::vector<PeerEvent> out;
    while (!_reliable.empty() && _reliable.front().due <= now) {
        out.push_back(std::move(_reliable.front().event));
        _reliable.pop_front();
    }
    // Unreliable packets have independent due times, so the whole list is searched and a later
    // packet may overtake an earlier one.
    for (auto it = _unreliable.begin(); it != _unreliable.end();) {
        if (it->due <= now) {
            out.push_back(std::move(it->event));
            it = _unreliable.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

}  // namespace qel
