#pragma once
// Salts, session tokens and run seeds come from the system's secure
// generator. The platform reports a failing generator with empty bytes; the
// server cannot go on safely without one, so it stops instead of handing out
// empty salts or predictable tokens.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

class SecureRandom {
public:
    static std::vector<uint8_t> bytes(size_t count);
};

}  // namespace qel
