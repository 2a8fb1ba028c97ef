// The map texture database "All_Textures.dat" and the LTTT files that move texture squares into
// packed images.

#include <cstring>

#include "files/byte_reader.h"
#include "files/filesystem.h"
#include "render/texture_cache.h"
#include "terrain/terrain.h"
#include "text/fatal.h"
#include "text/tokenizer.h"

// Every function here fills or reads this one database; groups and border lists are held by
// unique_ptr, so the raw pointers entries keep to them stay valid as the lists grow.
TextureDatabase textureDatabase;

namespace {

constexpr const char* kTextureFolder = "Maps\\Map_Textures\\";
// Squares are 64 × 64, four to a row of a 256 × 256 image, numbered row by row from 0.
constexpr int kSquareSide = 64;
constexpr int kSquaresPerRow = 4;  // a 256 × 256 image holds 4 × 4 squares
constexpr int kFullMipmapChain = 0;

// The word at index i, or "" past the end of the line.
const char* wordAt(const TextLine& line, int i) {
    return i < line.count ? line.words[i] : "";
}

// ---- LTTT ----

// A count of 16 bits, then that many zero-terminated names.
std::vector<std::string> readLtttNames(ByteReader& in) {
    uint32_t count = in.u16();
    std::vector<std::string> list;
    for (uint32_t i = 0; i < count; ++i) list.push_back(in.zeroTerminated());
    return list;
}

// A redirection is 6 bytes: source name (16 bits), source square (8), packed name (16), packed
// square (8).
constexpr size_t kRedirectionSize = 6;

// The LTTT square number of a position in a 256 × 256 image; -1 when it names none.
int squareAt(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return -1;
    // (128, 64) gives square 1 × 4 + 2 = 6.
    return int((y / kSquareSide) * kSquaresPerRow | (x / kSquareSide));
}

// Where the LTTT data moved the square of file at (x, y): file, x and y change, w and h stay.
void redirect(std::string& file, int32_t& x, int32_t& y) {
    // Does nothing unless LTTT data is loaded and lists this file as a source; then the first
    // redirection of its square and name sends it to "Packed\<name>.pcx" at the corner of the
    // packed square, square 6 giving (128, 64). LoadTextureDatabaseText drops the LTTT data when
    // done, so LoadLttt must come before it for any redirection to apply.
    const LtttData* lttt = textureDatabase.lttt.get();
    if (!lttt) return;
    bool isSource = false;
    for (const std::string& source : lttt->sourceNames)
        isSource = isSource || equalsIgnoringCase(source, file);
    if (!isSource) return;
    int square = squareAt(x, y);
    for (const LtttRedirection& r : lttt->redirections) {
        if (r.sourceSquare != square || !equalsIgnoringCase(lttt->sourceNames[r.sourceName], file)) continue;
        file = "Packed\\" + lttt->packedNames[r.packedName] + ".pcx";
        x = (r.packedSquare % kSquaresPerRow) * kSquareSide;
        y = (r.packedSquare / kSquaresPerRow) * kSquareSide;
        return;
    }
}

// ---- First pass: groups and entries ----

// Adds an entry to the group from the words "file x y w h id" after the keyword.
void addEntry(TextureGroup& group, const TextLine& line, BorderLists* borders) {
    std::string file = wordAt(line, 1);
    auto entry = std::make_unique<TextureEntry>();
    entry->x = parseInt(wordAt(line, 2));
    entry->y = parseInt(wordAt(line, 3));
    entry->w = parseInt(wordAt(line, 4));
    entry->h = parseInt(wordAt(line, 5));
    entry->id = parseInt(wordAt(line, 6));
    // Redirected before the texture is fetched and numbered, so both the handle and the file
    // number refer to the packed image.
    redirect(file, entry->x, entry->y);
    entry->handle = GetTexture(kTextureFolder + file, kFullMipmapChain);
    entry->fileNumber = textureDatabase.imageNames.addUnique(file);
    entry->group = &group;
    entry->borders = borders;
    group.entries.push_back(std::move(entry));
}

// Reads a TEXTURE block after its line: the entry, then its MATCHING entries.
const char* readTextureEntries(const char* text, TextureGroup& group, const TextLine& textureLine) {
    // One border list per TEXTURE block, shared by its entry and every MATCHING entry, and filled
    // only in the second pass.
    textureDatabase.borderLists.push_back(std::make_unique<BorderLists>());
    BorderLists* borders = textureDatabase.borderLists.back().get();
    addEntry(group, textureLine, borders);
    TextLine line;
    for (;;) {
        // Text ending inside a block is fatal; lines other than MATCHING and END_TEXTURE, such as
        // the edges, are skipped in this pass.
        if (*text == 0) FatalError("UEOF");
        text = line.read(text);
        if (line.is("END_TEXTURE")) return text;
        if (line.is("MATCHING")) addEntry(group, line, borders);
    }
}

const char* readGroupEntries(const char* text, TextureGroup& group) {
    TextLine line;
    for (;;) {
        if (*text == 0) FatalError("UEOF");
        text = line.read(text);
        if (line.is("END_GROUP")) return text;
        if (line.is("TEXTURE")) text = readTextureEntries(text, group, line);
    }
}

void readGroups(const char* text) {
    TextLine line;
    while (*text) {
        text = line.read(text);
        if (!line.is("TEXTURE_GROUP")) continue;
        textureDatabase.groups.push_back(std::make_unique<TextureGroup>());
        TextureGroup& group = *textureDatabase.groups.back();
        group.name = wordAt(line, 1);
        text = readGroupEntries(text, group);
    }
}

// ---- Second pass: border lists ----

void addBorder(BorderLists& borders, BorderSide side, const TextLine& line) {
    // An edge names its texture by group (word 2) and id (word 3), then three numbers; an unknown
    // group or id drops the edge quietly.
    TextureGroup* group = textureDatabase.findGroup(wordAt(line, 2));
    TextureEntry* texture = group ? group->find(parseInt(wordAt(line, 3))) : nullptr;
    if (!texture) return;
    borders.sides[side].push_back(
        {texture, parseInt(wordAt(line, 4)), parseInt(wordAt(line, 5)), parseInt(wordAt(line, 6))});
}

const char* readBorders(const char* text, BorderLists& borders) {
    static const char* const kSides[kBorderSideCount] = {"NORTH", "EAST", "SOUTH", "WEST"};
    // Edges go to the side named by the latest NORTH, EAST, SOUTH or WEST line, north until one
    // appears; blank lines are skipped.
    BorderSide side = kNorth;
    TextLine line;
    for (;;) {
        if (*text == 0) FatalError("UEOF");
        text = line.read(text);
        if (line.count == 0) continue;
        if (line.is("END_TEXTURE")) return text;
        int named = FindKeyword(kSides, kBorderSideCount, line.words[0]);
        if (named >= 0) side = BorderSide(named);
        if (line.is("EDGE")) addBorder(borders, side, line);
    }
}

const char* readGroupBorders(const char* text, TextureGroup& group) {
    TextLine line;
    for (;;) {
        if (*text == 0) FatalError("UEOF");
        text = line.read(text);
        if (line.is("END_GROUP")) return text;
        if (!line.is("TEXTURE")) continue;
        // The TEXTURE line's id (word 6) finds the entry whose shared border list gets the edges;
        // with duplicate ids find returns the first.
        TextureEntry* entry = group.find(parseInt(wordAt(line, 6)));
        if (!entry) FatalError(":''");
        text = readBorders(text, *entry->borders);
    }
}

// A second pass is needed because an edge may name a group or texture that comes later in the
// text; every group it meets was made by the first pass.
void readBorderLists(const char* text) {
    TextLine line;
    while (*text) {
        text = line.read(text);
        if (!line.is("TEXTURE_GROUP")) continue;
        TextureGroup* group = textureDatabase.findGroup(wordAt(line, 1));
        if (!group) FatalError("Unknown texture database group in 2nd pass, should not happen.");
        text = readGroupBorders(text, *group);
    }
}

}  // namespace

