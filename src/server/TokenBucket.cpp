/*
 * Each public call first credits the time since the last refill, then tests or changes the
 * balance.
 */
#include "server/TokenBucket.h"

#include <algorithm>

namespace qel {

void TokenBucket::_refill(Clock::time_point now) {
    if (_last == Clock::time_point{}) _last = now;
    double seconds = std::chrono::duration<double>(now - _last).count();
    if (seconds > 0) {
        // With rate 2 and burst 10, a balance of 9 is 10 after 3 seconds, not 15.
        _tokens = std::min(_burst, _tokens + seconds * _rate);
        _last = now;
    }
}

bool TokenBucket::try_take(double amount, Clock::time_point now) {
    _refill(now);
    if (_tokens < amount) return false;
    _tokens -= amount;
    return true;
}

void TokenBucket::spend(double amount, Clock::time_point now) {
    _refill(now);
    _tokens -= amount;
}

bool TokenBucket::ready(Clock::time_point now) {
    _refill(now);
    return _tokens >= 0.0;
}

bool TokenBucket::full(Clock::time_point now) {
    _refill(now);
    return _tokens >= _burst;
}

}  // namespace qel
