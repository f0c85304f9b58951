#pragma once
// The few platform services the lobby server needs, behind one narrow face:
// secure random bytes, hashes, base64, atomic file writes, the user data
// folder and the self-signed certificate.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qel {

class ServerPlatform {
public:
    static std::string random_bytes(size_t count);
    static std::string sha256(std::string_view data);
    static std::string pbkdf2_sha256(std::string_view password, std::string_view salt, int iterations,
                                     size_t out_len);
    // Unequal sizes are unequal; otherwise every byte is looked at.
    static bool constant_time_equal(std::string_view a, std::string_view b);

    static std::string base64_encode(std::string_view bytes);
    // Empty on malformed input.
    static std::string base64_decode(std::string_view text);

    // Writes to path + ".tmp", flushes and renames over path; the file gets
    // the given permission bits. False (and the old file untouched) on failure.
    static bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes, int mode = 0600);

    static std::filesystem::path user_data_dir();

    // A 2048-bit RSA key and a self-signed certificate for host, valid from
    // 2026-01-01 to 2036-01-01 (UTC), written as PEM.
    static bool make_self_signed_cert(const std::string& host, const std::filesystem::path& key_path,
                                      const std::filesystem::path& cert_path, std::string* error);
};

}  // namespace qel
