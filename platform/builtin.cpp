/*
 * Looks up a built-in file by name, ignoring case, in table order; the first match wins, and null
 * means none.
 */
#include "platform/builtin_table.h"
#include "text/growbuffer.h"

namespace platform {

const BuiltinFile* findBuiltinFile(std::string_view name) {
    for (size_t i = 0; i < kBuiltinFileCount; ++i)
        if (equalsIgnoringCase(kBuiltinFiles[i].name, name)) return &kBuiltinFiles[i];
    return nullptr;
}

}  // namespace platform
