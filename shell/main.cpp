// The program's entry point. It reads no command line: everything comes from settings.txt.

#include <ctime>

#include "platform/system.h"
#include "platform/window.h"
#include "shell/application.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "text/fatal.h"

namespace {

void showFatalErrorBox(const char* message) {
    platform::leaveFullScreen();
    platform::messageBox(message, "Fatal Error", platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

}  // namespace

int main() {
    seedRandom(uint32_t(std::time(nullptr)));
    setFatalSink(showFatalErrorBox);
    readSettings();
    runApplication();
    return 0;
}
