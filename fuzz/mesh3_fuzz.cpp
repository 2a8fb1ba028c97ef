// A MESH3 file made of arbitrary bytes must end in a model or a fatal error, never a read outside
// the bytes, an index outside the tables or a huge allocation. A model that was read must draw and
// batch every group, and what the reader accepted must write and read back the same.

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/model_fuzz_data.h"

namespace {

// The reader and writer mirror each other: what was read writes as a file that reads and writes
// the same again (compared as bytes, so that NaN coordinates count as equal to themselves).
void checkRoundTrip(const uint8_t* data, size_t size) {
    std::vector<uint8_t> written = encodeMesh3(readMesh3(data, size, "fuzz.mesh3"));
    std::vector<uint8_t> again = encodeMesh3(readMesh3(written.data(), written.size(), "fuzz.mesh3"));
    if (again != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    const std::filesystem::path& folder = modelFuzzFolder("mesh3-fuzz");
    startModelFuzzInput(folder);
    writeFuzzFile(folder / "saved" / "Veldmark Game Set" / "Fuzz.MESH3",
                  std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        exerciseModel(GetModel("Veldmark Game Set\\Fuzz.MESH3"));
        checkRoundTrip(data, size);
    } catch (const FuzzFatal&) {
    }
    return 0;
}
