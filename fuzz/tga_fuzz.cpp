// Decoding a TGA file made of arbitrary bytes must end in a bitmap or a fatal error, never a read
// outside the bytes or a huge allocation; a decoded bitmap must convert to 32 bits.

#include <cstdint>

#include "fuzz/fuzz_fatal.h"
#include "images/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    try {
        BitmapPtr bitmap(decodeTGA(data, size, "fuzz.tga"));
        BitmapPtr converted(ConvertBitmapToB8G8R8A8(bitmap.get()));
    } catch (const FuzzFatal&) {
    }
    return 0;
}
