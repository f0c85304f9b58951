#include "server/SecureRandom.h"

#include <cstdlib>

#include "platform/crypto/Crypto.h"

namespace qel {

std::vector<uint8_t> SecureRandom::bytes(size_t count) {
    std::vector<uint8_t> out = Crypto::random_bytes(count);
    // The platform has logged why.
    if (out.size() != count) std::abort();
    return out;
}

}  // namespace qel
