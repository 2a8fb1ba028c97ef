/*
 * Keeps the reading state the script readers share: a word cursor that warns once when a line runs
 * short, and a line reader that skips lines without words and records each line as the reading
 * position. Two process-wide counters back the guards. ReadNesting counts nested reads against
 * kMaxScriptNesting. ScriptCall compares frame addresses to measure the stack used since the
 * outermost call in progress.
 */
#include "script/reading.h"

#include <cstdint>

#include "text/fatal.h"
#include "text/reading_position.h"

namespace {

int nesting = 0;

// The stack the script calls in progress may use, beyond where the outermost one started. Far
// below the 8 MB of the main thread, with room for the nested reading between two calls.
constexpr uintptr_t kScriptStackBudget = 1u << 20;
// callDepth counts the live ScriptCall objects; outermostFrame is captured only while callDepth is
// 0, so it stays fixed until every one of them has ended.
int callDepth = 0;
uintptr_t outermostFrame = 0;

uintptr_t stackPosition() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

WordCursor::WordCursor(char* const* lineWords, int wordCount, int first)
    : words(lineWords), count(wordCount), index(first) {}

const char* WordCursor::take() {
    if (!atEnd()) return words[index++];
    // Warns only once per cursor; every later take at the end returns "" without a message.
    if (!warned) {
        warned = true;
        std::string place = readingPlace();
        printTrace("WARNING: %s%sthe line ends before its script is complete.\n", place.c_str(),
                   place.empty() ? "" : ": ");
    }
    return "";
}

std::vector<std::string> WordCursor::copyWords(int first) const {
    std::vector<std::string> copies;
    for (int i = first; i < count; ++i) copies.emplace_back(words[i]);
    return copies;
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty()) out += ' ';
        // An empty word is written as "" so that it does not vanish between two spaces.
        bool plain = !word.empty() && word.find(' ') == std::string::npos;
        out += plain ? word : "\"" + word + "\"";
    }
    return out;
}

ScriptLines::ScriptLines(const char* start) : text(start), current(std::make_unique<TextLine>()) {}

TextLine& ScriptLines::next() {
    TextLine* line = nextOrEnd();
    if (!line) FatalError("UEOF");
    return *line;
}

TextLine* ScriptLines::nextOrEnd() {
    while (*text) {
        setReadingLine(text);
        text = current->read(text);
        if (current->count > 0) return current.get();
    }
    return nullptr;
}

ReadNesting::ReadNesting() {
    if (nesting >= kMaxScriptNesting) FatalError("Script nested more than %d levels deep.", kMaxScriptNesting);
    ++nesting;
}

ReadNesting::~ReadNesting() {
    --nesting;
}

ScriptCall::ScriptCall() {
    uintptr_t here = stackPosition();
    if (callDepth == 0) outermostFrame = here;
    // The stack grows downwards on every machine we build for.
    if (outermostFrame > here && outermostFrame - here > kScriptStackBudget)
        FatalError("Scripts call each other too deeply (an equation, object finder definition or action "
                   "sequence that leads back to itself without end?).");
    ++callDepth;
}

ScriptCall::~ScriptCall() {
    --callDepth;
}
