#pragma once
// The language file: the player's texts (tooltips, hints, window pages, captions) by name. The game
// set names a text; "Languages\Language.txt" maps the name to the text in the player's language.

#include <string_view>

// Reads the lines of a language file's text (zero-terminated), replacing what was read before.
// Loading the file itself is a start-up step (loadLanguageFile in shell/settings.h).
void readLanguageText(const char* text);
// The text of the name's last definition, letter case ignored, or "<Not localized>". The text stays
// owned by the language lists until the file is read again.
const char* lookupText(std::string_view name);
// Number of definitions read (a name defined twice counts twice).
int languageEntryCount();
