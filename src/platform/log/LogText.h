#pragma once
// Text from outside (a peer, a file, a command line) made fit for a log line.
// Every outside text goes through clean() before it is logged, so none can
// begin a line of its own ("ranked match 7: ..." after a line break) or steer
// a terminal.

#include <string>
#include <string_view>

namespace qel {

class LogText {
public:
    // Control characters (below 32, DEL, the C1 range and the Unicode line
    // and paragraph separators) become '?'; everything else stays.
    static std::string clean(std::string_view text);
};

}  // namespace qel
