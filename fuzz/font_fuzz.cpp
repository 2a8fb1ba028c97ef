// Reading a font made of arbitrary bytes must end in a font or a fatal error, never in a crash, a
// write outside an atlas or a huge allocation. The input is cut at a line "#IMAGE": before it the
// ".font" description, after it the bytes of "Fonts\F.tga". A well-formed glyph image "Fonts\G.tga"
// is always there too. A font that loads gets its textures on the null renderer and measures,
// wraps and draws its own description, so that whatever advances it ended with meet the text code.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/fuzz_folder.h"
#include "images/bitmap.h"
#include "render/font.h"
#include "render/renderer_null.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Glyphs of widths 1 to 12 in rows 0 to 23, with a gap column between them.
std::string glyphImage() {
    constexpr int kGlyphs = 12, kRows = 24;
    int width = 1;
    for (int w = 1; w <= kGlyphs; ++w) width += w + 1;
    BitmapPtr image(CreateBitmap(width, kRows, kBitmapB8G8R8A8));
    for (int w = 1, start = 1; w <= kGlyphs; start += w + 1, ++w)
        for (int row = 0; row < kRows; ++row)
            for (int column = start; column < start + w; ++column)
                image->pixels[(size_t(row) * size_t(width) + size_t(column)) * 4 + 3] = uint8_t(row * 10 + 1);
    std::vector<uint8_t> bytes = encodeTGA(image.get());
    return std::string(bytes.begin(), bytes.end());
}

const fs::path& fontFolder() {
    static const FuzzFolder folder("font-fuzz");
    static const bool filled = [] {
        writeFuzzFile(folder.root / "saved" / "Fonts" / "G.tga", glyphImage());
        return true;
    }();
    (void)filled;
    return folder.root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static NULLRenderer nullRenderer;
    throwOnFatalErrors();
    setTraceStream(nowhere);
    settings = Settings{};
    settings.gameDir = fontFolder().string();
    renderer = &nullRenderer;

    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find("\n#IMAGE\n");
    std::string description(input.substr(0, cut));
    fs::path fonts = fontFolder() / "saved" / "Fonts";
    writeFuzzFile(fonts / "F.font", description);
    writeFuzzFile(fonts / "F.tga",
                  cut == std::string_view::npos ? std::string_view() : input.substr(cut + 8));
    try {
        Font loaded = readFont("Fonts\\F.font");
        makeFontTextures(loaded);
        int width = 0, height = 0;
        measureText(loaded, description, &width, &height);
        measureWrappedText(loaded, 40, description, &width, &height);
        drawWrappedText(loaded, height % 300, 5, 5, description, 0xFFFFFFFF);
    } catch (const FuzzFatal&) {
    }
    return 0;
}
