#pragma once
// Facts about the machine the program runs on.

#include <cstdint>
#include <string>

namespace qel {

class Device {
public:
    // Processors this process may run on (its affinity mask), at least 1.
    static int processor_count();
    // Physical memory in bytes, lowered to the control group's limit when a
    // container sets one; 0 when unknown.
    static int64_t memory_size();

    // A stable id of this machine: 64 lower-case hex characters. Derived
    // from the system's machine id through a salted SHA-256, so the raw
    // machine id never leaves the machine. Without a usable machine id, a
    // random id kept in "device_id" in `fallback_folder` (made on first use).
    // `machine_id_path` empty means the system's own files. Empty on failure.
    static std::string device_id(const std::string& fallback_folder,
                                 const std::string& machine_id_path = "");

    static std::string os_name() { return "Linux"; }
    static bool is_mobile() { return false; }
    // A developer build (the `dev` preset): the developer switches exist (Env).
    static bool is_developer_build();
};

}  // namespace qel
