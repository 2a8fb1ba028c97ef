// Scenario files: the SNR keyword file, its TRN tile list and heightmap picture, read into the
// terrain model and written from it, together with a minimap picture.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "files/filesystem.h"
#include "files/replacement_file.h"
#include "images/bitmap.h"
#include "terrain/terrain.h"
#include "text/fatal.h"
#include "text/tokenizer.h"

namespace {

enum ScenarioKeyword {
    kDimensions,
    kEdgeWidth,
    kHeightScaleFactor,
    kHeightmap,
    kTerrain,
    kFogColour,
    kSunColour,
    kSunVector,
    kSkyTexturesDirectory,
    kLake,
    kScenarioKeywordCount
};

// The order must match ScenarioKeyword, because the switch in applyScenarioLine compares
// FindKeyword's index against those values.
const char* const kScenarioKeywords[kScenarioKeywordCount] = {
    "SCENARIO_DIMENSIONS", "SCENARIO_EDGE_WIDTH", "SCENARIO_HEIGHT_SCALE_FACTOR",
    "SCENARIO_HEIGHTMAP",  "SCENARIO_TERRAIN",    "SCENARIO_FOG_COLOUR",
    "SCENARIO_SUN_COLOUR", "SCENARIO_SUN_VECTOR", "SCENARIO_SKY_TEXTURES_DIRECTORY",
    "SCENARIO_LAKE",
};

// The values of X, Z, GROUP, ID, ROTATION, XFLIP and ZFLIP sit at word positions 1, 3, 5, 7, 9, 11
// and 13.
constexpr int kTrnWordCount = 14;
constexpr size_t kMinimapSize = 128;

const char* wordAt(const TextLine& line, int i) {
    // Missing words read as empty text, so a short line never indexes past its words.
    return i < line.count ? line.words[i] : "";
}

std::string pathWord(const TextLine& line, int i) {
    // Path words are cut to kMaxMapPathLength characters.
    return std::string(wordAt(line, i)).substr(0, kMaxMapPathLength);
}

uint32_t colourWords(const TextLine& line) {
    // Each part is masked to a byte, so 256 becomes 0.
    uint32_t red = uint32_t(parseInt(wordAt(line, 1))) & 0xFF;
    uint32_t green = uint32_t(parseInt(wordAt(line, 2))) & 0xFF;
    uint32_t blue = uint32_t(parseInt(wordAt(line, 3))) & 0xFF;
    return red << 16 | green << 8 | blue;
}

void applyScenarioLine(ScenarioHeader& header, const TextLine& line) {
    // words[0] exists because parseScenario passes only lines that have words; a keyword repeated
    // later overwrites the earlier value, except SCENARIO_LAKE, which adds another lake.
    switch (FindKeyword(kScenarioKeywords, kScenarioKeywordCount, line.words[0])) {
        case kDimensions:
            header.width = uint32_t(parseInt(wordAt(line, 1)));
            header.height = uint32_t(parseInt(wordAt(line, 2)));
            return;
        case kEdgeWidth:
            header.edge = uint32_t(parseInt(wordAt(line, 1)));
            return;
        case kHeightScaleFactor:
            header.heightScale = parseFloat(wordAt(line, 1));
            return;
        case kHeightmap:
            header.heightmapPath = pathWord(line, 1);
            return;
        case kTerrain:
            header.terrainPath = pathWord(line, 1);
            return;
        case kFogColour:
            header.fogColour = colourWords(line);
            return;
        case kSunColour:
            header.sunColour = colourWords(line);
            return;
        case kSunVector:
            for (int i = 0; i < 3; ++i) header.sunVector[i] = parseFloat(wordAt(line, i + 1));
            return;
        case kSkyTexturesDirectory:
            header.skyDirectory = pathWord(line, 1);
            return;
        case kLake:
            // The words are x, level and z in that order, matching scenarioText.
            header.lakes.push_back(
                {parseFloat(wordAt(line, 1)), parseFloat(wordAt(line, 2)), parseFloat(wordAt(line, 3))});
            return;
        // Lines whose keyword matches none of the cases are ignored.
        default:
            return;
    }
}

// ---- Writing ----

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Output of 1024 characters or more is cut to 1023, the most the buffer holds beside its
    // terminating zero.
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out.append(buffer, size_t(std::min(length, int(sizeof buffer) - 1)));
}

uint32_t red(uint32_t colour) {
    return colour >> 16 & 0xFF;
}
uint32_t green(uint32_t colour) {
    return colour >> 8 & 0xFF;
}
uint32_t blue(uint32_t colour) {
    return colour & 0xFF;
}

