#pragma once
// Cryptographic services on OpenSSL 3 (EVP interfaces only).
//
// Every operation reports failure by logging one line with the "CRYPTO "
// prefix and returning an empty result (empty bytes or text, false); nothing
// throws and no OpenSSL error is left queued for an unrelated later caller.
// Inputs from outside (keys, signatures, hex text) are bounded and checked
// before use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/ByteView.h"

namespace qel {

// What goes into a self-signed certificate. Times are UTC in the form
// "YYYYMMDDHHMMSS"; when not_before is empty the certificate starts now, when
// not_after is empty it ends `days` after its start.
struct CertSpec {
    std::string host;          // subject CN and the subjectAltName entry
    std::string organization;  // subject O, left out when empty
    std::string country;       // subject C (two letters), left out when empty
    std::string not_before;
    std::string not_after;
    int days = 3650;
    int key_bits = 2048;
};

class Crypto {
public:
    static constexpr size_t SHA256_SIZE = 32;
    // Caps on what one call accepts, so a hostile size cannot exhaust memory.
    static constexpr size_t RANDOM_MAX = 64u << 20;
    static constexpr size_t PBKDF2_OUT_MAX = 1024;
    static constexpr uint32_t PBKDF2_ITERATIONS_MAX = 10'000'000;
    static constexpr size_t PEM_MAX = 64u << 10;
    static constexpr size_t SIGNATURE_MAX = 2048;  // a 16384-bit key's signature
    static constexpr int RSA_BITS_MIN = 1024;
    static constexpr int RSA_BITS_MAX = 16384;

    // Bytes from the system's secure generator; empty (and logged) when the
    // generator fails or n is over RANDOM_MAX.
    static std::vector<uint8_t> random_bytes(size_t n);

    static std::vector<uint8_t> sha256(ByteView data);
    static std::string sha256_hex(ByteView data);  // lower-case hex
    static std::vector<uint8_t> hmac_sha256(ByteView key, ByteView data);
    // PBKDF2 (RFC 8018) with HMAC-SHA256. iterations from 1 to
    // PBKDF2_ITERATIONS_MAX, out_len from 1 to PBKDF2_OUT_MAX.
    static std::vector<uint8_t> pbkdf2_sha256(ByteView password, ByteView salt,
                                              uint32_t iterations, size_t out_len);

    // Equal sizes and equal contents, compared in time that depends only on
    // the sizes: a caller comparing a secret digest learns nothing from timing
    // about where the first difference lies.
    static bool constant_time_equal(ByteView a, ByteView b);

    // RSA PKCS#1 v1.5 signature with SHA-256 over `data` (the signer hashes
    // the data; this hashes it again and checks). The key is a PEM public key
    // ("PUBLIC KEY" or "RSA PUBLIC KEY"); a private key PEM is accepted too.
    // Malformed keys or signatures give false with a log line; a signature
    // that simply does not match gives false without one.
    static bool rsa_verify_sha256(std::string_view public_key_pem, ByteView data,
                                  ByteView signature);
    // The matching signer, for tools that produce signed files and for tests.
    static std::vector<uint8_t> rsa_sign_sha256(std::string_view private_key_pem, ByteView data);

    // A fresh RSA key as unencrypted PKCS#8 PEM ("PRIVATE KEY").
    static std::string generate_rsa_key(int bits);
    // The "PUBLIC KEY" PEM of a private (or public) key PEM.
    static std::string public_key_pem(std::string_view key_pem);

    // Writes a new RSA key (mode 0600) and a self-signed certificate for the
    // host (mode 0644), both PEM, each atomically: a temporary file in the
    // same folder, flushed to disk, then renamed over the old one. Older files
    // stay untouched when anything fails.
    static bool make_self_signed_cert(const std::string& host, const std::string& key_path,
                                      const std::string& cert_path, int days);
    static bool make_self_signed_cert(const CertSpec& spec, const std::string& key_path,
                                      const std::string& cert_path);

    static std::string hex_encode(ByteView bytes);  // lower-case
    // Accepts either case; odd lengths and other characters give an empty
    // result and a log line.
    static std::vector<uint8_t> hex_decode(std::string_view hex);
};

}  // namespace qel
