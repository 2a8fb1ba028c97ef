/*
 * Tests the language table: readLanguageText parses lines of a name and a quoted text, lookupText
 * answers by name without letter case, and loadLanguageFile finds the file through the game's file
 * search. The settings can disable loading. TearDown reads an empty text so that entries from one
 * test never reach the next.
 */
#include "text/language.h"

#include <gtest/gtest.h>

#include "files/filesystem.h"
#include "shell/settings.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/game_folder.h"

namespace {

class LanguageTest : public GameFolderTest {
  protected:
    void TearDown() override {
        readLanguageText("");
        GameFolderTest::TearDown();
    }
};

TEST_F(LanguageTest, LookupsAnswerTheLastDefinitionWhateverTheLetterCase) {
    // Five entries result: both spellings of Greeting count and the later one answers lookups.
    // Lonely, which has no quoted text, is not an entry. Words after the text are ignored, a
    // quoted name may hold spaces, and an unknown escape such as \q stays as written.
    readLanguageText(
        "// comment\r\n"
        "Greeting \"Hello\"\r\n"
        "Lines \"A\\nB\\tC\\\\D\\q\"\n"
        "GREETING \"Hello again\" ignored words\n"
        "Lonely\n"
        "\n"
        "\"Two Words\" \"spaced name\"\n"
        "Empty \"\"\n");
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"greeting", "Hello again"},
        {"Greeting", "Hello again"},
        {"lines", "A\nB\tC\\D\\q"},
        {"two words", "spaced name"},
        {"Empty", ""},
        {"Lonely", "<Not localized>"},
        {"Missing", "<Not localized>"},
        {"", "<Not localized>"},
    };
    // Names without an entry, including the empty name, get the placeholder text rather than null.
    for (const Case& c : cases) EXPECT_STREQ(lookupText(c.name), c.text) << c.name;
    EXPECT_EQ(languageEntryCount(), 5);
}

TEST_F(LanguageTest, TheFileIsFoundThroughTheFileSearch) {
    game.write("saved/languages/LANGUAGE.TXT", "Tip \"Text from the file\"\n");
    loadLanguageFile();
    EXPECT_STREQ(lookupText("TIP"), "Text from the file");
}

TEST_F(LanguageTest, ReadingAgainReplacesEverything) {
    readLanguageText("Old \"old\"\n");
    readLanguageText("New \"new\"\n");
    EXPECT_STREQ(lookupText("Old"), "<Not localized>");
    EXPECT_STREQ(lookupText("New"), "new");
}

TEST_F(LanguageTest, ADisabledFileIsNotReadAndNothingIsLocalized) {
    readLanguageText("Tip \"before\"\n");
    // With the setting off, loadLanguageFile ignores the written file and also drops the Tip read
    // earlier, leaving zero entries.
    game.write("saved/Languages/Language.txt", "Tip \"Text\"\n");
    settings.enableLanguageFile = false;
    loadLanguageFile();
    EXPECT_STREQ(lookupText("Tip"), "<Not localized>");
    EXPECT_EQ(languageEntryCount(), 0);
}

TEST_F(LanguageTest, AMissingFileIsTheFileSearchsFatalError) {
    std::string message = fatalMessageOf([] { loadLanguageFile(); });
    // rfind at position 0 checks that the message starts with the quoted path.
    EXPECT_EQ(message.rfind("The file \"Languages\\Language.txt\" could not be found", 0), 0u) << message;
}

}  // namespace
