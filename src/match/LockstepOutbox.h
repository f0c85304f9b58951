#pragma once
// The batch of this machine's own samples being gathered for its peers. The
// acting seat's owner plays its samples at once and sends them in batches of
// at most BATCH_TICKS ticks or BATCH_SECONDS of wall time, as runs of equal
// samples (or one idle range) with the light hash after the batch.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class GameConnection;

class LockstepOutbox {
public:
    static constexpr int BATCH_TICKS = 6;
    static constexpr double BATCH_SECONDS = 0.1;

    // The sample this machine played at `tick`; a new batch starts its wall
    // clock (`now` is read only then).
    template <class Now>
    void add(int64_t tick, nlohmann::json sample, Now&& now) {
        if (_from < 0) {
            _from = tick;
            _started = now();
        }
        _samples.push_back(std::move(sample));
    }
    bool empty() const { return _samples.empty(); }
    // Whether the batch goes now: forced, full, or gathered for long enough
    // (`now` is read only for that last test).
    template <class Now>
    bool due(bool force, Now&& now) const {
        if (_samples.empty()) return false;
        return force || static_cast<int>(_samples.size()) >= BATCH_TICKS || now() - _started >= BATCH_SECONDS;
    }
    // Sends the batch to `dest` with the light hash after it, and starts the next one.
    void send(GameConnection& connection, int64_t dest, int64_t hash);
    int64_t batches_sent() const { return _sent; }

private:
    int64_t _from = -1;
    std::vector<nlohmann::json> _samples;
    double _started = 0.0;
    int64_t _sent = 0;
};

}  // namespace qel
