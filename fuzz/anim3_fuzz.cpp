// An ANIM3 file made of arbitrary bytes, moving the run's body mesh, must end in a model or a fatal
// error, never a read outside the bytes or the key arrays, or a huge allocation. A model that was
// read must batch its groups and answer for its attachment points at any time.

#include <cstdint>

#include "fuzz/fuzz_fatal.h"
#include "fuzz/model_fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    const std::filesystem::path& folder = modelFuzzFolder("anim3-fuzz");
    startModelFuzzInput(folder);
    writeFuzzFile(folder / "saved" / "Veldmark Game Set" / "Fuzz.ANIM3",
                  std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        exerciseModel(GetModel("Veldmark Game Set\\Fuzz.ANIM3"));
    } catch (const FuzzFatal&) {
    }
    return 0;
}
