// cat, exists, ls: the game's file search from the command line.

#include <cstdio>

#include "files/filesystem.h"
#include "tools/commands.h"

int cmdCat(ToolArgs args) {
    if (args.count != 1) return usageError("cat PATH");
    mountGameData();
    FileData file = loadFile(args[0]);
    // The whole file goes to standard output unchanged; the exit status is 1 only when flushing it
    // fails.
    std::fwrite(file.data, 1, file.size, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int cmdExists(ToolArgs args) {
    if (args.count != 1) return usageError("exists PATH");
    mountGameData();
    // Answers by exit status alone: 0 when the search finds the path, 1 otherwise.
    return fileExists(args[0]) ? 0 : 1;
}

int cmdLs(ToolArgs args) {
    if (args.count != 1) return usageError("ls FOLDER");
    mountGameData();
    GrowStringList names;
    listFiles(args[0], names);
    for (uint32_t i = 0; i < names.count; ++i) std::printf("%s\n", names.at(i));
    return 0;
}
