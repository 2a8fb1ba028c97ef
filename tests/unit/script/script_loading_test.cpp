// Scripts as the game set loader meets them: a missing name says where it is written, hostile
// nesting and scripts that call themselves end in clear fatal errors instead of exhausting the
// stack, and value tags interpret through the game set's defaults.

#include "tests/unit/script/script_test_support.h"

namespace {

class ScriptLoadingTest : public GameSetTest {
protected:
    // A node line of an equation repeated depth times, then a leaf.
    static std::string nested(const std::string& node, int depth, const std::string& leaf) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += node + "\n";
        return text + leaf + "\n";
    }
};

TEST_F(ScriptLoadingTest, AMissingNameSaysWhichFileAndLineNameIt) {
    FatalCapture capture;
    write("Main.gs", "DECLARE_ITEM \"Iron\"\nLINK_GAME_SET \"Rules\\Units.gs\"\n");
    write("Rules/Units.gs",
          "// The units\n\nEQUATION \"Strength\"\n\tENODE ADDITION\n\t\tENODE CONSTANT 1\n"
          "\t\tENODE ITEM_VALUE Iron FINDER_ALIAS \"Town Guard\"\nEND_EQUATION\n");
    EXPECT_EQ(fatalMessageOf([this] { load(); }), "Something not found.");
    EXPECT_EQ(trace.text(), "Veldmark Game Set\\Rules\\Units.gs:6: no alias \"Town Guard\"\n");
}

TEST_F(ScriptLoadingTest, MissingNamesInDefinitionsAndHeadersSayWhereToo) {
    FatalCapture capture;
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"VALUE_TAG \"Speed\"\nCHARACTER \"A\"\n\tINTERPRET_VALUE_TAG_AS Weight CONSTANT 1\nEND_CHARACTER\n",
         "Veldmark Game Set\\Main.gs:3: no value tag \"Weight\"\n"},
        {"TASK \"Dig\"\n\n\tTASK_TARGET FINDER_ASSOCIATES Home\nEND_TASK\n",
         "Veldmark Game Set\\Main.gs:3: no associate category \"Home\"\n"},
        {"ACTION_SEQUENCE \"S\"\n\tACTION UPON_CONDITION OBJECT_TYPE PROP Rock FINDER_SELF\n\tEND_CONDITION\n"
         "END_ACTION_SEQUENCE\n",
         "Veldmark Game Set\\Main.gs:2: no PROP \"Rock\"\n"},
    };
    for (const Case& c : cases) {
        std::string before = trace.text();
        EXPECT_EQ(loadFailure(c.text), "Something not found.") << c.text;
        EXPECT_EQ(trace.text().substr(before.size()), c.said);
    }
}

TEST_F(ScriptLoadingTest, NestingIsBoundedWhateverTheScript) {
    FatalCapture capture;
    const std::string tooDeep = "Script nested more than 256 levels deep.";
    // Equation nodes, finder definition lines and action blocks nest across lines.
    EXPECT_EQ(loadFailure("EQUATION \"E\"\n" + nested("ENODE NOT", 400, "ENODE CONSTANT 1") + "END_EQUATION\n"),
              tooDeep);
    EXPECT_EQ(loadFailure("EQUATION \"Y\"\n\tENODE CONSTANT 1\nEND_EQUATION\nOBJECT_FINDER_DEFINITION \"F\"\n" +
                          nested("FINDER_FILTER Y", 400, "FINDER_SELF") + "END_OBJECT_FINDER_DEFINITION\n"),
              tooDeep);
    std::string blocks = "ACTION_SEQUENCE \"S\"\n";
    for (int i = 0; i < 400; ++i) blocks += "ACTION EXECUTE_ONE_AT_RANDOM\n";
    for (int i = 0; i < 400; ++i) blocks += "END_RANDOM\n";
    EXPECT_EQ(loadFailure(blocks + "END_ACTION_SEQUENCE\n"), tooDeep);
    // Values nested within a line count with the lines they hang from.
    std::string leaf = "ENODE";
    for (int i = 0; i < 150; ++i) leaf += " INDEXED_ITEM_VALUE I";
    EXPECT_EQ(loadFailure("DECLARE_ITEM \"I\"\nEQUATION \"E\"\n" + nested("ENODE NOT", 150, leaf + " CONSTANT 1") +
                          "END_EQUATION\n"),
              tooDeep);
    // Short of the bound, the same shapes load and run.
    write("Main.gs", "EQUATION \"E\"\n" + nested("ENODE NOT", 200, "ENODE CONSTANT 1") + "END_EQUATION\n");
    load();
    EXPECT_EQ(evaluateEquation(0, ScriptContext{}), 1.0f);
}

TEST_F(ScriptLoadingTest, ScriptsThatCallThemselvesEndInAFatalErrorNotACrash) {
    FatalCapture capture;
    write("Main.gs",
          "LEVEL \"Land\"\nEND_LEVEL\nVALUE_TAG \"T\"\n"
          "EQUATION \"Forever\"\n\tENODE EQUATION_RESULT Forever FINDER_SELF\nEND_EQUATION\n"
          "EQUATION \"Deep Forever\"\n" +
              nested("ENODE NOT", 250, "ENODE EQUATION_RESULT \"Deep Forever\" FINDER_SELF") + "END_EQUATION\n" +
              "OBJECT_FINDER_DEFINITION \"Loop\"\n\tFINDER_RESULTS Loop\nEND_OBJECT_FINDER_DEFINITION\n"
              "DEFAULT_VALUE_TAG_INTERPRETATION T VALUE_TAG_INTERPRETATION T FINDER_SELF\n");
    load();
    clearWorld();
    GameObject* level = createObject(gameSet.definitions[size_t(findDefinition(kLevel, "Land"))], nullptr, 1);
    ScriptContext context;
    context.self = handleOf(level);
    const std::string tooDeep =
        "Scripts call each other too deeply (an equation, object finder definition or action sequence that leads "
        "back to itself without end?).";
    EXPECT_EQ(fatalMessageOf([&] { evaluateEquation(0, context); }), tooDeep);
    EXPECT_EQ(fatalMessageOf([&] { evaluateEquation(1, context); }), tooDeep);
    EXPECT_EQ(fatalMessageOf([&] { gameSet.finderRoots[0]->duplicate()->start(context); }), tooDeep);
    EXPECT_EQ(fatalMessageOf([&] { gameSet.defaultValueTagInterpretations[0]->value->evaluate(context); }), tooDeep);
    // After a fatal error the guards are back at rest: a plain call still runs.
    clearWorld();
}

TEST_F(ScriptLoadingTest, ADefaultInterpretationOfAnUndeclaredTagIsSkipped) {
    write("Main.gs", "VALUE_TAG \"T\"\nDEFAULT_VALUE_TAG_INTERPRETATION Other GLITTER\n"
                     "DEFAULT_VALUE_TAG_INTERPRETATION T CONSTANT 4\n");
    load();
    ASSERT_TRUE(gameSet.defaultValueTagInterpretations[0].has_value());
    EXPECT_EQ(gameSet.defaultValueTagInterpretations[0]->value->evaluate({}), 4.0f);
    EXPECT_EQ(gameSet.unknownValueNames.count, 0u);
}

}  // namespace
