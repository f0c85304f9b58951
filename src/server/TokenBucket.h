#pragma once
// A token bucket on the steady clock: holds up to `burst` tokens and gains
// `rate` a second. try_take() refuses what the bucket cannot pay; spend()
// always pays and may leave the bucket in debt, which ready() reports until
// the refill has paid it back.

#include <chrono>

namespace qel {

class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket() = default;
    TokenBucket(double rate, double burst) : _rate(rate), _burst(burst), _tokens(burst) {}

    bool try_take(double amount, Clock::time_point now);
    void spend(double amount, Clock::time_point now);
    bool ready(Clock::time_point now);
    // Full again (nothing spent that the refill has not paid back).
    bool full(Clock::time_point now);

private:
    void _refill(Clock::time_point now);

    double _rate = 0.0;
    double _burst = 0.0;
    double _tokens = 0.0;
    Clock::time_point _last{};
};

}  // namespace qel
