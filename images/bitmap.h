#pragma once
// In-memory pictures: what TGA and PCX files decode into and what textures are made from.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum BitmapFormat : int32_t {
    kBitmapP8 = 1,        // palette index
    kBitmapR8G8B8 = 2,    // red, green, blue
    kBitmapB8G8R8 = 3,    // blue, green, red
    kBitmapR8G8B8A8 = 4,  // red, green, blue, alpha
    kBitmapB8G8R8A8 = 5,  // blue, green, red, alpha: a little-endian 0xAARRGGBB word
};

// Rows top first, no padding. Owns its pixels and palette (768 bytes: 256 × red, green, blue).
struct Bitmap {
    int32_t w = 0;
    int32_t h = 0;
    int32_t format = 0;
    uint8_t* pixels = nullptr;
    uint8_t* palette = nullptr;  // P8 only
};

// Bytes per pixel of a format, or 0 for an unknown one.
int bytesPerPixel(int32_t format);
// The format's name as written above ("P8", "B8G8R8A8", ...), or "unknown".
const char* bitmapFormatName(int32_t format);

// A new bitmap of that size and format with zeroed pixels (and a zeroed palette for P8).
// Fatal when the size is absurd or memory runs out.
Bitmap* CreateBitmap(int32_t w, int32_t h, int32_t format);

// Reads a TGA or PCX file through the game's file search, chosen by the extension after the last
// dot (letter case ignored). Fatal "Unknown bitmap file extension." for any other, and fatal for
// a missing or damaged file. The caller frees the bitmap with FreeBitmap.
Bitmap* LoadBitmap(std::string_view path);
// Decode the bytes of a TGA or PCX file into a new bitmap; `name` names the file in messages.
// Every size and count in the file is checked against `size` first: damaged data is fatal.
Bitmap* decodeTGA(const uint8_t* bytes, size_t size, const char* name);
Bitmap* decodePCX(const uint8_t* bytes, size_t size, const char* name);
// A new B8G8R8A8 copy without palette; alpha 255 unless the source has alpha.
Bitmap* ConvertBitmapToB8G8R8A8(const Bitmap* bitmap);
// Copies a rectangle of 32-bit pixels; no clipping.
void CopyBitmapRect(Bitmap* destination, int dx, int dy, const Bitmap* source, int sx, int sy, int width,
                    int height);
// Writes a P8 or R8G8B8 bitmap as a PCX file at a host path, replacing the file only once it is
// complete. Fatal "Cannot open \"%s\" for writing PCX file." or "SaveBitmapPCX doesn't support
// format %i.".
void SaveBitmapPCX(const Bitmap* bitmap, const char* path);
// The bytes of that PCX file.
std::vector<uint8_t> encodePCX(const Bitmap* bitmap);

// How our own TGA writer lays out a file.
struct TgaLayout {
    bool runLength = false;  // packets, which may run across row ends
    bool topOrigin = true;   // first stored row is the top row
};
// The bytes of a TGA file of a P8 (256-entry 24-bit colour map), B8G8R8 or B8G8R8A8 bitmap; the
// pictures of the demo game and of tests are written with it. Fatal for other formats.
std::vector<uint8_t> encodeTGA(const Bitmap* bitmap, TgaLayout layout = {});
// Releases the bitmap, its pixels and its palette; null is allowed.
void FreeBitmap(Bitmap* bitmap);

struct BitmapDeleter {
    void operator()(Bitmap* bitmap) const { FreeBitmap(bitmap); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;
