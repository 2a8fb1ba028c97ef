#pragma once
// Builds with the leak checker: the window system's libraries keep some blocks until the process
// ends on purpose (the session bus connection, the OpenGL driver's state) and free them never.
// While a HostLibraryAllocations is alive, what they allocate is not counted as the program's leak.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

class HostLibraryAllocations {
  public:
    HostLibraryAllocations() { __lsan_disable(); }
    ~HostLibraryAllocations() { __lsan_enable(); }
    HostLibraryAllocations(const HostLibraryAllocations&) = delete;
    HostLibraryAllocations& operator=(const HostLibraryAllocations&) = delete;
};
#else
class HostLibraryAllocations {
  public:
    HostLibraryAllocations() {}
    ~HostLibraryAllocations() {}
};
#endif
