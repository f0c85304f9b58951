#include "match/SlowTickProbe.h"

#include "platform/os/Env.h"

namespace qel {

namespace {

int64_t slow_limit_from_env() {
    static const int64_t limit_ms = Env::dev_integer("QEL_SLOW_TICKS", 0);
    return limit_ms > 0 ? limit_ms * 1000 : 0;
}

}  // namespace

std::optional<int64_t> SlowTickProbe::slow_gap_us(int64_t now_us) {
    if (_limit_us < 0) _limit_us = slow_limit_from_env();
    if (_limit_us == 0) return std::nullopt;
    const int64_t last_us = _last_us;
    _last_us = now_us;
    if (last_us < 0 || now_us - last_us <= _limit_us) return std::nullopt;
    return now_us - last_us;
}

}  // namespace qel
