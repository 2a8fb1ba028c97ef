// Mounting an archive made of arbitrary bytes and looking paths up in it must end either in
// success or in a fatal error, never in a crash, a hang or a huge allocation.

#include <cstdint>
#include <cstdio>

#include "files/qxp.h"
#include "fuzz/fuzz_fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throwOnFatalErrors();
    // The archive reads a copy through a FILE, as it reads a real archive.
    std::FILE* file = fmemopen(nullptr, size ? size : 1, "w+b");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    try {
        // From here on the archive owns the file and closes it, also after a fatal error.
        auto archive = readQxpArchive(file, size, "fuzz.qxp");
        for (const char* path : {"a", "A\\b", "..\\x\\.\\y", "Save_Games\\a.sav", "x/y/z"}) {
            if (const QxpFileRecord* record = findQxpEntry(*archive, path))
                loadQxpEntry(*archive, *record, 1);
            findQxpFolder(*archive, path);
        }
    } catch (const FuzzFatal&) {
    }
    return 0;
}
