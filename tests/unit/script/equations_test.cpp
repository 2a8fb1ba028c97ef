// Equation nodes and EQUATION blocks: results, the order operands are evaluated in (seen through
// the random numbers they draw), which branches run, and how the block reader treats missing and
// stray lines.

#include <cmath>

#include "tests/unit/script/script_test_support.h"

namespace {

class EquationsTest : public ScriptTest {
protected:
    // Reads node lines ('/' separates them) as an EQUATION block's body and evaluates the root.
    float equation(const std::string& nodes, uint32_t self = 11) const {
        std::string text;
        for (size_t start = 0;;) {
            size_t slash = nodes.find('/', start);
            text += "ENODE " + nodes.substr(start, slash - start) + "\n";
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        text += "END_EQUATION\n";
        ScriptLines lines(text.c_str());
        std::unique_ptr<CValue> root = readEquationNode(lines);
        return root ? root->evaluate(selfIs(self)) : std::nanf("");
    }
    // The next numbers of the generator after seeding it with seed.
    static std::vector<int> draws(uint32_t seed, int count) {
        seedRandom(seed);
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i) numbers.push_back(randomNumber());
        seedRandom(seed);
        return numbers;
    }
};

TEST_F(EquationsTest, NodesGiveTheirResults) {
    struct Case {
        const char* nodes;
        float expected;
    } cases[] = {
        {"ADDITION/CONSTANT 2/CONSTANT 3", 5},
        {"SUBTRACTION/CONSTANT 2/CONSTANT 3", -1},
        {"MULTIPLICATION/CONSTANT 2/ITEM_VALUE Iron FINDER_SELF", 10},
        {"DIVISION/CONSTANT 3/CONSTANT 4", 0.75f},
        {"ABSOLUTE_VALUE/CONSTANT -2", 2},
        {"MAX/CONSTANT -2/CONSTANT 1", 1},
        {"MIN/CONSTANT -2/CONSTANT 1", -2},
        {"AND/CONSTANT 0.5/CONSTANT -1", 0},
        {"AND/CONSTANT 0.5/CONSTANT 2", 1},
        {"OR/CONSTANT 0/CONSTANT 0.1", 1},
        {"OR/CONSTANT 0/CONSTANT -1", 0},
        {"NOT/CONSTANT -3", 1},
        {"NOT/CONSTANT 0.1", 0},
        {"IS_ZERO/CONSTANT 0", 1},
        {"IS_POSITIVE/CONSTANT 0", 0},
        {"IS_NEGATIVE/CONSTANT -0.5", 1},
        {"EQUALS/CONSTANT 0.1/CONSTANT 0.1", 1},
        {"LESS_THAN/CONSTANT 1/CONSTANT 1", 0},
        {"LESS_THAN_OR_EQUAL_TO/CONSTANT 1/CONSTANT 1", 1},
        {"GREATER_THAN/CONSTANT 2/CONSTANT 1", 1},
        {"GREATER_THAN_OR_EQUAL_TO/CONSTANT 0/CONSTANT 1", 0},
        {"IF_THEN_ELSE/CONSTANT 0/CONSTANT 1/CONSTANT 2", 2},
        {"IF_THEN_ELSE/CONSTANT 0.01/CONSTANT 1/CONSTANT 2", 1},
        // Both bounds exclusive.
        {"IS_BETWEEN/CONSTANT 5/CONSTANT 5/CONSTANT 10", 0},
        {"IS_BETWEEN/CONSTANT 10/CONSTANT 5/CONSTANT 10", 0},
        {"IS_BETWEEN/CONSTANT 7/CONSTANT 5/CONSTANT 10", 1},
        {"TRUNC/CONSTANT -2.7", -2},
        {"NEGATE/CONSTANT 2", -2},
        // Positive halves round up, negative values are truncated.
        {"ROUND/CONSTANT 2.5", 3},
        {"ROUND/CONSTANT 2.49", 2},
        {"ROUND/CONSTANT -1.7", -1},
        {"ROUND/CONSTANT -2.5", -2},
        // A leaf may be any value determiner; nodes nest in prefix order.
        {"ADDITION/MULTIPLICATION/CONSTANT 2/CONSTANT 3/NUM_OBJECTS FINDER_ALIAS Heroes", 8},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(equation(c.nodes), c.expected) << c.nodes;
    EXPECT_TRUE(std::isinf(equation("DIVISION/CONSTANT 1/CONSTANT 0")));
    EXPECT_TRUE(std::isnan(equation("DIVISION/CONSTANT 0/CONSTANT 0")));
}

TEST_F(EquationsTest, AdditionAndMultiplicationEvaluateTheirSecondOperandFirst) {
    for (const char* node : {"ADDITION", "MULTIPLICATION", "SUBTRACTION"}) {
        std::vector<int> r = draws(7, 2);
        float result = equation(std::string(node) + "/RANDOM_UP_TO/CONSTANT 32768/RANDOM_INTEGER/CONSTANT 0/CONSTANT 99");
        bool secondFirst = std::string(node) != "SUBTRACTION";
        float first = float(secondFirst ? r[1] : r[0]);
        float second = float((secondFirst ? r[0] : r[1]) % 100);
        float expected = node[0] == 'A' ? first + second : node[0] == 'M' ? first * second : first - second;
        EXPECT_FLOAT_EQ(result, expected) << node;
    }
}

TEST_F(EquationsTest, OnlyTheOperandsThatDecideAreEvaluated) {
    struct Case {
        const char* nodes;
        int drawn;  // random numbers the evaluation takes
    } cases[] = {
        {"AND/CONSTANT 0/RANDOM_UP_TO/CONSTANT 1", 0},
        {"AND/CONSTANT 1/RANDOM_UP_TO/CONSTANT 1", 1},
        {"OR/CONSTANT 1/RANDOM_UP_TO/CONSTANT 1", 0},
        {"OR/CONSTANT -1/RANDOM_UP_TO/CONSTANT 1", 1},
        {"IF_THEN_ELSE/CONSTANT 1/CONSTANT 2/RANDOM_UP_TO/CONSTANT 1", 0},
        {"IF_THEN_ELSE/CONSTANT 0/RANDOM_UP_TO/CONSTANT 1/CONSTANT 2", 0},
        {"IS_BETWEEN/CONSTANT 1/CONSTANT 5/RANDOM_UP_TO/CONSTANT 1", 0},
        {"IS_BETWEEN/CONSTANT 6/CONSTANT 5/RANDOM_UP_TO/CONSTANT 1", 1},
        {"RANDOM_RANGE/CONSTANT 1/CONSTANT 2", 1},
    };
    for (const auto& c : cases) {
        std::vector<int> r = draws(3, 2);
        equation(c.nodes);
        EXPECT_EQ(randomNumber(), r[size_t(c.drawn)]) << c.nodes;
    }
}

TEST_F(EquationsTest, RandomNodesDrawFromTheOneGenerator) {
    std::vector<int> r = draws(11, 3);
    EXPECT_FLOAT_EQ(equation("RANDOM_UP_TO/CONSTANT 10"), 10.0f * float(r[0]) / 32768.0f);
    EXPECT_FLOAT_EQ(equation("RANDOM_INTEGER/CONSTANT 1/CONSTANT 6"), float(r[1] % 6 + 1));
    EXPECT_FLOAT_EQ(equation("RANDOM_RANGE/CONSTANT 2/CONSTANT 4"), 2.0f + 2.0f * float(r[2]) / 32768.0f);
    seedRandom(99);
    for (int i = 0; i < 300; ++i) {
        float die = equation("RANDOM_INTEGER/CONSTANT 1/CONSTANT 6");
        EXPECT_TRUE(die >= 1 && die <= 6 && die == std::trunc(die)) << die;
        float below = equation("RANDOM_UP_TO/CONSTANT 10");
        EXPECT_TRUE(below >= 0 && below < 10) << below;
    }
    // No span to draw from: the draw is made and the lower bound comes out.
    r = draws(5, 2);
    EXPECT_EQ(equation("RANDOM_INTEGER/CONSTANT 3/CONSTANT 2.5"), 3.0f);
    EXPECT_EQ(randomNumber(), r[1]);
}

TEST_F(EquationsTest, FrontBackLeftRightPicksTheSideOfTheSecondObject) {
    // 11 at (10, 10) faces -z. Each case puts 12 around it and asks which side 12 is on.
    struct Case {
        float x, z;
        float expected;  // 1 front, 2 back, 3 left, 4 right
    } cases[] = {
        {10, 0, 1}, {12, 3, 1}, {10, 20, 2}, {0, 10, 4}, {20, 10, 3}, {30, 9, 3},
    };
    const std::string node =
        "FRONT_BACK_LEFT_RIGHT FINDER_SPECIFIC_ID 12 FINDER_SELF/CONSTANT 1/CONSTANT 2/CONSTANT 3/CONSTANT 4";
    for (const Case& c : cases) {
        at(object(12), c.x, c.z);
        EXPECT_EQ(equation(node), c.expected) << c.x << " " << c.z;
    }
    // Turned a quarter to face +x, what lay to its left lies ahead.
    object(11)->placement.orientation[1] = 3.14159265f / 2;
    EXPECT_EQ(equation(node), 1.0f);
    // At one place there is no side; the front operand answers.
    at(object(12), 10, 10);
    EXPECT_EQ(equation(node), 1.0f);
    // A facing far beyond one turn still picks a side and does not hang.
    at(object(12), 10, 0);
    object(11)->placement.orientation[1] = 1e30f;
    float side = equation(node);
    EXPECT_TRUE(side >= 1 && side <= 4);
}

TEST_F(EquationsTest, TheBlockReaderTakesOneNodeTreeAndStopsAtTheEnd) {
    FatalCapture capture;
    // An operand line missing before END_EQUATION counts as 0 and no line after the end is read.
    std::string text = "ENODE ADDITION\nENODE ADDITION\nENODE CONSTANT 4\nEND_EQUATION\nDECLARE_ITEM \"Next\"\n";
    ScriptLines lines(text.c_str());
    std::unique_ptr<CValue> root = readEquationNode(lines);
    EXPECT_TRUE(lines.atBlockEnd());
    EXPECT_STREQ(lines.position(), "DECLARE_ITEM \"Next\"\n");
    EXPECT_EQ(root->evaluate(selfIs(11)), 4.0f);
    // An empty block has no root.
    ScriptLines empty("\n// nothing\nEND_EQUATION\n");
    EXPECT_EQ(readEquationNode(empty), nullptr);
    EXPECT_EQ(fatalMessageOf([] {
                  ScriptLines lines("ENODE\nEND_EQUATION\n");
                  readEquationNode(lines);
              }),
              "You need to put something after ENODE!");
    EXPECT_EQ(fatalMessageOf([] {
                  ScriptLines lines("ENODE NOT\n");
                  readEquationNode(lines);
              }),
              "UEOF");
}

class EquationBlocks : public ScriptTest {
protected:
    std::string extraGameSet() const override {
        // Stray lines after the root, a root that ends early, and a node line of one word inside
        // another block's text are all handled without taking the next block.
        return "EQUATION \"Stray\"\n\tENODE CONSTANT 5\n\tENODE CONSTANT 6\n\tSOMETHING ELSE\nEND_EQUATION\n"
               "EQUATION \"Short\"\n\tENODE SUBTRACTION\n\tENODE CONSTANT 8\nEND_EQUATION\n"
               "EQUATION \"After Short\"\n\tENODE CONSTANT 9\nEND_EQUATION\n"
               "EQUATION \"Empty\"\nEND_EQUATION\n"
               "EQUATION \"Twice\"\n\tENODE CONSTANT 1\nEND_EQUATION\n"
               "EQUATION \"Twice\"\n\tENODE CONSTANT 2\nEND_EQUATION\n";
    }
};

TEST_F(EquationBlocks, EveryEquationGetsItsRootInTheSlotOfItsName) {
    struct Case {
        const char* name;
        float expected;
    } cases[] = {{"Stray", 5}, {"Short", 8}, {"After Short", 9}, {"Empty", 0}, {"Twice", 2}, {"Later", 42}};
    for (const auto& c : cases) {
        std::string words = std::string("EQUATION_RESULT \"") + c.name + "\" FINDER_SELF";
        EXPECT_EQ(eval(words), c.expected) << c.name;
    }
    // The second block of a repeated name fills the first one's slot; the second slot stays empty.
    int twice = index(gameSet.equations, "Twice");
    EXPECT_EQ(gameSet.equationRoots[size_t(twice) + 1], nullptr);
}

}  // namespace