std::string scenarioText(const std::string& name) {
    const char* n = name.c_str();
    std::string out;
    appendf(out, "SCENARIO_VERSION 4.00\n");
    appendf(out, "SCENARIO_DIMENSIONS %u %u\n", terrain.width, terrain.height);
    appendf(out, "SCENARIO_EDGE_WIDTH %u\n", terrain.edge);
    appendf(out, "SCENARIO_TEXTURE_DATABASE \"Maps\\Map_Textures\\All_Textures.dat\"\n");
    // The TRN, heightmap and minimap paths always point into Maps\name\, whatever directory the
    // scenario is saved in.
    appendf(out, "SCENARIO_TERRAIN \"Maps\\%s\\%s.trn\"\n", n, n);
    appendf(out, "SCENARIO_HEIGHTMAP \"Maps\\%s\\%s_heightmap.pcx\"\n", n, n);
    appendf(out, "SCENARIO_HEIGHT_SCALE_FACTOR %f\n", double(terrain.heightScale));
    appendf(out, "SCENARIO_SUN_COLOUR %u %u %u\n", red(terrain.sunColour), green(terrain.sunColour),
            blue(terrain.sunColour));
    appendf(out, "SCENARIO_SUN_VECTOR %f %f %f\n", double(terrain.sunVector[0]), double(terrain.sunVector[1]),
            double(terrain.sunVector[2]));
    appendf(out, "SCENARIO_FOG_COLOUR %u %u %u\n", red(terrain.fogColour), green(terrain.fogColour),
            blue(terrain.fogColour));
    // Appended directly rather than through appendf, so the directory's length is not bound by its
    // buffer.
    out += "SCENARIO_SKY_TEXTURES_DIRECTORY \"" + terrain.skyDirectory + "\"\n";
    appendf(out, "SCENARIO_MINIMAP \"Maps\\%s\\%s_minimap.pcx\"\n", n, n);
    for (const Lake& lake : terrain.lakes)
        appendf(out, "SCENARIO_LAKE %f %f %f 0.0000\n", double(lake.x), double(lake.level), double(lake.z));
    return out;
}

std::string terrainText() {
    std::string out;
    out.reserve(terrain.tiles.size() * 64);
    for (const Tile& tile : terrain.tiles)
        appendf(out, "X\t%u\tZ\t%u\tGROUP\t\"%s\"\tID\t%i\tROTATION\t%u\tXFLIP\t%u\tZFLIP\t%u\n",
                uint32_t(tile.x + 1), terrain.height - uint32_t(tile.z), tile.texture->group->name.c_str(),
                tile.texture->id, uint32_t(tile.rotation), uint32_t(tile.xflip), uint32_t(tile.zflip));
    return out;
}

std::vector<uint8_t> heightmapPcx() {
    BitmapPtr bitmap(CreateBitmap(int32_t(terrain.width + 1), int32_t(terrain.height + 1), kBitmapP8));
    std::memcpy(bitmap->pixels, terrain.heightValues.data(), terrain.heightValues.size());
    // An identity grey palette, so each pixel index equals its height value.
    for (int n = 0; n < 256; ++n)
        bitmap->palette[3 * n] = bitmap->palette[3 * n + 1] = bitmap->palette[3 * n + 2] = uint8_t(n);
    return encodePCX(bitmap.get());
}

std::vector<uint8_t> minimapPcx() {
    BitmapPtr minimap(MakeMinimap(int(kMinimapSize), false));
    return encodePCX(minimap.get());
}

// One of the four files of a scenario.
struct ScenarioFile {
    std::string path;
    std::string bytes;
    const char* kind;  // what the message for a file that cannot be made calls it
};

std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The path without the extension of its file name.
std::string withoutExtension(const std::string& path) {
    // A dot before the last separator belongs to a directory, so "Maps\a.b\map" is returned
    // unchanged.
    size_t dot = path.rfind('.');
    size_t separator = path.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return path;
    return path.substr(0, dot);
}

}  // namespace

ScenarioHeader parseScenario(const char* text) {
    ScenarioHeader header;
    TextLine line;
    // Lines are read up to the terminating zero, and empty lines are skipped.
    while (*text) {
        text = line.read(text);
        if (line.count > 0) applyScenarioLine(header, line);
    }
    return header;
}

void applyScenarioHeader(const ScenarioHeader& header, const char* name) {
    // The size is checked before any terrain field is set.
    checkMapSize(header.width, header.height, name);
    terrain.edge = header.edge;
    terrain.heightScale = header.heightScale;
    terrain.fogColour = header.fogColour;
    terrain.sunColour = header.sunColour;
    for (int i = 0; i < 3; ++i) terrain.sunVector[i] = header.sunVector[i];
    terrain.skyDirectory = header.skyDirectory;
    terrain.lakes = header.lakes;
    allocateMap(header.width, header.height);
    // Tiles that the TRN file leaves out keep this texture.
    TextureEntry* first = textureDatabase.firstTexture();
    // first may be null here; ReadScenario checks for that after the TRN file has been read.
    for (Tile& tile : terrain.tiles) tile.texture = first;
}

