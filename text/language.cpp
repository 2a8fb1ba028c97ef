/*
 * Holds the loaded language as paired name and text lists. readLanguageText fills them from lines
 * whose first two words are a name and its text, skipping lines with fewer words, and each load
 * replaces the one before. lookupText goes through a lowercased map, so a later definition of a
 * name overrides an earlier one, and unknown names get "<Not localized>".
 */
#include "text/language.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "text/growbuffer.h"
#include "text/tokenizer.h"

namespace {

constexpr const char* kNotLocalized = "<Not localized>";

GrowStringList names;
GrowStringList texts;
// The last definition of a name wins, so this index is overwritten where the lists' own index
// keeps the first.
std::unordered_map<std::string, int> lastDefinition;

void clearLanguage() {
    names.clear();
    texts.clear();
    lastDefinition.clear();
}

void addDefinition(const char* name, const char* text) {
    // The escape-translated copy is released with free when addDefinition returns; texts.add
    // stores its own copy in the pool.
    std::unique_ptr<char, decltype(&std::free)> translated(TranslateEscapeSequences(text), &std::free);
    // Names and texts are always added in pairs, so one index addresses both lists.
    int index = names.add(name);
    texts.add(translated.get());
    lastDefinition[toLowerAscii(name)] = index;
}

}  // namespace

void readLanguageText(const char* text) {
    clearLanguage();
    auto line = std::make_unique<TextLine>();
    while (*text) {
        text = line->read(text);
        if (line->count >= 2) addDefinition(line->words[0], line->words[1]);
    }
}

const char* lookupText(std::string_view name) {
    auto found = lastDefinition.find(toLowerAscii(name));
    return found == lastDefinition.end() ? kNotLocalized : texts.at(uint32_t(found->second));
}

// Counts every definition read, including repeated definitions of the same name.
int languageEntryCount() {
    return int(names.count);
}
