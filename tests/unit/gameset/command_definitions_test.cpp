// COMMAND and CONDITION blocks as the loader's second pass reads them: every keyword, pictures and
// cursors from files that exist or not, names that were never declared, and blocks cut short.

#include <gtest/gtest.h>

#include "tests/unit/orders/command_test_support.h"
#include "text/language.h"

namespace {

class CommandDefinitionsTest : public CommandTest {
  protected:
    // Reads the language text before the base setup runs, so the table holds "Gather Hint" when
    // the game set is loaded; the On Building condition's hint is later expected to read "Gather
    // here".
    void SetUp() override {
        readLanguageText("\"Gather Hint\" \"Gather here\"\n");
        CommandTest::SetUp();
    }
    // Runs the base teardown first, then empties the language text so later tests start without
    // the "Gather Hint" entry.
    void TearDown() override {
        CommandTest::TearDown();
        readLanguageText("");
    }
    // Loads a game set of the fixture's declarations and one more block.
    std::string loadWith(const std::string& block) {
        clearWorld();  // its objects would point into the game set being replaced
        // The extra block comes last, after the script and command declarations, so it can name
        // the orders, equations and conditions they declare.
        write("Main.gs", std::string(kScriptGameSet) + commandGameSet() + block);
        // Gives the fatal error's message, or "<no fatal error>" when loading finishes, so each
        // test can compare the result as a plain string.
        return fatalMessageOf([&] { load(); });
    }
};

// Each picture file has its own width (10, 11, 12 and 22), so a width shows which keyword filled
// which field.
TEST_F(CommandDefinitionsTest, EveryCommandKeywordFillsItsField) {
    const CCommand& go = commandNamed("Go");
    EXPECT_EQ(widthOf(go.enabledImage), 10);
    EXPECT_EQ(widthOf(go.depressedImage), 11);
    EXPECT_EQ(widthOf(go.highlightedImage), 12);
    EXPECT_EQ(widthOf(go.cursor), 22);
    // ICON_CONDITION names are looked up among equations, not among CONDITION blocks, and are
    // stored as equation indices.
    EXPECT_EQ(go.iconConditions, std::vector<int>{gameSet.equations.find("Rich")});
    ASSERT_NE(go.order, nullptr);
    EXPECT_EQ(go.order->name, "Walk");
    ASSERT_NE(go.startSequence, nullptr);
    EXPECT_EQ(go.startSequence->actions.size(), 2u);

    const CCommand& fight = commandNamed("Fight");
    // Cursor conditions keep their declaration order: "Target Is Character" first, then "Rich".
    EXPECT_EQ(fight.cursorConditions,
              (std::vector<int>{gameSet.equations.find("Target Is Character"), gameSet.equations.find("Rich")}));
    // A command without a BUTTON_ENABLED line keeps a zero picture handle rather than the fallback
    // picture.
    EXPECT_EQ(fight.enabledImage, 0u) << "no BUTTON_ENABLED line";
    EXPECT_EQ(fight.startSequence, nullptr);

    const CCommand& gather = commandNamed("Gather");
    // Gather has no plain CURSOR line, so its only cursor comes from the one CURSOR_AVAILABLE
    // entry, whose condition is an index into the CONDITION list.
    EXPECT_EQ(gather.cursor, nullptr);
    ASSERT_EQ(gather.availableCursors.size(), 1u);
    EXPECT_EQ(gather.availableCursors[0].condition, gameSet.conditions.find("On Building"));
    EXPECT_EQ(widthOf(gather.availableCursors[0].cursor), 21);
}

TEST_F(CommandDefinitionsTest, MissingFilesGiveTheFallbackPictureAndNoCursor) {
    // The texture cache's built-in picture stands in for a missing button picture.
    int fallbackWidth = widthOf(GetTexture("Interface\\Another Missing.tga", 1));
    // A positive width shows the built-in picture is real, so the comparison below cannot pass by
    // both sides being empty.
    EXPECT_GT(fallbackWidth, 0);
    EXPECT_EQ(widthOf(commandNamed("Train").enabledImage), fallbackWidth);
    // A CURSOR_AVAILABLE entry keeps its condition without a cursor.
    const CCommand& ghost = commandNamed("Ghost");
    ASSERT_EQ(ghost.availableCursors.size(), 1u);
    EXPECT_EQ(ghost.availableCursors[0].condition, gameSet.conditions.find("On Rock"));
    EXPECT_EQ(ghost.availableCursors[0].cursor, nullptr);
    // A cursor file that does not exist is not fatal, and unlike a button picture it gets no
    // fallback: the field stays null.
    ASSERT_EQ(loadWith("COMMAND \"Blind\"\n CURSOR \"Interface\\Nowhere.tga\"\nEND_COMMAND\n"), "<no fatal error>");
    EXPECT_EQ(commandNamed("Blind").cursor, nullptr);
}

TEST_F(CommandDefinitionsTest, ConditionsReadTheirTestAndHintInAnyLetterCase) {
    // Condition definitions are stored at the index the condition's name has in the conditions
    // list.
    const CCondition& onBuilding = gameSet.conditionDefinitions.at(size_t(gameSet.conditions.find("On Building")));
    ASSERT_NE(onBuilding.test, nullptr);
    EXPECT_EQ(onBuilding.hint, "Gather here");
    // The hint carries two values next to its translated text.
    EXPECT_EQ(onBuilding.hintValues.size(), 2u);
    EXPECT_NE(gameSet.conditionDefinitions.at(size_t(gameSet.conditions.find("On Rock"))).test, nullptr)
        << "a lower-case test line";
    // TARGET reads the context's target only while the command switch is on, as the cursor search
    // turns it on.
    commandSequenceSwitch = true;
    ScriptContext on;
    on.target = handleOf(object(13));
    // Object 13 passes On Building's test while object 21 fails it, so the result depends on the
    // target set in the context.
    EXPECT_TRUE(conditionHolds(gameSet.conditions.find("On Building"), on));
    on.target = handleOf(object(21));
    EXPECT_FALSE(conditionHolds(gameSet.conditions.find("On Building"), on));
    // An index of -1, which is what find gives for an unknown name, is answered with false.
    EXPECT_FALSE(conditionHolds(-1, on));
}

TEST_F(CommandDefinitionsTest, CommandKeywordsMatchOnlyInCapitals) {
    // Keywords in lower or mixed case are not errors: the lines are passed over, and the block
    // still loads.
    ASSERT_EQ(loadWith("COMMAND \"Lower\"\n use_order \"Walk\"\n Cursor \"Interface\\Go Cursor.tga\"\nEND_COMMAND\n"),
              "<no fatal error>");
    EXPECT_EQ(commandNamed("Lower").order, nullptr);
    EXPECT_EQ(commandNamed("Lower").cursor, nullptr);
}

TEST_F(CommandDefinitionsTest, UndeclaredNamesLeaveTheirLinesOut) {
    // Only the lines naming undeclared things are dropped; the ICON_CONDITION "Rich" between them
    // is kept.
    ASSERT_EQ(loadWith("COMMAND \"Vague\"\n CURSOR_CONDITION \"No Equation\"\n ICON_CONDITION \"Rich\"\n"
                       " ICON_CONDITION \"No Equation\"\n CURSOR_AVAILABLE \"No Condition\" \"Interface\\Go.tga\"\n"
                       " USE_ORDER \"No Order\"\nEND_COMMAND\n"),
              "<no fatal error>");
    const CCommand& vague = commandNamed("Vague");
    EXPECT_TRUE(vague.cursorConditions.empty());
    EXPECT_EQ(vague.iconConditions, std::vector<int>{gameSet.equations.find("Rich")});
    EXPECT_TRUE(vague.availableCursors.empty());
    EXPECT_EQ(vague.order, nullptr);
    // Each dropped line leaves one trace message naming the kind and the missing name.
    EXPECT_NE(trace.text().find("no equation \"No Equation\"; the line is left out."), std::string::npos);
    EXPECT_NE(trace.text().find("no condition \"No Condition\"; the line is left out."), std::string::npos);
    EXPECT_NE(trace.text().find("no order \"No Order\"; the line is left out."), std::string::npos);
}

TEST_F(CommandDefinitionsTest, ABodyEndsAtItsFirstEndLineAndTheRestOfTheBlockIsSkipped) {
    // END_SOMETHING ends Short's body, so the CURSOR line after it is never read. The block is
    // then skipped up to END_COMMAND, which lets After be read normally.
    ASSERT_EQ(loadWith("COMMAND \"Short\"\n USE_ORDER \"Walk\"\nEND_SOMETHING\n CURSOR \"Interface\\Go Cursor.tga\"\n"
                       "END_COMMAND\nCOMMAND \"After\"\n USE_ORDER \"Wait\"\nEND_COMMAND\n"),
              "<no fatal error>");
    EXPECT_EQ(commandNamed("Short").order->name, "Walk");
    EXPECT_EQ(commandNamed("Short").cursor, nullptr);
    EXPECT_EQ(commandNamed("After").order->name, "Wait");
    // A start sequence left open ends with the command, as the first pass skipped it.
    ASSERT_EQ(loadWith("COMMAND \"Open\"\n START_SEQUENCE\n  ACTION SEND_EVENT \"Ran\" FINDER_SELF\nEND_COMMAND\n"
                       "COMMAND \"Next\"\n USE_ORDER \"Wait\"\nEND_COMMAND\n"),
              "<no fatal error>");
    // The one action inside is kept, even though END_COMMAND closes the command with its sequence
    // still open.
    EXPECT_EQ(commandNamed("Open").startSequence->actions.size(), 1u);
    EXPECT_EQ(commandNamed("Next").order->name, "Wait");
}

TEST_F(CommandDefinitionsTest, BrokenBlocksAndPicturesAreFatal) {
    struct Case {
        const char* block;
        const char* message;
    };
    // The file exists but holds text rather than picture data, so the reader must fail on its
    // contents, not on a missing file.
    game.write("saved/Interface/Broken.tga", "not a picture at all");
    const Case cases[] = {
        {"COMMAND \"Cut\"\n USE_ORDER \"Walk\"\n", "UEOF"},
        {"COMMAND \"Cut\"\n START_SEQUENCE\n  ACTION SEND_EVENT \"Ran\" FINDER_SELF\n", "UEOF"},
        {"CONDITION \"Cut\"\n TEST CONSTANT 1\n", "UEOF"},
    };
    // Each block runs into the end of the file before its closing line; commands, open start
    // sequences and conditions all fail with "UEOF".
    for (const Case& c : cases) EXPECT_EQ(loadWith(c.block), c.message) << c.block;
    // A damaged picture ends in a fatal error that names it, never a crash.
    for (const char* line : {"CURSOR", "BUTTON_ENABLED"}) {
        std::string message = loadWith(std::string("COMMAND \"Bad\"\n ") + line +
                                       " \"Interface\\Broken.tga\"\nEND_COMMAND\n");
        EXPECT_NE(message, "<no fatal error>") << line;
        forgetTextures();
    }
}

}  // namespace
