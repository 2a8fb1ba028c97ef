// Reading a scenario made of arbitrary bytes: the input holds the SNR text, a zero byte, the TRN
// text, a zero byte and the heightmap's PCX bytes (none: a flat heightmap of the right size).
// Reading must end in a map or a fatal error, never in undefined behaviour; a map that was read
// floods its lakes, builds its parts and minimap, and writes as QXM to read back the same.

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/map_fuzz_data.h"
#include "images/bitmap.h"

namespace {

// Larger maps only cost time: their sizes are checked before anything is allocated.
constexpr uint64_t kMaxFuzzTiles = 256 * 256;

std::string nextPart(const uint8_t*& data, const uint8_t* end) {
    const uint8_t* stop = data;
    while (stop < end && *stop != 0) ++stop;
    std::string part(data, stop);
    data = stop < end ? stop + 1 : end;
    return part;
}

void readScenario(const std::string& snr, const std::string& trn, const std::string& heightmapBytes) {
    ScenarioHeader header = parseScenario(snr.c_str());
    if (uint64_t(header.width) * header.height > kMaxFuzzTiles) return;
    applyScenarioHeader(header, "fuzz.snr");
    readTerrainTiles(trn.c_str(), "fuzz.trn");
    BitmapPtr heightmap(heightmapBytes.empty()
                            ? CreateBitmap(int32_t(terrain.width + 1), int32_t(terrain.height + 1), kBitmapP8)
                            : decodePCX(reinterpret_cast<const uint8_t*>(heightmapBytes.data()),
                                        heightmapBytes.size(), "fuzz.pcx"));
    applyHeightmap(heightmap.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    static FILE* quiet = std::fopen("/dev/null", "w");
    setTraceStream(quiet);  // skipped TRN lines warn
    loadFuzzDatabase();
    clearFuzzMap();
    const uint8_t* end = data + size;
    std::string snr = nextPart(data, end);
    std::string trn = nextPart(data, end);
    std::string heightmap(data, end);
    try {
        readScenario(snr, trn, heightmap);
    } catch (const FuzzFatal&) {
        return 0;
    }
    if (!terrain.loaded()) return 0;
    FloodLakes();
    BuildParts();
    BitmapPtr minimap(MakeMinimap(24, true));
    GetHeight(3.0f, -7.0f);
    checkQxmRoundTrip();
    return 0;
}
