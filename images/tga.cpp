// TGA pictures: colour-mapped 8-bit with a 24-bit map, and 24- or 32-bit true colour, stored
// plainly or run-length encoded, with the first stored row at the top or at the bottom.

#include <cstring>

#include "images/bitmap.h"
#include "images/image_local.h"
#include "text/fatal.h"

namespace {

// The header is fixed at 18 bytes. It is followed by the id field, the colour map and then the
// pixels.
constexpr size_t kHeaderSize = 18;
// The image type's low three bits give the kind and its value-8 bit marks run-length data, so type
// 10 is run-length true colour and type 9 is run-length colour-mapped.
constexpr uint32_t kColourMapped = 1;
constexpr uint32_t kTrueColour = 2;
constexpr uint32_t kRunLengthBit = 8;
constexpr uint32_t kTopOriginBit = 0x20;
// A packet's count is seven bits plus one, so one packet gives 1 to 128 pixels.
constexpr uint32_t kMaxPacketPixels = 128;

struct TgaHeader {
    uint32_t idLength, colourMapType, imageType;
    uint32_t mapOrigin, mapLength, mapEntryBits;
    uint32_t width, height, depth, descriptor;
};

// Offsets 8 to 11, the picture's screen origin, are not read.
TgaHeader readHeader(const uint8_t* p) {
    return {p[0],  p[1], p[2], readU16(p + 3), readU16(p + 5), p[7], readU16(p + 12), readU16(p + 14),
            p[16], p[17]};
}

[[noreturn]] void damaged(const char* name, const char* what) {
    FatalError("The TGA file \"%s\" is damaged: %s.", name, what);
}

// The run-length bit is masked off before matching. Only three combinations are accepted, so
// 16-bit true colour or type 3 grey pictures are fatal.
int32_t formatOf(const TgaHeader& header) {
    uint32_t kind = header.imageType & 7;
    if (header.colourMapType != 0 && kind == kColourMapped && header.mapEntryBits == 24 && header.depth == 8)
        return kBitmapP8;
    if (kind == kTrueColour && header.depth == 24) return kBitmapB8G8R8;
    if (kind == kTrueColour && header.depth == 32) return kBitmapB8G8R8A8;
    FatalError("Unknown TGA image format.");
}

// Reads the colour map that follows the id field: entries land at the header's map origin, stored
// blue, green, red; a true-colour picture's map is skipped. Returns the offset of the pixel data.
size_t readColourMap(const TgaHeader& header, const uint8_t* bytes, size_t size, size_t at, Bitmap* bitmap,
                     const char* name) {
    if (header.colourMapType == 0) return at;
    size_t entryBytes = (header.mapEntryBits + 7) / 8;
    size_t mapBytes = size_t(header.mapLength) * entryBytes;
    // size - at cannot wrap here, because decodeTGA has already checked that at does not exceed
    // size.
    if (mapBytes > size - at) damaged(name, "the colour map is cut short");
    // Only P8 bitmaps have a palette; for a true-colour picture the map is only stepped over.
    if (bitmap->palette)
        for (uint32_t i = 0; i < header.mapLength && header.mapOrigin + i < 256; ++i) {
            const uint8_t* bgr = bytes + at + i * entryBytes;
            uint8_t* rgb = bitmap->palette + 3 * (header.mapOrigin + i);
            rgb[0] = bgr[2], rgb[1] = bgr[1], rgb[2] = bgr[0];
        }
    return at + mapBytes;
}

// Places decoded pixels left to right, moving to the next row down (top origin) or up.
struct PixelCursor {
    Bitmap* bitmap;
    size_t pixelBytes;
    int32_t row;
    int32_t rowStep;
    int32_t column = 0;

