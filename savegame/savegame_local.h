#pragma once
// What the savegame reader, the writer and their block readers and writers share: the line cursor
// over a file's text, the word conversions, the text being written, and the blocks of running
// state each object or client may carry.

#include <algorithm>
#include <charconv>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/growbuffer.h"
#include "text/tokenizer.h"
#include "world/world.h"

// ---- Reading ----------------------------------------------------------------------------------

// One logical line of a savegame, whole: lines are not cut at the tokenizer's buffer size and may
// hold any number of words, so that long lists and names read back complete.
struct SavegameLine {
    std::string text;
    std::vector<char*> words;  // into text once split; a null after the last
    int count = 0;

    bool is(std::string_view keyword) const { return count > 0 && keyword == words[0]; }
};

// Walks a savegame's text line by line. Most lines are passed over by their first word alone; only
// the lines a reader acts on are split into words.
class SavegameText {
  public:
    explicit SavegameText(const char* text) : position(text) {}

    bool atEnd() const { return *position == 0; }
    // The next line, not split: its first word is `first`.
    void readUnsplit();
    void split();
    // The next line with words inside a block, split or not; the end of the text is "UEOF".
    void nextBlockLine();
    void nextUnsplitBlockLine();
    // Passes the lines up to and including the one whose first word is endLine, letter case
    // ignored; "UEOF" when there is none.
    void skipBlockTo(std::string_view endLine);
    // The same with the first word compared exactly.
    void skipToExactLine(std::string_view endLine);

    SavegameLine line;
    std::string_view first;

  private:
    const char* position;
};

// The word at i, or "" past the end: a missing number reads as 0, a missing name names nothing.
inline const char* arg(const SavegameLine& line, int i) {
    return i < line.count ? line.words[size_t(i)] : "";
}
// Ids are unsigned 32-bit; -1 and 4294967295 name the same id.
inline uint32_t idArg(const SavegameLine& line, int i) {
    return uint32_t(parseInt64(arg(line, i)));
}
inline int32_t intArg(const SavegameLine& line, int i) {
    return parseInt(arg(line, i));
}
// A signed value the writer puts down as unsigned ("%u"): its low 32 bits, so both forms read back.
inline int32_t wrappedIntArg(const SavegameLine& line, int i) {
    return int32_t(uint32_t(parseInt64(arg(line, i))));
}
inline float floatArg(const SavegameLine& line, int i) {
    return parseFloat(arg(line, i));
}
// How many of the values a count at countIndex announces are present after it.
int countedValues(const SavegameLine& line, int countIndex);
// The handle of the first object with the id, or the empty handle.
ObjectHandle handleOfId(uint32_t id);

// The block readers, each called with the block's header line read and returning after its END_
// line. A null object reads the block without effect.
void readOrderConfiguration(SavegameText& text, GameObject* object);
void readParameterBlock(SavegameText& text, GameObject* object);
void readAIController(SavegameText& text, GameObject* object);
void readClientState(SavegameText& text, uint32_t playerId);

// ---- Writing ----------------------------------------------------------------------------------

// The text of a savegame being written. Lines end in CR LF, as the game's own files do; numbers
// come out exactly as the C library's printf conversions named after them would put them. Pieces
// go straight into one growing block, as a level's text is made of a great many small ones.
class SavegameOut {
  public:
    std::string_view view() const { return {block.get(), used}; }
    std::string str() const { return std::string(view()); }
    void clear() { used = 0; }
    void reserve(size_t bytes) {
        if (bytes > capacity) grow(bytes);
    }

    SavegameOut& put(std::string_view words) {
        std::copy(words.begin(), words.end(), room(words.size()));
        used += words.size();
        return *this;
    }
    SavegameOut& tabs(int count) {
        std::fill_n(room(size_t(count)), count, '\t');
        used += size_t(count);
        return *this;
    }
    // A name as one word: between quotes, unless it holds a quote itself. Such a name can only
    // have been read as a bare word (no white space, no quote first), and is written back as one.
    SavegameOut& quoted(std::string_view name);
    SavegameOut& u(uint32_t value) { return number(value); }  // %u
    SavegameOut& i(int64_t value) { return number(value); }   // %i
    SavegameOut& f2(float value) { return fixed(value, 2); }  // %.2f
    SavegameOut& f6(float value) { return fixed(value, 6); }  // %f
    SavegameOut& space() { return put(" "); }
    // The editor's snapshots of the world for undo: reals written with as many digits as reading
    // them back needs to give the same float instead of the format's fixed decimals, and own item
    // values all written in the order they are held, also those equal to the starting value.
    bool snapshot = false;
    SavegameOut& endLine() { return put("\r\n"); }

  private:
    std::unique_ptr<char[]> block;
    size_t used = 0;
    size_t capacity = 0;

    // Where the next bytes go, with room for at least that many.
    char* room(size_t bytes) {
        if (used + bytes > capacity) grow(used + bytes);
        return block.get() + used;
    }
    void grow(size_t atLeast);
    template <class Number>
    SavegameOut& number(Number value) {
        char* first = room(24);
        used += size_t(std::to_chars(first, first + 24, value).ptr - first);
        return *this;
    }
    SavegameOut& fixed(float value, int decimals);
};

// The tabs of an object at a depth of the tree: one a level, at most 15.
inline int objectTabs(int depth) {
    return depth < 15 ? depth : 15;
}

// Writes "PREFIX count id1 id2 ..." lines for a list of ids, as many lines as it takes to keep each
// within the line length and word count that the game's tokenizer reads whole. prefix is the line
// up to and including the space before the count.
void putIdLines(SavegameOut& out, std::string_view prefix, const std::vector<uint32_t>& ids);

// A 16-bit name as one quoted word of 8-bit text: what a quoted word cannot hold (characters above
// 255, control characters, double quotes, and the second character of "//" or "/*", which would
// start a comment) becomes '?'.
std::string eightBitName(const std::u16string& name);

// Elapsed seconds as the whole milliseconds they are saved in. Rounded rather than cut, so that a
// value read from n milliseconds is written as n again; held within the 32-bit range.
int32_t savedMilliseconds(float seconds);

// A declared name, or null when the index names nothing of that list.
const char* declaredName(const GrowStringList& list, int index);

// The block writers, each given the object's tabs (its depth in the tree).
void writeOrderConfiguration(SavegameOut& out, const GameObject& object, int tabs, int edition);
void writeParameterBlock(SavegameOut& out, const GameObject& object, int tabs);
void writeAIController(SavegameOut& out, const GameObject& object);
void writeClientStates(SavegameOut& out);

// Whether the object has orders. The AI controller writes an order-assigned object only while it
// still has them.
bool objectHasOrders(const GameObject& object);

// The keywords of the AI controller's requirements and states, in the order of their indices.
extern const char* const kRequirementKinds[kRequirementKindCount];
constexpr int kRequirementStateCount = 4;
extern const char* const kRequirementStates[kRequirementStateCount];
constexpr int kDetailedStateCount = 14;
extern const char* const kDetailedStates[kDetailedStateCount];
