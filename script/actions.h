#pragma once
// The action keyword table and the pieces its readers share. Each row of the table says how a line
// with that keyword is read; an action class replaces its row's reader. Until an action is built
// its row reads an ActionPlaceholder, which keeps the line's words and prints them when run; the
// flow actions' placeholders read their blocks already, so that nested blocks pair up their END_
// lines exactly as the finished actions will.

#include <memory>
#include <string>
#include <vector>

#include "script/reading.h"
#include "script/script.h"

// What an action's reader gets: the cursor after the keyword (the line's third word on), the
// lines after the action's line (flow actions read their blocks from them; read the words first,
// the line buffer is reused) and the keyword's index in the table.
struct ActionLine {
    WordCursor& words;
    ScriptLines& lines;
    int keyword;
};
using ActionReader = std::unique_ptr<CAction> (*)(ActionLine& line);

struct ActionKeyword {
    const char* keyword;
    ActionReader read;
};
// The 118 action keywords in table order; keywords 80 to 117 read ActionDoNothing.
extern const ActionKeyword kActionKeywords[];
extern const int kActionKeywordCount;

// The two parts of an UPON_CONDITION block: its lines up to the next END_ line, split at the first
// line whose first word is ELSE (letter case ignored; the rest of that line is ignored).
struct ConditionBlocks {
    ActionSequence then;
    ActionSequence otherwise;
    bool hasElse = false;
};
ConditionBlocks readConditionBlocks(ScriptLines& lines);

// The cases of a SWITCH_CONDITION or SWITCH_HIGHEST block, up to its END_ line: a line whose first
// word is CASE (letter case ignored) starts a case, whose value is read from the words after CASE
// and whose own action block follows up to its END_ line; other lines between cases are skipped.
struct SwitchCase {
    std::unique_ptr<CValue> value;
    ActionSequence block;
};
std::vector<SwitchCase> readSwitchCases(ScriptLines& lines);

// An action whose class is not built yet: it keeps the words of its line and, run, prints them as
// one trace line ("PLACEHOLDER ACTION SET_ITEM ..."). Flow placeholders also own what they read.
class ActionPlaceholder : public CAction {
public:
    explicit ActionPlaceholder(std::vector<std::string> words) : words(std::move(words)) {}
    void run(const ScriptContext& context) override;

    std::vector<std::string> words;  // the whole line
    std::unique_ptr<CValue> condition;  // UPON_CONDITION, SWITCH_CONDITION
    std::vector<ActionSequence> blocks;  // then and else; the random block; the cases' blocks
    std::vector<std::unique_ptr<CValue>> caseValues;
};
