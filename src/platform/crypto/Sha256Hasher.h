#pragma once
// SHA-256 over data that arrives bit by bit (a downloaded pack, a file read
// in blocks), so large inputs never need to sit in memory whole.
//
//   Sha256Hasher h;
//   while (...) h.update(block);
//   std::vector<uint8_t> digest = h.finish();

#include <cstdint>
#include <string>
#include <vector>

#include "platform/crypto/ByteView.h"

struct evp_md_ctx_st;

namespace qel {

class Sha256Hasher {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    // False (logged once) when the hasher failed; later calls are ignored.
    bool update(ByteView data);
    // The digest of everything given, or empty after a failure. The hasher
    // then starts over, ready for new data.
    std::vector<uint8_t> finish();

    // The digest of a whole file, read in blocks; empty (logged) when it
    // cannot be read.
    static std::vector<uint8_t> of_file(const std::string& path);

private:
    bool _restart();
    evp_md_ctx_st* _ctx = nullptr;
    bool _failed = false;
};

}  // namespace qel
