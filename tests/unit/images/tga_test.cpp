// TGA decoding: every layout our writer makes, hand-made files for what it does not make, and
// damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "tests/support/fatal_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes an in-memory file named test.tga, the name used in the damage messages.
BitmapPtr decode(const Bytes& bytes) {
    return BitmapPtr(decodeTGA(bytes.data(), bytes.size(), "test.tga"));
}

std::string decodeFailure(const Bytes& bytes) {
    return fatalMessageOf([&] { decode(bytes); });
}

// A header with the given fields; pixel data is appended by the caller.
Bytes header(uint8_t imageType, uint8_t depth, uint16_t w, uint16_t h, uint8_t descriptor = 0x20,
             uint8_t mapType = 0, uint16_t mapLength = 0, uint8_t mapBits = 0) {
    // Lays out the 18-byte header: byte 1 is the colour-map type, 2 the image type, 5-6 the map
    // length, 7 the map entry bits, 12-15 the width and height, 16 the bits per pixel and 17 the
    // descriptor. 16-bit fields are little-endian. The default descriptor 0x20 marks a top-left
    // origin, and the id length and first map index stay 0.
    Bytes b(18, 0);
    b[1] = mapType;
    b[2] = imageType;
    b[5] = uint8_t(mapLength), b[6] = uint8_t(mapLength >> 8);
    b[7] = mapBits;
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8);
    b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = depth;
    b[17] = descriptor;
    return b;
}

Bytes pixelsOf(const Bitmap* b) {
    return Bytes(b->pixels, b->pixels + size_t(b->w) * size_t(b->h) * size_t(bytesPerPixel(b->format)));
}

// Random pixels with runs in them, so that run-length files hold both kinds of packet.
BitmapPtr randomBitmap(int w, int h, int32_t format, std::mt19937& random) {
    BitmapPtr b(CreateBitmap(w, h, format));
    size_t bpp = size_t(bytesPerPixel(format));
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        bool repeat = i > 0 && random() % 3 != 0;
        for (size_t c = 0; c < bpp; ++c)
            b->pixels[i * bpp + c] = repeat ? b->pixels[(i - 1) * bpp + c] : uint8_t(random());
    }
    if (b->palette)
        for (int i = 0; i < 768; ++i) b->palette[i] = uint8_t(random());
    return b;
}

TEST(Tga, EveryLayoutOfOurWriterReadsBack) {
    std::mt19937 random(3);
    for (int32_t format : {kBitmapP8, kBitmapB8G8R8, kBitmapB8G8R8A8})
        for (bool runLength : {false, true})
            for (bool topOrigin : {false, true})
                for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {7, 5}, {130, 3}, {2, 140}}) {
                    SCOPED_TRACE(testing::Message() << bitmapFormatName(format) << " rle " << runLength
                                                    << " top " << topOrigin << " " << w << "x" << h);
                    BitmapPtr original = randomBitmap(w, h, format, random);
                    BitmapPtr read = decode(encodeTGA(original.get(), {runLength, topOrigin}));
                    EXPECT_EQ(read->w, w);
                    EXPECT_EQ(read->h, h);
                    EXPECT_EQ(read->format, format);
                    EXPECT_EQ(pixelsOf(read.get()), pixelsOf(original.get()));
                    if (format == kBitmapP8)
                        EXPECT_EQ(std::memcmp(read->palette, original->palette, 768), 0);
                    else
                        EXPECT_EQ(read->palette, nullptr);
                }
}

TEST(Tga, TheFirstStoredRowOfABottomOriginFileIsTheLastRow) {
    // Type 2 (uncompressed true colour), 24 bits, descriptor 0 so rows are stored bottom first.
    // Each pixel holds its stored row, its x and 0x77.
    Bytes file = header(2, 24, 2, 3, 0x00);
    for (uint8_t row = 0; row < 3; ++row)
        for (uint8_t x = 0; x < 2; ++x) file.insert(file.end(), {row, x, 0x77});
    BitmapPtr b = decode(file);
    EXPECT_EQ(b->format, kBitmapB8G8R8);
    // Bitmap row 2 holds stored row 0; row 0 holds stored row 2.
    EXPECT_EQ(Bytes(b->pixels, b->pixels + 18),
              (Bytes{2, 0, 0x77, 2, 1, 0x77, 1, 0, 0x77, 1, 1, 0x77, 0, 0, 0x77, 0, 1, 0x77}));
}

