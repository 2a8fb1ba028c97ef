// font: the bitmap fonts of on-screen text, from the command line.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "render/font.h"
#include "text/tokenizer.h"
#include "tools/commands.h"

namespace {

// "33-126 160-255": the character codes that have a glyph, as runs.
std::string codeRuns(const Font& loaded) {
    std::string runs;
    // Walks codes 0 to 255, skipping those without a glyph; each maximal run of glyph codes
    // becomes "first-last", or just "first" when the run is one code long, so codes 65, 66, 67 and
    // 90 give "65-67 90".
    for (int code = 0; code < 256;) {
        if (!loaded.glyphOf(uint8_t(code))) {
            ++code;
            continue;
        }
        int first = code;
        while (code < 256 && loaded.glyphOf(uint8_t(code))) ++code;
        runs += (runs.empty() ? "" : " ") + std::to_string(first);
        if (code - 1 > first) runs += "-" + std::to_string(code - 1);
    }
    return runs;
}

int printInfo(ToolArgs args) {
    if (args.count != 2) return usageError("font info PATH");
    mountGameData();
    Font loaded = readFont(args[1]);
    // glyph_gap is printed as 1 or 0 whatever its stored value.
    std::printf("height %d\nspace_size %d\nglyph_gap %d\nglyphs %zu\ncodes %s\natlases %zu\n", loaded.height,
                loaded.spaceSize, loaded.glyphGap ? 1 : 0, loaded.glyphs.size(), codeRuns(loaded).c_str(),
                loaded.atlases.size());
    // One line per atlas: its index, width, height and its entry in atlasGlyphCounts.
    for (size_t i = 0; i < loaded.atlases.size(); ++i)
        std::printf("atlas %zu %d %d %d\n", i, loaded.atlases[i]->w, loaded.atlases[i]->h,
                    loaded.atlasGlyphCounts[i]);
    return 0;
}

bool parseWidth(const char* word, int* width) {
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word, &end, 10);
    // Only a whole decimal word from 0 to 1000000000 is a width: "12px", "", "-3" and values that
    // overflow long are all refused.
    if (errno != 0 || end == word || *end != '\0' || value < 0 || value > 1000000000) return false;
    *width = int(value);
    return true;
}

// The text is written as in the language file (\n, \t and \\ stand for themselves) in UTF-8.
std::string fontTextOfArgument(const char* argument) {
    // The escape-translated copy comes from malloc, so the unique_ptr frees it once the UTF-8 text
    // is converted.
    std::unique_ptr<char, decltype(&std::free)> translated(TranslateEscapeSequences(argument), &std::free);
    return fontTextFromUtf8(translated.get());
}

std::string_view withoutTrailingWhitespace(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\n\v\f\r", text.back())) text.remove_suffix(1);
    return text;
}

int printMeasure(ToolArgs args) {
    constexpr const char* kUsage = "font measure PATH TEXT [WIDTH]";
    int wrapWidth = 0;
    if (args.count != 3 && args.count != 4) return usageError(kUsage);
    if (args.count == 4 && !parseWidth(args[3], &wrapWidth)) return usageError(kUsage);
    mountGameData();
    Font loaded = readFont(args[1]);
    std::string text = fontTextOfArgument(args[2]);
    int width = 0, height = 0;
    // Without a width the text is measured unwrapped; with one, the wrapped size comes first and
    // then each wrapped line, converted back to UTF-8.
    if (args.count == 3) {
        measureText(loaded, text, &width, &height);
        std::printf("%d %d\n", width, height);
        return 0;
    }
    measureWrappedText(loaded, wrapWidth, text, &width, &height);
    std::printf("%d %d\n", width, height);
    for (const WrappedLine& line : wrapText(loaded, wrapWidth, text))
        std::printf("%s\n", utf8FromFontText(withoutTrailingWhitespace(line.text)).c_str());
    return 0;
}

}  // namespace

int cmdFont(ToolArgs args) {
    const char* verb = args[0];
    // Any other verb, or none, prints both usage forms.
    if (verb && std::strcmp(verb, "info") == 0) return printInfo(args);
    if (verb && std::strcmp(verb, "measure") == 0) return printMeasure(args);
    return usageError("font info PATH | font measure PATH TEXT [WIDTH]");
}
