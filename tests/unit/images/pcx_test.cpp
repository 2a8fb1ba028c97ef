// PCX reading and writing: the header and run-length rules byte by byte, round trips, damaged files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/filesystem.h"
#include "images/bitmap.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/qxp_builder.h"
#include "tests/support/game_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes a whole in-memory file; test.pcx is the name that appears in the damage messages checked
// below.
BitmapPtr decode(const Bytes& bytes) {
    return BitmapPtr(decodePCX(bytes.data(), bytes.size(), "test.pcx"));
}

// Copies exactly w*h*bytesPerPixel bytes, the pixel block alone, so two bitmaps compare by
// content.
Bytes pixelsOf(const Bitmap* b) {
    return Bytes(b->pixels, b->pixels + size_t(b->w) * size_t(b->h) * size_t(bytesPerPixel(b->format)));
}

// Reads a little-endian 16-bit header field.
uint32_t u16At(const Bytes& b, size_t at) {
    return b[at] | uint32_t(b[at + 1]) << 8;
}

// A header as our writer makes it, for hand-made pixel data.
Bytes header(int w, int h, uint8_t planes, uint8_t bits = 8) {
    // Encodes a zero-filled bitmap of the wanted shape and keeps only its first 128 bytes, the
    // header. It then overwrites byte 3, the bits per channel, so that unsupported depths can be
    // tried. Three planes give R8G8B8 and any other count gives P8.
    Bitmap shape;
    shape.w = w, shape.h = h, shape.format = planes == 3 ? kBitmapR8G8B8 : kBitmapP8;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * planes);
    shape.pixels = pixels.data();
    Bytes file = encodePCX(&shape);
    file.resize(128);
    file[3] = bits;
    return file;
}

// Appends the 769-byte palette trailer: the marker 12, then 768 entries where entry i is i*7
// truncated to a byte, so each entry can be checked from its index.
Bytes withPalette(Bytes file) {
    file.push_back(12);
    for (int i = 0; i < 768; ++i) file.push_back(uint8_t(i * 7));
    return file;
}

BitmapPtr randomBitmap(int w, int h, int32_t format, std::mt19937& random) {
    BitmapPtr b(CreateBitmap(w, h, format));
    size_t count = size_t(w) * size_t(h) * size_t(bytesPerPixel(format));
    for (size_t i = 0; i < count; ++i)
        b->pixels[i] = random() % 2 ? uint8_t(random() % 4 + 190) : i ? b->pixels[i - 1] : 0;
    if (b->palette)
        for (int i = 0; i < 768; ++i) b->palette[i] = uint8_t(random());
    return b;
}

TEST(Pcx, TheHeaderCarriesTheFieldsOfTheFormat) {
    BitmapPtr b(CreateBitmap(5, 3, kBitmapR8G8B8));
    Bytes file = encodePCX(b.get());
    // Bytes 0 to 3 are manufacturer 10, version 5, encoding 1 (run-length) and 8 bits per channel.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{10, 5, 1, 8}));
    EXPECT_EQ(u16At(file, 4), 0u);
    EXPECT_EQ(u16At(file, 6), 0u);
    // xmax and ymax are inclusive, so a 5x3 bitmap stores 4 and 2.
    EXPECT_EQ(u16At(file, 8), 4u);
    EXPECT_EQ(u16At(file, 10), 2u);
    // Bytes 12 and 14 are expected to repeat the width and height.
    EXPECT_EQ(u16At(file, 12), 5u);
    EXPECT_EQ(u16At(file, 14), 3u);
    EXPECT_TRUE(std::all_of(file.begin() + 16, file.begin() + 65, [](uint8_t v) { return v == 0; }));
    // Three planes for R8G8B8. Bytes per line is the width 5 rounded up to an even 6.
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(u16At(file, 66), 6u);
    EXPECT_EQ(u16At(file, 68), 1u);
    EXPECT_TRUE(std::all_of(file.begin() + 70, file.begin() + 128, [](uint8_t v) { return v == 0; }));
}

