// Action lines and blocks as read today: the keyword table, placeholders that keep their line, the
// blocks of the flow actions nesting with their own END_ lines, and ACTION_SEQUENCE blocks stored
// under their names.

#include "script/actions.h"

#include "tests/unit/gameset/gameset_test_support.h"

namespace {

class ActionsTest : public GameSetTest {
protected:
    void SetUp() override {
        GameSetTest::SetUp();
        write("Main.gs", "DECLARE_ITEM \"Iron\"\n");
        load();
    }
    // The actions of a block's text (its closing line added), read as a sequence.
    static ActionSequence block(const std::string& lines) {
        std::string text = lines + "\nEND_SEQUENCE\nAFTER THE BLOCK\n";
        ScriptLines reader(text.c_str());
        ActionSequence sequence = readActionBlock(reader);
        EXPECT_STREQ(reader.position(), "AFTER THE BLOCK\n");
        return sequence;
    }
    static const ActionPlaceholder& placeholder(const ActionSequence& sequence, size_t i) {
        return dynamic_cast<const ActionPlaceholder&>(*sequence.actions.at(i));
    }
    static std::string words(const ActionSequence& sequence, size_t i) {
        return joinedWords(placeholder(sequence, i).words);
    }
};

TEST_F(ActionsTest, TheKeywordTableHasEveryKeywordOnceInItsOrder) {
    ASSERT_EQ(kActionKeywordCount, 118);
    EXPECT_STREQ(kActionKeywords[0].keyword, "REMOVE");
    EXPECT_STREQ(kActionKeywords[79].keyword, "INTERPOLATE_CAMERA_TO_STORED_POSITION");
    EXPECT_STREQ(kActionKeywords[80].keyword, "STOP_SOUND");
    EXPECT_STREQ(kActionKeywords[117].keyword, "PLAY_MUSIC");
    for (int i = 0; i < kActionKeywordCount; ++i)
        for (int j = i + 1; j < kActionKeywordCount; ++j)
            EXPECT_STRNE(kActionKeywords[i].keyword, kActionKeywords[j].keyword);
}

TEST_F(ActionsTest, LinesOfOneWordAreSkippedAndTheFirstWordIsNotLookedAt) {
    ActionSequence sequence = block("ACTION SET_ITEM Iron FINDER_SELF CONSTANT 3\nALONE\nDO SEND_EVENT \"On Idle\" FINDER_SELF");
    ASSERT_EQ(sequence.actions.size(), 2u);
    EXPECT_EQ(words(sequence, 0), "ACTION SET_ITEM Iron FINDER_SELF CONSTANT 3");
    EXPECT_EQ(words(sequence, 1), "DO SEND_EVENT \"On Idle\" FINDER_SELF");
}

TEST_F(ActionsTest, PlaceholdersPrintTheirLineWhenRun) {
    ActionSequence sequence = block("ACTION TRACE \"Hello there\"\nACTION PLAY_SOUND anything at all");
    std::string before = trace.text();
    runSequence(sequence, ScriptContext{});
    // The sound is one of the actions that are accepted and ignored.
    EXPECT_EQ(trace.text().substr(before.size()), "PLACEHOLDER ACTION TRACE \"Hello there\"\n");
}

TEST_F(ActionsTest, UnknownActionsAreReadAndFailWhenRun) {
    FatalCapture capture;
    ActionSequence sequence = block("ACTION SPARKLE FINDER_SELF");
    EXPECT_EQ(fatalMessageOf([&] { runSequence(sequence, ScriptContext{}); }), "Action SPARKLE is unknown.");
    EXPECT_EQ(namesOf(gameSet.unknownActionNames), Names{"SPARKLE"});
}

TEST_F(ActionsTest, FlowActionsReadTheirOwnBlocks) {
    ActionSequence sequence = block(
        "ACTION UPON_CONDITION CONSTANT 1\n"
        "  ACTION TRACE then\n"
        "  else ignored words\n"
        "  ACTION TRACE otherwise\n"
        "  ELSE TRACE \"an ordinary line now\"\n"
        "  ACTION EXECUTE_ONE_AT_RANDOM\n"
        "    ACTION TRACE one\n"
        "    ACTION TRACE two\n"
        "  END_RANDOM\n"
        "END_CONDITION\n"
        "ACTION SWITCH_CONDITION CONSTANT 2\n"
        "  CASE CONSTANT 1\n"
        "    ACTION TRACE first\n"
        "  END_CASE\n"
        "  stray line between cases\n"
        "  case CONSTANT 2\n"
        "    ACTION SWITCH_HIGHEST\n"
        "      CASE CONSTANT 3\n"
        "      END_CASE\n"
        "    END_SWITCH\n"
        "  END_CASE\n"
        "END_SWITCH\n"
        "ACTION TRACE last");
    ASSERT_EQ(sequence.actions.size(), 3u);
    const ActionPlaceholder& condition = placeholder(sequence, 0);
    ASSERT_NE(condition.condition, nullptr);
    ASSERT_EQ(condition.blocks.size(), 2u);
    EXPECT_EQ(condition.blocks[0].actions.size(), 1u);
    ASSERT_EQ(condition.blocks[1].actions.size(), 3u);
    EXPECT_EQ(words(condition.blocks[1], 1), "ELSE TRACE \"an ordinary line now\"");
    EXPECT_EQ(placeholder(condition.blocks[1], 2).blocks.at(0).actions.size(), 2u);
    const ActionPlaceholder& cases = placeholder(sequence, 1);
    ASSERT_EQ(cases.caseValues.size(), 2u);
    EXPECT_EQ(cases.caseValues[1]->evaluate({}), 2.0f);
    ASSERT_EQ(cases.blocks.size(), 2u);
    EXPECT_EQ(placeholder(cases.blocks[1], 0).caseValues.size(), 1u);
    EXPECT_EQ(words(sequence, 2), "ACTION TRACE last");
}

TEST_F(ActionsTest, ABlockWithoutItsEndIsAnUnexpectedEnd) {
    FatalCapture capture;
    EXPECT_EQ(fatalMessageOf([] {
                  ScriptLines lines("ACTION UPON_CONDITION CONSTANT 1\nACTION TRACE x\nEND_CONDITION\n");
                  readActionBlock(lines);
              }),
              "UEOF");
}

TEST_F(ActionsTest, SequencesAreStoredUnderTheirNamesWithNestedEndLinesPaired) {
    write("Main.gs",
          "ACTION_SEQUENCE \"Ring\"\n"
          "\tACTION UPON_CONDITION CONSTANT 1\n\t\tACTION TRACE ding\n\tEND_CONDITION\n"
          "\tACTION TRACE dong\n"
          "END_ACTION_SEQUENCE\n"
          "INDEV_ACTION_SEQUENCE \"Quiet\"\nEND_ACTION_SEQUENCE\n"
          "DECLARE_ITEM \"After\"\n");
    load();
    ASSERT_EQ(gameSet.sequenceDefinitions.size(), 2u);
    const ActionSequence& ring = gameSet.sequenceDefinitions[0];
    ASSERT_EQ(ring.actions.size(), 2u);
    EXPECT_EQ(words(ring, 1), "ACTION TRACE dong");
    EXPECT_TRUE(gameSet.sequenceDefinitions[1].actions.empty());
    EXPECT_GE(gameSet.items.find("After"), 0);
}

}  // namespace
