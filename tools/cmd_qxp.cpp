// qxp: look inside archive files.

#include <cstdio>
#include <cstring>
#include <string>

#include "files/qxp.h"
#include "tools/commands.h"

namespace {

// Depth first, a folder's files before its subfolders, in stored order.
void listFolder(const QxpArchive& archive, const QxpFolder& folder, const std::string& prefix) {
    for (const QxpFileRecord& record : folder.files) {
        const QxpEntry& entry = archive.entries[record.entryIndex];
        std::printf("%s%s\t%u\t%u\n", prefix.c_str(), record.name.c_str(), entry.size, entry.method);
    }
    for (const QxpFolder* sub : folder.subfolders) listFolder(archive, *sub, prefix + sub->name + "\\");
}

int listArchive(ToolArgs args) {
    if (args.count != 2) return usageError("qxp list ARCHIVE");
    auto archive = openQxpArchive(args[1], args[1]);
    listFolder(*archive, *archive->root(), "");
    return 0;
}

}  // namespace

int cmdQxp(ToolArgs args) {
    const char* verb = args[0];
    if (verb && std::strcmp(verb, "list") == 0) return listArchive(args);
    return usageError("qxp list ARCHIVE");
}
