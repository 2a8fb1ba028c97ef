// Position determiners against the small world of script_test_support.h, whose ground rises
// 0.05 m per metre eastwards (GetHeight(x, z) = 0.25 + 0.05 x): a table of words and the
// placement they give, and the rules a table cannot show.

#include <cmath>

#include "gameset/order_definitions.h"
#include "models/model.h"
#include "tests/unit/script/script_test_support.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

struct Expected {
    float x, y, z, ox, oy, oz;
};

void expectPlacement(const Placement& got, const Expected& want, const std::string& what) {
    const float values[6] = {got.position[0],    got.position[1],    got.position[2],
                             got.orientation[0], got.orientation[1], got.orientation[2]};
    const float wanted[6] = {want.x, want.y, want.z, want.ox, want.oy, want.oz};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(values[i], wanted[i], 1e-4f) << what << " field " << i;
}

float ground(float x) {
    return 0.25f + 0.05f * x;
}

// The distance from 11 to 12 in 3-D.
const float kAB = std::sqrt(100.25f);

class PositionsTest : public ScriptTest {
protected:
    std::string extraGameSet() const override {
        return "DECLARE_ATTACHMENT_POINT_TYPE \"Hand\"\n"
               "ORDER \"Walk\"\n\tUSE_TASK \"Go\"\nEND_ORDER\n"
               "TASK \"Go\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
               "ORDER \"Fetch\"\n\tUSE_TASK \"Get\"\nEND_ORDER\n"
               "TASK \"Get\"\nEND_TASK\n";
    }
    void SetUp() override {
        ScriptTest::SetUp();
        object(14)->placement.position[1] = 7.0f;  // its own height, never the location's
        object(14)->placement.orientation[0] = 0.25f;
        object(14)->placement.orientation[2] = 0.5f;
    }
    TaskInstance& giveOrder(uint32_t id, const char* name) const {
        const COrder& order = gameSet.orderDefinitions[size_t(index(gameSet.orders, name))];
        OrderInstance& instance = object(id)->orderQueue.emplace_back();
        instance.order = &order;
        TaskInstance& task = instance.tasks.emplace_back();
        task.task = order.tasks[0];
        return task;
    }
};

