#include <gtest/gtest.h>

#include <sys/stat.h>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

struct X509Free { void operator()(X509* p) const { X509_free(p); } };
using CertPtr = std::unique_ptr<X509, X509Free>;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

CertPtr parse_cert(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return CertPtr(cert);
}

unsigned mode_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

std::string subject_of(X509* cert) {
    char buf[256];
    X509_NAME_oneline(X509_get_subject_name(cert), buf, sizeof(buf));
    return buf;
}

std::string time_text(const ASN1_TIME* t) {
    BIO* bio = BIO_new(BIO_s_mem());
    ASN1_TIME_print(bio, t);
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<size_t>(len));
    BIO_free(bio);
    return out;
}

// Verifies the certificate with itself as the only trusted root, as a
// client that pinned it does.
bool trusted_by_itself(X509* cert) {
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, cert);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, cert, nullptr);
    bool ok = X509_verify_cert(ctx) == 1;
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    return ok;
}

class SelfSignedCert : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(QEL_TEST_OUTPUT_DIR) / "crypto" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _key = (_dir / "key.pem").string();
        _cert = (_dir / "cert.pem").string();
    }
    size_t files_in_dir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
    }
    fs::path _dir;
    std::string _key;
    std::string _cert;
};

TEST_F(SelfSignedCert, WritesMatchingKeyAndCertificateForTheHost) {
    ASSERT_TRUE(Crypto::make_self_signed_cert("lobby.example.org", _key, _cert, 30));

    EXPECT_EQ(mode_of(_key), 0600u);
    EXPECT_EQ(mode_of(_cert), 0644u);
    EXPECT_EQ(files_in_dir(), 2u);  // no temporary files left behind

    std::string key_pem = read_file(_key);
    EXPECT_EQ(key_pem.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
    CertPtr cert = parse_cert(read_file(_cert));
    ASSERT_TRUE(cert);

    EXPECT_EQ(subject_of(cert.get()), "/CN=lobby.example.org");
    EXPECT_EQ(X509_check_host(cert.get(), "lobby.example.org", 0, 0, nullptr), 1);
    EXPECT_NE(X509_check_host(cert.get(), "other.example.org", 0, 0, nullptr), 1);
    EXPECT_TRUE(trusted_by_itself(cert.get()));

    BIO* bio = BIO_new_mem_buf(key_pem.data(), static_cast<int>(key_pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_get_bits(key), 2048);
    EXPECT_EQ(X509_check_private_key(cert.get(), key), 1);
    EVP_PKEY_free(key);

    // Valid from now for the given days.
    EXPECT_LE(X509_cmp_current_time(X509_get0_notBefore(cert.get())), 0);
    int days = 0, secs = 0;
    ASSERT_TRUE(ASN1_TIME_diff(&days, &secs, X509_get0_notBefore(cert.get()), X509_get0_notAfter(cert.get())));
    EXPECT_EQ(days, 30);
    EXPECT_EQ(secs, 0);
}

TEST_F(SelfSignedCert, FixedSubjectAndValidity) {
    CertSpec spec;
    spec.host = "localhost";
    spec.organization = "Test Org";
    spec.country = "GB";
    spec.not_before = "20260101000000";
    spec.not_after = "20360101000000";
    ASSERT_TRUE(Crypto::make_self_signed_cert(spec, _key, _cert));
    CertPtr cert = parse_cert(read_file(_cert));
    ASSERT_TRUE(cert);
    EXPECT_EQ(subject_of(cert.get()), "/CN=localhost/O=Test Org/C=GB");
    EXPECT_EQ(time_text(X509_get0_notBefore(cert.get())), "Jan  1 00:00:00 2026 GMT");
    EXPECT_EQ(time_text(X509_get0_notAfter(cert.get())), "Jan  1 00:00:00 2036 GMT");
    EXPECT_EQ(X509_check_host(cert.get(), "localhost", 0, 0, nullptr), 1);
}

TEST_F(SelfSignedCert, IpAddressHostGoesInAsAnAddress) {
    ASSERT_TRUE(Crypto::make_self_signed_cert("192.168.1.20", _key, _cert, 10));
    CertPtr cert = parse_cert(read_file(_cert));
    ASSERT_TRUE(cert);
    EXPECT_EQ(X509_check_ip_asc(cert.get(), "192.168.1.20", 0), 1);
    EXPECT_NE(X509_check_ip_asc(cert.get(), "192.168.1.21", 0), 1);
}

TEST_F(SelfSignedCert, KeyModeHoldsWhateverTheUmask) {
    mode_t old = ::umask(0);
    bool ok = Crypto::make_self_signed_cert("localhost", _key, _cert, 1);
    ::umask(old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(mode_of(_key), 0600u);
    EXPECT_EQ(mode_of(_cert), 0644u);
}

TEST_F(SelfSignedCert, ReplacesOlderFiles) {
    write_file(_key, "old key");
    write_file(_cert, "old cert");
    ::chmod(_key.c_str(), 0644);
    ASSERT_TRUE(Crypto::make_self_signed_cert("localhost", _key, _cert, 1));
    EXPECT_NE(read_file(_key), "old key");
    EXPECT_TRUE(parse_cert(read_file(_cert)));
    EXPECT_EQ(mode_of(_key), 0600u);
    EXPECT_EQ(files_in_dir(), 2u);
}

TEST_F(SelfSignedCert, RefusalsLeaveOlderFilesIntact) {
    write_file(_key, "old key");
    write_file(_cert, "old cert");
    auto spec_for = [](std::string host) {
        CertSpec s;
        s.host = std::move(host);
        return s;
    };
    CertSpec bad_country = spec_for("localhost");
    bad_country.country = "GBR";
    CertSpec bad_time = spec_for("localhost");
    bad_time.not_before = "2026-01-01";
    CertSpec backwards = spec_for("localhost");
    backwards.not_before = "20360101000000";
    backwards.not_after = "20260101000000";
    CertSpec bad_days = spec_for("localhost");
    bad_days.days = 0;
    CertSpec small_key = spec_for("localhost");
    small_key.key_bits = 256;

    struct Case { const char* what; CertSpec spec; };
    const Case cases[] = {
        {"empty host", spec_for("")},
        // A comma would add a second subjectAltName entry if the name went
        // through configuration text.
        {"host with a comma", spec_for("localhost,DNS:evil.example")},
        {"host with a slash", spec_for("a/b")},
        {"host with a space", spec_for("a b")},
        {"host too long", spec_for(std::string(65, 'a'))},
        {"three-letter country", bad_country},
        {"malformed time", bad_time},
        {"ends before it starts", backwards},
        {"zero days", bad_days},
        {"key too small", small_key},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Crypto::make_self_signed_cert(c.spec, _key, _cert)) << c.what;
        EXPECT_GE(log.errors_and_warnings(), 1u) << c.what;
    }
    LogCapture log;
    EXPECT_FALSE(Crypto::make_self_signed_cert("localhost", _key, _key, 1));
    EXPECT_EQ(log.errors_and_warnings(), 1u);

    EXPECT_EQ(read_file(_key), "old key");
    EXPECT_EQ(read_file(_cert), "old cert");
    EXPECT_EQ(files_in_dir(), 2u);
}

TEST_F(SelfSignedCert, UnwritableCertificateKeepsTheOldKey) {
    // The certificate cannot be written: the key must not be replaced alone,
    // or the pair on disk would no longer match.
    write_file(_key, "old key");
    std::string cert_elsewhere = (_dir / "missing" / "cert.pem").string();
    LogCapture log;
    EXPECT_FALSE(Crypto::make_self_signed_cert("localhost", _key, cert_elsewhere, 1));
    EXPECT_EQ(log.errors_and_warnings(), 1u);
    EXPECT_EQ(read_file(_key), "old key");
    EXPECT_EQ(files_in_dir(), 1u);
}

}  // namespace
}  // namespace qel
