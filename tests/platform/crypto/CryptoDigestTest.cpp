#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

std::vector<uint8_t> repeat(uint8_t byte, size_t n) { return std::vector<uint8_t>(n, byte); }

TEST(CryptoDigest, Sha256PublishedVectors) {
    struct Case { std::string input; const char* hex; };
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::sha256_hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
        EXPECT_EQ(Crypto::sha256(c.input), Crypto::hex_decode(c.hex));
    }
}

TEST(CryptoDigest, Sha256HashesBinaryWithZeroBytes) {
    // Text and byte buffers of the same bytes give the same digest, and a zero
    // byte does not end the input.
    std::vector<uint8_t> bytes = {'a', 0, 'b'};
    EXPECT_EQ(Crypto::sha256(bytes), Crypto::sha256(std::string("a\0b", 3)));
    EXPECT_NE(Crypto::sha256(bytes), Crypto::sha256("a"));
}

TEST(CryptoDigest, HmacSha256Rfc4231Vectors) {
    std::vector<uint8_t> key4;
    for (uint8_t i = 1; i <= 25; ++i) key4.push_back(i);
    struct Case { std::vector<uint8_t> key; std::vector<uint8_t> data; const char* hex; };
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const Case cases[] = {
        {repeat(0x0b, 20), text("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {text("Jefe"), text("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {repeat(0xaa, 20), repeat(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key4, repeat(0xcd, 50),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        // Keys longer than the block are hashed first.
        {repeat(0xaa, 131), text("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {repeat(0xaa, 131),
         text("This is a test using a larger than block-size key and a larger than block-size "
              "data. The key needs to be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        // An empty key and empty data are legal.
        {{}, {}, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::hex_encode(Crypto::hmac_sha256(c.key, c.data)), c.hex);
    }
}

TEST(CryptoDigest, Pbkdf2Sha256PublishedVectors) {
    struct Case { std::string password; std::string salt; uint32_t iterations; size_t len; const char* hex; };
    const Case cases[] = {
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        // Output over one block: the second block must follow the first.
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        // Zero bytes inside password and salt are data.
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::hex_encode(Crypto::pbkdf2_sha256(c.password, c.salt, c.iterations, c.len)), c.hex)
            << c.iterations << " iterations";
    }
}

TEST(CryptoDigest, Pbkdf2AcceptsEmptyPasswordAndRefusesBadSizes) {
    EXPECT_EQ(Crypto::pbkdf2_sha256("", "salt", 10, 32).size(), 32u);
    EXPECT_NE(Crypto::pbkdf2_sha256("", "salt", 10, 32), Crypto::pbkdf2_sha256("x", "salt", 10, 32));

    struct Case { uint32_t iterations; size_t len; };
    const Case bad[] = {{0, 32}, {1, 0}, {Crypto::PBKDF2_ITERATIONS_MAX + 1, 32}, {1, Crypto::PBKDF2_OUT_MAX + 1}};
    for (const Case& c : bad) {
        LogCapture log;
        EXPECT_TRUE(Crypto::pbkdf2_sha256("pw", "salt", c.iterations, c.len).empty());
        EXPECT_EQ(log.errors_and_warnings(), 1u) << c.iterations << " / " << c.len;
    }
}

TEST(CryptoDigest, ConstantTimeEqual) {
    EXPECT_TRUE(Crypto::constant_time_equal("", ""));
    EXPECT_TRUE(Crypto::constant_time_equal("token", std::vector<uint8_t>{'t', 'o', 'k', 'e', 'n'}));
    EXPECT_FALSE(Crypto::constant_time_equal("token", "tokeN"));
    EXPECT_FALSE(Crypto::constant_time_equal("Token", "token"));
    // A prefix is not equal, whichever side is longer.
    EXPECT_FALSE(Crypto::constant_time_equal("tok", "token"));
    EXPECT_FALSE(Crypto::constant_time_equal("token", "tok"));
    EXPECT_FALSE(Crypto::constant_time_equal("", "x"));
}

TEST(CryptoDigest, HexRoundTripAndRefusals) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    std::string hex = Crypto::hex_encode(all);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(hex.size() - 4), "feff");
    EXPECT_EQ(Crypto::hex_decode(hex), all);
    EXPECT_EQ(Crypto::hex_decode("DEADbeef"), (std::vector<uint8_t>{0xde, 0xad, 0xbe, 0xef}));
    EXPECT_TRUE(Crypto::hex_decode("").empty());

    for (const char* bad : {"abc", "zz", "0g", " 00", "0x00"}) {
        LogCapture log;
        EXPECT_TRUE(Crypto::hex_decode(bad).empty()) << bad;
        EXPECT_EQ(log.errors_and_warnings(), 1u) << bad;
    }
}

TEST(CryptoDigest, RandomBytes) {
    EXPECT_TRUE(Crypto::random_bytes(0).empty());
    std::vector<uint8_t> a = Crypto::random_bytes(32);
    std::vector<uint8_t> b = Crypto::random_bytes(32);
    ASSERT_EQ(a.size(), 32u);
    ASSERT_EQ(b.size(), 32u);
    EXPECT_NE(a, b);  // 2^-256 to fail by chance

    LogCapture log;
    EXPECT_TRUE(Crypto::random_bytes(Crypto::RANDOM_MAX + 1).empty());
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

}  // namespace
}  // namespace qel
