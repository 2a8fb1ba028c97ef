/*
 * Indexes a keyword table by case-insensitive hash but confirms matches with strcmp, so only exact
 * spellings are found. An entry is added only when FindKeyword(table, i, ...) reports none, which
 * keeps later duplicates out of the index.
 */
#include "text/keyword_table.h"

#include <cstring>

#include "text/tokenizer.h"

KeywordTable::KeywordTable(const char* const* table, int length) : entries(table) {
    for (int i = 0; i < length; ++i)
        if (FindKeyword(table, i, table[i]) < 0) index.add(hashIgnoringCase(table[i]), i);
}

int KeywordTable::find(const char* word) const {
    return index.find(hashIgnoringCase(word), [&](int i) { return std::strcmp(entries[i], word) == 0; });
}
