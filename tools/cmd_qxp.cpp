// qxp: look inside archive files, unpack them and pack game files into new ones.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/qxp.h"
#include "files/replacement_file.h"
#include "platform/files.h"
#include "text/fatal.h"
#include "tools/commands.h"

namespace {

constexpr const char* kUsage = "qxp list ARCHIVE | qxp extract ARCHIVE DIR | qxp pack OUT.qxp PATH...";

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

// The host path below dir for a game path, or "" when a component could leave dir or name
// something else than a plain file or folder: empty, ".", "..", or holding a zero byte.
std::string hostPathBelow(const std::string& dir, const std::string& gamePath) {
    std::string relative;
    size_t begin = 0;
    for (;;) {
        size_t cut = gamePath.find_first_of("\\/", begin);
        std::string part = gamePath.substr(begin, cut == std::string::npos ? std::string::npos : cut - begin);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) return {};
        relative += (relative.empty() ? "" : "/") + part;
        if (cut == std::string::npos) break;
        begin = cut + 1;
    }
    return platform::joinPath(dir, relative);
}

void writeHostFile(const std::string& hostPath, const FileData& content) {
    size_t slash = hostPath.rfind('/');
    if (slash != std::string::npos) platform::makeFolders(hostPath.substr(0, slash));
    ReplacementFile out;
    if (out.open(hostPath)) out.write(content.data, content.size);
    if (!out.commit()) FatalError("Cannot write \"%s\".", hostPath.c_str());
}

// Writes every file of a folder and its subfolders; returns how many had to be skipped.
int extractFolder(const QxpArchive& archive, const QxpFolder& folder, const std::string& prefix,
                  const std::string& dir) {
    int skipped = 0;
    for (const QxpFileRecord& record : folder.files) {
        std::string gamePath = prefix + record.name;
        std::string hostPath = hostPathBelow(dir, gamePath);
        if (hostPath.empty()) {
            printTrace("orvale-tool: skipped \"%s\": its name would not stay inside \"%s\"\n",
                       gamePath.c_str(), dir.c_str());
            ++skipped;
            continue;
        }
        writeHostFile(hostPath, loadQxpEntry(archive, record, 0));
    }
    for (const QxpFolder* sub : folder.subfolders)
        skipped += extractFolder(archive, *sub, prefix + sub->name + "\\", dir);
    return skipped;
}

int extractArchive(ToolArgs args) {
    if (args.count != 3) return usageError("qxp extract ARCHIVE DIR");
    auto archive = openQxpArchive(args[1], args[1]);
    std::string dir = args[2];
    if (!platform::makeFolders(dir)) FatalError("Cannot create the folder \"%s\".", dir.c_str());
    return extractFolder(*archive, *archive->root(), "", dir) == 0 ? 0 : 1;
}

int packArchive(ToolArgs args) {
    if (args.count < 3) return usageError("qxp pack OUT.qxp PATH...");
    mountGameData();
    beginArchive(args[1]);
    for (int i = 2; i < args.count; ++i) addArchiveFile(args[i]);
    finishArchive();
    return 0;
}

}  // namespace

int cmdQxp(ToolArgs args) {
    const char* verb = args[0];
    if (verb && std::strcmp(verb, "list") == 0) return listArchive(args);
    if (verb && std::strcmp(verb, "extract") == 0) return extractArchive(args);
    if (verb && std::strcmp(verb, "pack") == 0) return packArchive(args);
    return usageError(kUsage);
}
