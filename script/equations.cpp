// Equation nodes: the operators that combine value determiners (ADDITION, IF_THEN_ELSE,
// FRONT_BACK_LEFT_RIGHT ...), one class per keyword in the order of the node table, and the reader
// of EQUATION blocks, which writes each node on a line of its own with its operands' lines after it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "script/script_local.h"
#include "shell/random.h"
#include "text/fatal.h"

namespace {

// An equation node with N operand values, first operand first. An operand line missing from the
// block (END_EQUATION where a node was expected) has no value and counts as 0.
template <int N>
class EnodeNV : public CValue {
public:
    explicit EnodeNV(std::array<ValuePtr, N> operands) : operands(std::move(operands)) {}

protected:
    float operand(int i, const ScriptContext& context) {
        return operands[size_t(i)] ? operands[size_t(i)]->evaluate(context) : 0.0f;
    }

private:
    std::array<ValuePtr, N> operands;
};

using Enode1V = EnodeNV<1>;
using Enode2V = EnodeNV<2>;
using Enode3V = EnodeNV<3>;
using Enode4V = EnodeNV<4>;

// Addition and multiplication evaluate their second operand first.
class EnodeAddition : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float b = operand(1, c);
        return operand(0, c) + b;
    }
};

class EnodeSubtraction : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        return a - operand(1, c);
    }
};

class EnodeMultiplication : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float b = operand(1, c);
        return operand(0, c) * b;
    }
};

// IEEE arithmetic: a zero divisor gives an infinity or a NaN.
class EnodeDivision : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        return a / operand(1, c);
    }
};

class EnodeAbsoluteValue : public Enode1V {
public:
    using Enode1V::Enode1V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        return a >= 0.0f ? a : -a;
    }
};

// The operand the comparison picks: a when compare(a, b), else b.
template <class Compare>
class EnodePick : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        float b = operand(1, c);
        return Compare{}(a, b) ? a : b;
    }
};
using EnodeMax = EnodePick<std::greater<float>>;
using EnodeMin = EnodePick<std::less<float>>;

class EnodeAnd : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override { return truth(operand(0, c) > 0.0f && operand(1, c) > 0.0f); }
};

class EnodeOr : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override { return truth(operand(0, c) > 0.0f || operand(1, c) > 0.0f); }
};

// Yes or no: whether the operand stands in the relation to 0.
template <class Relation>
class EnodeSign : public Enode1V {
public:
    using Enode1V::Enode1V;
    float evaluate(const ScriptContext& c) override { return truth(Relation{}(operand(0, c), 0.0f)); }
};
using EnodeNot = EnodeSign<std::less_equal<float>>;
using EnodeIsZero = EnodeSign<std::equal_to<float>>;
using EnodeIsPositive = EnodeSign<std::greater<float>>;
using EnodeIsNegative = EnodeSign<std::less<float>>;

// Yes or no: whether the first operand stands in the relation to the second.
template <class Relation>
class EnodeCompare : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        return truth(Relation{}(a, operand(1, c)));
    }
};
using EnodeEquals = EnodeCompare<std::equal_to<float>>;
using EnodeLessThan = EnodeCompare<std::less<float>>;
using EnodeLessThanOrEqualTo = EnodeCompare<std::less_equal<float>>;
using EnodeGreaterThan = EnodeCompare<std::greater<float>>;
using EnodeGreaterThanOrEqualTo = EnodeCompare<std::greater_equal<float>>;

// From 0 up to, never reaching, a.
class EnodeRandomUpTo : public Enode1V {
public:
    using Enode1V::Enode1V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        return a * float(randomNumber()) / 32768.0f;
    }
};

// A whole number from lo to hi. With no span to draw from (hi − lo + 1 truncates to 0) the draw
// still happens and the result is lo truncated.
class EnodeRandomInteger : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float lo = operand(0, c);
        float hi = operand(1, c);
        int64_t r = randomNumber();
        int64_t span = truncated(hi - lo + 1.0f);
        double remainder = span == 0 ? 0.0 : double(r % span);
        return float(remainder + double(truncated(lo)));
    }
};