TextureEntry* TextureGroup::find(int32_t id) const {
    for (const auto& entry : entries)
        if (entry->id == id) return entry.get();
    return nullptr;
}

// Exact, case-sensitive name match; the first match wins.
TextureGroup* TextureDatabase::findGroup(std::string_view name) const {
    for (const auto& group : groups)
        if (group->name == name) return group.get();
    return nullptr;
}

TextureEntry* TextureDatabase::firstTexture() const {
    // Null when the database is empty or its first group has no entries.
    if (groups.empty() || groups[0]->entries.empty()) return nullptr;
    return groups[0]->entries[0].get();
}

void TextureDatabase::clear() {
    groups.clear();
    borderLists.clear();
    imageNames.clear();
    lttt.reset();
}

void LoadTextureDatabaseText(const char* text) {
    readGroups(text);
    readBorderLists(text);
    // Both passes read the whole text, groups first; the database is not cleared here.
    textureDatabase.lttt.reset();
}

void LoadTextureDatabase() {
    FileData file = loadTextFile(kTextureDatabasePath);
    LoadTextureDatabaseText(file.text());
}

void decodeLttt(const uint8_t* bytes, size_t size, const char* name) {
    // The file starts with the four bytes "LTTT", then a 32-bit version that must be 1; the reader
    // starts after the magic.
    if (size < 4 || std::memcmp(bytes, "LTTT", 4) != 0) FatalError("Loading unknown file in LoadLTTT!");
    ByteReader in{bytes, size, "LTTT file", name, 4};
    if (in.u32() != 1) FatalError("Unknown LTTT version.");
    auto lttt = std::make_unique<LtttData>();
    lttt->packedNames = readLtttNames(in);
    lttt->sourceNames = readLtttNames(in);
    uint32_t count = in.u32();
    // The count is checked against the bytes left before reserving, so a bogus count cannot make a
    // huge allocation.
    if (count > in.remaining() / kRedirectionSize) in.damaged("the redirections are cut short");
    lttt->redirections.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        LtttRedirection r;
        r.sourceName = uint16_t(in.u16());
        r.sourceSquare = uint8_t(in.u8());
        r.packedName = uint16_t(in.u16());
        r.packedSquare = uint8_t(in.u8());
        // Name numbers are checked here so redirect can index both name lists directly; square
        // numbers are not checked.
        if (r.sourceName >= lttt->sourceNames.size() || r.packedName >= lttt->packedNames.size())
            in.damaged("a redirection names an image that is not listed");
        lttt->redirections.push_back(r);
    }
    // Any earlier LTTT data is replaced only once decoding reaches this point.
    textureDatabase.lttt = std::move(lttt);
}

void LoadLttt(std::string_view path) {
    FileData file = loadFile(path);
    // The path is passed on as the name the reader gives the file.
    decodeLttt(file.data, file.size, std::string(path).c_str());
}
