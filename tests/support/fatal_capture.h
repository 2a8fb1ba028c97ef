#pragma once
// Turns fatal errors into exceptions so that tests can check them in-process.

#include <functional>
#include <string>

struct FatalErrorThrown {
    std::string message;
};

// While alive, every FatalError throws FatalErrorThrown instead of ending the process.
class FatalCapture {
public:
    FatalCapture();
    ~FatalCapture();
};

// The message of the fatal error that running `action` raises, or "<no fatal error>".
std::string fatalMessageOf(const std::function<void()>& action);
