// PCX pictures: 8 bits per plane, one plane with a 256-colour palette at the end of the file or
// three planes of red, green and blue, run-length encoded in lines of an even number of bytes.

#include <algorithm>
#include <cstring>

#include "files/replacement_file.h"
#include "images/bitmap.h"
#include "images/image_local.h"
#include "text/fatal.h"

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kPaletteSize = 768;
constexpr uint8_t kPaletteMarker = 12;
constexpr uint8_t kRunMarker = 192;  // bytes from here on start a run
constexpr uint32_t kMaxRun = 63;
constexpr uint32_t kMaxSide = 65535;

[[noreturn]] void damaged(const char* name, const char* what) {
    FatalError("The PCX file \"%s\" is damaged: %s.", name, what);
}

// Where each decoded byte goes: lines of lineBytes bytes, per row one line per plane; the pad
// byte at the end of an odd-width line is dropped.
struct LineCursor {
    Bitmap* bitmap;
    uint32_t planes;
    uint32_t lineBytes;
    uint32_t x = 0;
    uint32_t plane = 0;
    int32_t row = 0;

    bool full() const { return row >= bitmap->h; }
    void put(uint8_t value) {
        if (x < uint32_t(bitmap->w))
            bitmap->pixels[(size_t(row) * size_t(bitmap->w) + x) * planes + plane] = value;
        if (++x < lineBytes) return;
        x = 0;
        if (++plane < planes) return;
        plane = 0;
        ++row;
    }
};

}  // namespace

Bitmap* decodePCX(const uint8_t* bytes, size_t size, const char* name) {
    if (size < kHeaderSize) damaged(name, "the header is cut short");
    if (bytes[3] != 8) FatalError("PCX files that don't have 8 bits per channel are not supported.");
    int32_t w = int32_t(readU16(bytes + 8)) - int32_t(readU16(bytes + 4)) + 1;
    int32_t h = int32_t(readU16(bytes + 10)) - int32_t(readU16(bytes + 6)) + 1;
    if (w <= 0 || h <= 0) damaged(name, "its size is not positive");
    // Three planes are red, green and blue; any other count is read as one palette plane.
    uint32_t planes = bytes[65] == 3 ? 3 : 1;
    int32_t format = planes == 3 ? kBitmapR8G8B8 : kBitmapP8;
    if (format == kBitmapP8 && size < kHeaderSize + kPaletteSize) damaged(name, "the palette is cut short");
    uint32_t lineBytes = uint32_t(w) + (uint32_t(w) & 1);

    // A run of two bytes gives at most 63: refuse sizes the remaining bytes cannot fill before
    // allocating anything for them.
    uint64_t needed = uint64_t(lineBytes) * planes * uint64_t(h);
    uint64_t available = size - kHeaderSize;
    if (needed > available / 2 * kMaxRun + available % 2) damaged(name, "the pixel data is cut short");

    BitmapPtr bitmap(CreateBitmap(w, h, format));  // freed should a fatal error unwind
    LineCursor cursor{bitmap.get(), planes, lineBytes};
    for (size_t at = kHeaderSize; !cursor.full();) {
        if (at >= size) damaged(name, "the pixel data is cut short");
        uint8_t value = bytes[at++];
        uint32_t count = 1;
        if (value >= kRunMarker) {
            if (at >= size) damaged(name, "the pixel data is cut short");
            count = value & 63u;
            value = bytes[at++];
        }
        for (uint32_t i = 0; i < count && !cursor.full(); ++i) cursor.put(value);
    }
    if (format == kBitmapP8) std::memcpy(bitmap->palette, bytes + size - kPaletteSize, kPaletteSize);
    return bitmap.release();
}

namespace {

// Runs of equal bytes up to 63 long; a single byte below 192 stands for itself.
void appendLine(std::vector<uint8_t>& out, const uint8_t* pixels, size_t count, size_t stride) {
    for (size_t i = 0; i < count;) {
        uint8_t value = pixels[i * stride];
        size_t run = 1;
        while (i + run < count && run < kMaxRun && pixels[(i + run) * stride] == value) ++run;
        if (run > 1 || value >= kRunMarker) out.push_back(uint8_t(kRunMarker | run));
        out.push_back(value);
        i += run;
    }
}

}  // namespace

std::vector<uint8_t> encodePCX(const Bitmap* bitmap) {
    if (bitmap->format != kBitmapP8 && bitmap->format != kBitmapR8G8B8)
        FatalError("SaveBitmapPCX doesn't support format %i.", bitmap->format);
    if (bitmap->w < 1 || bitmap->h < 1 || uint32_t(bitmap->w) > kMaxSide || uint32_t(bitmap->h) > kMaxSide)
        FatalError("SaveBitmapPCX cannot write a bitmap of %i x %i pixels.", bitmap->w, bitmap->h);
    uint32_t planes = bitmap->format == kBitmapR8G8B8 ? 3 : 1;
    uint32_t w = uint32_t(bitmap->w);
    std::vector<uint8_t> out(kHeaderSize, 0);
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version
    out[2] = 1;   // run-length encoded
    out[3] = 8;   // bits per plane
    putU16(&out[8], w - 1);
    putU16(&out[10], uint32_t(bitmap->h) - 1);
    putU16(&out[12], w);  // the resolution fields carry the size
    putU16(&out[14], uint32_t(bitmap->h));
    out[65] = uint8_t(planes);
    putU16(&out[66], w + (w & 1));
    putU16(&out[68], 1);  // palette type

    for (int32_t row = 0; row < bitmap->h; ++row)
        for (uint32_t plane = 0; plane < planes; ++plane) {
            appendLine(out, bitmap->pixels + size_t(row) * w * planes + plane, w, planes);
            if (w & 1) out.push_back(0);
        }
    if (bitmap->format == kBitmapP8) {
        out.push_back(kPaletteMarker);
        if (bitmap->palette)
            out.insert(out.end(), bitmap->palette, bitmap->palette + kPaletteSize);
        else
            out.resize(out.size() + kPaletteSize, 0);
    }
    return out;
}

void SaveBitmapPCX(const Bitmap* bitmap, const char* path) {
    ReplacementFile out;
    if (!out.open(path)) FatalError("Cannot open \"%s\" for writing PCX file.", path);
    std::vector<uint8_t> bytes = encodePCX(bitmap);
    out.write(bytes.data(), bytes.size());
    if (!out.commit()) FatalError("Failed to write the PCX file \"%s\".", path);
}
