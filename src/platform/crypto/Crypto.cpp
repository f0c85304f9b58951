/*
 * Hashing, keyed hashing, key derivation, RSA signatures, certificates and hex text on top of
 * OpenSSL 3. The public functions log a failure and return an empty value or false instead of
 * throwing. PEM keys pass through load_rsa_key(), which bounds their size and type before use.
 * Making a certificate validates the request, generates a key, builds and signs the certificate in
 * memory, and writes both files at the end. OpenSSL objects are held in smart pointers, so early
 * returns release them.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <ctime>
#include <memory>

#include "platform/io/AtomicFile.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr const char* TAG = "CRYPTO ";

// Stateless deleters for unique_ptr, one for each OpenSSL type held here. Freeing GENERAL_NAMES
// also frees the entries in it.
struct BioFree { void operator()(BIO* p) const { BIO_free(p); } };
struct PkeyFree { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
struct MdCtxFree { void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); } };
struct MacCtxFree { void operator()(EVP_MAC_CTX* p) const { EVP_MAC_CTX_free(p); } };
struct KdfCtxFree { void operator()(EVP_KDF_CTX* p) const { EVP_KDF_CTX_free(p); } };
struct DecoderFree { void operator()(OSSL_DECODER_CTX* p) const { OSSL_DECODER_CTX_free(p); } };
struct X509Free { void operator()(X509* p) const { X509_free(p); } };
struct BnFree { void operator()(BIGNUM* p) const { BN_free(p); } };
struct NamesFree { void operator()(GENERAL_NAMES* p) const { GENERAL_NAMES_free(p); } };
struct ExtFree { void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); } };

using BioPtr = std::unique_ptr<BIO, BioFree>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The reason of the newest queued OpenSSL error; empties the queue so the
// next caller starts clean.
std::string ssl_error() {
    // Several layers may queue an error for a single failure; this takes the newest. The queue
    // belongs to the thread, so entries left in it would be reported by a later, unrelated
    // failure.
    unsigned long code = ERR_peek_last_error();
    std::string text = "unknown error";
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof(buf));
        text = buf;
    }
    ERR_clear_error();
    return text;
}

std::string bio_text(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied out before the caller
    // frees the BIO.
    long len = BIO_get_mem_data(bio, &data);
    if (len <= 0 || !data) return {};
    return std::string(data, static_cast<size_t>(len));
}

// Refuses every pass phrase prompt: keys here are never encrypted, and a
// library default would otherwise read one from the terminal.
int no_passphrase(char*, size_t, size_t*, const OSSL_PARAM*, void*) { return 0; }

// Decodes a PEM key of any RSA form: SubjectPublicKeyInfo, PKCS#1 public or
// private, PKCS#8. Empty on failure, with the reason in `why`.
PkeyPtr load_rsa_key(std::string_view pem, bool need_private, std::string& why) {
    if (pem.empty()) { why = "empty key"; return nullptr; }
    // The length is bounded before the decoder sees the text.
    if (pem.size() > Crypto::PEM_MAX) { why = "key text too long"; return nullptr; }
    EVP_PKEY* raw = nullptr;
    // A key pair selection makes a public key fail here, not later at signing. With 0 the decoder
    // takes either kind, so a private key also serves where the public half is enough.
    int selection = need_private ? EVP_PKEY_KEYPAIR : 0;
    // The context keeps the address of raw and writes the decoded key there, so raw must outlive
    // the decoding.
    std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> dctx(OSSL_DECODER_CTX_new_for_pkey(
        &raw, "PEM", nullptr, "RSA", selection, nullptr, nullptr));
    if (!dctx) { why = ssl_error(); return nullptr; }
    OSSL_DECODER_CTX_set_passphrase_cb(dctx.get(), no_passphrase, nullptr);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(pem.data());
    size_t left = pem.size();
    if (!OSSL_DECODER_from_data(dctx.get(), &in, &left) || !raw) {
        why = "not a PEM RSA key (" + ssl_error() + ")";
        EVP_PKEY_free(raw);
        return nullptr;
    }
    // From here the smart pointer owns the key, and the refusals below free it.
    PkeyPtr key(raw);
    ERR_clear_error();  // decoders that were tried and failed leave entries
    if (!EVP_PKEY_is_a(key.get(), "RSA")) { why = "not an RSA key"; return nullptr; }
    if (EVP_PKEY_get_bits(key.get()) > Crypto::RSA_BITS_MAX) { why = "key too large"; return nullptr; }
    return key;
}

// Admits names, IPv4 addresses and, through the colon, IPv6 addresses. Whitespace, commas,
// slashes, wildcards and non-ASCII bytes are refused.
bool valid_host(const std::string& host) {
    // The subject CN holds at most 64 characters.
    if (host.empty() || host.size() > 64) return false;
    if (host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.' || c == '_' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// "YYYYMMDDHHMMSS" into the time field; both the 14-digit form and the same
// with a trailing "Z" are taken.
bool set_time(ASN1_TIME* field, const std::string& text) {
    // Both forms are cut to 14 digits and given one "Z" again, so OpenSSL sees a single form. The
    // digit check covers shape; impossible values such as month 13 are left for OpenSSL to reject.
    std::string digits = text;
    if (!digits.empty() && digits.back() == 'Z') digits.pop_back();
    if (digits.size() != 14) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return ASN1_TIME_set_string_X509(field, (digits + "Z").c_str()) == 1;
}

bool add_name_entry(X509_NAME* name, const char* field, const std::string& value) {
    // The -1 appends the entry at the end, and the 0 gives it a relative name of its own. The
    // value is read as UTF-8.
    return X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char*>(value.c_str()),
                                      static_cast<int>(value.size()), -1, 0) == 1;
}

bool add_conf_ext(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject, since it signs itself. The "hash" key
    // identifier takes the public key from this context.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtFree> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores a copy, so the local extension is still freed here.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// The subjectAltName is built from parts, not from configuration text, so a
// host name can never smuggle in further entries.
bool add_alt_name(X509* cert, const std::string& host) {
    std::unique_ptr<GENERAL_NAMES, NamesFree> names(sk_GENERAL_NAME_new_null());
    if (!names) return false;
    GENERAL_NAME* entry = GENERAL_NAME_new();
    if (!entry) return false;
    // Clients compare an IP address with address entries, not DNS ones, so the host is first tried
    // as an address: 4 octets for IPv4, 16 for IPv6. Text that doesn't parse becomes a DNS entry.
    // Either way the set0 call hands the string to entry, which then frees it.
    if (ASN1_OCTET_STRING* ip = a2i_IPADDRESS(host.c_str())) {
        GENERAL_NAME_set0_value(entry, GEN_IPADD, ip);
    } else {
        // Not being an address is a normal result here, so whatever the attempt queued is thrown
        // away.
        ERR_clear_error();
        ASN1_IA5STRING* dns = ASN1_IA5STRING_new();
        if (!dns || !ASN1_STRING_set(dns, host.data(), static_cast<int>(host.size()))) {
            ASN1_IA5STRING_free(dns);
            GENERAL_NAME_free(entry);
            return false;
        }
        GENERAL_NAME_set0_value(entry, GEN_DNS, dns);
    }
    // A successful push gives entry to the list; until then it has to be freed by hand.
    if (!sk_GENERAL_NAME_push(names.get(), entry)) {
        GENERAL_NAME_free(entry);
        return false;
    }
    return X509_add1_ext_i2d(cert, NID_subject_alt_name, names.get(), 0, X509V3_ADD_DEFAULT) == 1;
}

// Builds and signs the certificate; returns its PEM or empty with `why` set.
std::string build_cert(const CertRequest& request, EVP_PKEY* key, std::string& why) {
    std::unique_ptr<X509, X509Free> cert(X509_new());
    if (!cert || !X509_set_version(cert.get(), X509_VERSION_3)) { why = ssl_error(); return {}; }

    // A random positive 127-bit serial: unique without keeping a counter.
    std::vector<uint8_t> serial_bytes = Crypto::random_bytes(16);
    if (serial_bytes.empty()) { why = "no random serial"; return {}; }
    // Clearing the top bit keeps the DER integer positive, and setting the lowest bit keeps the
    // first octet from being zero, so the serial is 16 octets long. A first octet of 0xff becomes
    // 0x7f, and 0x00 becomes 0x01.
    serial_bytes[0] &= 0x7f;
    serial_bytes[0] |= 0x01;
    std::unique_ptr<BIGNUM, BnFree> serial(
        BN_bin2bn(serial_bytes.data(), static_cast<int>(serial_bytes.size()), nullptr));
    if (!serial || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()))) {
        why = ssl_error();
        return {};
    }

    // Both pointers lead to fields inside the certificate: writing through them sets its dates,
    // and they must not be freed.
    ASN1_TIME* start = X509_getm_notBefore(cert.get());
    ASN1_TIME* end = X509_getm_notAfter(cert.get());
    if (request.not_before.empty()) {
        // An empty start time means now.
        if (!X509_gmtime_adj(start, 0)) { why = ssl_error(); return {}; }
    } else if (!set_time(start, request.not_before)) {
        why = "bad start time '" + request.not_before + "'";
        return {};
    }
    if (request.not_after.empty()) {
        // The day count is checked only when it is used; an explicit end time makes it irrelevant.
        // The upper limit is 100 years of 365 days.
        if (request.days < 1 || request.days > 36500) { why = "days out of range"; return {}; }
        struct tm start_tm {};
        if (!ASN1_TIME_to_tm(start, &start_tm)) { why = ssl_error(); return {}; }
        // The end is counted from the chosen start, not from now. timegm reads the fields as UTC,
        // where mktime would shift them by the local time zone.
        time_t start_time = timegm(&start_tm);
        if (!X509_time_adj_ex(end, request.days, 0, &start_time)) { why = ssl_error(); return {}; }
    } else if (!set_time(end, request.not_after)) {
        why = "bad end time '" + request.not_after + "'";
        return {};
    }
    // Equal times are refused too, so the validity period can't be empty.
    if (ASN1_TIME_compare(start, end) >= 0) { why = "certificate ends before it starts"; return {}; }

    // The name belongs to the certificate and is filled in place. It is copied as issuer after its
    // last entry is added, because an earlier copy would lack the later ones, and a self-signed
    // certificate needs both names equal.
    X509_NAME* name = X509_get_subject_name(cert.get());
    if (!add_name_entry(name, "CN", request.host) ||
        (!request.organization.empty() && !add_name_entry(name, "O", request.organization)) ||
        (!request.country.empty() && !add_name_entry(name, "C", request.country)) ||
        !X509_set_issuer_name(cert.get(), name)) {
        why = "bad subject (" + ssl_error() + ")";
        return {};
    }
    // Must precede the extensions, as the subject key identifier is a hash of this key.
    if (!X509_set_pubkey(cert.get(), key)) { why = ssl_error(); return {}; }

    // The certificate is limited to being a TLS server's own: it can't issue others, and its key
    // may sign and encipher keys. "critical" tells a client to reject the certificate if it
    // doesn't understand that extension.
    if (!add_conf_ext(cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !add_conf_ext(cert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment") ||
        !add_conf_ext(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !add_conf_ext(cert.get(), NID_subject_key_identifier, "hash") ||
        !add_alt_name(cert.get(), request.host)) {
        why = "cannot add extensions (" + ssl_error() + ")";
        return {};
    }
    // Signing comes last because the signature covers all the fields set above; a later change
    // would invalidate it. The call returns the signature's length, so 0 is failure.
    if (X509_sign(cert.get(), key, EVP_sha256()) <= 0) { why = ssl_error(); return {}; }

    BioPtr out(BIO_new(BIO_s_mem()));
    if (!out || !PEM_write_bio_X509(out.get(), cert.get())) { why = ssl_error(); return {}; }
    return bio_text(out.get());
}

// 'b' gives 11 and so does 'B'. The -1 for other characters lies outside 0 to 15, so callers test
// for a negative value.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Asking for 0 bytes gives the same empty result as a failure, so callers that need bytes must
// check for empty, as build_cert() does. The limit is tested before the size is narrowed to the
// int that RAND_bytes takes.
std::vector<uint8_t> Crypto::random_bytes(size_t n) {
    if (n == 0) return {};
    if (n > RANDOM_MAX) {
        Log::error(TAG, "random_bytes: ", n, " bytes asked, at most ", RANDOM_MAX);
        return {};
    }
    std::vector<uint8_t> out(n);
    if (RAND_bytes(out.data(), static_cast<int>(n)) != 1) {
        Log::error(TAG, "random generator failed: ", ssl_error());
        return {};
    }
    return out;
}

// The result is SHA256_SIZE bytes or empty. Empty input is valid and has a digest of its own, so
// an empty result means failure.
std::vector<uint8_t> Crypto::sha256(ByteView data) {
    std::vector<uint8_t> out(SHA256_SIZE);
    unsigned int len = 0;
    if (EVP_Digest(data.non_null_data(), data.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 ||
        len != SHA256_SIZE) {
        Log::error(TAG, "sha256 failed: ", ssl_error());
        return {};
    }
    return out;
}

std::string Crypto::sha256_hex(ByteView data) {
    std::vector<uint8_t> digest = sha256(data);
    // An empty digest passes through as empty text, so a failure stays visible to the caller.
    return digest.empty() ? std::string() : hex_encode(digest);
}

std::vector<uint8_t> Crypto::hmac_sha256(ByteView key, ByteView data) {
    // Fetched on the first call and kept for the life of the process, because a fetch searches the
    // providers. A failed first fetch is kept as well, so later calls fail in the same way.
    static EVP_MAC* const HMAC = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!HMAC) {
        Log::error(TAG, "HMAC unavailable: ", ssl_error());
        return {};
    }
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> ctx(EVP_MAC_CTX_new(HMAC));
    // The parameter constructor takes a pointer to non-const char, so the name lives in a local
    // array. The parameters store that pointer, and the array must outlast EVP_MAC_init.
    char digest_name[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
        OSSL_PARAM_construct_end(),
    };
    std::vector<uint8_t> out(SHA256_SIZE);
    size_t len = 0;
    // The steps run in order and stop at the first failure. A null key would tell EVP_MAC_init
    // that no key is being set, so an empty one is passed as a real pointer with length 0.
    if (!ctx || EVP_MAC_init(ctx.get(), key.non_null_data(), key.size(), params) != 1 ||
        EVP_MAC_update(ctx.get(), data.non_null_data(), data.size()) != 1 ||
        EVP_MAC_final(ctx.get(), out.data(), &len, out.size()) != 1 || len != SHA256_SIZE) {
        Log::error(TAG, "hmac_sha256 failed: ", ssl_error());
        return {};
    }
    return out;
}

// Stretches a password into out_len bytes, with HMAC-SHA256 as the inner function. Running time
// grows with both the iteration count and the output length, so both are bounded before any work
// starts.
std::vector<uint8_t> Crypto::pbkdf2_sha256(ByteView password, ByteView salt, uint32_t iterations,
                                           size_t out_len) {
    if (iterations < 1 || iterations > PBKDF2_ITERATIONS_MAX) {
        Log::error(TAG, "pbkdf2: iteration count ", iterations, " out of range");
        return {};
    }
    if (out_len < 1 || out_len > PBKDF2_OUT_MAX) {
        Log::error(TAG, "pbkdf2: output length ", out_len, " out of range");
        return {};
    }
    static EVP_KDF* const PBKDF2 = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
    if (!PBKDF2) {
        Log::error(TAG, "PBKDF2 unavailable: ", ssl_error());
        return {};
    }
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(PBKDF2));
    char digest_name[] = "SHA256";
    // The parameter list holds addresses, not values, so the iteration count and mode need
    // variables that live until the derivation is done.
    unsigned int iter = iterations;
    // Plain RFC 8018: the SP 800-132 minimums (salt and output sizes) are
    // the caller's policy, not this function's.
    int pkcs5_mode = 1;
    // The const_casts satisfy constructors that also serve for output; the derivation just reads
    // these buffers.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD,
                                          const_cast<uint8_t*>(password.non_null_data()),
                                          password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT,
                                          const_cast<uint8_t*>(salt.non_null_data()), salt.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iter),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest_name, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5_mode),
        OSSL_PARAM_construct_end(),
    };
    std::vector<uint8_t> out(out_len);
    if (!ctx || EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
        Log::error(TAG, "pbkdf2_sha256 failed: ", ssl_error());
        return {};
    }
    return out;
}

bool Crypto::constant_time_equal(ByteView a, ByteView b) {
    // Sizes are public (digests and tokens have fixed sizes); contents are not.
    if (a.size() != b.size()) return false;
    // Empty views may hold null pointers, which must not reach the comparison.
    if (a.size() == 0) return true;
    // CRYPTO_memcmp goes through the full length wherever the first difference lies, so its timing
    // doesn't show how many leading bytes matched.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Returns true only for a matching signature. A bad key, a wrong length and an OpenSSL failure all
// give false, and the log tells them apart from a plain mismatch, which is not logged.
bool Crypto::rsa_verify_sha256(std::string_view public_key_pem, ByteView data, ByteView signature) {
    std::string why;
    PkeyPtr key = load_rsa_key(public_key_pem, false, why);
    if (!key) {
        Log::warn(TAG, "signature check refused: ", why);
        return false;
    }
    // An RSA signature is as long as the modulus: a 2048-bit key expects 256 bytes. Other lengths
    // are turned away before any arithmetic.
    int expected = EVP_PKEY_get_size(key.get());
    if (signature.size() > SIGNATURE_MAX || static_cast<int>(signature.size()) != expected) {
        Log::warn(TAG, "signature check refused: signature of ", signature.size(),
                  " bytes, the key signs ", expected);
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;
    // pctx belongs to md and is not freed separately. It exists only after the init call, so the
    // padding is set after that, and it must be the same padding that rsa_sign_sha256() uses.
    if (!md || EVP_DigestVerifyInit(md.get(), &pctx, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0) {
        Log::warn(TAG, "signature check failed: ", ssl_error());
        return false;
    }
    // 1 is a match, 0 a mismatch and a negative value an error, so the result is compared with 1
    // and not used as a truth value.
    int result = EVP_DigestVerify(md.get(), signature.data(), signature.size(),
                                  data.non_null_data(), data.size());
    ERR_clear_error();  // a mismatch queues an error; it is an answer, not a fault
    return result == 1;
}

std::vector<uint8_t> Crypto::rsa_sign_sha256(std::string_view private_key_pem, ByteView data) {
    std::string why;
    PkeyPtr key = load_rsa_key(private_key_pem, true, why);
    if (!key) {
        Log::error(TAG, "cannot sign: ", why);
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;
    size_t len = 0;
    // With no output buffer, this EVP_DigestSign call just reports the largest signature size,
    // which sizes the vector below.
    if (!md || EVP_DigestSignInit(md.get(), &pctx, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0 ||
        EVP_DigestSign(md.get(), nullptr, &len, data.non_null_data(), data.size()) != 1) {
        Log::error(TAG, "cannot sign: ", ssl_error());
        return {};
    }
    std::vector<uint8_t> out(len);
    if (EVP_DigestSign(md.get(), out.data(), &len, data.non_null_data(), data.size()) != 1) {
        Log::error(TAG, "cannot sign: ", ssl_error());
        return {};
    }
    // The second call sets len to the bytes it wrote, which may be fewer than the maximum asked
    // for.
    out.resize(len);
    return out;
}

// Returns the private key as PEM text, or empty on a refused size or a failure. The text holds the
// whole key without encryption, so the caller must guard it.
std::string Crypto::generate_rsa_key(int bits) {
    if (bits < RSA_BITS_MIN || bits > RSA_BITS_MAX) {
        Log::error(TAG, "RSA key of ", bits, " bits refused (", RSA_BITS_MIN, " to ", RSA_BITS_MAX, ")");
        return {};
    }
    PkeyPtr key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    BioPtr out(BIO_new(BIO_s_mem()));
    // The null cipher writes the key unencrypted, which load_rsa_key() depends on because it
    // refuses pass phrases.
    if (!key || !out ||
        !PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)) {
        Log::error(TAG, "RSA key generation failed: ", ssl_error());
        return {};
    }
    return bio_text(out.get());
}

// Accepts a private or a public key and writes the public half alone, so a private key's secret
// numbers don't reach the result.
std::string Crypto::public_key_pem(std::string_view key_pem) {
    std::string why;
    PkeyPtr key = load_rsa_key(key_pem, false, why);
    if (!key) {
        Log::warn(TAG, "no public key: ", why);
        return {};
    }
    BioPtr out(BIO_new(BIO_s_mem()));
    if (!out || !PEM_write_bio_PUBKEY(out.get(), key.get())) {
        Log::error(TAG, "cannot write public key: ", ssl_error());
        return {};
    }
    return bio_text(out.get());
}

bool Crypto::make_self_signed_cert(const std::string& host, const std::string& key_path,
                                   const std::string& cert_path, int days) {
    // Fields not set here keep the defaults of CertRequest.
    CertRequest request;
    request.host = host;
    request.days = days;
    return make_self_signed_cert(request, key_path, cert_path);
}

// Checks the whole request before generating the key, which is the slow step. Nothing is written
// until both texts are ready, so an earlier failure leaves existing files untouched.
bool Crypto::make_self_signed_cert(const CertRequest& request, const std::string& key_path,
                                   const std::string& cert_path) {
    if (!valid_host(request.host)) {
        Log::error(TAG, "certificate refused: bad host name '", request.host, "'");
        return false;
    }
    if (!request.country.empty() &&
        (request.country.size() != 2 || !std::isalpha(static_cast<unsigned char>(request.country[0])) ||
         !std::isalpha(static_cast<unsigned char>(request.country[1])))) {
        Log::error(TAG, "certificate refused: country must be two letters, got '", request.country, "'");
        return false;
    }
    if (request.organization.size() > 64) {
        Log::error(TAG, "certificate refused: organisation over 64 characters");
        return false;
    }
    // With one shared path, the certificate and the key would compete for the same file.
    if (key_path.empty() || cert_path.empty() || key_path == cert_path) {
        Log::error(TAG, "certificate refused: key and certificate need two different paths");
        return false;
    }

    std::string key_pem = generate_rsa_key(request.key_bits);
    if (key_pem.empty()) return false;
    std::string why;
    // The key is read back from its PEM text, so the certificate is signed with exactly what goes
    // into the key file.
    PkeyPtr key = load_rsa_key(key_pem, true, why);
    if (!key) {
        Log::error(TAG, "certificate failed: ", why);
        return false;
    }
    std::string cert_pem = build_cert(request, key.get(), why);
    if (cert_pem.empty()) {
        Log::error(TAG, "certificate failed: ", why);
        return false;
    }

    // Both files are complete on disk before either replaces its old one.
    const AtomicFile::Entry files[] = {
        {key_path, key_pem, AtomicFile::PRIVATE_MODE},
        {cert_path, cert_pem, 0644},
    };
    return AtomicFile::write_all(files);
}

std::string Crypto::hex_encode(ByteView bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The high half of a byte comes first: 0xaf gives "af" and 0x05 gives "05", so the text is
    // twice as long as the input.
    for (size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(DIGITS[bytes.data()[i] >> 4]);
        out.push_back(DIGITS[bytes.data()[i] & 0x0f]);
    }
    return out;
}

// Accepts upper and lower case, without separators or a prefix. One bad character discards the
// whole result. Empty text also gives an empty vector, so a caller that must tell it from an error
// has to check the input.
std::vector<uint8_t> Crypto::hex_decode(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        Log::warn(TAG, "hex text of odd length ", hex.size());
        return {};
    }
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hex_value(hex[i]);
        int lo = hex_value(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            Log::warn(TAG, "hex text has a bad character at ", hi < 0 ? i : i + 1);
            return {};
        }
        // "4f" gives 4 and 15, and 4 << 4 | 15 is 79.
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

}  // namespace qel
