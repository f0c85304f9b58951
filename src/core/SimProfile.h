#pragma once
// The simulation profiler as the core sees it: whether it runs, and adding
// the time since a start mark under a label. The match controller installs
// its profiler (developer builds, QEL_PROFILE); with none installed every
// call is a cheap no-op. Labels that begin with two blanks count as time
// spent inside other entries. Timing never feeds back into the simulation.

#include <cstdint>
#include <string_view>

namespace qel {

class SimProfile {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual bool on() const = 0;
        virtual void add(std::string_view label, int64_t since_usec) = 0;
    };

    static void install(Sink* sink) { _sink = sink; }
    static Sink* sink() { return _sink; }
    static bool on() { return _sink != nullptr && _sink->on(); }
    // Microseconds of a monotonic clock: the start mark handed to add.
    static int64_t now_usec();
    static void add(std::string_view label, int64_t since_usec) {
        if (on()) _sink->add(label, since_usec);
    }

private:
    static inline Sink* _sink = nullptr;
};

}  // namespace qel
