// Object definitions on small game sets: model folders, animation slots, the drawing query, and
// the definition reader's fatal errors.

#include "tests/support/model_placeholders.h"
#include "tests/unit/gameset/gameset_test_support.h"

namespace {

class ObjectDefinitionTest : public GameSetTest {
protected:
    // A small model file below the game set folder: only its place matters here.
    void model(const std::string& path) const { writePlaceholderModel(game / ("saved/Veldmark Game Set/" + path)); }
};

std::string nameOf(const Model* model) {
    return model ? model->name : "<none>";
}

// Eleven numbered Walk files are placed, but the slot's count stops at kMaxSlotAnimations; the
// first and tenth entries are the two-digit names Walk00 and Walk09, in file-name order.
TEST_F(ObjectDefinitionTest, AFolderKeepsTheFirstTenAnimationsOfATag) {
    // The "0" prefix keeps every number two digits wide: i = 3 gives Walk03 and i = 10 gives
    // Walk10, so the names sort the same way the loop writes them.
    for (int i = 0; i < 11; ++i)
        model("Units/Walk" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ANIM3");
    // The block has no PHYSICAL_SUBTYPE or APPEARANCE, yet the next line reads
    // subtypes[0].appearances[0], so the reader makes a default subtype and appearance that search
    // the class's model folder.
    write("Main.gs", "ANIMATION_TAG \"Walk\"\nCHARACTER \"Hero\" \"Units\\\"\nEND_CHARACTER\n");
    load();
    // The first declared ANIMATION_TAG is read at slot 2, matching the later case table where
    // Walk, Sit and Swim are tags 2, 3 and 4.
    const AnimationSlot* walk = definition(kCharacter, "Hero").subtypes[0].appearances[0].slot(2);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->animationCount, kMaxSlotAnimations);
    EXPECT_EQ(nameOf(walk->animations[0]), "Veldmark Game Set\\Units\\Walk00.ANIM3");
    EXPECT_EQ(nameOf(walk->animations[9]), "Veldmark Game Set\\Units\\Walk09.ANIM3");
}

TEST_F(ObjectDefinitionTest, TheDefaultModelSearchTriesFourNamesInOrder) {
    struct Case {
        std::vector<const char*> files;
        const char* found;
    } cases[] = {
        {{"Default1.MESH3", "Default.MESH3", "Default1.ANIM3"}, "Default1.ANIM3"},
        {{"Default1.MESH3", "Default.MESH3"}, "Default.MESH3"},
        {{"Default1.MESH3"}, "Default1.MESH3"},
        {{"Default2.MESH3", "Default.txt"}, nullptr},
    };
    // Each case gets its own folder (F0, F1, ...), so files placed for an earlier case cannot be
    // found by a later one.
    int folder = 0;
    for (const Case& c : cases) {
        std::string name = "F" + std::to_string(folder++);
        for (const char* file : c.files) model(name + "/" + file);
        // The APPEARANCE block takes only what the search finds, not the Default tag's slot.
        write("Main.gs",
              "PROP \"Crate\"\n PHYSICAL_SUBTYPE \"Default\"\n  APPEARANCE \"Default\"\n"
              "   LOAD_ANIMATIONS_FROM \"" +
                  name + "\\\"\n  END_APPEARANCE\n END_PHYSICAL_SUBTYPE\nEND_PROP\n");
        // Main.gs is rewritten each round, so every load reads only the current case's PROP block.
        load();
        const Model* found = definition(kProp, "Crate").subtypes[0].appearances[0].defaultModel;
        EXPECT_EQ(nameOf(found), c.found ? "Veldmark Game Set\\" + name + "\\" + c.found : "<none>") << name;
    }
}

TEST_F(ObjectDefinitionTest, FoldersJoinTheFileFolderModelFolderSubfolderAndLine) {
    model("Sets/Art/Hero/Blue/Run/Default.MESH3");
    model("Sets/Art/Hero/Blue/Default.MESH3");
    model("Sets/Art/Hero/Default.ANIM3");
    write("Main.gs", "LINK_GAME_SET \"Sets\\Heroes.gs\"\n");
    write(
        "Sets/Heroes.gs",
        "CHARACTER \"Hero\" \"Art\\Hero\\\"\n"
        " PHYSICAL_SUBTYPE \"Blue\" \"Blue\\\"\n  APPEARANCE \"Default\"\n   LOAD_ANIMATIONS_FROM \"Run\\\"\n"
        "  END_APPEARANCE\n END_PHYSICAL_SUBTYPE\n"
        " PHYSICAL_SUBTYPE \"Green\" \"Blue\\\"\n END_PHYSICAL_SUBTYPE\n"
        "END_CHARACTER\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    // Three subtypes: the implicit default first, then Blue and Green in the order their blocks
    // appear.
    ASSERT_EQ(hero.subtypes.size(), 3u);
    // The default subtype searches the model folder alone, Sets\Art\Hero\.
    EXPECT_EQ(nameOf(hero.subtypes[0].appearances[0].defaultModel),
              "Veldmark Game Set\\Sets\\Art\\Hero\\Default.ANIM3");
    EXPECT_EQ(nameOf(hero.subtypes[1].appearances[0].defaultModel),
              "Veldmark Game Set\\Sets\\Art\\Hero\\Blue\\Run\\Default.MESH3");
    EXPECT_EQ(nameOf(hero.subtypes[2].appearances[0].defaultModel),
              "Veldmark Game Set\\Sets\\Art\\Hero\\Blue\\Default.MESH3");
}

TEST_F(ObjectDefinitionTest, AnExtensionBlockSearchesBelowItsFileFolderWithoutAModelFolder) {
    model("Art/Default.MESH3");
    model("Cloak/Default.ANIM3");
    write("Main.gs",
          "CHARACTER \"Hero\" \"Art\\\"\n PHYSICAL_SUBTYPE \"Cloaked\" \"Cloak\\\"\n "
          "END_PHYSICAL_SUBTYPE\nEND_CHARACTER\n"
          "CHARACTER_EXTENSION \"Hero\"\n PHYSICAL_SUBTYPE \"Cloaked\" \"Cloak\\\"\n END_PHYSICAL_SUBTYPE\n"
          "END_CHARACTER_EXTENSION\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    EXPECT_EQ(nameOf(hero.subtypes[0].appearances[0].defaultModel), "Veldmark Game Set\\Art\\Default.MESH3");
    // The class block found nothing in Art\Cloak\; the extension looks in Cloak\ beside its file.
    EXPECT_EQ(nameOf(hero.subtypes[1].appearances[0].defaultModel),
              "Veldmark Game Set\\Cloak\\Default.ANIM3");
    EXPECT_EQ(hero.state, 2);
}

// Default.ANIM3 at the game set root is reachable from an extension with no folder, but the
// default appearance still ends up with the class block's Art\Default.MESH3.
TEST_F(ObjectDefinitionTest, AnExtensionReadBeforeItsClassBlockLeavesTheDefaultAppearanceToIt) {
    model("Default.ANIM3");
    model("Art/Default.MESH3");
    write("Main.gs",
          "CHARACTER_EXTENSION \"Hero\"\n ITEM \"Food\" 2\nEND_CHARACTER_EXTENSION\n"
          "CHARACTER \"Hero\" \"Art\\\"\n ITEM \"Wood\" 3\nEND_CHARACTER\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    // Items from both blocks survive, whichever block is read first.
    EXPECT_EQ(item(hero, "Food"), 2.0f);
    EXPECT_EQ(item(hero, "Wood"), 3.0f);
    EXPECT_EQ(nameOf(hero.subtypes[0].appearances[0].defaultModel), "Veldmark Game Set\\Art\\Default.MESH3");
}

// The default model search of the earlier case table does not take a numbered 2 or 3; here
// Default2.ANIM3 arrives as an animation of the Default tag and Default3.MESH3 as that slot's
// mesh.
TEST_F(ObjectDefinitionTest, AnAnimationOfTheDefaultTagBecomesTheDefaultModel) {
    model("Art/Default2.ANIM3");
    model("Art/Default3.MESH3");
    write("Main.gs", "CHARACTER \"Hero\" \"Art\\\"\nEND_CHARACTER\n");
    load();
    const Appearance& standing = definition(kCharacter, "Hero").subtypes[0].appearances[0];
    EXPECT_EQ(nameOf(standing.defaultModel), "Veldmark Game Set\\Art\\Default2.ANIM3");
    ASSERT_NE(standing.slot(kDefaultAnimationTag), nullptr);
    EXPECT_EQ(nameOf(standing.slot(kDefaultAnimationTag)->mesh), "Veldmark Game Set\\Art\\Default3.MESH3");
}

// appearanceModel picks by subtype, appearance, tag and variant: Walk1 and Walk2 fill variants 0
// and 1 of tag 2, Sit has only a mesh, and Swim (tag 4) has no files and so no slot.
TEST_F(ObjectDefinitionTest, AnAppearanceModelIsChosenBySlotThenVariant) {
    model("Art/Default.MESH3");
    model("Art/Walk1.ANIM3");
    model("Art/Walk2.ANIM3");
    model("Art/Sit.MESH3");
    write("Main.gs",
          "ANIMATION_TAG \"Walk\"\nANIMATION_TAG \"Sit\"\nANIMATION_TAG \"Swim\"\n"
          "CHARACTER \"Hero\" \"Art\\\"\nEND_CHARACTER\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    const std::string art = "Veldmark Game Set\\Art\\";
    struct Case {
        int subtype, appearance, tag, variant;
        std::string model;
    } cases[] = {
        {0, 0, 2, 0, art + "Walk1.ANIM3"},
        {0, 0, 2, 1, art + "Walk2.ANIM3"},
        {0, 0, 2, 2, art + "Default.MESH3"},  // no such variant: the default model
        {0, 0, 3, 0, art + "Sit.MESH3"},      // a slot with a mesh only
        {0, 0, 4, 0, art + "Default.MESH3"},  // no slot
        {0, 0, 0, 0, art + "Default.MESH3"},
        {0, 0, -1, 0, art + "Default.MESH3"},
        {1, 0, 0, 0, "<none>"},
        {0, 1, 0, 0, "<none>"},
        {-1, 0, 0, 0, "<none>"},
    };
    // Each failure prints the four indices of its case.
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(appearanceModel(hero, c.subtype, c.appearance, c.tag, c.variant)), c.model)
            << c.subtype << " " << c.appearance << " " << c.tag << " " << c.variant;
    // The built-in Standard definition of the kUser class has no model at all, so even all-zero
    // indices give nullptr.
    EXPECT_EQ(appearanceModel(definition(kUser, "Standard"), 0, 0, 0, 0), nullptr);
}

TEST_F(ObjectDefinitionTest, RepresentationsAndMissingFoldersNeedExistingFiles) {
    model("Icons/Hero.MESH3");
    write("Main.gs",
          "CHARACTER \"Hero\" \"Nowhere\\\"\n REPRESENT_AS \"Icons\\Hero.MESH3\"\nEND_CHARACTER\n"
          "CHARACTER \"Ghost\"\n REPRESENT_AS \"Icons\\Ghost.MESH3\"\nEND_CHARACTER\n");
    load();
    EXPECT_EQ(nameOf(definition(kCharacter, "Hero").representation), "Veldmark Game Set\\Icons\\Hero.MESH3");
    EXPECT_EQ(definition(kCharacter, "Ghost").representation, nullptr);
    EXPECT_EQ(definition(kCharacter, "Hero").subtypes[0].appearances[0].defaultModel, nullptr);
    // A cache size of 1 shows only the one existing file, Hero.MESH3, was loaded; the missing
    // names add no entry.
    EXPECT_EQ(modelCacheSize(), 1);
}

TEST_F(ObjectDefinitionTest, InheritanceCopiesItemsAndAppendsReactions) {
    // INHERITS_FROM "parent" matches the CHARACTER Parent and not the PROP of the same name, as
    // Food 3 rather than 9 shows.
    write("Main.gs",
          "REACTION \"A\"\nEND_REACTION\nREACTION \"B\"\nEND_REACTION\n"
          "CHARACTER \"Parent\"\n ITEM \"Food\" 3\n INTRINSIC_REACTION \"A\"\n INTRINSIC_REACTION "
          "\"B\"\nEND_CHARACTER\n"
          "PROP \"Parent\"\n ITEM \"Food\" 9\nEND_PROP\n"
          "CHARACTER \"Child\"\n ITEM \"Wood\" 5\n INTRINSIC_REACTION \"A\"\n INHERITS_FROM \"parent\"\n"
          " INHERITS_FROM \"Child\"\nEND_CHARACTER\n");
    load();
    const CObjectDefinition& child = definition(kCharacter, "Child");
    // Items are copied over (Wood 5 is lost); reactions are appended without a duplicate check,
    // also from the definition itself.
    EXPECT_EQ(item(child, "Food"), 3.0f);
    EXPECT_EQ(item(child, "Wood"), 0.0f);
    // Child's own A gives {0}; Parent's A and B are appended to make {0,0,1}; inheriting from
    // Child then appends that whole list once more.
    EXPECT_EQ(child.intrinsicReactions, (std::vector<int>{0, 0, 1, 0, 0, 1}));
}

TEST_F(ObjectDefinitionTest, AShortLineLeavesItsFieldAlone) {
    write("Main.gs",
          "EQUATION \"E\"\nEND_EQUATION\n"
          "CHARACTER \"Hero\"\n SCALE_APPEARANCE 2 3\n ITEM \"Food\"\n SIGHT_RANGE_EQUATION \"E\"\n"
          " BUILDING_TYPE\n OFFERS_COMMAND\n CAN_SPAWN\n DISPLAYS_ITEM\n USE_FOOTPRINT\n INHERITS_FROM\n"
          " REPRESENT_AS\n BLUEPRINT_TOOLTIP\n MISSILE_SPEED\n PHYSICAL_SUBTYPE \"Default\"\n  APPEARANCE "
          "\"Default\"\n"
          "   LOAD_ANIMATIONS_FROM\n  END_APPEARANCE\n END_PHYSICAL_SUBTYPE\n"
          " MOVEMENT_BAND\n  NATURAL_MOVEMENT_SPEED\n  PLAY_ANIMATION TAG\n END_MOVEMENT_BAND\n"
          "END_CHARACTER\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    // SCALE_APPEARANCE with two of its three numbers is dropped entirely rather than partly
    // applied, so the scale stays 1, 1, 1.
    EXPECT_EQ(hero.scale, (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(item(hero, "Food"), 0.0f);
    EXPECT_EQ(hero.sightRangeEquation, 0);
    EXPECT_EQ(hero.buildingType, -1);
    EXPECT_TRUE(hero.offeredCommands.empty());
    EXPECT_FALSE(hero.tooltip.has_value());
    // MISSILE_SPEED is the one bare line that still sets its field: present, with empty words.
    ASSERT_TRUE(hero.missileSpeed.has_value());
    EXPECT_EQ(hero.missileSpeed->words, ScriptWords{});
    // A bare MOVEMENT_BAND still adds a band; its bare speed line leaves 0 and "PLAY_ANIMATION
    // TAG" without a name leaves the default tag.
    ASSERT_EQ(hero.movementBands.size(), 1u);
    EXPECT_EQ(hero.movementBands[0].naturalSpeed, 0.0f);
    EXPECT_EQ(hero.movementBands[0].animation->defaultTag, kDefaultAnimationTag);
}

// Words, hexadecimal and nan all read as 0; "-2.5e1units" shows a leading decimal number is kept
// despite trailing letters (-25), and in the scale 0x2 and inf read as 0 while 1e1 reads as 10.
TEST_F(ObjectDefinitionTest, NumbersAreDecimalSoWordsAndHexadecimalReadAsZero) {
    write("Main.gs",
          "CHARACTER \"Hero\"\n ITEM \"Wood\" Infantry\n ITEM \"Food\" 0x10\n ITEM \"Gold\" nan\n"
          " ITEM \"Stone\" -2.5e1units\n SCALE_APPEARANCE 0x2 inf 1e1\nEND_CHARACTER\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    EXPECT_EQ(item(hero, "Wood"), 0.0f);
    EXPECT_EQ(item(hero, "Food"), 0.0f);
    EXPECT_EQ(item(hero, "Gold"), 0.0f);
    EXPECT_EQ(item(hero, "Stone"), -25.0f);
    EXPECT_EQ(hero.scale, (std::array<float, 3>{0, 0, 10}));
}

// A line is dropped when its definition is missing (PROP Nothing, BUILDING Crate) or its class
// word is unknown; the fatal-error table shows an existing definition with an undeclared tag is
// fatal instead.
TEST_F(ObjectDefinitionTest, MapTypeTagNeedsTheDefinitionAndTheTag) {
    write("Main.gs",
          "TYPE_TAG \"Better\"\nTYPE_TAG \"Worse\"\n"
          "CHARACTER \"Hero\"\n MAP_TYPE_TAG \"Better\" PROP \"Crate\"\n MAP_TYPE_TAG \"Worse\" PROP "
          "\"Nothing\"\n"
          " MAP_TYPE_TAG \"Missing\" BUILDING \"Crate\"\n MAP_TYPE_TAG \"Missing\" NONSENSE \"Crate\"\n"
          " MAP_TYPE_TAG \"better\" CHARACTER \"Hero\"\nEND_CHARACTER\n"
          "PROP \"Crate\"\nEND_PROP\n");
    load();
    const CObjectDefinition& hero = definition(kCharacter, "Hero");
    // "better" matches the tag Better regardless of letter case, so the last line replaces Crate
    // with Hero's own index.
    EXPECT_EQ(hero.typeTagTarget(0), hero.index) << "a later line replaces an earlier one";
    EXPECT_EQ(hero.typeTagTarget(1), -1);
    // Only tag 0 has a kept target; Worse got none because PROP Nothing is undefined.
    EXPECT_EQ(hero.typeTagMap.size(), 1u);
}

// Names match without regard to letter case within a class, the two classes keep separate entries,
// and the name is stored as its block first wrote it.
TEST_F(ObjectDefinitionTest, DefinitionsAreIdentifiedByClassAndName) {
    write("Main.gs",
          "CHARACTER \"Twin\"\n ITEM \"Food\" 1\nEND_CHARACTER\nPROP \"twin\"\n ITEM \"Food\" 2\nEND_PROP\n");
    load();
    EXPECT_NE(findDefinition(kCharacter, "TWIN"), findDefinition(kProp, "Twin"));
    EXPECT_EQ(item(definition(kCharacter, "twin"), "Food"), 1.0f);
    EXPECT_EQ(item(definition(kProp, "TWIN"), "Food"), 2.0f);
    EXPECT_EQ(definition(kProp, "Twin").name, "twin");
    EXPECT_EQ(findDefinition(kBuilding, "Twin"), -1);
    EXPECT_EQ(objectClassOf("CHARACTER"), kCharacter);
    // Class words match exactly in upper case, and an _EXTENSION keyword is not a class.
    EXPECT_EQ(objectClassOf("character"), -1);
    EXPECT_EQ(objectClassOf("CHARACTER_EXTENSION"), -1);
    EXPECT_STREQ(objectClassName(kTerrainZone), "TERRAIN_ZONE");
    // kCommand has no class name, so objectClassName returns null for it.
    EXPECT_EQ(objectClassName(kCommand), nullptr);
}

// One block per class from kFirstObjectClass to kLastObjectClass; each class also has a built-in
// Standard definition, and both must agree on drawnWithModel.
TEST_F(ObjectDefinitionTest, ModelsAreDrawnOnlyForClassesWithModels) {
    std::string text;
    for (int objectClass = kFirstObjectClass; objectClass <= kLastObjectClass; ++objectClass)
        text += std::string(objectClassName(objectClass)) + " \"Thing\"\nEND_\n";
    write("Main.gs", text);
    load();
    for (int objectClass = kFirstObjectClass; objectClass <= kLastObjectClass; ++objectClass) {
        bool expected = objectClass == kBuilding || objectClass == kCharacter || objectClass == kContainer ||
                        objectClass == kMissile || objectClass == kProp;
        EXPECT_EQ(definition(objectClass, "Thing").drawnWithModel, expected) << objectClassName(objectClass);
        EXPECT_EQ(definition(objectClass, "Standard").drawnWithModel, expected)
            << objectClassName(objectClass);
    }
}

TEST_F(ObjectDefinitionTest, BrokenDefinitionsEndInTheirFatalErrors) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        // A second block of the same definition cannot add subtypes: pass 0 read only the first.
        {"CHARACTER \"Hero\"\nEND_CHARACTER\nCHARACTER \"Hero\"\n PHYSICAL_SUBTYPE \"New\"\n "
         "END_PHYSICAL_SUBTYPE\n"
         "END_CHARACTER\n",
         "Something not found."},
        {"CHARACTER \"Hero\"\n PHYSICAL_SUBTYPE\n END_PHYSICAL_SUBTYPE\nEND_CHARACTER\n",
         "Something not found."},
        {"CHARACTER \"Hero\"\n PHYSICAL_SUBTYPE \"A\"\n  APPEARANCE \"Summer\"\n  END_APPEARANCE\n"
         " END_PHYSICAL_SUBTYPE\nEND_CHARACTER\n",
         "Something not found."},
        {"CHARACTER \"Hero\"\n PHYSICAL_SUBTYPE \"A\"\n  APPEARANCE\n  END_APPEARANCE\n "
         "END_PHYSICAL_SUBTYPE\n"
         "END_CHARACTER\n",
         "Something not found."},
        {"PROP \"Crate\"\nEND_PROP\nCHARACTER \"Hero\"\n MAP_TYPE_TAG \"Missing\" PROP "
         "\"Crate\"\nEND_CHARACTER\n",
         "Something not found."},
        {"CHARACTER \"Hero\"\n INTERPRET_VALUE_TAG_AS \"Missing\" CONSTANT 1\nEND_CHARACTER\n",
         "Something not found."},
        {"CHARACTER \"Hero\"\n INTERPRET_VALUE_TAG_AS\nEND_CHARACTER\n", "Something not found."},
        // The end of the text inside a sub-block: pass 0 skips sub-blocks to their closing line.
        {"CHARACTER \"Hero\"\n PHYSICAL_SUBTYPE \"A\"\nEND_CHARACTER\n", "UEOF"},
        {"CHARACTER \"Hero\"\n MOVEMENT_BAND\n  NATURAL_MOVEMENT_SPEED 1\nEND_CHARACTER\n", "UEOF"},
        // Only pass 1 meets these: an appearance without its end runs past its subtype's.
        {"CHARACTER \"Hero\"\n PHYSICAL_SUBTYPE \"A\"\n  APPEARANCE \"Default\"\n "
         "END_PHYSICAL_SUBTYPE\nEND_CHARACTER\n",
         "UEOF"},
        // A PLAY_ANIMATION block without its end closes at the band's end, the band at the class's.
        {"CHARACTER \"Hero\"\n MOVEMENT_BAND\n  PLAY_ANIMATION\n END_MOVEMENT_BAND\nEND_CHARACTER\n",
         "Unexpected end of file in class definition."},
        {"CHARACTER \"Hero\"\nEND_CHARACTER\nCHARACTER_EXTENSION \"Hero\"\n ITEM \"Food\" 1\n",
         "Unexpected end of file in class definition."},
    };
    // loadFailure returns the fatal message the load ends in; the case text names any failing
    // case.
    for (const Case& c : cases) EXPECT_EQ(loadFailure(c.text), c.message) << c.text;
}

// END_SOMETHING closes the block, so the Wood line is read outside it and dropped, DECLARE_ITEM is
// read at top level, and the stray END_CHARACTER raises no error.
TEST_F(ObjectDefinitionTest, AClassBlockEndsAtItsFirstEndLine) {
    write("Main.gs",
          "CHARACTER \"Hero\"\n ITEM \"Food\" 1\nEND_SOMETHING\n ITEM \"Wood\" 1\nDECLARE_ITEM \"After\"\n"
          "END_CHARACTER\n");
    load();
    EXPECT_EQ(item(definition(kCharacter, "Hero"), "Food"), 1.0f);
    EXPECT_EQ(item(definition(kCharacter, "Hero"), "Wood"), 0.0f);
    EXPECT_GE(gameSet.items.find("After"), 0);
}

// "default" is taken as the Default subtype, and "RED" merges with the earlier "Red", which keeps
// its first spelling, in both the definition and the game set's subtype list.
TEST_F(ObjectDefinitionTest, ADefaultSubtypeInAnyLetterCaseIsTheDefaultOne) {
    write(
        "Main.gs",
        "CHARACTER \"Hero\"\n PHYSICAL_SUBTYPE \"default\"\n END_PHYSICAL_SUBTYPE\n"
        " PHYSICAL_SUBTYPE \"Red\"\n END_PHYSICAL_SUBTYPE\n PHYSICAL_SUBTYPE \"RED\"\n END_PHYSICAL_SUBTYPE\n"
        "END_CHARACTER\n");
    load();
    EXPECT_EQ(definition(kCharacter, "Hero").declaredSubtypes, (Names{"Default", "Red"}));
    EXPECT_EQ(namesOf(gameSet.subtypeNames), (Names{"Default", "Red"}));
}

}  // namespace
