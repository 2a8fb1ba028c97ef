#pragma once
// The table of built-in files, generated at build time from resources/.

#include "platform/system.h"

namespace platform {
extern const BuiltinFile kBuiltinFiles[];
extern const size_t kBuiltinFileCount;
}  // namespace platform
