// map: terrain maps (SNR with TRN and heightmap, or QXM) from the command line.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "images/bitmap.h"
#include "platform/system.h"
#include "render/renderer_null.h"
#include "terrain/terrain.h"
#include "text/growbuffer.h"
#include "tools/commands.h"

namespace {

// The full usage line printed when the verb is missing or unknown.
constexpr const char* kUsage =
    "map info PATH | map height PATH X Z... | map tile PATH COLUMN ROW | map convert IN OUT | "
    "map minimap PATH OUT.pcx [SIZE]";
constexpr int kDefaultMinimapSize = 128;
// The upper bound that writeMinimap enforces on SIZE, with the default above used when SIZE is
// omitted.
constexpr long kMaxMinimapSize = 4096;

// A command line never shows a window: notices go to standard error and questions are denied.
platform::MessageAnswer printMessage(const char* text, const char* caption, platform::MessageButtons buttons,
                                     platform::MessageIcon) {
    // Prints "caption: text" to standard error. A YesNo question is answered No and every other
    // kind is answered Ok.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::No
                                                      : platform::MessageAnswer::Ok;
}

void loadMap(const char* path) {
    // A function-level static, so it outlives this call. It is installed only when no renderer is
    // already set.
    static NULLRenderer nullRenderer;
    if (!renderer) renderer = &nullRenderer;
    // Installed before loading so that any notice raised while the map loads reaches standard
    // error instead of a window.
    platform::setMessageBoxHandler(printMessage);
    mountGameData();
    LoadMap(path);
}

// The whole word must be consumed. errno is cleared first so an out-of-range value such as "1e999"
// fails through ERANGE, and isfinite also rejects "inf" and "nan".
bool parseNumber(const char* word, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word, &end);
    return end != word && *end == 0 && errno == 0 && std::isfinite(value);
}

// Base 10 only, and the whole word must be a number: "12x" and "" both fail. errno catches values
// beyond the range of long.
bool parseWhole(const char* word, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(word, &end, 10);
    return end != word && *end == 0 && errno == 0;
}

// Reads the colour as 0xRRGGBB, so 0x336699 prints as "51 102 153".
void printColour(const char* key, uint32_t colour) {
    std::printf("%s %u %u %u\n", key, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

int printInfo(ToolArgs args) {
    if (args.count != 2) return usageError("map info PATH");
    loadMap(args[1]);
    std::printf("width %u\nheight %u\nedge %u\n", terrain.width, terrain.height, terrain.edge);
    std::printf("scale %g\n", double(terrain.heightScale));
    printColour("fog", terrain.fogColour);
    printColour("sun", terrain.sunColour);
    std::printf("sunvector %g %g %g\n", double(terrain.sunVector[0]), double(terrain.sunVector[1]),
                double(terrain.sunVector[2]));
    std::printf("sky %s\n", terrain.skyDirectory.c_str());
    // The count comes first so that a reader knows how many "lake" lines follow.
    std::printf("lakes %zu\n", terrain.lakes.size());
    for (const Lake& lake : terrain.lakes)
        std::printf("lake %g %g %g\n", double(lake.x), double(lake.level), double(lake.z));
    return 0;
}

int printHeights(ToolArgs args) {
    // The verb, the path and at least one X Z pair: "height m.snr 1 2 3 4" has a count of 6. An
    // odd count means a pair is incomplete.
    if (args.count < 4 || args.count % 2 != 0) return usageError("map height PATH X Z [X Z]...");
    // Every number is parsed before the map loads, so bad input never pays for a load.
    std::vector<double> numbers(size_t(args.count - 2));
    for (int i = 2; i < args.count; ++i)
        if (!parseNumber(args[i], numbers[size_t(i - 2)])) return usageError("map height PATH X Z [X Z]...");
    loadMap(args[1]);
    // Takes the numbers two at a time as X and Z, printing one height per pair.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        std::printf("%.4f\n", double(GetHeight(float(numbers[i]), float(numbers[i + 1]))));
    return 0;
}

int printTile(ToolArgs args) {
    long column = 0, row = 0;
    if (args.count != 4 || !parseWhole(args[2], column) || !parseWhole(args[3], row))
        return usageError("map tile PATH COLUMN ROW");
    loadMap(args[1]);
    // Checked after loading because the map's width and height are only known then.
    if (column < 0 || row < 0 || column >= long(terrain.width) || row >= long(terrain.height)) {
        std::fprintf(stderr, "orvale-tool: tile (%ld, %ld) is outside the map of %u x %u tiles\n", column,
                     row, terrain.width, terrain.height);
        return 1;
    }
    const Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
    const std::string& group = tile.texture->group->name;
    // A group name with spaces is quoted so that the line still splits into seven words.
    bool quote = group.empty() || group.find_first_of(" \t") != std::string::npos;
    // Seven fields: group, texture id, rotation, x flip, z flip, water level and submerged.
    std::printf(quote ? "\"%s\" %d %u %u %u %g %u\n" : "%s %d %u %u %u %g %u\n", group.c_str(),
                tile.texture->id, unsigned(tile.rotation), unsigned(tile.xflip), unsigned(tile.zflip),
                double(tile.waterLevel), unsigned(tile.submerged));
    return 0;
}

// Case-insensitive, so "OUT.QXM" counts as a .qxm ending.
bool endsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           equalsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

int convert(ToolArgs args) {
    if (args.count != 3) return usageError("map convert IN OUT.snr|OUT.qxm");
    const char* out = args[2];
    // The output's extension alone picks the format. Anything other than .qxm or .snr is refused
    // before the map loads.
    bool toQxm = endsWith(out, ".qxm");
    if (!toQxm && !endsWith(out, ".snr")) return usageError("map convert IN OUT.snr|OUT.qxm");
    loadMap(args[1]);
    if (toQxm)
        WriteQxm(out);
    else
        SaveScenario(out);
    return 0;
}

int writeMinimap(ToolArgs args) {
    long size = kDefaultMinimapSize;
    // With three arguments the default size is kept. A given SIZE must parse and lie from 1 to
    // 4096.
    if (args.count < 3 || args.count > 4 || (args.count == 4 && !parseWhole(args[3], size)) || size < 1 ||
        size > kMaxMinimapSize)
        return usageError("map minimap PATH OUT.pcx [SIZE from 1 to 4096]");
    loadMap(args[1]);
    BitmapPtr minimap(MakeMinimap(int(size), false));
    SaveBitmapPCX(minimap.get(), args[2]);
    return 0;
}

}  // namespace

int cmdMap(ToolArgs args) {
    // A missing verb becomes "" so that every strcmp below has a string to compare.
    const char* verb = args[0] ? args[0] : "";
    if (std::strcmp(verb, "info") == 0) return printInfo(args);
    if (std::strcmp(verb, "height") == 0) return printHeights(args);
    if (std::strcmp(verb, "tile") == 0) return printTile(args);
    if (std::strcmp(verb, "convert") == 0) return convert(args);
    if (std::strcmp(verb, "minimap") == 0) return writeMinimap(args);
    return usageError(kUsage);
}
