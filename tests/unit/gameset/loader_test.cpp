// The game set loader on small game sets written by each test: links and patterns, the two
// passes, blocks left to later readers, and the loader's fatal errors.

#include "tests/support/qxp_builder.h"
#include "tests/unit/gameset/gameset_test_support.h"

namespace {

using LoaderTest = GameSetTest;

TEST_F(LoaderTest, FilesLinkingEachOtherAreReadOncePerPass) {
    // Every file links back to one already being read, so the names stay single only if each file
    // is read at most once per pass.
    write("Main.gs", "LINK_GAME_SET \"A.gs\"\nLINK_GAME_SET \"Main.gs\"\nDEFINE_VALUE \"Main\" 1\n");
    write("A.gs", "LINK_GAME_SET \"B.gs\"\nLINK_GAME_SET \"main.GS\"\nDEFINE_VALUE \"A\" 2\n");
    write("B.gs", "LINK_GAME_SET \"A.gs\"\nLINK_GAME_SET \"B.gs\"\nDEFINE_VALUE \"B\" 3\n");
    load();
    EXPECT_EQ(namesOf(gameSet.values), (Names{"Main", "A", "B"}));
    // Links to files already read give no warning.
    EXPECT_EQ(trace.text(), "");
}

TEST_F(LoaderTest, LinksAreFollowedDepthFirstAfterTheFilesOwnBlocks) {
    // Main's value comes first even though its links are written before it, and A's value comes
    // before B's even though A's link comes after it: links are followed once the file's own lines
    // are done.
    write("Main.gs", "LINK_GAME_SET \"A.gs\"\nLINK_GAME_SET \"C.gs\"\nDEFINE_VALUE \"Main\" 0\n");
    write("A.gs", "DEFINE_VALUE \"A\" 0\nLINK_GAME_SET \"Sub\\B.gs\"\n");
    write("Sub/B.gs", "LINK_GAME_SET \"C.gs\"\nDEFINE_VALUE \"B\" 0\n");
    write("C.gs", "DEFINE_VALUE \"C\" 0\n");
    load();
    EXPECT_EQ(namesOf(gameSet.values), (Names{"Main", "A", "B", "C"}));
}

TEST_F(LoaderTest, PatternsLinkEveryFileOfTheExtensionArchiveEntriesFirst) {
    game.write("data.qxp", TestArchive()
                               .add("Veldmark Game Set\\Sub\\Zeta.cpp", "DEFINE_VALUE \"Zeta\" 0\n")
                               .add("Veldmark Game Set\\Sub\\Other.txt", "DEFINE_VALUE \"Other\" 0\n")
                               .bytes());
    mountArchives("data.qxp");
    // Zeta, from the archive, comes before the folder's files. Alpha.CPP matches although its
    // extension is in capitals, and Gamma.cpp.old does not. Other is never declared, so "Sub\*"
    // links nothing here. "*.gs" also matches Main.gs, which is not read again.
    write("Main.gs", "LINK_GAME_SET \"Sub\\*.cpp\"\nLINK_GAME_SET \"Sub\\*\"\nLINK_GAME_SET \"*.gs\"\n");
    write("Sub/Alpha.CPP", "DEFINE_VALUE \"Alpha\" 0\n");
    write("Sub/beta.cpp", "DEFINE_VALUE \"Beta\" 0\n");
    write("Sub/Gamma.cpp.old", "DEFINE_VALUE \"Gamma\" 0\n");
    write("Side.gs", "DEFINE_VALUE \"Side\" 0\n");
    load();
    EXPECT_EQ(namesOf(gameSet.values), (Names{"Zeta", "Alpha", "Beta", "Side"}));
}

TEST_F(LoaderTest, MissingFilesWarnAndLoadingGoesOn) {
    // The missing root file warns once per pass. Loading still ends with one Standard definition
    // per class, only the predeclared items, and the loaded flag set.
    load("Nowhere.gs");
    const std::string warning =
        "WARNING: Linked game set file \"Veldmark Game Set\\Nowhere.gs\" doesn't exist.\n";
    EXPECT_EQ(trace.text(), warning + warning);
    EXPECT_EQ(gameSet.definitions.size(), size_t(kLastObjectClass - kFirstObjectClass + 1));
    EXPECT_EQ(gameSet.items.count, uint32_t(kPredeclaredItemCount));
    EXPECT_TRUE(gameSet.loaded);
}

TEST_F(LoaderTest, NamesAreFoundInPassOneWhereverTheyAreDeclared) {
    // ITEM and OFFERS_COMMAND name things declared further down and in a linked file. Pass 1 finds
    // them because pass 0 has already declared every name, "late item" matching "Late Item"
    // regardless of case.
    write("Main.gs",
          "CHARACTER \"Early\"\n  ITEM \"Late Item\" 4\n  OFFERS_COMMAND \"Late Command\"\nEND_CHARACTER\n"
          "LINK_GAME_SET \"Later.gs\"\n"
          "DECLARE_ITEM \"late item\"\n");
    write("Later.gs", "COMMAND \"Late Command\"\nEND_COMMAND\n");
    load();
    const CObjectDefinition& early = definition(kCharacter, "Early");
    EXPECT_EQ(item(early, "Late Item"), 4.0f);
    EXPECT_EQ(early.offeredCommands, (std::vector<int>{0}));
}

TEST_F(LoaderTest, DuplicatesAreIgnoredOrKeptByKind) {
    write("Main.gs",
          "DECLARE_ITEM \"Food\"\nDECLARE_ITEM \"Ale\"\nINDIVIDUAL_ITEM \"ALE\"\n"
          "DEFINE_VALUE \"V\" 1\nDEFINE_VALUE \"v\" 2\n"
          "ANIMATION_TAG \"Idle\"\nAPPEARANCE_TAG \"Default\"\nGAME_EVENT \"On Idle\"\n"
          "GAME_TEXT_WINDOW \"W\"\nGAME_TEXT_WINDOW_END\nGAME_TEXT_WINDOW \"w\"\nGAME_TEXT_WINDOW_END\n"
          "ORDER \"O\"\nEND_ORDER\nORDER \"o\"\nEND_ORDER\n");
    load();
    // Food is already an item, and "ALE" repeats "Ale" in other letter case, so only one item is
    // added.
    EXPECT_EQ(gameSet.items.count, uint32_t(kPredeclaredItemCount + 1));
    // Values keep both names, and find returns the first one (index 0).
    EXPECT_EQ(namesOf(gameSet.values), (Names{"V", "v"}));
    EXPECT_EQ(gameSet.valueNumbers, (std::vector<float>{1, 2}));
    EXPECT_EQ(gameSet.values.find("V"), 0);
    // Animation and appearance tags keep repeats, including a repeat of the predeclared Default.
    EXPECT_EQ(namesOf(gameSet.animationTags), (Names{"Default", "Idle", "Idle"}));
    EXPECT_EQ(namesOf(gameSet.appearanceTags), (Names{"Default", "Default"}));
    EXPECT_EQ(gameSet.events.count, uint32_t(kPredeclaredEventCount + 1));
    // Text windows drop a name differing only in case, while orders keep both "O" and "o".
    EXPECT_EQ(namesOf(gameSet.textWindows), (Names{"W"}));
    EXPECT_EQ(namesOf(gameSet.orders), (Names{"O", "o"}));
}

TEST_F(LoaderTest, DiplomaticStatusesFollowTheLadder) {
    struct Case {
        const char* line;
        int expected;
    } cases[] = {{"", 0},
                 {"DEFAULT_DIPLOMATIC_STATUS \"truce\"\n", 2},
                 {"DEFAULT_DIPLOMATIC_STATUS \"Unknown\"\n", -1},
                 {"DEFAULT_DIPLOMATIC_STATUS\n", -1}};
    for (const Case& c : cases) {
        // The nameless STATUS line and the OTHER line are passed over, so the ladder holds three
        // statuses. Every iteration loads a fresh game set.
        write("Main.gs", std::string(c.line) +
                             "DIPLOMATIC_LADDER\n STATUS \"War\"\n STATUS\n OTHER \"X\"\n STATUS \"Peace\"\n"
                             " STATUS \"Truce\"\nEND_DIPLOMATIC_LADDER\n");
        load();
        EXPECT_EQ(namesOf(gameSet.diplomaticStatuses), (Names{"War", "Peace", "Truce"}));
        // "truce" finds Truce at 2 regardless of case; an unknown or missing name gives -1; and
        // with no line the default is 0.
        EXPECT_EQ(gameSet.defaultDiplomaticStatus, c.expected) << c.line;
    }
}

// Every block with a body: declared in pass 0 and skipped to its closing line there; in pass 1 its
// reader takes the body whole. The trap lines would change the default diplomatic status or give
// Peasant gold if they were read as top-level lines. Action sequences and order assignments end at
// their first line that begins with END_, so the trap's own END_ line would end them.
struct SkippedBlock {
    const char* header;
    const char* closing;
    GrowStringList GameSet::*names;
    bool firstEndCloses = false;
};

const SkippedBlock kSkippedBlocks[] = {
    {"COMMAND", "END_COMMAND", &GameSet::commands},
    {"ACTION_SEQUENCE", "END_ACTION_SEQUENCE", &GameSet::actionSequences, true},
    {"INDEV_ACTION_SEQUENCE", "END_ACTION_SEQUENCE", &GameSet::actionSequences, true},
    {"CHARACTER_LADDER", "END_CHARACTER_LADDER", &GameSet::characterLadders},
    {"ORDER", "END_ORDER", &GameSet::orders},
    {"TASK", "END_TASK", &GameSet::tasks},
    {"REACTION", "END_REACTION", &GameSet::reactions},
    {"EQUATION", "END_EQUATION", &GameSet::equations},
    {"INDEV_EQUATION", "END_EQUATION", &GameSet::equations},
    {"OBJECT_FINDER_DEFINITION", "END_OBJECT_FINDER_DEFINITION", &GameSet::finderDefinitions},
    {"INDEV_OBJECT_FINDER_DEFINITION", "END_OBJECT_FINDER_DEFINITION", &GameSet::finderDefinitions},
    {"OBJECT_CREATION", "END_OBJECT_CREATION", &GameSet::objectCreations},
    {"PACKAGE_RECEIPT_TRIGGER", "END_PACKAGE_RECEIPT_TRIGGER", &GameSet::packageReceiptTriggers},
    {"ORDER_ASSIGNMENT", "END_ORDER_ASSIGNMENT", &GameSet::orderAssignments, true},
    {"PACKAGE", "END_PACKAGE", &GameSet::packages},
    {"GAME_TEXT_WINDOW", "GAME_TEXT_WINDOW_END", &GameSet::textWindows},
    {"3D_CLIP", "END_3D_CLIP", &GameSet::clips},
    {"CAMERA_PATH", "END_CAMERA_PATH", &GameSet::cameraPaths},
    {"CONDITION", "END_CONDITION", &GameSet::conditions},
};

// Sets the default status to Peace (1) and declares Peasant with no Gold, so the traps' effects
// would show.
const char* const kPeasantAndLadder =
    "CHARACTER \"Peasant\"\nEND_CHARACTER\n"
    "DIPLOMATIC_LADDER\nSTATUS \"War\"\nSTATUS \"Peace\"\nEND_DIPLOMATIC_LADDER\n"
    "DEFAULT_DIPLOMATIC_STATUS \"Peace\"\n";

// Contains three traps: a top-level status line, a Peasant extension giving 99 Gold, and a status
// line inside a nested SEQUENCE.
std::string trapLines() {
    return "    DEFAULT_DIPLOMATIC_STATUS \"War\"\n"
           "    CHARACTER_EXTENSION \"Peasant\"\n        ITEM \"Gold\" 99\n    END_CHARACTER_EXTENSION\n"
           "    SEQUENCE\n        DEFAULT_DIPLOMATIC_STATUS \"War\"\n    END_SEQUENCE\n";
}

TEST_F(LoaderTest, BlocksOfLaterReadersAreDeclaredAndSkippedToTheirClosingLine) {
    for (const SkippedBlock& block : kSkippedBlocks) {
        // In these blocks the trap's first END_ line would end the body and let its later lines be
        // read, so they are left out of this check.
        if (block.firstEndCloses) continue;
        SCOPED_TRACE(block.header);
        write("Main.gs", std::string(kPeasantAndLadder) + block.header + " \"Thing\"\n" + trapLines() +
                             block.closing + "\nDECLARE_ITEM \"After\"\n");
        load();
        EXPECT_EQ(namesOf(gameSet.*block.names), (Names{"Thing"}));
        EXPECT_EQ(gameSet.defaultDiplomaticStatus, 1);
        EXPECT_EQ(item(definition(kCharacter, "Peasant"), "Gold"), 0.0f);
        EXPECT_GE(gameSet.items.find("After"), 0);
    }
}

TEST_F(LoaderTest, BlocksOfLaterReadersWithoutTheirClosingLineAreUnexpectedEnds) {
    for (const SkippedBlock& block : kSkippedBlocks) {
        // A closing line of another kind, or in the wrong letter case, does not close the block.
        std::string wrongClose = std::string(block.closing) == "END_ORDER" ? "end_order" : "END_ORDER";
        EXPECT_EQ(loadFailure(std::string(block.header) + " \"Thing\"\n" + trapLines() + wrongClose + "\n"),
                  "UEOF")
            << block.header;
    }
}

TEST_F(LoaderTest, FootprintsAreDeclaredByTheirHeaderAndReadToTheirFirstEndLine) {
    // Large ends at END_ANYTHING, since its reader stops at the first END_ line.
    write("Main.gs", std::string(kPeasantAndLadder) +
                         "FOOTPRINT \"Small\"\n    ORIGIN 1 2\n    DECLARE_ITEM \"Inside\"\nEND_FOOTPRINT\n"
                         "FOOTPRINT \"Large\"\n    DEFAULT_DIPLOMATIC_STATUS \"War\"\nEND_ANYTHING\n");
    load();
    EXPECT_EQ(namesOf(gameSet.footprints), (Names{"Small", "Large"}));
    ASSERT_EQ(gameSet.footprintDefinitions.size(), 2u);
    EXPECT_EQ(gameSet.footprintDefinitions[0].origin[0], 1.0f);
    EXPECT_EQ(gameSet.footprintDefinitions[0].origin[1], 2.0f);
    // Large has no ORIGIN line, so its origin stays 0.
    EXPECT_EQ(gameSet.footprintDefinitions[1].origin[0], 0.0f);  // none given
    // Pass 0 meets a footprint's body lines as top-level lines; pass 1 leaves them to its reader.
    EXPECT_GE(gameSet.items.find("Inside"), 0);
    EXPECT_EQ(gameSet.defaultDiplomaticStatus, 1);
    // A footprint with no END_ line at all runs into the end of the file and fails with "UEOF".
    EXPECT_EQ(loadFailure("FOOTPRINT \"Open\"\n    ORIGIN 1 2\n"), "UEOF");
}

TEST_F(LoaderTest, PlansWorkOrdersAndCommissionsHaveNamesOnly) {
    // These blocks get names only. PLAN's status line is read as a top-level line in pass 1, so it
    // replaces Peace with War.
    write("Main.gs", std::string(kPeasantAndLadder) +
                         "WORK_ORDER \"Dig\"\n    STEP 1\nEND_WORK_ORDER\n"
                         "COMMISSION \"Statue\"\nEND_COMMISSION\n"
                         "PLAN \"Grand\"\n    DEFAULT_DIPLOMATIC_STATUS \"War\"\nEND_PLAN\n");
    load();
    EXPECT_EQ(namesOf(gameSet.workOrders), (Names{"Dig"}));
    EXPECT_EQ(namesOf(gameSet.commissions), (Names{"Statue"}));
    EXPECT_EQ(namesOf(gameSet.plans), (Names{"Grand"}));
    // Pass 1 has nothing to read for them: their lines are met as top-level lines.
    EXPECT_EQ(gameSet.defaultDiplomaticStatus, 0);
}

TEST_F(LoaderTest, KeywordsAreExactWhileNamesIgnoreLetterCase) {
    // Lower-case keywords are ignored. "HERO" still finds Hero, and "upper" still finds the item
    // Upper.
    write("Main.gs",
          "declare_item \"Lower\"\nDECLARE_ITEM \"Upper\"\n"
          "CHARACTER \"Hero\"\nEND_CHARACTER\ncharacter \"Nobody\"\nEND_CHARACTER\n"
          "CHARACTER_EXTENSION \"HERO\"\n  ITEM \"upper\" 3\nEND_CHARACTER_EXTENSION\n");
    load();
    EXPECT_EQ(gameSet.items.find("Lower"), -1);
    EXPECT_EQ(item(definition(kCharacter, "hero"), "Upper"), 3.0f);
    EXPECT_EQ(findDefinition(kCharacter, "Nobody"), -1);
}

TEST_F(LoaderTest, LoadingAgainStartsFromAnEmptyGameSet) {
    write("Main.gs", "DECLARE_ITEM \"Ale\"\nCHARACTER \"Hero\"\nEND_CHARACTER\n");
    write("Other.gs", "DECLARE_ITEM \"Mead\"\n");
    // Loading Other.gs after Main.gs keeps nothing from Main.gs: not Ale, not Hero, and the item
    // count is back to predeclared plus one.
    load();
    load("Other.gs");
    EXPECT_EQ(gameSet.items.find("Ale"), -1);
    EXPECT_GE(gameSet.items.find("Mead"), 0);
    EXPECT_EQ(findDefinition(kCharacter, "Hero"), -1);
    EXPECT_EQ(gameSet.items.count, uint32_t(kPredeclaredItemCount + 1));
}

TEST_F(LoaderTest, BrokenGameSetsEndInTheirFatalErrors) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"ORDER \"Open\"\n  USE_TASK \"X\"\n", "UEOF"},
        {"DIPLOMATIC_LADDER\n  STATUS \"War\"\n", "UEOF"},
        {"CHARACTER \"Open\"\n  ITEM \"Food\" 1\n", "UEOF"},
        {"CHARACTER \"Twice\"\nEND_CHARACTER\nCHARACTER \"Twice\"\nEND_PROP\n", "UEOF"},
        {"CHARACTER_EXTENSION \"Nobody\"\nEND_CHARACTER_EXTENSION\n", "Something not found."},
        {"PROP \"Lamp\"\nEND_PROP\nCHARACTER_EXTENSION \"Lamp\"\nEND_CHARACTER_EXTENSION\n",
         "Something not found."},
        {"DECLARE_ITEM\n", "Game set file \"Veldmark Game Set\\Main.gs\": DECLARE_ITEM without a name."},
        {"ORDER\nEND_ORDER\n", "Game set file \"Veldmark Game Set\\Main.gs\": ORDER without a name."},
        {"CHARACTER\nEND_CHARACTER\n",
         "Game set file \"Veldmark Game Set\\Main.gs\": CHARACTER without a name."},
    };
    // An unclosed block, or one closed by another kind's line (END_PROP after CHARACTER), is
    // "UEOF". Extending an undeclared name, or a name that belongs to another class (a PROP), is
    // "Something not found." A header without a name gets a message naming the file and the
    // keyword.
    for (const Case& c : cases) EXPECT_EQ(loadFailure(c.text), c.message) << c.text;
}

