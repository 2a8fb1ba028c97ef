// Tokenizing a game-set-like text with ReadLine + SplitWords, against a plain scan for line ends
// with memchr over the same buffer. Both report bytes per second; the ratio is printed as a counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "text/tokenizer.h"

namespace {

// About 8 MB of blocks, comments and quoted names, as a large game set would have.
const std::string& gameSetText() {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 8u << 20; ++i) {
            std::string n = std::to_string(i);
            t += "// Block number " + n + "\r\n";
            t += "CHARACTER \"Unit " + n + "\"\r\n";
            t += "\tITEM \"Hit Points\" " + n + "\r\n";
            t += "\tBLUEPRINT_TOOLTIP \"Tooltip of unit " + n + "\" /* inline */\r\n";
            t += "\tPHYSICAL_SUBTYPE \"Default\"\r\n\t\tAPPEARANCE \"Default\" \"Models\\Unit" + n + "\"\r\n";
            t += "END_CHARACTER\r\n\r\n";
        }
        return t;
    }();
    return text;
}

size_t tokenizeOnce(const char* text) {
    TextLine line;
    size_t words = 0;
    while (*text) {
        text = line.read(text);
        words += size_t(line.count);
    }
    return words;
}

size_t scanLineEnds(const char* text, size_t size) {
    size_t lines = 0;
    const char* end = text + size;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p) ++lines;
    return lines;
}

double secondsOf(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TokenizeGameSet(benchmark::State& state) {
    const std::string& text = gameSetText();
    double tokenize = 0, scan = 0;
    for (auto _ : state) {
        tokenize += secondsOf([&] { benchmark::DoNotOptimize(tokenizeOnce(text.c_str())); });
        state.PauseTiming();
        scan += secondsOf([&] { benchmark::DoNotOptimize(scanLineEnds(text.data(), text.size())); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
    state.counters["MB/s"] = double(state.iterations() * text.size()) / tokenize / 1e6;
    state.counters["memchr MB/s"] = double(state.iterations() * text.size()) / scan / 1e6;
    state.counters["x memchr time"] = tokenize / scan;
}
BENCHMARK(BM_TokenizeGameSet)->Unit(benchmark::kMillisecond);

}  // namespace
