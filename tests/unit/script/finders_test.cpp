// Object finders against the small world of script_test_support.h: tables of inline finders and of
// finder definitions with the ids they yield in order, then what happens when objects go away while
// a finder iterates, and the errors.
//
// The tile of (10..15, 10..15) holds, in registration order (children before their parents):
// 11, 14, 13, 21, 23, 31; 12 stands alone two tiles east; the players and the level at (0, 0).

#include <algorithm>

#include "gameset/order_definitions.h"
#include "tests/unit/script/script_test_support.h"

namespace {

using Ids = std::vector<uint32_t>;

// One row of a finder table: the finder's words, the id handed to find or findDefined as self, and
// the ids the finder must yield, in the order it yields them.
struct FinderCase {
    const char* words;
    uint32_t self;
    Ids expected;
};

// Adds one finder definition, one order and one task to the shared game set, plus helpers that
// give objects Iron grades and a current task.
class FindersTest : public ScriptTest {
protected:
    // "Guards By Iron" keeps the two Guards with the most Iron. "Work" has the single task "Dig"
    // in category Labour, which is what giveTask and the FINDER_REFERENCERS cases depend on.
    std::string extraGameSet() const override {
        return "OBJECT_FINDER_DEFINITION \"Guards By Iron\"\n"
               "\tFINDER_GRADE_SELECT BY_HIGHEST \"Candidate Iron\" CONSTANT 2\n"
               "\t\tFINDER_ALIAS Guards\n"
               "END_OBJECT_FINDER_DEFINITION\n"
               "ORDER \"Work\"\n\tUSE_TASK \"Dig\"\nEND_ORDER\n"
               "TASK \"Dig\"\n\tIN_TASK_CATEGORY Labour\nEND_TASK\n";
    }
    // Guards with the grades 5, 9, 9 and 1 (their Iron), in that order.
    void makeGuards() const {
        int guards = index(gameSet.aliases, "Guards");
        int iron = index(gameSet.items, "Iron");
        // Added in this order, so FINDER_ALIAS Guards yields 12, 14, 21, 31. The grade cases read
        // that as arrival order, which is why the two nines come out as 14 before 21.
        for (auto [id, value] : {std::pair{12u, 5.0f}, {14u, 9.0f}, {21u, 9.0f}, {31u, 1.0f}}) {
            addToAlias(object(id), guards);
            setItem(object(id), iron, value);
        }
    }
    // An order whose current task is Dig, with that target.
    void giveTask(uint32_t id, uint32_t target) const {
        // Looks the order up by its index among the declared orders. tasks[0] is Dig, the only
        // USE_TASK of Work.
        const COrder& order = gameSet.orderDefinitions[size_t(index(gameSet.orders, "Work"))];
        // Appends to the queue; the single task instance pushed below is what the finders read as
        // the object's current task.
        OrderInstance& instance = object(id)->orderQueue.emplace_back();
        instance.order = &order;
        TaskInstance& task = instance.tasks.emplace_back();
        task.task = order.tasks[0];
        task.target = handleOf(object(target));
    }
};

// FINDER_SPECIFIC_ID 22 names an existing but disabled object, so it yields nothing, just like a
// missing id or a negative one.
TEST_F(FindersTest, InlineFindersYieldTheirObjectsInOrder) {
    // Worked examples. FINDER_TILE_RADIUS 0 from 14 walks the tile order 11, 14, 13, 21, 23, 31
    // and drops self, leaving 11, 13, 21, 23, 31. FINDER_METRE_RADIUS 4 from 11 leaves out 11
    // itself and also 21, which lies exactly on the radius.
    const FinderCase cases[] = {
        {"FINDER_SELF", 11, {11}},
        {"FINDER_SELF", 0, {}},
        {"FINDER_SPECIFIC_ID 12", 11, {12}},
        {"FINDER_SPECIFIC_ID 22", 11, {}},  // disabled
        {"FINDER_SPECIFIC_ID 999", 11, {}},
        {"FINDER_SPECIFIC_ID -5", 11, {}},
        {"FINDER_SEQUENCE_EXECUTOR", 11, {}},
        {"FINDER_PLAYER", 14, {10}},
        {"FINDER_PLAYER", 1, {}},  // the level belongs to nobody
        {"FINDER_CONTROLLER", 14, {13}},
        {"FINDER_LEVEL", 31, {1}},
        {"FINDER_ALIAS heroes", 11, {11, 21}},
        {"FINDER_ASSOCIATES Home", 11, {13}},
        {"FINDER_ASSOCIATORS Home", 13, {11}},
        {"FINDER_DISABLED_ASSOCIATES Home", 11, {}},
        {"FINDER_PLAYERS Yes", 11, {10, 20, 30}},
        // The others on self's own tile, in the tile's order.
        {"FINDER_TILE_RADIUS CONSTANT 0", 14, {11, 13, 21, 23, 31}},
        {"FINDER_TILE_RADIUS CONSTANT -1", 14, {}},
        {"FINDER_TILE_RADIUS CONSTANT 0", 0, {}},
        // Strictly closer than the radius: 21 lies exactly 4 m away.
        {"FINDER_METRE_RADIUS CONSTANT 4", 11, {14, 13, 23}},
        {"FINDER_METRE_RADIUS CONSTANT 12 ENEMY_UNITS CHARACTERS_ONLY", 11, {21}},
        {"FINDER_METRE_RADIUS CONSTANT 12 ALLIED_UNITS", 11, {14, 13, 31, 12}},
        {"FINDER_METRE_RADIUS CONSTANT 100 SAME_PLAYER_UNITS BUILDINGS_ONLY", 11, {13}},
        {"FINDER_METRE_RADIUS CONSTANT 100 ALLIED_UNITS ENEMY_UNITS CHARACTERS_AND_BUILDINGS_ONLY", 11, {21}},
        {"FINDER_METRE_RADIUS CONSTANT 4", 0, {}},
        // The radius counts as tiles for the square and as metres for the distance.
        {"FINDER_NEAREST_TO_SATISFY OBJECT_CLASS CHARACTER FINDER_CANDIDATE CONSTANT 2", 11, {}},
        {"FINDER_NEAREST_TO_SATISFY OBJECT_CLASS CHARACTER FINDER_CANDIDATE CONSTANT 5", 11, {14}},
        {"FINDER_BEING_TRANSFERRED_TO_ME FINDER_SELF", 11, {}},
        {"FINDER_DISCOVERED_UNITS ENEMY_UNITS", 11, {}},
        {"FINDER_USER", 11, {}},
        {"FINDER_RESULTS Heroes", 11, {11, 21}},
        {"FINDER_RESULTS Nobody", 11, {}},
        {"FINDER_TARGET", 11, {}},
        {"FINDER_REFERENCERS Labour", 13, {}},
    };
    // All rows share one assertion, so the words and self are streamed into the message to name
    // the row that failed.
    for (const FinderCase& c : cases) EXPECT_EQ(find(c.words, c.self), c.expected) << c.words << " self " << c.self;
}

// Each row is a definition. Its first line is the combinator and the lines after it are
// sub-finders. The Guards grades must exist before any row reads them.
TEST_F(FindersTest, DefinitionsCombineSubFinders) {
    makeGuards();
    // Worked examples with grades 12:5, 14:9, 21:9, 31:1. BY_HIGHEST with a count of 2 yields 14
    // and 21. BY_LOWEST with no count yields all four by rising grade: 31, 12, 14, 21.
    // FILTER_FIRST with 2.9 keeps two characters, with 0 none, and with -1 all three.
    const FinderCase cases[] = {
        // An object two sub-finders share comes once.
        {"FINDER_UNION 2\nFINDER_ALIAS Heroes\nFINDER_SELF", 11, {11, 21}},
        {"FINDER_UNION 0", 11, {}},
        // Each object once, however many lead to it.
        {"FINDER_CHAIN 2\nFINDER_TILE_RADIUS CONSTANT 0\nFINDER_PLAYER", 11, {10, 20, 30}},
        {"FINDER_CHAIN 1\nFINDER_CHAIN_ORIGINAL_SELF", 11, {11}},
        {"FINDER_CHAIN 0", 11, {11}},
        // The enemies of where the chain began, around where it has got to.
        {"FINDER_CHAIN 2\nFINDER_PLAYER\nFINDER_METRE_RADIUS CONSTANT 30 ORIGINAL_ENEMY_UNITS CHARACTERS_ONLY", 11,
         {21}},
        {"FINDER_ALTERNATIVE 3\nFINDER_CANDIDATE\nFINDER_SPECIFIC_ID 12\nFINDER_SELF", 11, {12}},
        {"FINDER_ALTERNATIVE 2\nFINDER_CANDIDATE\nFINDER_CANDIDATE", 11, {}},
        // Grades 5, 9, 9, 1: the two nines in their arrival order.
        {"FINDER_GRADE_SELECT BY_HIGHEST \"Candidate Iron\" CONSTANT 2\nFINDER_ALIAS Guards", 11, {14, 21}},
        {"FINDER_GRADE_SELECT BY_LOWEST \"Candidate Iron\"\nFINDER_ALIAS Guards", 11, {31, 12, 14, 21}},
        {"FINDER_GRADE_SELECT_CANDIDATES by_highest ITEM_VALUE Iron FINDER_CANDIDATE CONSTANT 0\nFINDER_ALIAS Guards",
         11, {14, 21, 12, 31}},
        {"FINDER_FILTER \"Is Character\"\nFINDER_TILE_RADIUS CONSTANT 0", 11, {14, 21, 31}},
        {"FINDER_FILTER_FIRST \"Is Character\" CONSTANT 0\nFINDER_TILE_RADIUS CONSTANT 0", 11, {}},
        {"FINDER_FILTER_FIRST \"Is Character\" CONSTANT -1\nFINDER_TILE_RADIUS CONSTANT 0", 11, {14, 21, 31}},
        {"FINDER_FILTER_FIRST \"Is Character\" CONSTANT 2.9\nFINDER_TILE_RADIUS CONSTANT 0", 11, {14, 21}},
        {"FINDER_FILTER_CANDIDATES OBJECT_CLASS BUILDING FINDER_CANDIDATE\nFINDER_TILE_RADIUS CONSTANT 0", 11, {13}},
        {"FINDER_NEAREST_CANDIDATE\nFINDER_ALIAS Guards", 11, {14}},
        // 13 and 14 stand on one spot: the first found wins.
        {"FINDER_NEAREST_CANDIDATE\nFINDER_UNION 2\nFINDER_SPECIFIC_ID 13\nFINDER_SPECIFIC_ID 14", 11, {13}},
        {"FINDER_NEAREST_CANDIDATE\nFINDER_ALIAS Guards", 0, {}},
        // A building comes before what is below it; a player does not come itself.
        {"FINDER_SUBORDINATES\nFINDER_SPECIFIC_ID 13", 11, {13, 14}},
        {"FINDER_SUBORDINATES OF_CLASS CHARACTER\nFINDER_PLAYER", 11, {11, 12, 14}},
        {"FINDER_SUBORDINATES immediate_level OF_CLASS CHARACTER\nFINDER_PLAYER", 11, {11, 12}},
        {"FINDER_SUBORDINATES BY_EQUATION \"Is Character\"\nFINDER_LEVEL", 11, {11, 12, 14, 21, 31}},
        {"FINDER_SUBORDINATES BY_BLUEPRINT Hut\nFINDER_PLAYER", 11, {}},
        {"FINDER_SUBORDINATES BY_BLUEPRINT Hut OF_CLASS BUILDING SOMETHING\nFINDER_PLAYER", 11, {13}},
        {"FINDER_SUBORDINATES OF_CLASS BUILDING BY_BLUEPRINT Nobody\nFINDER_PLAYER", 11, {}},
        // Two uses of one definition keep copies of their own.
        {"FINDER_UNION 2\nFINDER_RESULTS \"Guards By Iron\"\nFINDER_RESULTS \"Guards By Iron\"", 11, {14, 21}},
        // A sub-finder line missing before the end yields nothing.
        {"FINDER_UNION 3\nFINDER_SELF", 11, {11}},
        // An inline finder on a definition line.
        {"FINDER_ALIAS Guards", 11, {12, 14, 21, 31}},
    };
    // Same row check as the inline table, but findDefined splits the words at newlines into
    // definition lines.
    for (const FinderCase& c : cases)
        EXPECT_EQ(findDefined(c.words, c.self), c.expected) << c.words << " self " << c.self;
}

// A count of 10 over the four Guards yields each of them once. The result is sorted because the
// order depends on the generator.
TEST_F(FindersTest, RandomSelectionYieldsDistinctResultsInTheGeneratorsOrder) {
    makeGuards();
    Ids all = findDefined("FINDER_RANDOM_SELECTION CONSTANT 10\nFINDER_ALIAS Guards");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Ids{12, 14, 21, 31}));
    // Replays the generator from seed 4 to predict which two objects a count of 2.7 picks.
    seedRandom(4);
    int first = randomNumber(), second = randomNumber();
    Ids pool = {12, 14, 21, 31};
    // The first draw picks by first % 4 from all four Guards. That pick is removed, and the second
    // draw picks by second % 3 from the three that remain.
    uint32_t a = pool[size_t(first) % 4];
    pool.erase(pool.begin() + first % 4);
    uint32_t b = pool[size_t(second) % 3];
    // Reseeding makes the finder draw the same two numbers the prediction used.
    seedRandom(4);
    EXPECT_EQ(findDefined("FINDER_RANDOM_SELECTION CONSTANT 2.7\nFINDER_ALIAS Guards"), (Ids{a, b}));
    EXPECT_EQ(findDefined("FINDER_RANDOM_SELECTION CONSTANT 0\nFINDER_ALIAS Guards"), Ids{});
}

