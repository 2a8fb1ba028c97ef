// Decoding a PCX file made of arbitrary bytes must end in a bitmap or a fatal error, never a read
// outside the bytes or a huge allocation; a decoded bitmap written again must read back the same.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_fatal.h"
#include "images/bitmap.h"

namespace {

bool samePixels(const Bitmap* a, const Bitmap* b) {
    size_t bytes = size_t(a->w) * size_t(a->h) * size_t(bytesPerPixel(a->format));
    return a->w == b->w && a->h == b->h && a->format == b->format &&
           std::memcmp(a->pixels, b->pixels, bytes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    BitmapPtr bitmap;
    try {
        bitmap.reset(decodePCX(data, size, "fuzz.pcx"));
    } catch (const FuzzFatal&) {
        return 0;
    }
    BitmapPtr converted(ConvertBitmapToB8G8R8A8(bitmap.get()));
    if (bitmap->w > 65535) return 0;  // a width the header of a written file cannot hold
    std::vector<uint8_t> written = encodePCX(bitmap.get());
    BitmapPtr again(decodePCX(written.data(), written.size(), "again.pcx"));
    if (!samePixels(bitmap.get(), again.get())) __builtin_trap();
    return 0;
}