class EnodeRandomRange : public Enode2V {
public:
    using Enode2V::Enode2V;
    float evaluate(const ScriptContext& c) override {
        float lo = operand(0, c);
        float hi = operand(1, c);
        return lo + (hi - lo) * float(randomNumber()) / 32768.0f;
    }
};

// Only the chosen branch is evaluated.
class EnodeIfThenElse : public Enode3V {
public:
    using Enode3V::Enode3V;
    float evaluate(const ScriptContext& c) override { return operand(0, c) > 0.0f ? operand(1, c) : operand(2, c); }
};

// Both bounds exclusive; hi is evaluated only when lo < x.
class EnodeIsBetween : public Enode3V {
public:
    using Enode3V::Enode3V;
    float evaluate(const ScriptContext& c) override {
        float x = operand(0, c);
        float lo = operand(1, c);
        return truth(lo < x && x < operand(2, c));
    }
};

// The operand for the side of the second finder's object on which the first finder's location
// lies: front, back, left or right, each a quarter turn wide.
class EnodeFrontBackLeftRight : public Enode4V {
public:
    EnodeFrontBackLeftRight(FinderPtr first, FinderPtr second, std::array<ValuePtr, 4> operands)
        : Enode4V(std::move(operands)), first(std::move(first)), second(std::move(second)) {}
    float evaluate(const ScriptContext& c) override {
        enum { kFront, kBack, kLeft, kRight };
        static constexpr int kSideOfQuarter[4] = {kBack, kRight, kFront, kLeft};
        Placement a = locationOf(*first, c).first;
        Placement b = locationOf(*second, c).first;
        float ux = a.position[0] - b.position[0];
        float uz = a.position[2] - b.position[2];
        float length = std::sqrt(ux * ux + uz * uz);
        // At one place on the ground there is no side: take the front.
        if (!(length > 0.0f)) return operand(kFront, c);
        float angle = std::acos(std::clamp(ux / length, -1.0f, 1.0f));
        if (uz > 0.0f) angle = 2.0f * kPi - angle;
        float d = std::fmod(-b.orientation[1] - angle - kPi / 4.0f, 2.0f * kPi);
        if (d < 0.0f) d += 2.0f * kPi;
        if (!(d >= 0.0f && d < 2.0f * kPi)) d = 0.0f;  // an endless facing, or rounding onto 2π
        int quarter = std::clamp(int(d / (kPi / 2.0f)), 0, 3);
        return operand(kSideOfQuarter[quarter], c);
    }

private:
    FinderPtr first, second;
};

class EnodeTrunc : public Enode1V {
public:
    using Enode1V::Enode1V;
    float evaluate(const ScriptContext& c) override { return std::trunc(operand(0, c)); }
};

class EnodeNegate : public Enode1V {
public:
    using Enode1V::Enode1V;
    float evaluate(const ScriptContext& c) override { return -operand(0, c); }
};

// Positive halves round up; negative values are truncated.
class EnodeRound : public Enode1V {
public:
    using Enode1V::Enode1V;
    float evaluate(const ScriptContext& c) override {
        float a = operand(0, c);
        float t = std::trunc(a);
        return a - t >= 0.5f ? t + 1.0f : t;
    }
};

// ---- The node table ----

using NodeMaker = ValuePtr (*)(std::array<ValuePtr, 4>& operands);

template <class Node, int N>
ValuePtr makeNode(std::array<ValuePtr, 4>& operands) {
    std::array<ValuePtr, N> own;
    for (int i = 0; i < N; ++i) own[size_t(i)] = std::move(operands[size_t(i)]);
    return std::make_unique<Node>(std::move(own));
}

struct NodeKeyword {
    const char* keyword;
    int operandCount;
    NodeMaker make;  // null for FRONT_BACK_LEFT_RIGHT, which also reads finders
};

const NodeKeyword kNodeKeywords[] = {
    {"ADDITION", 2, makeNode<EnodeAddition, 2>},
    {"SUBTRACTION", 2, makeNode<EnodeSubtraction, 2>},
    {"MULTIPLICATION", 2, makeNode<EnodeMultiplication, 2>},
    {"DIVISION", 2, makeNode<EnodeDivision, 2>},
    {"ABSOLUTE_VALUE", 1, makeNode<EnodeAbsoluteValue, 1>},
    {"MAX", 2, makeNode<EnodeMax, 2>},
    {"MIN", 2, makeNode<EnodeMin, 2>},
    {"AND", 2, makeNode<EnodeAnd, 2>},
    {"OR", 2, makeNode<EnodeOr, 2>},
    {"NOT", 1, makeNode<EnodeNot, 1>},
    {"IS_ZERO", 1, makeNode<EnodeIsZero, 1>},
    {"IS_POSITIVE", 1, makeNode<EnodeIsPositive, 1>},
    {"IS_NEGATIVE", 1, makeNode<EnodeIsNegative, 1>},
    {"EQUALS", 2, makeNode<EnodeEquals, 2>},
    {"LESS_THAN", 2, makeNode<EnodeLessThan, 2>},
    {"LESS_THAN_OR_EQUAL_TO", 2, makeNode<EnodeLessThanOrEqualTo, 2>},
    {"GREATER_THAN", 2, makeNode<EnodeGreaterThan, 2>},
    {"GREATER_THAN_OR_EQUAL_TO", 2, makeNode<EnodeGreaterThanOrEqualTo, 2>},
    {"RANDOM_UP_TO", 1, makeNode<EnodeRandomUpTo, 1>},
    {"RANDOM_INTEGER", 2, makeNode<EnodeRandomInteger, 2>},
    {"RANDOM_RANGE", 2, makeNode<EnodeRandomRange, 2>},
    {"IF_THEN_ELSE", 3, makeNode<EnodeIfThenElse, 3>},
    {"IS_BETWEEN", 3, makeNode<EnodeIsBetween, 3>},
    {"FRONT_BACK_LEFT_RIGHT", 4, nullptr},
    {"TRUNC", 1, makeNode<EnodeTrunc, 1>},
    {"NEGATE", 1, makeNode<EnodeNegate, 1>},
    {"ROUND", 1, makeNode<EnodeRound, 1>},
};
static_assert(std::size(kNodeKeywords) == 27);

int findNodeKeyword(const char* word) {
    static const RowKeywords table(kNodeKeywords);
    return table.find(word);
}

}  // namespace

ValuePtr readEquationNode(ScriptLines& lines) {
    if (lines.atBlockEnd()) return nullptr;
    ReadNesting nesting;
    TextLine& line = lines.next();
    if (std::strcmp(line.words[0], "END_EQUATION") == 0) {
        lines.markBlockEnd();
        return nullptr;
    }
    if (line.count == 1) FatalError("You need to put something after ENODE!");
    // The first word is not looked at; by convention it is ENODE.
    int node = findNodeKeyword(line.words[1]);
    if (node < 0) {
        WordCursor words(line.words, line.count, 1);
        return readValue(words);
    }
    const NodeKeyword& keyword = kNodeKeywords[node];
    FinderPtr first, second;
    if (!keyword.make) {
        WordCursor words(line.words, line.count, 2);
        first = readFinder(words);
        second = readFinder(words);
    }
    // The operand lines follow, each with its own operands after it; the line buffer is reused.
    std::array<ValuePtr, 4> operands;
    for (int i = 0; i < keyword.operandCount; ++i) operands[size_t(i)] = readEquationNode(lines);
    if (keyword.make) return keyword.make(operands);
    return std::make_unique<EnodeFrontBackLeftRight>(std::move(first), std::move(second), std::move(operands));
}
