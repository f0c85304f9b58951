/*
 * Computes SHA-256 incrementally on one OpenSSL context that lives as long as the object and is
 * initialised again after each digest. A failed start or update sets a flag that turns further
 * updates away and makes the next finish return nothing; finish then restarts the hasher, which
 * clears the flag if that succeeds. Hashing a file feeds blocks through the same update and
 * finish.
 */
#include "platform/crypto/Sha256Hasher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/log/Log.h"

namespace qel {

namespace {
constexpr const char* TAG = "CRYPTO ";
constexpr size_t FILE_BLOCK = 1u << 16;
}  // namespace

Sha256Hasher::Sha256Hasher() : _ctx(EVP_MD_CTX_new()) { _restart(); }

Sha256Hasher::~Sha256Hasher() { EVP_MD_CTX_free(_ctx); }

bool Sha256Hasher::_restart() {
    // A null context counts as a failed start, so the flag also keeps update and finish from
    // passing null to OpenSSL.
    _failed = !_ctx || EVP_DigestInit_ex(_ctx, EVP_sha256(), nullptr) != 1;
    if (_failed) {
        Log::error(TAG, "sha256 hasher cannot start");
        ERR_clear_error();
    }
    return !_failed;
}

bool Sha256Hasher::update(ByteView data) {
    if (_failed) return false;
    if (data.empty()) return true;
    if (EVP_DigestUpdate(_ctx, data.data(), data.size()) != 1) {
        Log::error(TAG, "sha256 hasher failed");
        ERR_clear_error();
        _failed = true;
    }
    return !_failed;
}

std::vector<uint8_t> Sha256Hasher::finish() {
    std::vector<uint8_t> out;
    if (!_failed) {
        out.resize(32);
        unsigned int len = 0;
        if (EVP_DigestFinal_ex(_ctx, out.data(), &len) != 1 || len != out.size()) {
            Log::error(TAG, "sha256 hasher failed");
            ERR_clear_error();
            out.clear();
        }
    }
    // A finalised context takes no more data until it is initialised again.
    _restart();
    return out;
}

std::vector<uint8_t> Sha256Hasher::of_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warn(TAG, "cannot read ", path, " to hash it: ", std::strerror(errno));
        return {};
    }
    Sha256Hasher hasher;
    std::vector<char> block(FILE_BLOCK);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::streamsize got = in.gcount();
        // The last, short read ends the loop but still delivers bytes: 70000 bytes arrive as
        // 65536, then 4464.
        if (got > 0 && !hasher.update(ByteView(reinterpret_cast<const uint8_t*>(block.data()),
                                               static_cast<size_t>(got)))) {
            return {};
        }
    }
    // Reaching the end also sets failbit, so only bad() tells a read error apart.
    if (in.bad()) {
        Log::warn(TAG, "read error while hashing ", path);
        return {};
    }
    return hasher.finish();
}

}  // namespace qel
