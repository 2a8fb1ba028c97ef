#pragma once
// The desktop around the program: where the program lies, and opening a file with the program
// the desktop chooses for it.

#include <string>

namespace platform {

// The host folder of the running program ("." when it cannot be told).
std::string programFolder();
// Opens a host file with the desktop's default program for it (xdg-open); false when there is no
// such opener on this machine or it could not be started.
bool openWithDesktop(const std::string& hostPath);

}  // namespace platform
