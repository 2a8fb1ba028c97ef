// Reading a QXM map made of arbitrary bytes must end in a map or a fatal error, never a read past
// the bytes or an allocation the bytes cannot justify; a map that was read floods its lakes,
// builds its parts and minimap, and writes as QXM to read back the same.

#include <cstdint>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/map_fuzz_data.h"
#include "images/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    loadFuzzDatabase();
    clearFuzzMap();
    try {
        decodeQxm(data, size, "fuzz.qxm");
    } catch (const FuzzFatal&) {
        return 0;
    }
    FloodLakes();
    BuildParts();
    BitmapPtr minimap(MakeMinimap(32, false));
    GetHeight(-1.0f, 1e9f);
    checkQxmRoundTrip();
    return 0;
}
