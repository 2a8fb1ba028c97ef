#pragma once
// How the script readers walk the game set text: a cursor over the words of one line for the
// inline families (values, finders, positions, action arguments), and a line reader for the block
// readers (equations, finder definitions, action blocks). Also the two guards that keep a hostile
// game set from exhausting the stack: one for nested reading, one for scripts that call scripts.

#include <memory>
#include <string>
#include <vector>

#include "text/tokenizer.h"

// The words of one tokenized line, read from left to right. The words stay owned by the line.
class WordCursor {
public:
    // The words as SplitWords leaves them (count of them), read from word `first` on.
    WordCursor(char* const* words, int count, int first = 0);

    bool atEnd() const { return index >= count; }
    // The word under the cursor; "" at the end of the line.
    const char* peek() const { return atEnd() ? "" : words[index]; }
    // The word under the cursor, moving past it. At the end of the line the word is "" and the
    // cursor stays; the first time that happens a warning says where the line is too short.
    const char* take();
    // Where the cursor is, counted in words from the line's first word.
    int position() const { return index; }
    // The words from `first` to the end of the line, as copies.
    std::vector<std::string> copyWords(int first) const;

private:
    char* const* words;
    int count;
    int index;
    bool warned = false;
};

// Words joined into a line as a game set writes them: separated by spaces, quoted where they hold
// a space or are empty.
std::string joinedWords(const std::vector<std::string>& words);

// The lines of a game set text from a position on, as the block readers take them: every line
// read is noted as the reading position, for messages that say where.
class ScriptLines {
public:
    explicit ScriptLines(const char* text);

    // Reads the next line that has words and returns it; it stays valid until the next call. The
    // end of the text is the fatal error "UEOF".
    TextLine& next();
    // The same, but null at the end of the text, for readers of whole texts.
    TextLine* nextOrEnd();
    // The line read last.
    TextLine& line() { return *current; }
    // The text after the line read last.
    const char* position() const { return text; }
    // Goes on at a later position of the same text, where another reader left off.
    void continueAt(const char* later) { text = later; }
    // A reader inside a block met the block's closing line: nothing after it belongs to the
    // block, so the readers of the operands still missing read no further line.
    void markBlockEnd() { blockEnded = true; }
    bool atBlockEnd() const { return blockEnded; }

private:
    const char* text;
    std::unique_ptr<TextLine> current;
    bool blockEnded = false;
};

// How deeply the readers may nest script objects in one another (operands, sub-finders, blocks).
constexpr int kMaxScriptNesting = 256;

// One level of nested reading, for as long as it lives; past kMaxScriptNesting levels it is the
// fatal error "Script nested more than 256 levels deep.".
class ReadNesting {
public:
    ReadNesting();
    ~ReadNesting();
    ReadNesting(const ReadNesting&) = delete;
    ReadNesting& operator=(const ReadNesting&) = delete;
};

// A script call that may lead back into itself (an equation, a finder definition, a sequence run
// from a script), for as long as it lives. When the calls in progress have used more than a fixed
// budget of stack, running stops with a fatal error instead of overflowing it.
class ScriptCall {
public:
    ScriptCall();
    ~ScriptCall();
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;
};
