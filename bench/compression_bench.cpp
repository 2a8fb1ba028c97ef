// Archive entry decompression. LZRW3 decompression and compression on a few megabytes of text-like
// and model-like data, each against memcpy of the same bytes in the same run; bzip2 entries read
// through our stream reader against libbz2's one-shot buffer decompression of the same stream.
// Every benchmark reports MB/s (of decompressed bytes) and its time as a multiple of the reference.

#include <benchmark/benchmark.h>
#include <bzlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/compression.h"

namespace {

constexpr size_t kDataSize = 4u << 20;

// Game-set-like text: keywords, names and numbers that repeat with variations.
const std::string& textData() {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < kDataSize; ++i) {
            std::string n = std::to_string(i);
            t += "CHARACTER \"Unit " + n + "\"\r\n\tITEM \"Hit Points\" " + std::to_string(i * 37 % 500) +
                 "\r\n";
            t += "\tPHYSICAL_SUBTYPE \"Default\"\r\n\t\tAPPEARANCE \"Default\" \"Models\\Unit" + n + "\"\r\n";
            t += "END_CHARACTER\r\n\r\n";
        }
        t.resize(kDataSize);
        return t;
    }();
    return text;
}

// Model-like binary: vertex records of position, normal and texture coordinates on a smooth
// surface, as a mesh file holds them.
const std::string& modelData() {
    static const std::string model = [] {
        std::string m;
        for (int i = 0; m.size() < kDataSize; ++i) {
            float u = float(i % 64) / 63.f, v = float(i / 64 % 64) / 63.f;
            float vertex[8] = {u * 10.f, std::sin(u * 6.f) * std::cos(v * 4.f), v * 10.f, 0.f, 1.f, 0.f, u,
                               v};
            m.append(reinterpret_cast<const char*>(vertex), sizeof vertex);
        }
        m.resize(kDataSize);
        return m;
    }();
    return model;
}

double secondsOf(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `work` in the benchmark and `reference` beside it, and reports both against the bytes.
template <typename Work, typename Reference>
void compare(benchmark::State& state, size_t bytes, const char* referenceName, Work work,
             Reference reference) {
    double workSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        workSeconds += secondsOf(work);
        state.PauseTiming();
        referenceSeconds += secondsOf(reference);
        state.ResumeTiming();
    }
    double total = double(state.iterations()) * double(bytes);
    state.SetBytesProcessed(int64_t(total));
    state.counters["MB/s"] = total / workSeconds / 1e6;
    state.counters[std::string(referenceName) + " MB/s"] = total / referenceSeconds / 1e6;
    state.counters[std::string("x ") + referenceName + " time"] = workSeconds / referenceSeconds;
}

void BM_Lzrw3Decompress(benchmark::State& state, const std::string& input) {
    std::vector<uint8_t> block = compressLzrw3(input.data(), uint32_t(input.size()));
    std::vector<uint8_t> out(input.size()), copy(input.size());
    state.counters["ratio"] = double(block.size()) / double(input.size());
    compare(
        state, input.size(), "memcpy",
        [&] {
            benchmark::DoNotOptimize(decompressLzrw3(block.data(), uint32_t(block.size()), out.data(),
                                                     uint32_t(out.size()), "bench"));
        },
        [&] {
            std::memcpy(copy.data(), input.data(), input.size());
            benchmark::ClobberMemory();
        });
    if (std::memcmp(out.data(), input.data(), input.size()) != 0) state.SkipWithError("wrong output");
}
BENCHMARK_CAPTURE(BM_Lzrw3Decompress, text, textData())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lzrw3Decompress, model, modelData())->Unit(benchmark::kMillisecond);

void BM_Lzrw3Compress(benchmark::State& state, const std::string& input) {
    std::vector<uint8_t> out(input.size() + kLzrw3OutputReserve), copy(input.size());
    Lzrw3Table table;
    compare(
        state, input.size(), "memcpy",
        [&] {
            benchmark::DoNotOptimize(compressLzrw3(reinterpret_cast<const uint8_t*>(input.data()),
                                                   uint32_t(input.size()), out.data(), table));
        },
        [&] {
            std::memcpy(copy.data(), input.data(), input.size());
            benchmark::ClobberMemory();
        });
}
BENCHMARK_CAPTURE(BM_Lzrw3Compress, text, textData())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lzrw3Compress, model, modelData())->Unit(benchmark::kMillisecond);

void BM_Bzip2Entry(benchmark::State& state, const std::string& input) {
    std::vector<char> stream(input.size() + input.size() / 100 + 700);
    unsigned streamLength = unsigned(stream.size());
    BZ2_bzBuffToBuffCompress(stream.data(), &streamLength, const_cast<char*>(input.data()),
                             unsigned(input.size()), 9, 0, 0);
    // The stream sits in a file behind some other bytes, as an archive entry does.
    std::FILE* archive = std::tmpfile();
    std::string before(4096, 'x');
    std::fwrite(before.data(), 1, before.size(), archive);
    std::fwrite(stream.data(), 1, streamLength, archive);
    std::fflush(archive);
    std::vector<char> out(input.size());
    size_t ours = 0;
    compare(
        state, input.size(), "one-shot",
        [&] {
            fseeko(archive, off_t(before.size()), SEEK_SET);
            FileData entry = readBzip2Entry(archive, uint32_t(input.size()), 1);
            ours = entry.size;
        },
        [&] {
            unsigned length = unsigned(out.size());
            BZ2_bzBuffToBuffDecompress(out.data(), &length, stream.data(), streamLength, 0, 0);
        });
    std::fclose(archive);
    if (ours != input.size()) state.SkipWithError("wrong length");
}
BENCHMARK_CAPTURE(BM_Bzip2Entry, text, textData())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bzip2Entry, model, modelData())->Unit(benchmark::kMillisecond);

}  // namespace
