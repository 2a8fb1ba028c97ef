#include "shell/application.h"

#include <cstdio>

#include "files/filesystem.h"
#include "render/loading_screen.h"
#include "shell/settings.h"
#include "text/fatal.h"

GrowStringList buildStartScreenList() {
    GrowStringList names;
    names.add(kNewEmptyLevelEntry);
    listFiles("Save_Games", names);
    return names;
}

const char* editionLine(int edition) {
    switch (edition) {
        case 2: return "Veldmark Ascent detected";
        case 1: return "Veldmark One/Original detected";
        default: return "?";
    }
}

const char* compilerLine() {
#if defined(__clang__)
    return "Built with clang " __clang_version__;
#elif defined(__GNUC__)
    return "Built with GCC " __VERSION__;
#else
    return "Built with an unknown compiler";
#endif
}

void runApplication() {
    mountArchives("data.qxp");
    detectEdition();
    StartLoadingScreen();
    AddLoadingLine("orvale Version 0.1.0.0");
    ShowLoadingMessage(compilerLine());
    ShowLoadingMessage(editionLine(gameEdition()));

    // Until the window exists the start screen's choices are listed for the user.
    GrowStringList names = buildStartScreenList();
    for (uint32_t i = 0; i < names.count; ++i) std::printf("%s\n", names.at(i));
}
