// Costs of the crypto services. memcpy of the same bytes is the baseline for
// hashing; the password hash runs at the lobby server's login cost.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"

namespace qel {
namespace {

// Serves both as the buffer size and as the bytes credited per iteration, so the two have to
// change together.
constexpr size_t MIB = 1u << 20;

// Byte i is (i * 131 + 7) mod 256, so the sequence starts 7, 138, 13. As 131 is odd, it passes
// through all 256 values before repeating, and equal lengths give equal bytes in each run.
std::vector<uint8_t> payload(size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 131 + 7);
    return out;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    std::vector<uint8_t> src = payload(MIB);
    std::vector<uint8_t> dst(MIB);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy as a
        // dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MIB));
}
BENCHMARK(BM_MemcpyBaseline);

void BM_Sha256(benchmark::State& state) {
    std::vector<uint8_t> src = payload(MIB);
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::sha256(src));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MIB));
}
BENCHMARK(BM_Sha256);

void BM_HmacSha256Token(benchmark::State& state) {
    std::vector<uint8_t> key = payload(32);
    std::vector<uint8_t> data = payload(64);
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::hmac_sha256(key, data));
}
BENCHMARK(BM_HmacSha256Token);

void BM_Pbkdf2Login(benchmark::State& state) {
    std::vector<uint8_t> salt = payload(16);
    // 32 bytes is exactly one SHA-256 output, so PBKDF2 derives a single block here; a longer
    // result would repeat the 10000 rounds for each further block.
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::pbkdf2_sha256("correct horse", salt, 10000, 32));
}
BENCHMARK(BM_Pbkdf2Login)->Unit(benchmark::kMillisecond);

void BM_RsaVerify2048(benchmark::State& state) {
    // Key generation and signing stay ahead of the loop, so only verification is timed.
    std::string key = Crypto::generate_rsa_key(2048);
    std::string pub = Crypto::public_key_pem(key);
    std::string text = "QEL-PATCH|1|2|linux|00|1";
    std::vector<uint8_t> sig = Crypto::rsa_sign_sha256(key, text);
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::rsa_verify_sha256(pub, text, sig));
}
BENCHMARK(BM_RsaVerify2048)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel
