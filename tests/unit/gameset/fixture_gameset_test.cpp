// The test game set under tests/data/gameset, loaded whole: links, patterns, duplicates,
// predeclared names, subtypes, appearances with model folders and extension blocks.

#include <map>

#include "gameset/gameset.h"
#include "render/loading_screen.h"
#include "tests/support/game_set_fixture.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "text/language.h"

namespace {

constexpr const char* kModels = "Veldmark Game Set\\Models\\";

// Points the game folder at the test data set, reads its language file and starts the loading
// screen before loading Main.gs once per test. Starting the screen first is what lets the pass
// lines be checked afterwards.
class FixtureGameSet : public GameSetTest {
protected:
    void SetUp() override {
        GameSetTest::SetUp();
        settings.gameDir = gameSetFixture(ORVALE_TEST_DATA "/gameset");
        loadLanguageFile();
        StartLoadingScreen();
        load();
    }
};

// The member pointer lets a single loop check any of GameSet's name lists against the names
// expected in index order.
struct ListCase {
    const char* kind;
    GrowStringList GameSet::*list;
    Names names;
};

TEST_F(FixtureGameSet, EveryDeclarationListHoldsItsNamesInIndexOrder) {
    // "Tax Rate" and "tax rate" are both kept as values, so values do not drop names that differ
    // only in letter case. The finder definitions list is expected to be empty.
    const ListCase cases[] = {
        {"items",
         &GameSet::items,
         {"Food", "Wood", "Gold", "Stone", "Hit Points", "Hit Point Capacity",
          "Hit Points Of Object Being Spawned", "Hit Point Capacity Of Object Being Spawned",
          "Actual Sight Range", "Lumber Carried", "Morale"}},
        {"values", &GameSet::values, {"Tax Rate", "tax rate"}},
        {"appearance tags", &GameSet::appearanceTags, {"Default", "Winter"}},
        {"animation tags", &GameSet::animationTags, {"Default", "Idle", "Walk", "Run"}},
        {"subtype names", &GameSet::subtypeNames, {"Default", "Red", "Blue"}},
        {"commands", &GameSet::commands, {"Chop", "Spawn Peasant"}},
        {"action sequences", &GameSet::actionSequences, {"Celebrate"}},
        {"aliases", &GameSet::aliases, {"Guards"}},
        {"associate categories", &GameSet::associateCategories, {"Home", "Workplace"}},
        {"orders", &GameSet::orders, {"Harvest"}},
        {"tasks", &GameSet::tasks, {"Reap"}},
        {"reactions", &GameSet::reactions, {"Flee"}},
        {"diplomatic statuses", &GameSet::diplomaticStatuses, {"War", "Peace", "Alliance"}},
        {"equations", &GameSet::equations, {"Walking Speed", "Is Hurried"}},
        {"type tags", &GameSet::typeTags, {"Upgrade"}},
        {"events",
         &GameSet::events,
         {"On Stampdown", "On Level Start", "On Control Transferred", "On Conversion End", "On Termination",
          "On Destruction", "On Spawn", "On Share Tile", "On Idle", "On Busy", "On Object Enters",
          "On Subordinate Received", "On Harvest"}},
        {"value tags", &GameSet::valueTags, {"Worth", "Weight"}},
        {"order categories", &GameSet::orderCategories, {"Labour"}},
        {"task categories", &GameSet::taskCategories, {"Gathering"}},
        {"text windows", &GameSet::textWindows, {"Welcome"}},
        {"footprints", &GameSet::footprints, {"Small"}},
        {"attachment point types", &GameSet::attachmentPointTypes, {"Hand"}},
        {"finder definitions", &GameSet::finderDefinitions, {}},
    };
    for (const ListCase& c : cases) EXPECT_EQ(namesOf(gameSet.*c.list), c.names) << c.kind;
    // The value numbers run parallel to the value names: 0.25 belongs to "Tax Rate" and 9 to "tax
    // rate".
    EXPECT_EQ(gameSet.valueNumbers, (std::vector<float>{0.25f, 9.0f}));
    // The lookup ignores letter case and returns the first match, so "TAX RATE" finds index 0, not
    // 1.
    EXPECT_EQ(gameSet.values.find("TAX RATE"), 0);
}

TEST_F(FixtureGameSet, LinkedFilesAreReadDepthFirstOncePerPassAndMissingOnesWarn) {
    // Definitions are declared in the order their files are read: Main.gs, Declarations.gs, then
    // Units\*.gs in listing order, with Barracks.GS's own link read before Farm.gs.
    Names declared;
    // Every class but PROP gets a generated Standard definition, so only the PROP's Standard,
    // which the game set declares itself, is counted as read from a file.
    for (const CObjectDefinition& d : gameSet.definitions)
        if (d.name != "Standard" || d.objectClass == kProp) declared.push_back(d.name);
    EXPECT_EQ(declared,
              (Names{"Peasant", "Soldier", "Knight", "Standard", "Barracks", "Rally Point", "Farm"}));
    // Only names ending in .gs match the Units pattern, so a definition in Old.gs.bak never
    // appears.
    EXPECT_EQ(findDefinition(kCharacter, "Old"), -1) << "Old.gs.bak does not match *.gs";
    const std::string warning =
        "WARNING: Linked game set file \"Veldmark Game Set\\Missing.gs\" doesn't exist.\n";
    // The missing link is reported once in each of the two passes, which gives two identical
    // warnings.
    EXPECT_EQ(trace.text(), warning + warning);
    // The loading screen shows one line per pass and a final line.
    EXPECT_EQ(loadingLines(),
              (std::vector<std::string>{"Gameset pass 0\n", "Gameset pass 1\n", "Game set loaded!\n"}));
}

TEST_F(FixtureGameSet, BlocksOfLaterReadersAreSkippedWholeInPassOne) {
    // Chop's start sequence holds DEFAULT_DIPLOMATIC_STATUS "War" and Celebrate a Peasant extension
    // giving Gold: neither may be read as a top-level line.
    EXPECT_EQ(gameSet.defaultDiplomaticStatus, 1);
    EXPECT_EQ(item(definition(kCharacter, "Peasant"), "Gold"), 0.0f);
    // There is one entry per value tag (Worth, Weight): Worth has a CONSTANT 1 interpretation and
    // Weight has none.
    ASSERT_EQ(gameSet.defaultValueTagInterpretations.size(), 2u);
    ASSERT_TRUE(gameSet.defaultValueTagInterpretations[0].has_value());
    EXPECT_EQ(gameSet.defaultValueTagInterpretations[0]->words, (ScriptWords{"CONSTANT", "1"}));
    EXPECT_FALSE(gameSet.defaultValueTagInterpretations[1].has_value());
}

TEST_F(FixtureGameSet, EveryClassWithoutAStandardDefinitionGetsOne) {
    for (int objectClass = kFirstObjectClass; objectClass <= kLastObjectClass; ++objectClass) {
        // The lower-case "standard" still finds the definition, because definition lookups ignore
        // letter case.
        const CObjectDefinition& standard = definition(objectClass, "standard");
        EXPECT_EQ(standard.name, "Standard");
        if (objectClass == kProp) {
            // A state of 2 marks the game set's own PROP definition; the generated ones below all
            // have state 0.
            EXPECT_EQ(standard.state, 2) << "the game set's own Standard PROP is kept";
            EXPECT_EQ(item(standard, "Hit Points"), 1.0f);
            continue;
        }
        EXPECT_EQ(standard.state, 0) << objectClassName(objectClass);
        EXPECT_TRUE(standard.subtypes.empty());
        // Generated definitions get one zero per declared item, so their item vector has the same
        // length as the items list.
        EXPECT_EQ(standard.startingItems, std::vector<float>(gameSet.items.count, 0.0f));
        EXPECT_EQ(standard.buildingType, -1);
        EXPECT_FALSE(standard.tooltip.has_value());
    }
}

TEST_F(FixtureGameSet, StartingItemsComeFromEveryBlockOfADefinitionInReadingOrder) {
    using Items = std::map<std::string, float>;
    // Collects only the non-zero starting items by name, so each expectation lists just what the
    // blocks gave.
    auto nonZero = [](const CObjectDefinition& d) {
        Items items;
        for (uint32_t i = 0; i < gameSet.items.count; ++i)
            if (d.startingItems[i] != 0.0f) items[gameSet.items.at(i)] = d.startingItems[i];
        return items;
    };
    // Peasant: its block, its extension and its second block. Soldier inherited from Peasant
    // before the extension was read, and from Knight nothing (not read yet).
    EXPECT_EQ(nonZero(definition(kCharacter, "Peasant")),
              (Items{{"Food", 5}, {"Wood", 7}, {"Stone", 3}, {"Hit Points", 40}, {"Lumber Carried", 2}}));
    // Soldier has Food 5 and Lumber Carried 2 from Peasant but not Wood 7 or Stone 3. Those two
    // came from Peasant blocks read after Soldier copied its items. Hit Points 80 is Soldier's own
    // value, replacing Peasant's 40.
    EXPECT_EQ(nonZero(definition(kCharacter, "Soldier")),
              (Items{{"Food", 5}, {"Hit Points", 80}, {"Lumber Carried", 2}}));
    EXPECT_EQ(nonZero(definition(kCharacter, "Knight")), (Items{{"Hit Points", 120}}));
    EXPECT_EQ(nonZero(definition(kMarker, "Rally Point")), (Items{{"Morale", 1}}));
}

TEST_F(FixtureGameSet, SingleValuedFieldsFollowTheirKeywords) {
    // The upper-case name finds Peasant because the lookup ignores letter case.
    const CObjectDefinition& peasant = definition(kCharacter, "PEASANT");
    EXPECT_EQ(peasant.tooltip, "A humble worker.\nWorks the fields.");
    EXPECT_EQ(peasant.shadow, kDynamicShadow);
    EXPECT_EQ(peasant.scale, (std::array<float, 3>{1.5f, 1.5f, 2.0f}));
    EXPECT_EQ(peasant.offeredCommands, (std::vector<int>{0, 0, 1}))
        << "Chop twice, then CAN_SPAWN's Spawn Peasant";
    EXPECT_EQ(peasant.intrinsicReactions, (std::vector<int>{0}));
    EXPECT_EQ(peasant.displayedItems, (std::vector<int>{0}));
    EXPECT_EQ(peasant.movementSpeedEquation, 0);
    // -1 means no sight range equation was given.
    EXPECT_EQ(peasant.sightRangeEquation, -1);
    // Type tag 0 ("Upgrade") points at Soldier's definition index.
    EXPECT_EQ(peasant.typeTagTarget(0), findDefinition(kCharacter, "Soldier"));
    ASSERT_NE(peasant.valueTagInterpretation(0), nullptr);
    EXPECT_EQ(peasant.valueTagInterpretation(0)->words, (ScriptWords{"ITEM_VALUE", "Gold", "SELF"}));
    // Value tag 1 ("Weight") has no interpretation on Peasant, so the accessor returns null.
    EXPECT_EQ(peasant.valueTagInterpretation(1), nullptr);
    ASSERT_TRUE(peasant.missileSpeed.has_value());
    EXPECT_EQ(peasant.missileSpeed->words, (ScriptWords{"EQUATION_RESULT", "Walking Speed", "FINDER_SELF"}));
    EXPECT_EQ(peasant.footprint, 0);
    EXPECT_TRUE(peasant.floatsOnWater);
    ASSERT_NE(peasant.representation, nullptr);
    // The representation's model name is the models folder followed by the path given in the
    // definition.
    EXPECT_EQ(peasant.representation->name, std::string(kModels) + "Peasant\\Icon.MESH3");
    EXPECT_TRUE(peasant.drawnWithModel);
    EXPECT_EQ(peasant.buildingType, -1);

    const CObjectDefinition& farm = definition(kBuilding, "Farm");
    EXPECT_EQ(farm.shadow, kStaticShadow);
    // A known building type word is stored as its number, and a word that is not a building type
    // (CASTLE, below) leaves -1.
    EXPECT_EQ(farm.buildingType, 7) << "RURAL";
    EXPECT_EQ(farm.tooltip, "Grows food and hay");
    EXPECT_EQ(definition(kBuilding, "Barracks").tooltip, "Guards the\tgate");
    EXPECT_EQ(definition(kCharacter, "Soldier").buildingType, 1) << "WALL";
    EXPECT_EQ(definition(kCharacter, "Knight").buildingType, -1) << "CASTLE is no building type";
    // A marker is not drawn with a model, unlike Peasant above.
    EXPECT_FALSE(definition(kMarker, "Rally Point").drawnWithModel);
}

TEST_F(FixtureGameSet, MovementBandsKeepTheirSpeedAndAnimationChoice) {
    const std::vector<MovementBand>& bands = definition(kCharacter, "Peasant").movementBands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].naturalSpeed, 2.5f);
    ASSERT_TRUE(bands[0].animation);
    // Tag 2 is "Walk" in the list Default, Idle, Walk, Run.
    EXPECT_EQ(bands[0].animation->defaultTag, 2);
    EXPECT_TRUE(bands[0].animation->equations.empty());
    EXPECT_EQ(bands[1].naturalSpeed, 6.0f);
    ASSERT_TRUE(bands[1].animation);
    EXPECT_EQ(bands[1].animation->defaultTag, 2);
    // Equation 1 is "Is Hurried", and animation tag 3 is "Run".
    EXPECT_EQ(bands[1].animation->equations, (std::vector<int>{1}))
        << "the unknown equation's entry is dropped";
    EXPECT_EQ(bands[1].animation->animationTags, (std::vector<int>{3}));
}

// What one appearance of a subtype holds: its default model and, per animation tag, the slot's
// priority, animations and mesh (paths below the models folder).
struct AppearanceCase {
    const char* definition;
    const char* subtype;
    const char* appearance;
    const char* defaultModel;  // null: none
    struct Slot {
        const char* tag;
        int priority;
        Names animations;
        const char* mesh;
    };
    std::vector<Slot> slots;
};

std::string modelPath(const Model* model) {
    if (!model) return "<none>";
    EXPECT_EQ(model->name.rfind(kModels, 0), 0u) << model->name;
    return model->name.substr(std::string(kModels).size());
}

TEST_F(FixtureGameSet, AppearancesTakeTheirModelsFromTheirFolders) {
    const AppearanceCase cases[] = {
        // No PHYSICAL_SUBTYPE: the class folder gives subtype Default its models; files of
        // undeclared tags (Jump, Icon) and other extensions are skipped.
        {"Peasant",
         "Default",
         "Default",
         "Peasant\\Default.MESH3",
         {{"Default", 0, {}, "Peasant\\Default.MESH3"},
          {"Idle", 0, {"Peasant\\Idle.anim3"}, nullptr},
          {"Walk", 0, {"Peasant\\Walk1.ANIM3", "Peasant\\Walk2.ANIM3"}, nullptr}}},
        // A subtype block without APPEARANCE blocks searches the class folder.
        {"Soldier",
         "Default",
         "Default",
         "Soldier\\Default.ANIM3",
         {{"Default", 0, {"Soldier\\Default.ANIM3"}, nullptr}}},
        {"Soldier",
         "Blue",
         "Default",
         "Soldier\\Default.ANIM3",
         {{"Default", 0, {"Soldier\\Default.ANIM3"}, nullptr}}},
        // The second LOAD_ANIMATIONS_FROM line replaces Idle; Walk and the default model stay
        // from the first.
        {"Soldier",
         "Red",
         "Default",
         "Soldier\\Red\\Base\\Default.MESH3",
         {{"Default", 0, {}, "Soldier\\Red\\Base\\Default.MESH3"},
          {"Idle", 1, {"Soldier\\Red\\Override\\Idle.ANIM3"}, nullptr},
          {"Walk", 0, {"Soldier\\Red\\Base\\Walk.ANIM3"}, nullptr}}},
        // A folder without a default model leaves the appearance without one.
        {"Soldier", "Red", "Winter", nullptr, {{"Walk", 0, {"Soldier\\Red\\Snow\\Walk.ANIM3"}, nullptr}}},
        {"Soldier", "Blue", "Winter", nullptr, {}},
        {"Knight", "Default", "Default", nullptr, {}},
    };
    for (const AppearanceCase& c : cases) {
        // Labels each failure with its definition, subtype and appearance, since one loop checks
        // every case.
        SCOPED_TRACE(std::string(c.definition) + " " + c.subtype + " " + c.appearance);
        const CObjectDefinition& d = definition(kCharacter, c.definition);
        const PhysicalSubtype* subtype = nullptr;
        // Subtypes are matched by their exact name; a case with no match stops at the ASSERT
        // below.
        for (const PhysicalSubtype& s : d.subtypes)
            if (s.name == c.subtype) subtype = &s;
        ASSERT_NE(subtype, nullptr);
        // Each subtype holds one appearance per appearance tag, indexed by the tag's position in
        // the game set's list.
        const Appearance& appearance =
            subtype->appearances.at(size_t(gameSet.appearanceTags.find(c.appearance)));
        EXPECT_EQ(modelPath(appearance.defaultModel), c.defaultModel ? c.defaultModel : "<none>");
        size_t slotCount = 0;
        // Slots are optional, so only the filled ones are counted; this catches a slot the case
        // does not list.
        for (const auto& slot : appearance.slots) slotCount += slot.has_value();
        EXPECT_EQ(slotCount, c.slots.size());
        for (const AppearanceCase::Slot& expected : c.slots) {
            const AnimationSlot* slot = appearance.slot(gameSet.animationTags.find(expected.tag));
            ASSERT_NE(slot, nullptr) << expected.tag;
            EXPECT_EQ(slot->priority, expected.priority) << expected.tag;
            Names animations;
            // Only the first animationCount entries are animations; the loop does not read past
            // that count.
            for (int i = 0; i < slot->animationCount; ++i)
                animations.push_back(modelPath(slot->animations[size_t(i)]));
            EXPECT_EQ(animations, expected.animations) << expected.tag;
            EXPECT_EQ(modelPath(slot->mesh), expected.mesh ? expected.mesh : "<none>") << expected.tag;
        }
    }
}

TEST_F(FixtureGameSet, SubtypesKeepTheirNamesAndGameSetWideIndices) {
    const CObjectDefinition& soldier = definition(kCharacter, "Soldier");
    ASSERT_EQ(soldier.subtypes.size(), 3u);
    EXPECT_EQ(soldier.declaredSubtypes, (Names{"Default", "Red", "Blue"}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(soldier.subtypes[i].name, soldier.declaredSubtypes[i]);
        // A subtype's nameIndex is its position in the game-set-wide subtype names (Default 0, Red
        // 1, Blue 2). That list happens to match Soldier's declaration order.
        EXPECT_EQ(soldier.subtypes[i].nameIndex, int(i));
        // Every subtype gets one appearance per appearance tag, even a subtype without APPEARANCE
        // blocks.
        EXPECT_EQ(soldier.subtypes[i].appearances.size(), gameSet.appearanceTags.count);
    }
    // Red has two APPEARANCE blocks (Default and Winter), while Blue has none and so searches the
    // class folder.
    EXPECT_EQ(soldier.subtypes[1].appearanceBlocks, 2);
    EXPECT_EQ(soldier.subtypes[2].appearanceBlocks, 0);
    // The second Peasant block's "DEFAULT" subtype is the Default one, not a new subtype.
    EXPECT_EQ(definition(kCharacter, "Peasant").subtypes.size(), 1u);
}

TEST_F(FixtureGameSet, ModelsAreSharedThroughTheCache) {
    const CObjectDefinition& soldier = definition(kCharacter, "Soldier");
    const Model* standing = soldier.subtypes[0].appearances[0].defaultModel;
    // Default and Blue load the same file, so they hold the same pointer from the cache.
    EXPECT_EQ(standing, soldier.subtypes[2].appearances[0].defaultModel);
    // The lookup with different letter case returns the same pointer, so the cache ignores case in
    // names.
    EXPECT_EQ(standing, GetModel("veldmark game set\\models\\SOLDIER\\default.anim3"));
    EXPECT_EQ(standing->kind, ModelKind::Anim);
    // Loading the game set records the model without loading its contents.
    EXPECT_FALSE(standing->loaded);
}

}  // namespace