TEST(Pcx, RowsAreRunLengthEncodedWithAPadByteForOddWidths) {
    // One row of 5: a run of 3, a lone 192 (which needs a run marker) and a lone 7.
    BitmapPtr b(CreateBitmap(5, 1, kBitmapP8));
    std::memcpy(b->pixels, "\x09\x09\x09\xC0\x07", 5);
    b->palette[0] = 0xAB;
    Bytes file = encodePCX(b.get());
    // A count byte is 0xC0 plus the run length. So 0xC3 9 is three 9s, 0xC1 0xC0 escapes the lone
    // 192, 7 is literal, and the final 0 pads the 5-pixel line to 6 bytes. The last 769 bytes, the
    // palette trailer, are left out of the comparison.
    EXPECT_EQ(Bytes(file.begin() + 128, file.end() - 769), (Bytes{0xC3, 9, 0xC1, 0xC0, 7, 0}));
    EXPECT_EQ(file[file.size() - 769], 12);
    EXPECT_EQ(file[file.size() - 768], 0xAB);

    // Runs stop at 63; a one-pixel row follows the same rule.
    BitmapPtr wide(CreateBitmap(64, 1, kBitmapP8));
    std::memset(wide->pixels, 200, 64);
    Bytes wideFile = encodePCX(wide.get());
    // 64 pixels of 200 split into a full run 0xFF (63 pixels) and a run of 1. Since 200 is above
    // 191, even the single pixel needs a marker, and the even width needs no pad.
    EXPECT_EQ(Bytes(wideFile.begin() + 128, wideFile.end() - 769), (Bytes{0xFF, 200, 0xC1, 200}));
    BitmapPtr narrow(CreateBitmap(1, 2, kBitmapR8G8B8));
    std::memcpy(narrow->pixels, "\x01\xC5\x02\x03\x04\x05", 6);
    Bytes narrowFile = encodePCX(narrow.get());
    // A one-pixel line is padded to 2 bytes per plane, so each row is red, pad, green, pad, blue,
    // pad, with 0xC5 escaped as 0xC1 0xC5. No palette trailer follows a three-plane file.
    EXPECT_EQ(Bytes(narrowFile.begin() + 128, narrowFile.end()),
              (Bytes{1, 0, 0xC1, 0xC5, 0, 2, 0, 3, 0, 4, 0, 5, 0}));
}

TEST(Pcx, OurFilesReadBack) {
    // The fixed seed keeps the pictures the same on every run. The widths cover 1, odd, even, 64
    // (one more than the longest run) and 129.
    std::mt19937 random(17);
    for (int32_t format : {kBitmapP8, kBitmapR8G8B8})
        for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {5, 2}, {7, 7}, {64, 2}, {129, 3}}) {
            // Names the format and size in any failure inside this iteration.
            SCOPED_TRACE(testing::Message() << bitmapFormatName(format) << " " << w << "x" << h);
            BitmapPtr original = randomBitmap(w, h, format, random);
            BitmapPtr read = decode(encodePCX(original.get()));
            EXPECT_EQ(read->w, w);
            EXPECT_EQ(read->h, h);
            EXPECT_EQ(read->format, format);
            EXPECT_EQ(pixelsOf(read.get()), pixelsOf(original.get()));
            if (format == kBitmapP8) {
                EXPECT_EQ(std::memcmp(read->palette, original->palette, 768), 0);
            }
        }
}

TEST(Pcx, OddWidthLinesDropTheirSixthByte) {
    // Width 5, three planes, two rows: lines of 6 bytes whose last byte is garbage; a run crosses
    // from the red line into the green one.
    Bytes file = header(5, 2, 3);
    // Each scanline is decoded as one byte stream, so the run of 7 tens fills red's 5 pixels,
    // red's pad and green's first pixel. This shows that runs may cross plane boundaries and that
    // each plane's sixth byte is thrown away.
    for (uint8_t row = 0; row < 2; ++row) {
        file.insert(file.end(), {uint8_t(0xC0 | 7), uint8_t(10 + row)});  // 5 red + pad + 1 green
        file.insert(file.end(), {21, 22, 23, 24, 99});                    // rest of green + pad
        // 0xC1 0xEE is a one-byte run in the place of the blue pad; it is decoded and then
        // dropped.
        file.insert(file.end(), {31, 32, 33, 34, 35, 0xC1, 0xEE});        // blue + a pad written as a run
    }
    BitmapPtr b = decode(file);
    EXPECT_EQ(b->format, kBitmapR8G8B8);
    Bytes row0(b->pixels, b->pixels + 15);
    // Pixels come out interleaved R, G, B: pixel 0 is red 10, green 10 from the run, blue 31;
    // pixels 1 to 4 take greens 21 to 24.
    EXPECT_EQ(row0, (Bytes{10, 10, 31, 10, 21, 32, 10, 22, 33, 10, 23, 34, 10, 24, 35}));
    // Row 1's run uses 11, so the second row starts at byte 15 with red 11.
    EXPECT_EQ(b->pixels[15], 11);
}

TEST(Pcx, OnePlaneFilesTakeTheirPaletteFromTheLast768Bytes) {
    Bytes file = header(2, 1, 1);
    // 0xC0 is a run of zero pixels, so the 0x55 after it is consumed without writing any pixel.
    file.insert(file.end(), {0xC0, 0x55, 4, 0xC2, 5});  // an empty run, then pixels and pad
    file = withPalette(file);
    BitmapPtr b = decode(file);
    EXPECT_EQ(pixelsOf(b.get()), (Bytes{4, 5}));
    // Entry 0 is 0*7 and entry 767 is 767*7 truncated to a byte, both read from the trailer
    // withPalette appended.
    EXPECT_EQ(b->palette[0], 0);
    EXPECT_EQ(b->palette[767], uint8_t(767 * 7));
    Bytes fourPlanes = file;
    fourPlanes[65] = 4;  // read as one plane
    EXPECT_EQ(pixelsOf(decode(fourPlanes).get()), (Bytes{4, 5}));
}

