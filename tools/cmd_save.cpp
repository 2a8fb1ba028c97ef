// save: loads a level or savegame as `level` does and writes it again with the level writer, to a
// file of the host's, in the layout of the edition asked for or of the file loaded.

#include <cstdio>
#include <cstring>
#include <string>

#include "savegame/savegame.h"
#include "tools/commands.h"
#include "world/world.h"

namespace {

constexpr const char* kSaveUsage = "save LEVEL OUT [--edition N] (N: 1 or 2)";

}  // namespace

int cmdSave(ToolArgs args) {
    int edition = 0;
    if (args.count == 4 && std::strcmp(args[2], "--edition") == 0) {
        if (std::strcmp(args[3], "1") == 0)
            edition = 1;
        else if (std::strcmp(args[3], "2") == 0)
            edition = 2;
        else
            return usageError(kSaveUsage);
    } else if (args.count != 2) {
        return usageError(kSaveUsage);
    }
    loadLevelAsTheProgramDoes(args[0]);
    if (edition == 0) edition = world.saveEdition;
    if (!saveLevelAs(args[1], edition)) {
        std::fprintf(stderr, "orvale-tool: cannot write \"%s\"\n", args[1]);
        return 1;
    }
    return 0;
}
