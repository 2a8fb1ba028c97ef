/*
 * While a FatalCapture lives, fatal errors go to a sink that throws FatalErrorThrown;
 * fatalMessageOf runs an action under one and returns the message it catches.
 */
#include "tests/support/fatal_capture.h"

#include "text/fatal.h"

namespace {
void throwFatal(const char* message) {
    throw FatalErrorThrown{message};
}
}  // namespace

FatalCapture::FatalCapture() {
    setFatalSink(throwFatal);
}

FatalCapture::~FatalCapture() {
    setFatalSink(nullptr);
}

std::string fatalMessageOf(const std::function<void()>& action) {
    FatalCapture capture;
    try {
        action();
    } catch (const FatalErrorThrown& fatal) {
        return fatal.message;
    }
    return "<no fatal error>";
}
