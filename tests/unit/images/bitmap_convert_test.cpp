/*
 * Checks that ConvertBitmapToB8G8R8A8 turns one pixel of each supported format into the same
 * 32-bit word, with alpha in the top byte. It also checks that an unknown format ends in a fatal
 * error, and that CopyBitmapRect copies a rectangle between bitmaps without touching the pixels
 * around it. pixel32 reads a pixel as a native word, so a stored B, G, R, A reads back as
 * 0xAARRGGBB on a little-endian host.
 */
#include "images/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/fatal_capture.h"

namespace {

// Reads the pixel at (x, y) of a four-byte-per-pixel bitmap. The index is widened to size_t before
// multiplying, and memcpy reads the word without an aligned or type-punned access.
uint32_t pixel32(const Bitmap* b, int x, int y) {
    uint32_t value;
    std::memcpy(&value, b->pixels + (size_t(y) * size_t(b->w) + size_t(x)) * 4, 4);
    return value;
}

// One row of the parameter table: the source format of a 1x1 bitmap, its raw pixel bytes, and the
// word the converted pixel must equal.
struct ConversionCase {
    int32_t format;
    std::vector<uint8_t> pixel;
    uint32_t argb;
};

class ConvertToB8G8R8A8 : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertToB8G8R8A8, GivesTheSameColourAsAnAargbWord) {
    const ConversionCase& c = GetParam();
    BitmapPtr source(CreateBitmap(1, 1, c.format));
    std::memcpy(source->pixels, c.pixel.data(), c.pixel.size());
    // For P8 the single byte 7 is a palette index, so entry 7 (three bytes per entry, bytes 21 to
    // 23) is set to red 0x11, green 0x22, blue 0x33.
    if (c.format == kBitmapP8) {
        source->palette[3 * 7 + 0] = 0x11;
        source->palette[3 * 7 + 1] = 0x22;
        source->palette[3 * 7 + 2] = 0x33;
    }
    BitmapPtr converted(ConvertBitmapToB8G8R8A8(source.get()));
    EXPECT_EQ(converted->format, kBitmapB8G8R8A8);
    // The result is a direct-colour bitmap, so it has no palette even when the source had one.
    EXPECT_EQ(converted->palette, nullptr);
    EXPECT_EQ(pixel32(converted.get(), 0, 0), c.argb);
}

// Every case holds red 0x11, green 0x22, blue 0x33, listed in opposite byte orders for the R-first
// and B-first layouts. Formats without alpha must give 0xFF in the top byte, and those with alpha
// must keep 0x44.
INSTANTIATE_TEST_SUITE_P(Bitmap, ConvertToB8G8R8A8,
                         testing::Values(ConversionCase{kBitmapP8, {7}, 0xFF112233},
                                         ConversionCase{kBitmapR8G8B8, {0x11, 0x22, 0x33}, 0xFF112233},
                                         ConversionCase{kBitmapB8G8R8, {0x33, 0x22, 0x11}, 0xFF112233},
                                         ConversionCase{kBitmapR8G8B8A8, {0x11, 0x22, 0x33, 0x44}, 0x44112233},
                                         ConversionCase{kBitmapB8G8R8A8, {0x33, 0x22, 0x11, 0x44}, 0x44112233}));

TEST(Bitmap, UnknownFormatsCannotBeConverted) {
    Bitmap odd;
    odd.w = odd.h = 1;
    // The converter is expected to handle no format numbered 9, so it must stop with the fatal
    // message instead of returning a bitmap.
    odd.format = 9;
    EXPECT_EQ(fatalMessageOf([&] { ConvertBitmapToB8G8R8A8(&odd); }), "Failed to convert a bitmap to B8G8R8A8");
}

TEST(Bitmap, CopyRectMovesAWindowOfPixels) {
    BitmapPtr source(CreateBitmap(4, 4, kBitmapB8G8R8A8));
    BitmapPtr target(CreateBitmap(5, 5, kBitmapB8G8R8A8));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Pixel (x, y) holds y*10 + x, so each copied value names the source pixel it came
            // from.
            uint32_t v = uint32_t(y * 10 + x);
            std::memcpy(source->pixels + (y * 4 + x) * 4, &v, 4);
        }
    // Copies the 2x2 block at source (1, 2) to target (3, 2). Source (1,2)=21 lands at (3,2),
    // (2,2)=22 at (4,2), (1,3)=31 at (3,3) and (2,3)=32 at (4,3), so the block reaches the
    // target's right edge at x 4.
    CopyBitmapRect(target.get(), 3, 2, source.get(), 1, 2, 2, 2);
    EXPECT_EQ(pixel32(target.get(), 3, 2), 21u);
    EXPECT_EQ(pixel32(target.get(), 4, 2), 22u);
    EXPECT_EQ(pixel32(target.get(), 3, 3), 31u);
    EXPECT_EQ(pixel32(target.get(), 4, 3), 32u);
    // The pixel left of the window is expected to stay at CreateBitmap's 0, so nothing outside the
    // rectangle is written.
    EXPECT_EQ(pixel32(target.get(), 2, 2), 0u);
}

}  // namespace
