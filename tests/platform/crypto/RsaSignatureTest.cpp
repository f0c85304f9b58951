#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(QEL_FIXTURES_DIR) + "/crypto/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// One key for the whole suite: generation is the slow part.
class RsaSignature : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _private_pem = new std::string(Crypto::generate_rsa_key(2048));
        _public_pem = new std::string(Crypto::public_key_pem(*_private_pem));
    }
    static void TearDownTestSuite() {
        delete _private_pem;
        delete _public_pem;
    }
    static std::string* _private_pem;
    static std::string* _public_pem;
};
std::string* RsaSignature::_private_pem = nullptr;
std::string* RsaSignature::_public_pem = nullptr;

TEST_F(RsaSignature, GeneratedKeyIsPkcs8AndGivesAPublicKey) {
    EXPECT_EQ(_private_pem->rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
    EXPECT_EQ(_public_pem->rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
    EXPECT_EQ(_public_pem->find("PRIVATE"), std::string::npos);
    // Two generations never give the same key.
    EXPECT_NE(Crypto::generate_rsa_key(1024), Crypto::generate_rsa_key(1024));
}

TEST_F(RsaSignature, SignedDataVerifiesAndTamperingIsRefused) {
    const std::string data = "QEL-PATCH|a|b|linux|00|7";
    std::vector<uint8_t> sig = Crypto::rsa_sign_sha256(*_private_pem, data);
    ASSERT_EQ(sig.size(), 256u);

    LogCapture log;
    EXPECT_TRUE(Crypto::rsa_verify_sha256(*_public_pem, data, sig));
    // The private key PEM also verifies (it holds the public half).
    EXPECT_TRUE(Crypto::rsa_verify_sha256(*_private_pem, data, sig));

    EXPECT_FALSE(Crypto::rsa_verify_sha256(*_public_pem, "QEL-PATCH|a|b|linux|00|8", sig));
    EXPECT_FALSE(Crypto::rsa_verify_sha256(*_public_pem, data + " ", sig));
    for (size_t at : {size_t(0), sig.size() / 2, sig.size() - 1}) {
        std::vector<uint8_t> bad = sig;
        bad[at] ^= 0x01;
        EXPECT_FALSE(Crypto::rsa_verify_sha256(*_public_pem, data, bad)) << "flipped byte " << at;
    }
    std::string other_public = Crypto::public_key_pem(Crypto::generate_rsa_key(2048));
    EXPECT_FALSE(Crypto::rsa_verify_sha256(other_public, data, sig));
    // A plain mismatch is an answer, not a fault: nothing logged.
    EXPECT_EQ(log.errors_and_warnings(), 0u);
}

TEST_F(RsaSignature, SignatureOverEmptyData) {
    std::vector<uint8_t> sig = Crypto::rsa_sign_sha256(*_private_pem, "");
    EXPECT_TRUE(Crypto::rsa_verify_sha256(*_public_pem, "", sig));
    EXPECT_FALSE(Crypto::rsa_verify_sha256(*_public_pem, std::string(1, '\0'), sig));
}

TEST_F(RsaSignature, MalformedKeysAndSignaturesAreRefusedWithALogLine) {
    const std::string data = "payload";
    std::vector<uint8_t> sig = Crypto::rsa_sign_sha256(*_private_pem, data);
    std::string truncated_key = _public_pem->substr(0, _public_pem->size() / 2);
    std::string garbled_key = *_public_pem;
    garbled_key[40] = garbled_key[40] == 'A' ? 'B' : 'A';
    std::string huge_key(Crypto::PEM_MAX + 1, 'A');

    struct Case { const char* what; std::string key; std::vector<uint8_t> sig; };
    const Case cases[] = {
        {"empty key", "", sig},
        {"not PEM", "hello", sig},
        {"truncated key", truncated_key, sig},
        {"garbled key", garbled_key, sig},
        {"oversized key text", huge_key, sig},
        {"empty signature", *_public_pem, {}},
        {"short signature", *_public_pem, std::vector<uint8_t>(sig.begin(), sig.begin() + 255)},
        {"long signature", *_public_pem, [&] { auto s = sig; s.push_back(0); return s; }()},
        {"huge signature", *_public_pem, std::vector<uint8_t>(100000, 0x55)},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Crypto::rsa_verify_sha256(c.key, data, c.sig)) << c.what;
        EXPECT_EQ(log.errors_and_warnings(), 1u) << c.what;
    }
}

TEST(RsaSignatureFixture, VerifiesSignatureMadeByTheOpensslTool) {
    // manifest.sig was made with `openssl dgst -sha256 -sign`; both key forms
    // the tool writes are read.
    std::string text = read_fixture("manifest.txt");
    std::vector<uint8_t> sig = bytes_of(read_fixture("manifest.sig"));
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(sig.size(), 256u);
    for (const char* key : {"signer_public.pem", "signer_public_pkcs1.pem"}) {
        std::string pem = read_fixture(key);
        EXPECT_TRUE(Crypto::rsa_verify_sha256(pem, text, sig)) << key;
        text.back() ^= 1;
        EXPECT_FALSE(Crypto::rsa_verify_sha256(pem, text, sig)) << key;
        text.back() ^= 1;
    }
}

TEST(RsaKeyGeneration, RefusesSizesOutOfRange) {
    for (int bits : {0, -2048, 512, Crypto::RSA_BITS_MAX + 1}) {
        LogCapture log;
        EXPECT_TRUE(Crypto::generate_rsa_key(bits).empty()) << bits;
        EXPECT_EQ(log.errors_and_warnings(), 1u) << bits;
    }
}

TEST(RsaKeyGeneration, SigningNeedsAPrivateKey) {
    LogCapture log;
    EXPECT_TRUE(Crypto::rsa_sign_sha256(read_fixture("signer_public.pem"), "x").empty());
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

}  // namespace
}  // namespace qel