// FINDER_TARGET yields the target of the current task, so 12, which has no task, gets nothing.
// context.target (40) is passed over until commandSequenceSwitch is set. After that it wins even
// for 11, which does have a task.
TEST_F(FindersTest, TargetIsTheCurrentTasksUnlessACommandRuns) {
    giveTask(11, 13);
    EXPECT_EQ(find("FINDER_TARGET", 11), Ids{13});
    EXPECT_EQ(find("FINDER_TARGET", 12), Ids{});
    context.target = handleOf(object(40));
    EXPECT_EQ(find("FINDER_TARGET", 11), Ids{13});
    commandSequenceSwitch = true;
    EXPECT_EQ(find("FINDER_TARGET", 11), Ids{40});
    EXPECT_EQ(find("FINDER_TARGET", 12), Ids{40});
}

// 12, 21 and 31 all reference 13, but only 12 and 31 have a current task, and that task is Dig, in
// category Labour. So 21 drops out, and category War matches nobody.
TEST_F(FindersTest, ReferencersAreThoseWhoseCurrentTaskIsOfTheCategory) {
    for (uint32_t id : {12, 21, 31}) registerReferencer(object(id), object(13));
    giveTask(12, 13);
    giveTask(31, 13);
    EXPECT_EQ(find("FINDER_REFERENCERS Labour", 13), (Ids{12, 31}));
    EXPECT_EQ(find("FINDER_REFERENCERS War", 13), Ids{});
    Line line("FINDER_REFERENCERS Labour FINDER_SELF");
    WordCursor cursor = line.cursor();
    readFinder(cursor);
    // The category takes exactly one word, so FINDER_SELF at position 2 is left unread.
    EXPECT_EQ(cursor.position(), 2);
}

// The marker sits between 12 and 11 in the selection. Once it is removed, only 12 is yielded and
// 11, which comes after the gap, is lost.
TEST_F(FindersTest, TheEditorsSelectionEndsAtAnEntryThatIsGone) {
    GameObject* gone = make(kMarker, "Flag", world.level, 50);
    world.editorSelection = {handleOf(object(12)), handleOf(gone), handleOf(object(11))};
    EXPECT_EQ(find("FINDER_AG_SELECTION"), (Ids{12, gone->id, 11}));
    removeObject(gone);
    EXPECT_EQ(find("FINDER_AG_SELECTION"), Ids{12});
}

// ---- Objects removed while a finder iterates ----

class FinderIteration : public FindersTest {
protected:
    // Kept between start and next, so a test can remove objects partway through an iteration.
    std::unique_ptr<CFinder> finder;
    // Appends the END line so that readFinderDefinitionLine reads one complete definition before
    // the finder is started with the given self.
    void start(const std::string& lines, uint32_t self = 11) {
        std::string text = lines + "\nEND_OBJECT_FINDER_DEFINITION\n";
        ScriptLines reader(text.c_str());
        finder = readFinderDefinitionLine(reader);
        finder->start(selfIs(self));
    }
    // Turns the null that ends an iteration into 0, so 0u in the expectations means the finder is
    // exhausted.
    uint32_t next() const {
        GameObject* result = finder->next();
        return result ? result->id : 0;
    }
};

// Heroes yields 11 and then 21. With 21 gone the list ends. Removing 13 takes 14 under it as well,
// so the subordinate walk goes straight from 11 to 12.
TEST_F(FinderIteration, LiveListsPassOverObjectsRemovedOnTheWay) {
    start("FINDER_ALIAS Heroes");
    EXPECT_EQ(next(), 11u);
    removeObject(object(21));
    EXPECT_EQ(next(), 0u);

    start("FINDER_SUBORDINATES OF_CLASS CHARACTER\nFINDER_PLAYER");
    EXPECT_EQ(next(), 11u);
    removeObject(object(13));  // with 14 below it
    EXPECT_EQ(next(), 12u);
    EXPECT_EQ(next(), 0u);
}

// If the object a finder works from is removed, the finder stops. Here that is 13, the subordinate
// root, and 11, the self whose associates are read. It stops even when the removal comes before
// the first next.
TEST_F(FinderIteration, TheFinderOfAnObjectThatGoesAwayStops) {
    start("FINDER_SUBORDINATES\nFINDER_SPECIFIC_ID 13");
    EXPECT_EQ(next(), 13u);
    removeObject(object(13));
    EXPECT_EQ(next(), 0u);
    start("FINDER_ASSOCIATES Home");
    removeObject(object(11));
    EXPECT_EQ(next(), 0u);
}

// The radius around 11 gathers 14, 13 and 23. With 14 removed, only the other two come out.
TEST_F(FinderIteration, GatheredResultsThatAreGoneArePassedOver) {
    start("FINDER_METRE_RADIUS CONSTANT 4");
    removeObject(object(14));
    EXPECT_EQ(next(), 13u);
    EXPECT_EQ(next(), 23u);
    EXPECT_EQ(next(), 0u);
}

// The count of 2 had already chosen 14 and 21. The missing 14 still uses up its slot, so 12, the
// next grade, is not brought in.
TEST_F(FinderIteration, AGradedEntryThatIsGoneStillUsesUpOneOfTheCount) {
    makeGuards();
    start("FINDER_GRADE_SELECT BY_HIGHEST \"Candidate Iron\" CONSTANT 2\nFINDER_ALIAS Guards");
    removeObject(object(14));
    EXPECT_EQ(next(), 21u);
    EXPECT_EQ(next(), 0u);
}

// From self 11 the Guards come in the order 12, 14, 21, 31. Removing 14 ends the chain at that
// point.
TEST_F(FinderIteration, AChainEndsAtItsFirstObjectThatIsGone) {
    makeGuards();
    start("FINDER_CHAIN 1\nFINDER_ALIAS Guards");
    EXPECT_EQ(next(), 12u);
    removeObject(object(14));
    EXPECT_EQ(next(), 0u);  // 21 and 31 come after it
}

