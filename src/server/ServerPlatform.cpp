/*
 * Wraps OpenSSL and POSIX calls as static helpers that share no state and pass binary data in and
 * out as strings. make_self_signed_cert builds on the others: random_bytes gives the serial number
 * and write_file_atomic stores both PEM files.
 */
#include "server/ServerPlatform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "platform/log/Log.h"

namespace qel {

// A count of zero gives an empty string without asking the random source.
std::string ServerPlatform::random_bytes(size_t count) {
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        // No secure randomness: refuse to hand out predictable bytes.
        Log::error("CRYPTO ", "the system's random source failed");
        std::abort();
    }
    return out;
}

// Gives the 32 raw digest bytes, not hex text.
std::string ServerPlatform::sha256(std::string_view data) {
    unsigned char digest[32];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), len);
}

// Gives out_len raw bytes. The salt, iteration count and length must be the same again to
// reproduce a hash; a count below 1 is raised to 1.
std::string ServerPlatform::pbkdf2_sha256(std::string_view password, std::string_view salt, int iterations,
                                          size_t out_len) {
    std::string out(out_len, '\0');
    if (iterations < 1) iterations = 1;
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                      EVP_sha256(), static_cast<int>(out_len), reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

bool ServerPlatform::constant_time_equal(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal sizes must be
    // turned away first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string ServerPlatform::base64_encode(std::string_view bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                              reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(len));
    return out;
}

std::string ServerPlatform::base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return {};
    std::string out(3 * (text.size() / 4), '\0');
    int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                              reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (len < 0) return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is cut for each closing
    // '='. "QQ==" decodes to 3 bytes, less 2, which leaves the single byte "A".
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<size_t>(len) - pad);
    return out;
}

bool ServerPlatform::write_file_atomic(const std::filesystem::path& path, std::string_view bytes, int mode) {
    // The temporary file sits beside the target, so the rename stays within one folder and
    // replaces the old file in one step.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    // The mode given to open is narrowed by the umask and ignored when the file already exists, so
    // fchmod sets the exact bits before any data is written.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    ::fchmod(fd, static_cast<mode_t>(mode));
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        // write may take only part of the data; the loop goes on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so that a crash cannot leave the final name on
    // content that never reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    // The error_code form of remove does not throw, so a failed clean-up still ends in a plain
    // false.
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
    }
    return ok;
}

// A variable that is set but empty counts as unset. The path is only worked out, not created:
// HOME=/srv/lobby gives /srv/lobby/.local/share/qel.
std::filesystem::path ServerPlatform::user_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "qel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "qel";
    return std::filesystem::current_path() / "qel-data";
}

bool ServerPlatform::make_self_signed_cert(const std::string& host, const std::filesystem::path& key_path,
                                           const std::filesystem::path& cert_path, std::string* error) {
    // error may be null; the reason is then dropped and only false comes back.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
    if (!key) return fail("could not make an RSA key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!cert) return fail("could not make a certificate");
    // The field counts from zero, so 2 means X.509 version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    std::string serial = random_bytes(8);
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(serial.data()), 8, nullptr), BN_free);
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()));
    ASN1_TIME_set_string(X509_getm_notBefore(cert.get()), "20260101000000Z");
    ASN1_TIME_set_string(X509_getm_notAfter(cert.get()), "20360101000000Z");
    X509_set_pubkey(cert.get(), key.get());
    // The name belongs to the certificate and is not freed here. Using it as the issuer too is
    // what makes the certificate self-issued.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(host.c_str()), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Wendrels"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("GB"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // Clients check the host name against the subject alternative names.
    std::string san = (host.find_first_not_of("0123456789.") == std::string::npos ? "IP:" : "DNS:") + host;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san.c_str())) {
        // X509_add_ext stores a copy, so the extension is still ours to free.
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers all fields and extensions, so signing has to come after the last
    // change.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return fail("could not sign the certificate");

    // The memory belongs to the BIO, so it is copied into a string before the BIO is freed.
    auto to_pem = [](auto writer) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        writer(bio.get());
        char* data = nullptr;
        long len = BIO_get_mem_data(bio.get(), &data);
        return std::string(data, static_cast<size_t>(len));
    };
    // No cipher is given, so the key is stored unencrypted and its file is limited to the owner
    // with 0600.
    std::string key_pem = to_pem([&](BIO* bio) {
        PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    std::string cert_pem = to_pem([&](BIO* bio) { PEM_write_bio_X509(bio, cert.get()); });
    if (!write_file_atomic(key_path, key_pem, 0600)) return fail("could not write the key file");
    if (!write_file_atomic(cert_path, cert_pem, 0644)) return fail("could not write the certificate file");
    return true;
}

}  // namespace qel
