#pragma once
// A keyword table looked up through an index: the answers of FindKeyword (exact, case-sensitive,
// first match) without comparing a word with every entry.

#include "text/growbuffer.h"

class KeywordTable {
public:
    // The table must outlive the index.
    KeywordTable(const char* const* table, int length);
    // The keyword's index in the table, or -1.
    int find(const char* word) const;

private:
    const char* const* entries;
    NameIndex index;
};