    // Rows move either way, so the cursor is full once the row passes the last row going down or
    // goes below 0 going up.
    bool full() const { return row < 0 || row >= bitmap->h; }
    void put(const uint8_t* pixel) {
        std::memcpy(bitmap->pixels + (size_t(row) * size_t(bitmap->w) + size_t(column)) * pixelBytes, pixel,
                    pixelBytes);
        if (++column == bitmap->w) column = 0, row += rowStep;
    }
};

void decodeRunLength(const uint8_t* bytes, size_t size, size_t at, PixelCursor& cursor, const char* name) {
    size_t pixelBytes = cursor.pixelBytes;
    while (!cursor.full()) {
        if (at >= size) damaged(name, "the pixel data is cut short");
        uint8_t packet = bytes[at++];
        uint32_t count = (packet & 127u) + 1;
        bool repeated = packet & 128u;
        // A repeat packet stores one pixel and a literal packet stores count pixels: with 3 bytes
        // per pixel, 0x83 reads 3 bytes for 4 pixels and 0x03 reads 12 bytes.
        size_t stored = repeated ? pixelBytes : count * pixelBytes;
        if (stored > size - at) damaged(name, "the pixel data is cut short");
        // A packet may run across row ends; pixels past the last row are dropped.
        for (uint32_t i = 0; i < count && !cursor.full(); ++i)
            cursor.put(bytes + at + (repeated ? 0 : i * pixelBytes));
        // at moves past the whole packet even when pixels beyond the last row were dropped.
        at += stored;
    }
}

void decodeRows(const uint8_t* bytes, size_t size, size_t at, PixelCursor& cursor, const char* name) {
    Bitmap* bitmap = cursor.bitmap;
    size_t rowBytes = size_t(bitmap->w) * cursor.pixelBytes;
    // The whole block of rows is checked once up front, so the copies below need no checks of
    // their own.
    if (rowBytes * size_t(bitmap->h) > size - at) damaged(name, "the pixel data is cut short");
    for (; !cursor.full(); cursor.row += cursor.rowStep, at += rowBytes)
        std::memcpy(bitmap->pixels + size_t(cursor.row) * rowBytes, bytes + at, rowBytes);
}

}  // namespace

Bitmap* decodeTGA(const uint8_t* bytes, size_t size, const char* name) {
    if (size < kHeaderSize) damaged(name, "the header is cut short");
    TgaHeader header = readHeader(bytes);
    int32_t format = formatOf(header);
    // The depth is rounded up to whole bytes: 8 gives 1, 24 gives 3 and 32 gives 4.
    size_t pixelBytes = header.depth / 8 + (header.depth % 8 ? 1 : 0);
    if (header.width == 0 || header.height == 0) damaged(name, "it has no pixels");
    size_t at = kHeaderSize + header.idLength;
    // This check also keeps size - at from wrapping in every later bound.
    if (at > size) damaged(name, "the id field is cut short");
    bool runLength = header.imageType & kRunLengthBit;

    // Refuse sizes the remaining bytes cannot fill before allocating anything for them.
    uint64_t pixels = uint64_t(header.width) * header.height;
    uint64_t available = size - at;
    uint64_t mostPixels =
        runLength ? available / (1 + pixelBytes) * kMaxPacketPixels : available / pixelBytes;
    if (pixels > mostPixels) damaged(name, "the pixel data is cut short");

    BitmapPtr bitmap(  // freed should a fatal error unwind (tests turn them into exceptions)
        CreateBitmap(int32_t(header.width), int32_t(header.height), format));
    // The map is read after allocation because its entries are written into the new bitmap's
    // palette.
    at = readColourMap(header, bytes, size, at, bitmap.get(), name);
    bool topOrigin = header.descriptor & kTopOriginBit;
    PixelCursor cursor{bitmap.get(), pixelBytes, topOrigin ? 0 : bitmap->h - 1, topOrigin ? 1 : -1};
    if (runLength)
        decodeRunLength(bytes, size, at, cursor, name);
    else
        decodeRows(bytes, size, at, cursor, name);
    return bitmap.release();
}

