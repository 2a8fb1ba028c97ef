/*
 * Makes, converts, copies and frees in-memory pictures, and picks a decoder for a file by its
 * extension. Every bitmap here is built by CreateBitmap, whose calloc calls FreeBitmap pairs with
 * free, so a bitmap from CreateBitmap, LoadBitmap or a conversion is released the same way.
 * bytesPerPixel decides which formats are valid both when creating and when converting.
 */
#include "images/bitmap.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "files/filesystem.h"
#include "text/fatal.h"
#include "text/growbuffer.h"

namespace {

// Larger pictures than this are refused as damaged rather than allocated.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

}  // namespace

int bytesPerPixel(int32_t format) {
    switch (format) {
        case kBitmapP8: return 1;
        case kBitmapR8G8B8:
        case kBitmapB8G8R8: return 3;
        case kBitmapR8G8B8A8:
        case kBitmapB8G8R8A8: return 4;
        default: return 0;
    }
}

const char* bitmapFormatName(int32_t format) {
    switch (format) {
        case kBitmapP8: return "P8";
        case kBitmapR8G8B8: return "R8G8B8";
        case kBitmapB8G8R8: return "B8G8R8";
        case kBitmapR8G8B8A8: return "R8G8B8A8";
        case kBitmapB8G8R8A8: return "B8G8R8A8";
        default: return "unknown";
    }
}

Bitmap* CreateBitmap(int32_t w, int32_t h, int32_t format) {
    int bpp = bytesPerPixel(format);
    // The product is taken in 64 bits, so 65535 × 65535 cannot overflow before it meets the limit
    // of 2^28 = 268,435,456 pixels; an unknown format (bpp 0) is refused here too.
    if (w < 0 || h < 0 || int64_t(w) * h > kMaxBitmapPixels || bpp == 0)
        FatalError("Cannot make a bitmap of %i x %i pixels in format %i.", w, h, format);
    auto* bitmap = static_cast<Bitmap*>(std::calloc(1, sizeof(Bitmap)));
    if (!bitmap) FatalError("Out of memory for a bitmap.");
    bitmap->w = w;
    bitmap->h = h;
    bitmap->format = format;
    // The extra byte keeps the allocation non-empty for a 0-wide or 0-high bitmap, where calloc of
    // 0 bytes may return null and would be reported as out of memory.
    bitmap->pixels = static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h) * size_t(bpp) + 1, 1));
    if (format == kBitmapP8) bitmap->palette = static_cast<uint8_t*>(std::calloc(768, 1));
    if (!bitmap->pixels || (format == kBitmapP8 && !bitmap->palette)) {
        // The struct came from calloc, so fields not yet allocated are null and FreeBitmap can
        // release a half-built bitmap.
        FreeBitmap(bitmap);
        FatalError("Out of memory for a bitmap.");
    }
    return bitmap;
}

Bitmap* LoadBitmap(std::string_view path) {
    FileData file = loadFile(path);
    size_t dot = path.rfind('.');
    // The extension is whatever follows the last dot, so "sky.TGA" gives "TGA", which matches
    // because case is ignored; a path with no dot gives an empty extension and ends in the fatal
    // error below.
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    std::string name(path);
    if (equalsIgnoringCase(extension, "tga")) return decodeTGA(file.data, file.size, name.c_str());
    if (equalsIgnoringCase(extension, "pcx")) return decodePCX(file.data, file.size, name.c_str());
    FatalError("Unknown bitmap file extension.");
}

Bitmap* ConvertBitmapToB8G8R8A8(const Bitmap* source) {
    // This is checked before anything is allocated, so a P8 source without a palette fails before
    // its index bytes are read.
    if (bytesPerPixel(source->format) == 0 || (source->format == kBitmapP8 && !source->palette))
        FatalError("Failed to convert a bitmap to B8G8R8A8");
    Bitmap* out = CreateBitmap(source->w, source->h, kBitmapB8G8R8A8);
    size_t count = size_t(source->w) * size_t(source->h);
    const uint8_t* in = source->pixels;
    uint8_t* o = out->pixels;
    for (size_t i = 0; i < count; ++i, o += 4) {
        switch (source->format) {
            case kBitmapP8: {
                // Palette entries are red, green, blue, so index 5 reads bytes 15 to 17 and writes
                // them in reverse order.
                const uint8_t* rgb = source->palette + 3 * in[i];
                o[0] = rgb[2], o[1] = rgb[1], o[2] = rgb[0], o[3] = 255;
                break;
            }
            case kBitmapR8G8B8: o[0] = in[3 * i + 2], o[1] = in[3 * i + 1], o[2] = in[3 * i], o[3] = 255; break;
            case kBitmapB8G8R8: o[0] = in[3 * i], o[1] = in[3 * i + 1], o[2] = in[3 * i + 2], o[3] = 255; break;
            case kBitmapR8G8B8A8:
                o[0] = in[4 * i + 2], o[1] = in[4 * i + 1], o[2] = in[4 * i], o[3] = in[4 * i + 3];
                break;
            case kBitmapB8G8R8A8: std::memcpy(o, in + 4 * i, 4); break;
        }
    }
    return out;
}

void CopyBitmapRect(Bitmap* destination, int dx, int dy, const Bitmap* source, int sx, int sy, int width, int height) {
    // Both bitmaps are taken as 4 bytes per pixel. With dx 2, dy 1 and a destination 10 pixels
    // wide, the first row lands at byte (1 × 10 + 2) × 4 = 48.
    for (int i = sy; i < sy + height; ++i)
        std::memcpy(destination->pixels + (size_t(dy + i - sy) * size_t(destination->w) + size_t(dx)) * 4,
                    source->pixels + (size_t(i) * size_t(source->w) + size_t(sx)) * 4, size_t(width) * 4);
}

void FreeBitmap(Bitmap* bitmap) {
    if (!bitmap) return;
    std::free(bitmap->pixels);
    std::free(bitmap->palette);
    std::free(bitmap);
}
