#pragma once
// Wall-clock readings of the lobby server: the time of day in chat lines and
// logs, UTC stamps on records and files, and Unix seconds for every limit.

#include <string>

namespace qel {

class LobbyClock {
public:
    // Wall-clock time of day "HH:MM" (local time).
    static std::string now_hhmm();
    // UTC "YYYY-MM-DDTHH:MM:SS".
    static std::string utc_stamp();
    static double unix_now();
};

}  // namespace qel