struct FailureCase {
    const char* label;
    Bytes file;
    const char* message;
};

TEST(Pcx, DamagedAndUnsupportedFilesAreFatal) {
    Bytes inverted = withPalette(header(4, 4, 1));
    // Width becomes xmax - xmin + 1 = 0 - 3 + 1 = -2.
    inverted[8] = 0, inverted[4] = 3;  // xmax below xmin
    Bytes huge = header(1, 1, 3);
    // xmax and ymax become 65535, a claimed 65536 square. The 1000 bytes of 0xFF decode as 500
    // runs of 63, far fewer pixels than that, and must be reported as cut short.
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
    huge.resize(128 + 1000, 0xFF);
    Bytes cutRun = header(4, 1, 3);
    // A run marker for 4 bytes with no value byte after it.
    cutRun.push_back(0xC4);
    const FailureCase cases[] = {
        {"4 bits", withPalette(header(2, 2, 1, 4)),
         "PCX files that don't have 8 bits per channel are not supported."},
        {"header cut", Bytes(127, 0), "the header is cut short"},
        {"negative width", inverted, "its size is not positive"},
        {"palette cut", Bytes(header(1, 1, 1)), "the palette is cut short"},
        {"absurd size", huge, "the pixel data is cut short"},
        {"pixels cut", header(4, 1, 3), "the pixel data is cut short"},
        {"run cut", cutRun, "the pixel data is cut short"},
    };
    for (const FailureCase& c : cases) {
        // Only the unsupported-depth message begins with 'P'. Every other case is wrapped in the
        // damaged-file sentence with the file name and a full stop.
        std::string expected = c.message[0] == 'P'
                                   ? c.message
                                   : std::string("The PCX file \"test.pcx\" is damaged: ") + c.message + ".";
        EXPECT_EQ(fatalMessageOf([&] { decode(c.file); }), expected) << c.label;
    }
}

TEST(Pcx, OnlyPaletteAndRedGreenBlueBitmapsAreWritten) {
    TempDir dir;
    // The target already holds "old", so a file left alone can be told from a rewritten one.
    std::string target = dir.write("map.pcx", "old");
    BitmapPtr b(CreateBitmap(2, 2, kBitmapB8G8R8A8));
    EXPECT_EQ(fatalMessageOf([&] { SaveBitmapPCX(b.get(), target.c_str()); }),
              "SaveBitmapPCX doesn't support format 5.");
    EXPECT_EQ(readHostFile(target), "old");
    // A refused format must leave the old content and no second file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // The subfolder does not exist, so opening fails, and the fatal message quotes the path.
    std::string nowhere = dir / "missing/map.pcx";
    BitmapPtr p8(CreateBitmap(2, 2, kBitmapP8));
    EXPECT_EQ(fatalMessageOf([&] { SaveBitmapPCX(p8.get(), nowhere.c_str()); }),
              "Cannot open \"" + nowhere + "\" for writing PCX file.");

    SaveBitmapPCX(p8.get(), target.c_str());
    std::string written = readHostFile(target);
    Bytes expected = encodePCX(p8.get());
    // The saved file must equal, byte for byte, what encodePCX returns for the same bitmap.
    EXPECT_TRUE(written == std::string(expected.begin(), expected.end()));
}

class LoadBitmapTest : public GameFolderTest {};

TEST_F(LoadBitmapTest, ChoosesTheDecoderByTheExtension) {
    BitmapPtr p8(CreateBitmap(3, 2, kBitmapP8));
    BitmapPtr rgb(CreateBitmap(4, 1, kBitmapB8G8R8));
    Bytes tga = encodeTGA(rgb.get(), {true, false});
    Bytes pcx = encodePCX(p8.get());
    // The archive name differs in case from the lookup "art\\picture.TGA", so both the archive
    // lookup and the extension test must ignore case.
    game.write("data.qxp",
               TestArchive().add("Art\\Picture.Tga", std::string(tga.begin(), tga.end())).bytes());
    // Written under saved/ but loaded as Maps\\x_heightmap.pcx, so the loader is expected to look
    // in that folder as well.
    game.write("saved/Maps/x_heightmap.PCX", std::string(pcx.begin(), pcx.end()));
    // The .bmp file exists, so the failure below comes from its extension and not from a missing
    // file.
    game.write("saved/Art/picture.bmp", "BM");
    mountArchive("data.qxp");

    BitmapPtr fromArchive(LoadBitmap("art\\picture.TGA"));
    EXPECT_EQ(fromArchive->format, kBitmapB8G8R8);
    EXPECT_EQ(fromArchive->w, 4);
    BitmapPtr fromFolder(LoadBitmap("Maps\\x_heightmap.pcx"));
    EXPECT_EQ(fromFolder->format, kBitmapP8);
    EXPECT_EQ(fromFolder->h, 2);
    EXPECT_EQ(fatalMessageOf([] { LoadBitmap("Art\\picture.bmp"); }), "Unknown bitmap file extension.");
}

}  // namespace