TEST_F(LoaderTest, RequiredNamesAreFatalWhenMissing) {
    write("Main.gs", "DECLARE_ITEM \"Ale\"\n");
    load();
    // Ale is the first item after the predeclared ones, so its index equals kPredeclaredItemCount;
    // "ale" finds it regardless of case.
    EXPECT_EQ(requireName(gameSet.items, "ale"), kPredeclaredItemCount);
    // A null name is not found by find, and requireName treats it as a fatal error.
    EXPECT_EQ(findName(gameSet.items, nullptr), -1);
    EXPECT_EQ(fatalMessageOf([] { requireName(gameSet.items, "Beer"); }), "Something not found.");
    EXPECT_EQ(fatalMessageOf([] { requireName(gameSet.items, nullptr); }), "Something not found.");
    EXPECT_EQ(fatalMessageOf([] { requireDefinition(kCharacter, "Nobody"); }), "Something not found.");
    EXPECT_EQ(requireDefinition(kCharacter, "STANDARD"), findDefinition(kCharacter, "Standard"));
}

TEST_F(LoaderTest, EditionIsDetectedWhenTheGameSetLoads) {
    // The version is cleared so that loading has to read it from version.txt, overriding the 2 set
    // for every other test.
    settings.gameSetVersion = 0;
    game.write("saved/version.txt", "1");
    load("Nowhere.gs");
    EXPECT_EQ(settings.gameSetVersion, 1);
}

}  // namespace