namespace {

bool samePixel(const uint8_t* a, const uint8_t* b, size_t pixelBytes) {
    return std::memcmp(a, b, pixelBytes) == 0;
}

// Runs of two or more equal pixels become repeat packets, everything else literal packets; the
// pixels are taken in stored order, so packets run across row ends.
void appendRunLength(std::vector<uint8_t>& out, const std::vector<uint8_t>& stored, size_t pixelBytes) {
    size_t count = stored.size() / pixelBytes;
    auto pixel = [&](size_t i) { return stored.data() + i * pixelBytes; };
    for (size_t i = 0; i < count;) {
        size_t run = 1;
        // A repeat run grows while the next pixel equals the first, up to 128 pixels.
        while (i + run < count && run < kMaxPacketPixels && samePixel(pixel(i), pixel(i + run), pixelBytes))
            ++run;
        if (run > 1) {
            out.push_back(uint8_t(128 | (run - 1)));
            out.insert(out.end(), pixel(i), pixel(i) + pixelBytes);
            i += run;
            continue;
        }
        size_t literal = 1;
        // A literal packet stops before two equal neighbours, so they can begin a repeat packet.
        // For pixels A B C C, the output is a literal packet 0x01 for A and B, then a repeat
        // packet 0x81 for C.
        while (
            i + literal < count && literal < kMaxPacketPixels &&
            !(i + literal + 1 < count && samePixel(pixel(i + literal), pixel(i + literal + 1), pixelBytes)))
            ++literal;
        out.push_back(uint8_t(literal - 1));
        out.insert(out.end(), pixel(i), pixel(i + literal));
        i += literal;
    }
}

}  // namespace

std::vector<uint8_t> encodeTGA(const Bitmap* bitmap, TgaLayout layout) {
    bool paletted = bitmap->format == kBitmapP8;
    if (!paletted && bitmap->format != kBitmapB8G8R8 && bitmap->format != kBitmapB8G8R8A8)
        FatalError("TGA files of format %i cannot be written.", bitmap->format);
    size_t pixelBytes = size_t(bytesPerPixel(bitmap->format));
    std::vector<uint8_t> out(kHeaderSize, 0);
    out[1] = paletted ? 1 : 0;
    out[2] = uint8_t((paletted ? kColourMapped : kTrueColour) | (layout.runLength ? kRunLengthBit : 0));
    // The map origin stays 0. The map always has 256 entries of 24 bits, stored blue, green, red;
    // a missing palette is written as zeros.
    if (paletted) putU16(&out[5], 256), out[7] = 24;
    putU16(&out[12], uint32_t(bitmap->w));
    putU16(&out[14], uint32_t(bitmap->h));
    out[16] = uint8_t(pixelBytes * 8);
    // The low descriptor bits count alpha bits, which are 8 for 32-bit pixels and 0 otherwise.
    out[17] = uint8_t((layout.topOrigin ? kTopOriginBit : 0) | (pixelBytes == 4 ? 8 : 0));
    for (int i = 0; paletted && i < 256; ++i) {
        const uint8_t* rgb = bitmap->palette ? bitmap->palette + 3 * i : nullptr;
        for (int c = 2; c >= 0; --c) out.push_back(rgb ? rgb[c] : 0);
    }

    size_t rowBytes = size_t(bitmap->w) * pixelBytes;
    std::vector<uint8_t> stored;
    stored.reserve(rowBytes * size_t(bitmap->h));
    for (int32_t i = 0; i < bitmap->h; ++i) {
        // For a bottom origin, the rows are gathered last row first.
        const uint8_t* row = bitmap->pixels + size_t(layout.topOrigin ? i : bitmap->h - 1 - i) * rowBytes;
        stored.insert(stored.end(), row, row + rowBytes);
    }
    // Run-length coding runs over the whole stored buffer, which is why packets can cross row
    // ends.
    if (layout.runLength)
        appendRunLength(out, stored, pixelBytes);
    else
        out.insert(out.end(), stored.begin(), stored.end());
    return out;
}