TEST_F(PositionsTest, PlacesFromLocations) {
    struct Case {
        const char* words;
        uint32_t self;
        Expected expected;
    } cases[] = {
        {"CENTRE_OF_MAP", 11, {50, ground(50), 50, 0, 0, 0}},
        // The average of the results, with the terrain's height there, whatever their own.
        {"LOCATION_OF FINDER_SELF", 14, {12, ground(12), 12, 0.25f, 0, 0.5f}},
        {"LOCATION_OF FINDER_ALIAS Heroes", 11, {12, ground(12), 10, 0, 0, 0}},
        {"LOCATION_OF FINDER_CANDIDATE", 11, {0, 0, 0, 0, 0, 0}},
        // 11 faces -z (yaw 0); 12 faces +x.
        {"IN_FRONT_OF FINDER_SELF CONSTANT 3", 11, {10, ground(10), 7, 0, 0, 0}},
        {"IN_FRONT_OF FINDER_SELF CONSTANT 3", 12, {23, ground(20), 10, 0, kHalfPi, 0}},
        {"OUT_AT_ANGLE FINDER_SELF CONSTANT 90 CONSTANT 10", 11, {0, ground(10), 10, 0, -kHalfPi, 0}},
        // B (12) lies 10 m east of and 0.5 m above A (11); the direction is normalised in 3-D.
        {"TOWARDS FINDER_SELF FINDER_SPECIFIC_ID 12 CONSTANT 5", 11,
         {10 + 50 / kAB, ground(10) + 2.5f / kAB, 10, 0, kHalfPi, 0}},
        {"AWAY_FROM FINDER_SELF FINDER_SPECIFIC_ID 12 CONSTANT -5", 11,
         {10 + 50 / kAB, ground(10) + 2.5f / kAB, 10, 0, -kHalfPi, 0}},
        {"THIS_SIDE_OF FINDER_SELF FINDER_SPECIFIC_ID 12 CONSTANT 4", 11,
         {20 - 40 / kAB, ground(20) - 2 / kAB, 10, 0, -kHalfPi, 0}},
        {"THE_OTHER_SIDE_OF FINDER_SELF FINDER_SPECIFIC_ID 12 CONSTANT 4", 11,
         {20 + 40 / kAB, ground(20) + 2 / kAB, 10, 0, kHalfPi, 0}},
        // At one place there is no direction: the start point, facing nowhere.
        {"TOWARDS FINDER_SELF FINDER_SELF CONSTANT 5", 11, {10, ground(10), 10, 0, 0, 0}},
        {"ABSOLUTE_POSITION 1 2 3", 11, {1, 2, 3, 0, 0, 0}},
        {"ABSOLUTE_POSITION 1 2 3 0.5 0.25", 11, {1, 2, 3, 0.5f, 0.25f, 0}},
        {"SPAWN_TILE_POSITION FINDER_SPECIFIC_ID 14", 11, {12, 7, 12, 0.25f, 0, 0.5f}},
        {"SPAWN_TILE_POSITION FINDER_CANDIDATE", 11, {0, 0, 0, 0, 0, 0}},
        {"OFFSET_FROM FINDER_SELF CONSTANT 1 CONSTANT 2 CONSTANT 3", 14, {13, ground(12) + 2, 15, 0.25f, 0, 0.5f}},
        {"NEAREST_VALID_POSITION_FOR FINDER_SELF ABSOLUTE_POSITION 1 2 3", 11, {1, 2, 3, 0, 0, 0}},
        {"NEAREST_VALID_STAMPDOWN_POS BUILDING Hut ABSOLUTE_POSITION 1 2 3", 11, {1, 2, 3, 0, 0, 0}},
        {"NEAREST_VALID_STAMPDOWN_POS Hut ABSOLUTE_POSITION 1 2 3", 11, {1, 2, 3, 0, 0, 0}},
        // Facing the same way, C − B is laid off from A on the ground, at A's height.
        {"MATCHING_OFFSET ABSOLUTE_POSITION 1 2 3 0 0 ABSOLUTE_POSITION 10 0 10 0 0 ABSOLUTE_POSITION 13 5 6", 11,
         {4, 2, -1, 0, 0, 0}},
        // B faces +x and A -z: what lay ahead of B lies ahead of A.
        {"MATCHING_OFFSET ABSOLUTE_POSITION 0 0 0 0 0 ABSOLUTE_POSITION 10 0 10 0 1.5707964 "
         "ABSOLUTE_POSITION 13 0 10",
         11, {0, 0, -3, 0, 0, 0}},
        {"DESTINATION_OF FINDER_SELF", 11, {10, ground(10), 10, 0, 0, 0}},
        {"FIRING_ATTACHMENT_POINT", 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) expectPlacement(place(c.words, c.self), c.expected, c.words);
}

TEST_F(PositionsTest, AbsolutePositionTakesFourWordsAtTheEndOfALineAndSixElsewhere) {
    for (auto [words, consumed] : {std::pair{"ABSOLUTE_POSITION 1 2 3", 4}, {"ABSOLUTE_POSITION 1 2 3 4 5 6", 6},
                                   {"ABSOLUTE_POSITION 1 2 3 FINDER_SELF CONSTANT 2", 6}}) {
        Line line(words);
        WordCursor cursor = line.cursor();
        readPosition(cursor);
        EXPECT_EQ(cursor.position(), consumed) << words;
    }
}

TEST_F(PositionsTest, FieldsADeterminerDoesNotSetKeepWhatWasPassed) {
    Line line("ABSOLUTE_POSITION 1 2 3 4 5");
    WordCursor cursor = line.cursor();
    std::unique_ptr<CPosition> position = readPosition(cursor);
    Placement passed;
    passed.orientation[2] = 9.0f;
    passed.unusedAfterPosition = 8.0f;
    position->compute(selfIs(11), passed);
    EXPECT_EQ(passed.orientation[2], 9.0f);
    EXPECT_EQ(passed.unusedAfterPosition, 8.0f);
}

TEST_F(PositionsTest, DestinationOfIsTheTargetOrTheNextPointOfTheWalk) {
    TaskInstance& fetch = giveOrder(11, "Fetch");
    fetch.target = handleOf(object(14));
    expectPlacement(place("DESTINATION_OF FINDER_SELF"), {12, 7, 12, 0, 0, 0}, "target");
    fetch.target = {};
    expectPlacement(place("DESTINATION_OF FINDER_SELF"), {10, ground(10), 10, 0, 0, 0}, "no target");
    TaskInstance& walk = giveOrder(12, "Walk");
    walk.target = handleOf(object(14));  // a walk goes to its points, not to a target
    expectPlacement(place("DESTINATION_OF FINDER_SELF", 12), {20, ground(20), 10, 0, kHalfPi, 0}, "no points");
    walk.destinations = {{30, 40}, {50, 50}};
    expectPlacement(place("DESTINATION_OF FINDER_SELF", 12), {30, ground(30), 40, 0, kHalfPi, 0}, "points");
}

TEST_F(PositionsTest, FiringAttachmentPointIsWhereTheLastTriggerFired) {
    firingAttachmentPoint[0] = 1;
    firingAttachmentPoint[1] = 2;
    firingAttachmentPoint[2] = 3;
    expectPlacement(place("FIRING_ATTACHMENT_POINT", 12), {1, 2, 3, 0, kHalfPi, 0}, "fired");
    firingAttachmentPoint[0] = firingAttachmentPoint[1] = firingAttachmentPoint[2] = 0;
}

TEST_F(PositionsTest, AnAttachmentPointNoModelKnowsGivesTheObjectsOwnPlacement) {
    std::string before = trace.text();
    expectPlacement(place("NEAREST_ATTACHMENT_POINT Hand FINDER_SPECIFIC_ID 14 CENTRE_OF_MAP choose_from_nearest "
                          "CONSTANT 1"),
                    {12, 7, 12, 0.25f, 0, 0.5f}, "own placement");
    EXPECT_EQ(trace.text().substr(before.size()), "AP not found in model.\n");
    expectPlacement(place("NEAREST_ATTACHMENT_POINT Hand FINDER_CANDIDATE CENTRE_OF_MAP"), {0, 0, 0, 0, 0, 0},
                    "nothing found");
}

// A puppet whose mesh has two hands and a foot, standing at (20, 20) turned a radian.
class AttachmentPoints : public PositionsTest {
protected:
    std::string extraGameSet() const override {
        return PositionsTest::extraGameSet() + "DECLARE_ATTACHMENT_POINT_TYPE \"Foot\"\n"
               "CHARACTER \"Puppet\" \"Models\\\"\nEND_CHARACTER\n";
    }
    static Mesh3Point point(const char* name, float x, float y, float z) {
        Mesh3Point point;
        point.name = name;
        point.position = {x, y, z};
        return point;
    }
    void SetUp() override {
        Mesh3File mesh;
        mesh.points = {point("Hand", 1, 0, 0), point("Foot", 0, -1, 0), point("Hand", -2, 0.5f, 0)};
        std::vector<uint8_t> bytes = encodeMesh3(mesh);
        game.write("saved/Veldmark Game Set/Models/Default.MESH3", std::string(bytes.begin(), bytes.end()));
        PositionsTest::SetUp();
        at(make(kCharacter, "Puppet", world.level, 50), 20, 20, 1.0f);
        rebuildTileGrid();
    }
};

TEST_F(AttachmentPoints, TheNearestPointOfTheTypeOnTheModelWins) {
    std::string before = trace.text();
    const char* reach = "NEAREST_ATTACHMENT_POINT Hand FINDER_SPECIFIC_ID 50 ABSOLUTE_POSITION ";
    // Points sit at the object's position plus their place in the model, not turned with it.
    expectPlacement(place(std::string(reach) + "30 0 20"), {21, 0, 20, 0, 1, 0}, "east");
    expectPlacement(place(std::string(reach) + "0 0 20"), {18, 0.5f, 20, 0, 1, 0}, "west");
    // Of two equally near, the later.
    expectPlacement(place(std::string(reach) + "19.5 0.25 20"), {18, 0.5f, 20, 0, 1, 0}, "between");
    expectPlacement(place("NEAREST_ATTACHMENT_POINT Foot FINDER_SPECIFIC_ID 50 CENTRE_OF_MAP"),
                    {20, -1, 20, 0, 1, 0}, "foot");
    EXPECT_EQ(trace.text().substr(before.size()), "");
    // An object whose model has no such point leaves the result as passed: nothing to place by.
    Line line("NEAREST_ATTACHMENT_POINT Hand FINDER_SELF CENTRE_OF_MAP");
    WordCursor cursor = line.cursor();
    Placement out;
    EXPECT_FALSE(readPosition(cursor)->compute(selfIs(11), out));
    expectPlacement(out, {0, 0, 0, 0, 0, 0}, "no model");
}

TEST_F(PositionsTest, UnknownDeterminersAndBlueprintsAreFatal) {
    FatalCapture capture;
    Line line("SOMEWHERE 1 2");
    WordCursor cursor = line.cursor();
    std::unique_ptr<CPosition> unknown = readPosition(cursor);
    EXPECT_EQ(cursor.position(), 1);
    EXPECT_EQ(fatalMessageOf([&] {
                  Placement out;
                  unknown->compute(selfIs(11), out);
              }),
              "Position determinator SOMEWHERE is unknown.");
    EXPECT_EQ(fatalMessageOf([this] { place("NEAREST_VALID_STAMPDOWN_POS BUILDING Walker CENTRE_OF_MAP"); }),
              "Something not found.");
}

}  // namespace