void readTerrainTiles(const char* text, const char* name) {
    TextLine line;
    // number counts every line, blank ones included, so warnings name the line as it stands in the
    // file.
    for (int number = 1; *text; ++number) {
        text = line.read(text);
        if (line.count == 0) continue;
        if (line.count < kTrnWordCount) {
            printTrace("WARNING: Line %d of the terrain file \"%s\" has %d words instead of %d; skipped.\n",
                       number, name, line.count, kTrnWordCount);
            continue;
        }
        int64_t column = int64_t(parseInt(line.words[1])) - 1;
        // Z counts rows from the bottom: Z equal to height gives row 0, and Z 1 gives the last
        // row.
        int64_t row = int64_t(terrain.height) - parseInt(line.words[3]);
        if (column < 0 || row < 0 || column >= terrain.width || row >= terrain.height) {
            printTrace("WARNING: Line %d of the terrain file \"%s\" names a tile outside the map; skipped.\n",
                       number, name);
            continue;
        }
        TextureGroup* group = textureDatabase.findGroup(line.words[5]);
        if (!group) FatalError("TRN file uses unknown texture group.");
        TextureEntry* texture = group->find(parseInt(line.words[7]));
        if (!texture) FatalError("TRN file uses unknown texture ID.");
        Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
        tile.texture = texture;
        // Drawing turns by the rotation modulo 4 and tests the flips for non-zero: keep them so.
        tile.rotation = uint8_t(uint32_t(parseInt(line.words[9])) & 3);
        tile.xflip = parseInt(line.words[11]) != 0;
        tile.zflip = parseInt(line.words[13]) != 0;
    }
}

void applyHeightmap(const Bitmap* heightmap) {
    // Heights are palette indices, so only an 8-bit paletted picture of (width + 1) by (height +
    // 1) corners is accepted.
    if (heightmap->format != kBitmapP8) FatalError("SNR heightmap must be an 8 bpp bitmap file!");
    int32_t expectedWidth = int32_t(terrain.width + 1), expectedHeight = int32_t(terrain.height + 1);
    if (heightmap->w != expectedWidth || heightmap->h != expectedHeight)
        FatalError("SNR heightmap bitmap has size (%i, %i), but (%i, %i) is expected.", heightmap->w,
                   heightmap->h, expectedWidth, expectedHeight);
    for (size_t i = 0; i < terrain.heightValues.size(); ++i) setHeightValue(i, heightmap->pixels[i]);
}

void ReadScenario(std::string_view path) {
    std::string name(path);
    ScenarioHeader header;
    {
        FileData file = loadTextFile(path);
        header = parseScenario(file.text());
    }
    applyScenarioHeader(header, name.c_str());
    {
        FileData file = loadTextFile(header.terrainPath);
        readTerrainTiles(file.text(), header.terrainPath.c_str());
    }
    // With an empty database, applyScenarioHeader left every tile without a texture, so this is
    // fatal.
    if (!textureDatabase.firstTexture())
        FatalError("The map \"%s\" has tiles without texture: the map texture database has no textures.",
                   name.c_str());
    BitmapPtr heightmap(LoadBitmap(header.heightmapPath));
    applyHeightmap(heightmap.get());
}

void SaveScenario(const char* path) {
    // Example: "Maps\Foo\foo.snr" gives base "Maps\Foo\foo" and name "foo".
    std::string base = withoutExtension(path);
    size_t separator = base.find_last_of("\\/");
    std::string name = separator == std::string::npos ? base : base.substr(separator + 1);

    // All four contents are built before any file is opened.
    ScenarioFile files[] = {
        {path, scenarioText(name), "scenario"},
        {base + ".trn", terrainText(), "terrain"},
        {base + "_heightmap.pcx", asText(heightmapPcx()), "PCX file"},
        {base + "_minimap.pcx", asText(minimapPcx()), "PCX file"},
    };
    // Every file is complete on disk before the first one replaces its old version.
    ReplacementFile out[std::size(files)];
    for (size_t i = 0; i < std::size(files); ++i) {
        if (!out[i].open(files[i].path))
            FatalError("Cannot open \"%s\" for writing %s.", files[i].path.c_str(), files[i].kind);
        out[i].write(files[i].bytes.data(), files[i].bytes.size());
    }
    // Every file is flushed and checked for errors before any commit.
    for (size_t i = 0; i < std::size(files); ++i)
        if (std::fflush(out[i].file()) != 0 || std::ferror(out[i].file()))
            FatalError("Failed to write the scenario file \"%s\".", files[i].path.c_str());
    // Commits run only once every write and flush has succeeded.
    for (size_t i = 0; i < std::size(files); ++i)
        if (!out[i].commit()) FatalError("Failed to write the scenario file \"%s\".", files[i].path.c_str());
}
