// orvale-tool: the companion command line for modders and tests. It loads game data exactly as the
// program does, without a window. Results go to standard output, diagnostics to standard error.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/filesystem.h"
#include "shell/settings.h"
#include "text/fatal.h"
#include "tools/commands.h"

namespace {

// Binds the first command word to its handler; the summary is only used by the help text.
struct Command {
    const char* noun;
    // Receives a ToolArgs built by main from the words after the command word, and returns the
    // process exit status.
    int (*run)(ToolArgs);
    const char* summary;
};

// main searches this table in order with an exact strcmp, so the first entry whose noun matches
// wins. Multi-line summaries carry their own line breaks and indentation, so each continuation
// line lines up under the first one when printHelp prints it after two spaces.
const Command kCommands[] = {
    {"cat", cmdCat, "cat PATH                  write a game file to standard output"},
    {"check", cmdCheck, "check GAMESET-PATH        load a game set without a level and list its problems as\n"
                        "                            FILE:LINE: message (exit 1 when there are any)"},
    {"exists", cmdExists, "exists PATH               exit 0 when the file exists, 1 otherwise"},
    {"font", cmdFont, "font info PATH            print a bitmap font's height, space, glyphs, codes and atlases\n"
                      "  font measure PATH TEXT [WIDTH]  print the text's width and height, and wrapped at\n"
                      "                            WIDTH the lines it wraps into"},
    {"gameset", cmdGameset, "gameset PATH [--list KIND | --definition CLASS NAME | --command NAME]\n"
                            "                            load a game set; counts, one list, one definition or one\n"
                            "                            command"},
    {"image", cmdImage, "image info PATH           print WIDTH HEIGHT FORMAT of a TGA or PCX picture\n"
                        "  image topcx PATH OUT.pcx  write a P8 or 24-bit picture as a PCX file"},
    {"level", cmdLevel, "level PATH [--find ID]    load a level or savegame and print its world, or the object\n"
                        "                            with that id (exit 1 when there is none)"},
    {"ls", cmdLs, "ls FOLDER                 list the files of a game folder"},
    {"map", cmdMap, "map info PATH             print the size, edge, light, fog, sky and lakes of a map\n"
                    "  map height PATH X Z...    print the terrain height at each world position X Z\n"
                    "  map tile PATH COLUMN ROW  print GROUP ID ROTATION XFLIP ZFLIP WATER SUBMERGED of a tile\n"
                    "  map convert IN OUT        write a map as OUT.snr (with its companions) or OUT.qxm\n"
                    "  map minimap PATH OUT.pcx [SIZE]  write the minimap of the playable area"},
    {"model", cmdModel, "model info PATH           print what a MESH3 or ANIM3 model holds\n"
                        "  model point PATH INDEX MS [MS2]  print X Y Z ON of an attachment point at a time\n"
                        "                            (with MS2 also the off-to-on switches between the times)\n"
                        "  model obj PATH OUT.obj [--time MS] [--uv LIST]  write the model as a Wavefront OBJ\n"
                        "                            file with its material library beside it"},
    {"qxp", cmdQxp, "qxp list ARCHIVE          list the files of one archive file\n"
                    "  qxp extract ARCHIVE DIR   write every file of an archive file below DIR\n"
                    "  qxp pack OUT.qxp PATH...  pack game files, found by the file search, into a new archive"},
    {"render", cmdRender, "render LEVEL OUT.pcx [--size W H] [--camera X Y Z YAW PITCH] [--mouse MX MY]\n"
                          "                            [--time SECONDS] [--renderer 1|2]  draw one frame of a level off\n"
                          "                            screen into a 24-bit PCX picture; print drawn, hovered, terrain"},
    {"run", cmdRun, "run LEVEL SECONDS [--step MS] [--seed N] [--save OUT]\n"
                    "                            run the game headless for SECONDS of real time in steps of MS\n"
                    "                            milliseconds (default 33), then print the world or save it to OUT"},
    {"save", cmdSave, "save LEVEL OUT [--edition N]  load a level or savegame and write it to the file OUT,\n"
                      "                            in the layout of edition N (1 or 2; default: the loaded file's)"},
    {"script", cmdScript, "script LEVEL [STEPS]      load a level, then run script steps from the file STEPS or\n"
                          "                            standard input (self ID, eval VALUE, find FINDER, place POSITION,\n"
                          "                            do ACTION..., sequence NAME, event ID NAME, dump,\n"
                          "                            play, run SECONDS [STEP_MS], speed X, save OUT)"},
    {"text", cmdText, "text NAME                 the language file's text for a name"},
};

// Returns 0 when help was asked for on standard output and 2 when it is printed to standard error
// because the command was missing or unknown, so a script can tell a usage error from a help
// request.
int printHelp(FILE* out) {
    std::fprintf(out, "usage: orvale-tool [--game-dir DIR] COMMAND ...\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.summary);
    return out == stdout ? 0 : 2;
}

}  // namespace

void mountGameData() {
    mountArchives("data.qxp");
}

// Accepts only a whole decimal word that fits in int, and leaves value unchanged on failure. An
// empty word is rejected first because strtol on "" stops at once with end at the terminator and
// would pass the check as 0. "12x" fails because end stops at 'x'. Where long is 64-bit,
// "3000000000" parses without ERANGE but still fails the INT_MAX check.
bool parseInt(const char* word, int* value) {
    if (!word || !*word) return false;
    // Cleared first because strtol only sets errno on overflow and never resets it.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(word, &end, 10);
    if (*end || errno || parsed < INT_MIN || parsed > INT_MAX) return false;
    *value = int(parsed);
    return true;
}

// Like parseInt, but value is written even on failure. "1e999" fails through ERANGE, and words
// such as "inf" or "nan" parse fully but fail the isfinite test.
bool parseReal(const char* word, double* value) {
    if (!word || !*word) return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtod(word, &end);
    return *end == '\0' && errno == 0 && std::isfinite(*value);
}

// Exit status 2 is the same one printHelp uses for usage errors.
int usageError(const char* usage) {
    std::fprintf(stderr, "usage: orvale-tool %s\n", usage);
    return 2;
}

int main(int argc, char** argv) {
    setTraceStream(stderr);
    // Passing null keeps fatal errors on standard error, matching the rule that diagnostics never
    // go to standard output.
    setFatalSink(nullptr);  // "Fatal Error: <message>" on standard error

    std::vector<char*> words;
    const char* gameDir = nullptr;
    // --game-dir may appear anywhere and is removed from the word list, so "ls --game-dir D
    // FOLDER" gives the same words as "--game-dir D ls FOLDER".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--game-dir") == 0) {
            // A trailing --game-dir with nothing after it is a usage error rather than an
            // out-of-range read.
            if (i + 1 >= argc) return usageError("--game-dir DIR COMMAND ...");
            gameDir = argv[++i];
        } else {
            words.push_back(argv[i]);
        }
    }
    // Help requests return before settings are read, so they work without any settings.
    if (words.empty()) return printHelp(stderr);
    if (std::strcmp(words[0], "help") == 0 || std::strcmp(words[0], "--help") == 0) return printHelp(stdout);

    readSettings();
    // The override is applied after readSettings, so the command-line directory wins over the
    // stored one.
    if (gameDir) settings.gameDir = gameDir;

    for (const Command& c : kCommands)
        if (std::strcmp(words[0], c.noun) == 0)
            return c.run(ToolArgs{int(words.size()) - 1, words.data() + 1});
    // An unknown command prints help to standard error, so the exit status is 2.
    std::fprintf(stderr, "orvale-tool: unknown command \"%s\"\n", words[0]);
    return printHelp(stderr);
}
