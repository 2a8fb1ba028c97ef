// The bitmap font: reading a font of 218 glyphs from its description and image, measuring and
// wrapping text of growing length (wrapping must stay linear: a game text window wraps its page
// every frame), and drawing glyphs on the null renderer.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "render/font.h"
#include "render/renderer_null.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGlyphs = 218;

// Glyphs 4 to 11 pixels wide, 20 rows, one empty column between them.
std::vector<uint8_t> glyphImage() {
    int width = 1;
    for (int i = 0; i < kGlyphs; ++i) width += 4 + i % 8 + 1;
    BitmapPtr image(CreateBitmap(width, 20, kBitmapB8G8R8A8));
    for (int i = 0, start = 1; i < kGlyphs; start += 4 + i % 8 + 1, ++i)
        for (int row = 0; row < 20; ++row)
            for (int column = start; column < start + 4 + i % 8; ++column)
                image->pixels[(size_t(row) * size_t(width) + size_t(column)) * 4 + 3] = 255;
    return encodeTGA(image.get());
}

// A game folder with the font, made once.
const fs::path& fontFolder() {
    static const fs::path folder = [] {
        fs::path root = fs::temp_directory_path() / "orvale-font-bench";
        fs::create_directories(root / "saved" / "Fonts");
        std::vector<uint8_t> image = glyphImage();
        std::ofstream(root / "saved" / "Fonts" / "G.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        std::ofstream(root / "saved" / "Fonts" / "B.font")
            << "height 20\nspace_size 5\nglyph_gap 1\nsource_file \"Fonts\\G.tga\"\nfirst_glyph 33\n";
        return root;
    }();
    return folder;
}

Font benchFont() {
    settings.gameDir = fontFolder().string();
    return readFont("Fonts\\B.font");
}

// Words of 3 to 9 letters, as a text window's page reads.
std::string prose(size_t length) {
    std::string text;
    for (int word = 0; text.size() < length; ++word) {
        for (int letter = 0; letter < 3 + word % 7; ++letter)
            text.push_back(char('a' + (word + letter) % 26));
        text.push_back(' ');
    }
    text.resize(length);
    return text;
}

void BM_ReadFont(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(benchFont());
}
BENCHMARK(BM_ReadFont)->Unit(benchmark::kMillisecond);

void BM_MeasureText(benchmark::State& state) {
    Font measuring = benchFont();
    std::string text = prose(size_t(state.range(0)));
    int width = 0, height = 0;
    for (auto _ : state) {
        measureText(measuring, text, &width, &height);
        benchmark::DoNotOptimize(width);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MeasureText)->Arg(1 << 10)->Arg(1 << 16);

void BM_WrapText(benchmark::State& state) {
    Font wrapping = benchFont();
    std::string text = prose(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(wrapText(wrapping, 520, text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapText)->RangeMultiplier(8)->Range(1 << 9, 1 << 18)->Complexity();

void BM_DrawTextOnTheNullRenderer(benchmark::State& state) {
    Font drawing = benchFont();
    NULLRenderer null;
    renderer = &null;
    makeFontTextures(drawing);
    std::string text = prose(1 << 10);
    for (auto _ : state) drawText(drawing, 0, 0, text, 0xFFFFFFFF);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    renderer = nullptr;
}
BENCHMARK(BM_DrawTextOnTheNullRenderer);

}  // namespace
