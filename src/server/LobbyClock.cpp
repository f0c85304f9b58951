/*
 * Reads the system clock anew on each call; localtime_r and gmtime_r fill a local struct, so calls
 * share no buffer.
 */
#include "server/LobbyClock.h"

#include <chrono>
#include <ctime>

namespace qel {

std::string LobbyClock::now_hhmm() {
    std::time_t t = std::time(nullptr);
    std::tm parts{};
    localtime_r(&t, &parts);
    char buf[8];
    std::strftime(buf, sizeof buf, "%H:%M", &parts);
    return buf;
}

std::string LobbyClock::utc_stamp() {
    std::time_t t = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &parts);
    return buf;
}

double LobbyClock::unix_now() {
    using namespace std::chrono;
    // Fractional seconds, which can jump either way when the system clock is set.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qel
