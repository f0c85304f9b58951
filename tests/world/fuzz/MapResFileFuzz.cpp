// libFuzzer target for the QELMAPRES reader: any bytes must give either a
// set that writes back to the same bytes (up to ignored trailing data) or an
// empty set, without reading out of range.
//
// Built by hand with clang (CMake: -DQEL_FUZZ=ON with clang++, target
// world_mapres_fuzz), for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/world/fuzz/MapResFileFuzz.cpp src/world/MapResFile.cpp src/platform/log/Log.cpp \
//     -o /tmp/mapres_fuzz
//   /tmp/mapres_fuzz -max_total_time=300 -max_len=65536
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"
#include "world/MapResFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        qel::Log::set_console(false);
        return true;
    }();
    (void)quiet;
    const qel::MapResSet set = qel::MapResFile::read(std::span<const uint8_t>(data, size));
    if (set.empty()) return 0;
    const bool three = size >= 10 && data[9] != '1';
    const auto again = qel::MapResFile::write(set, three);
    // The written file is a prefix of the input apart from the tenth magic
    // byte (any value other than '1' means three arrays) and the top byte of
    // each palette colour, which the reader drops.
    if (again.size() > size) std::abort();
    if (!(qel::MapResFile::read(again) == set)) std::abort();
    return 0;
}
