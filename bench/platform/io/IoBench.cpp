// Throughput of the record container and gzip against a plain copy of the
// same bytes, so figures compare across machines as ratios.

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/io/Gzip.h"
#include "platform/io/RecordContainer.h"

namespace {

using nlohmann::json;

// Something shaped like a recorded match: a meta record and a data record
// with picture-like byte strings (partly repetitive, partly noisy) and a
// long list of small integers.
const std::vector<json>& sample_records() {
    // Built once and shared by packing and unpacking. The seed is fixed and the output of mt19937
    // is defined by the standard, so the records hold the same values on each run.
    static const std::vector<json> records = [] {
        std::mt19937 gen(42);
        json frames = json::array();
        for (int f = 0; f < 64; ++f) {
            std::vector<uint8_t> pixels(16384);
            // In every 64 bytes the first 48 hold the frame number and the last 16 are random. A
            // frame of 16384 bytes thus has 12288 repetitive and 4096 noisy ones, and the 64
            // frames add up to 1 MiB.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 64 < 48) ? uint8_t(f) : uint8_t(gen());
            frames.push_back(json::binary(std::move(pixels)));
        }
        json inputs = json::array();
        // Each entry is a list of four integers: the running index, two values from 0 to 2047 and
        // one from 0 to 3. Elements of a braced list are evaluated left to right, so the random
        // draws land in a fixed order.
        for (int t = 0; t < 20000; ++t) inputs.push_back({t, int(gen() % 2048), int(gen() % 2048), int(gen() % 4)});
        return std::vector<json>{
            {{"version", 1}, {"map", "Grassy Hills"}, {"players", {"a", "b"}}, {"duration", 20000}},
            {{"frames", frames}, {"inputs", inputs}},
        };
    }();
    return records;
}

const std::string& sample_text() {
    static const std::string text = [] {
        std::mt19937 gen(7);
        std::string s;
        // Whole lines are added until the text reaches 1 MiB, so it can end slightly above that.
        // The benchmarks therefore use text.size() rather than assume the round number.
        while (s.size() < (size_t(1) << 20)) s += "MATCH tick " + std::to_string(gen() % 100000) + " seat " +
                                                 std::to_string(gen() % 6) + " hash ok\n";
        return s;
    }();
    return text;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::string& src = sample_text();
    std::string dst(src.size(), '\0');
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

void BM_ContainerPack(benchmark::State& state) {
    const auto& records = sample_records();
    // Keeps the packed size from the last iteration for the ratio counter after the loop.
    size_t packed = 0;
    for (auto _ : state) {
        std::string bytes = qel::RecordContainer::pack(records);
        packed = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    // The plain CBOR size of the same records stands for the uncompressed amount, and it is
    // computed after the loop so that it costs no measured time. A ratio of 4 means that the
    // container takes a quarter of that size.
    size_t raw = json::to_cbor(json(records)).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw));
    state.counters["ratio"] = double(raw) / double(packed);
}

void BM_ContainerUnpack(benchmark::State& state) {
    const std::string bytes = qel::RecordContainer::pack(sample_records());
    // The same measure as in the pack benchmark, so the two throughputs can be compared directly.
    size_t raw = json::to_cbor(json(sample_records())).size();
    for (auto _ : state) {
        auto records = qel::RecordContainer::unpack(bytes);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw));
}

void BM_GzipCompress(benchmark::State& state) {
    const std::string& text = sample_text();
    for (auto _ : state) {
        std::string packed = qel::Gzip::compress(text);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_GzipDecompress(benchmark::State& state) {
    const std::string& text = sample_text();
    // Compressed once before the loop, so only decompression is timed.
    const std::string packed = qel::Gzip::compress(text);
    for (auto _ : state) {
        auto back = qel::Gzip::decompress(packed);
        benchmark::DoNotOptimize(back);
    }
    // Counts the bytes that come out, not the smaller packed input, which puts this figure on the
    // same scale as compression and the plain copy.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

// Benchmarks run in the order they are registered, so the copy baseline comes first in the output.
BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_ContainerPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GzipCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GzipDecompress)->Unit(benchmark::kMillisecond);