TEST(Tga, RunLengthPacketsContinueOnTheNextRow) {
    for (uint8_t descriptor : {0x20, 0x00}) {
        // 3 x 2, 32-bit: a repeat packet of 4 pixels, then a literal packet of 2.
        Bytes file = header(10, 32, 3, 2, descriptor | 8);
        // The top bit marks a repeat and the low 7 bits plus one give the count: 4 copies of pixel
        // 1,2,3,4. Three fill the first row and one spills into the second.
        file.insert(file.end(), {0x83, 1, 2, 3, 4});
        // 0x01 with the top bit clear is a literal of 2 pixels.
        file.insert(file.end(), {0x01, 5, 6, 7, 8, 9, 10, 11, 12});
        BitmapPtr b = decode(file);
        // With a top origin the first stored row is bitmap row 0; with a bottom origin it is row
        // 1, 12 bytes in.
        const uint8_t* first = b->pixels + (descriptor ? 0 : 12);  // the first stored row
        const uint8_t* second = b->pixels + (descriptor ? 12 : 0);
        EXPECT_EQ(Bytes(first, first + 12), (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
        EXPECT_EQ(Bytes(second, second + 12), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
}

TEST(Tga, APacketRunningPastTheLastRowEndsTheImage) {
    Bytes file = header(10, 24, 2, 2);
    // 0xFF repeats one pixel 128 times. The image takes 4, and the rest of the packet is dropped
    // without error.
    file.insert(file.end(), {0xFF, 9, 8, 7});  // 128 pixels for an image of 4
    BitmapPtr b = decode(file);
    EXPECT_EQ(pixelsOf(b.get()), (Bytes{9, 8, 7, 9, 8, 7, 9, 8, 7, 9, 8, 7}));
}

TEST(Tga, TheColourMapBecomesARedGreenBluePaletteAfterTheIdField) {
    // An id field of 3 bytes, then a map of 2 entries starting at index 5.
    Bytes file = header(1, 8, 2, 1, 0x20, 1, 2, 24);
    // Byte 0 is the id length and byte 3 the low byte of the first map index.
    file[0] = 3;
    file[3] = 5;
    file.insert(file.end(), {'i', 'd', '!'});
    // Map entries are stored blue, green, red and land in the palette as red, green, blue: index 5
    // at bytes 15 to 17 and index 6 at bytes 18 to 20.
    file.insert(file.end(), {0x30, 0x20, 0x10, 0x60, 0x50, 0x40});
    file.insert(file.end(), {5, 6});
    BitmapPtr b = decode(file);
    EXPECT_EQ(b->format, kBitmapP8);
    EXPECT_EQ(pixelsOf(b.get()), (Bytes{5, 6}));
    EXPECT_EQ(Bytes(b->palette + 15, b->palette + 21), (Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
    // Palette entries the map does not cover stay 0.
    EXPECT_EQ(b->palette[0], 0);

    BitmapPtr converted(ConvertBitmapToB8G8R8A8(b.get()));
    uint32_t argb;
    std::memcpy(&argb, converted->pixels + 4, 4);
    // Pixel 1 is index 6, whose entry is red 0x40, green 0x50, blue 0x60, giving 0xFF405060 with
    // full alpha.
    EXPECT_EQ(argb, 0xFF405060u);
}

TEST(Tga, AColourMapOfATrueColourFileIsSkipped) {
    // A true-colour file that carries a map: two 16-bit entries, 4 bytes, which must be skipped to
    // reach the pixel 1, 2, 3.
    Bytes file = header(2, 24, 1, 1, 0x20, 1, 2, 16);
    file.insert(file.end(), {0xAA, 0xAA, 0xBB, 0xBB});
    file.insert(file.end(), {1, 2, 3});
    BitmapPtr b = decode(file);
    EXPECT_EQ(pixelsOf(b.get()), (Bytes{1, 2, 3}));
}

struct FailureCase {
    const char* label;
    Bytes file;
    const char* message;
};

Bytes withTail(Bytes file, size_t extra) {
    // Pads a header with zero bytes, so that only the fault under test is present.
    file.resize(file.size() + extra, 0);
    return file;
}

TEST(Tga, DamagedAndUnsupportedFilesAreFatal) {
    const std::string damaged = "The TGA file \"test.tga\" is damaged: ";
    Bytes idTooLong = header(2, 24, 1, 1);
    // An id length of 200 with nothing after the header.
    idTooLong[0] = 200;
    const FailureCase cases[] = {
        {"grey scale", withTail(header(3, 8, 1, 1), 1), "Unknown TGA image format."},
        {"16-bit", withTail(header(2, 16, 1, 1), 2), "Unknown TGA image format."},
        {"map without map type", withTail(header(1, 8, 1, 1), 1), "Unknown TGA image format."},
        {"16-bit map", withTail(header(1, 8, 1, 1, 0x20, 1, 256, 16), 513), "Unknown TGA image format."},
        {"header cut", Bytes(17, 0), "the header is cut short"},
        {"id cut", idTooLong, "the id field is cut short"},
        {"no pixels", header(2, 24, 0, 5), "it has no pixels"},
        {"map cut", withTail(header(1, 8, 1, 1, 0x20, 1, 256, 24), 700), "the colour map is cut short"},
        {"rows cut", withTail(header(2, 32, 4, 4), 63), "the pixel data is cut short"},
        {"packet cut", withTail(header(10, 24, 4, 4), 1 + 3 * 5), "the pixel data is cut short"},
        {"packets run out", withTail(header(10, 24, 100, 1), 4), "the pixel data is cut short"},
        {"absurd size", withTail(header(10, 32, 65535, 65535), 5000), "the pixel data is cut short"},
    };
    for (const FailureCase& c : cases) {
        // Unknown-format messages start with 'U' and stand alone; the others get the damaged
        // prefix and a full stop.
        std::string expected = c.message[0] == 'U' ? c.message : damaged + c.message + ".";
        EXPECT_EQ(decodeFailure(c.file), expected) << c.label;
    }
}

TEST(Tga, EveryCutOfAValidFileIsReadOrRefused) {
    std::mt19937 random(11);
    BitmapPtr original = randomBitmap(9, 7, kBitmapP8, random);
    for (bool runLength : {false, true}) {
        Bytes file = encodeTGA(original.get(), {runLength, false});
        // Every prefix of a valid bottom-origin P8 file, from empty up to one byte short, must be
        // refused as damaged, so none may decode.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            std::string message = decodeFailure(Bytes(file.begin(), file.begin() + long(cut)));
            EXPECT_NE(message.find("is damaged"), std::string::npos) << cut << ": " << message;
        }
    }
}

}  // namespace