// The loop collects ids until next returns 0. The removed 12 leads to another draw instead of
// ending the iteration early, so the other three still come out.
TEST_F(FinderIteration, ARandomSelectionDrawsAgainForAnObjectThatIsGone) {
    makeGuards();
    start("FINDER_RANDOM_SELECTION CONSTANT 4\nFINDER_ALIAS Guards");
    removeObject(object(12));
    Ids rest;
    for (uint32_t id; (id = next());) rest.push_back(id);
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (Ids{14, 21, 31}));
}

// start already started the finder once. Calling start again on the same finder must reset it, so
// both rounds yield 11 and 21 once each, with the shared 11 not repeated.
TEST_F(FinderIteration, AStartedFinderStartsAfreshEachTime) {
    start("FINDER_UNION 2\nFINDER_ALIAS Heroes\nFINDER_SELF");
    for (int round = 0; round < 2; ++round) {
        finder->start(selfIs(11));
        EXPECT_EQ(next(), 11u);
        EXPECT_EQ(next(), 21u);
        EXPECT_EQ(next(), 0u);
    }
}

// ---- Errors ----

TEST_F(FindersTest, UnknownFindersFailWhenStarted) {
    // Kept alive for the whole test so that every fatalMessageOf call below can capture its
    // message.
    FatalCapture capture;
    struct Case {
        const char* words;
        const char* message;
    } cases[] = {
        {"FINDER_GLITTER", "Object finder FINDER_GLITTER is unknown."},
        {"SELF", "Object finder SELF is unknown."},
        {"FINDER_UNION 2", "Object finder FINDER_UNION is unknown."},  // definitions only
        {"FINDER_INTERSECTION 2", "Object finder FINDER_INTERSECTION is unknown."},
    };
    for (const auto& c : cases) {
        Line line(c.words);
        WordCursor cursor = line.cursor();
        std::unique_ptr<CFinder> finder = readFinder(cursor);
        // Only the finder word is read for an unknown name, and the error waits until the finder
        // is started. FINDER_UNION and FINDER_INTERSECTION count as unknown when read inline.
        EXPECT_EQ(cursor.position(), 1) << c.words;
        EXPECT_EQ(fatalMessageOf([&] { finder->start(selfIs(11)); }), c.message);
        EXPECT_EQ(fatalMessageOf([&] { finder->next(); }), "Cannot get an object from a finder of unknown type.");
    }
}

// Four failures: a definition line without the FINDER_ prefix, text that ends before
// END_OBJECT_FINDER_DEFINITION, an unknown equation name, and an unknown object class.
TEST_F(FindersTest, DefinitionLinesMustBeFinders) {
    FatalCapture capture;
    EXPECT_EQ(fatalMessageOf([this] { findDefined("SELF"); }), "Finders must begin with \"FINDER_\".");
    EXPECT_EQ(fatalMessageOf([] {
                  ScriptLines lines("FINDER_FILTER Yes\n");
                  readFinderDefinitionLine(lines);
              }),
              "UEOF");
    EXPECT_EQ(fatalMessageOf([this] { findDefined("FINDER_FILTER \"No Such\"\nFINDER_SELF"); }), "Something not found.");
    EXPECT_EQ(fatalMessageOf([this] { findDefined("FINDER_SUBORDINATES OF_CLASS GIANT\nFINDER_SELF"); }),
              "Something not found.");
}

TEST_F(FindersTest, ResultsWithoutItsArgumentWarnsAndFindsNothing) {
    // Trace output from before this point is cut off, so only the warning this lookup writes gets
    // compared.
    std::string before = trace.text();
    EXPECT_EQ(find("FINDER_RESULTS"), Ids{});
    EXPECT_EQ(trace.text().substr(before.size()), "WARNING: FINDER_RESULTS without argument!\n");
}

}  // namespace
