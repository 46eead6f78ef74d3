// Opening brackets in front of a copied cell or a run: the decision table.
#include <gtest/gtest.h>

#include <span>

#include "algebra/fractions/steps/Members.h"
#include "algebra/fractions/steps/OpeningBrackets.h"

namespace nb::alg::fractions {
namespace {

constexpr std::uint8_t C = kCurlyBit, S = kSquareBit, R = kRoundBit;

OpeningSituation under(std::uint8_t frontA, std::uint8_t frontB) {
    OpeningSituation s;
    s.frontA = frontA;
    s.frontB = frontB;
    return s;
}
OpeningSituation copyUnder(std::uint8_t frontA, std::uint8_t frontB) {
    OpeningSituation s = under(frontA, frontB);
    s.copied = s.tealOp = true;
    return s;
}
OpeningSituation runUnder(std::uint8_t frontA, std::uint8_t frontB, bool negative = false) {
    OpeningSituation s = under(frontA, frontB);
    s.blueOp = true;
    s.resultNegative = negative;
    return s;
}

// One key in one situation and what the table decides.
struct Case {
    const char* name;
    OpeningSituation s;
    char32_t key;
    std::optional<Kind> write;
    bool swallow;
    const char* message;
    int emptyCell;
};
void expectDecisions(std::span<const Case> cases, OpeningDecision (*decide)(const OpeningSituation&, char32_t)) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpeningDecision d = decide(c.s, c.key);
        EXPECT_EQ(d.write, c.write);
        EXPECT_EQ(d.swallow, c.swallow);
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.emptyCell, c.emptyCell);
    }
}
OpeningDecision copyOrRun(const OpeningSituation& s, char32_t key) { return decideOpening(s, key, false); }

TEST(OpeningBrackets, Table) {
    OpeningSituation runWithFraction = runUnder(R, 0);
    runWithFraction.sumHasFraction = true;
    OpeningSituation pairElsewhere = runUnder(0, 0);
    pairElsewhere.redPairMarked = true;
    const Case cases[] = {
        // A copy under "{[(": outermost first, each refusal empties the next cell.
        {"copy: ( first", copyUnder(C | S | R, 0), U'(', std::nullopt, true, "Apri graffa ", 2},
        {"copy: ( after {", copyUnder(C | S | R, C), U'(', std::nullopt, true, "Apriquadra ", 2},
        {"copy: ( after {[", copyUnder(C | S | R, C | S), U'(', Round, true, "", 0},
        {"copy: { goes on", copyUnder(C | S | R, 0), U'{', Curly, false, "", 0},
        {"copy: digit before all three", copyUnder(C | S | R, C | S), U'3', std::nullopt, true, "Parentesi errate ", 0},
        {"copy: digit after all three", copyUnder(C | S | R, C | S | R), U'3', std::nullopt, false, "", 0},
        // A run under "{[(" whose round group has no exponent: "(" goes with the run.
        {"run: ( after {[", runUnder(C | S | R, C | S), U'(', std::nullopt, true, "No, senzatonda ", 1},
        {"run: digit after {[", runUnder(C | S | R, C | S), U'3', std::nullopt, false, "", 0},
        // "{(" and "[(" are one rule list with the outer bracket swapped.
        {"run {(: negative, ( after {", runUnder(C | R, C, true), U'(', Round, true, "", 0},
        {"run [(: negative, ( after [", runUnder(S | R, S, true), U'(', Round, true, "", 0},
        {"run [(: { refused", runUnder(S | R, 0), U'{', std::nullopt, true, "No, senza graffa ", 0},
        {"run {(: [ refused", runUnder(C | R, 0), U'[', std::nullopt, true, "No, senzaquadra ", 0},
        // "{" alone before a negative run: anything but "{" asks for it and empties the cell.
        {"run {: negative, digit", runUnder(C, 0, true), U'5', std::nullopt, true, "Apri graffa ", 1},
        {"run {: negative, {", runUnder(C, 0, true), U'{', Curly, false, "", 0},
        // "(" alone before a run: a positive result without a group power
        // drops it, with a fraction term as without.
        {"run (: fraction term", runWithFraction, U'(', std::nullopt, true, "No, senzatonda ", 0},
        {"run (: negative", runUnder(R, 0, true), U'(', Round, false, "", 0},
        // No bracket in front: brackets are refused; nothing is judged while a pair is marked.
        {"bare: (", runUnder(0, 0), U'(', std::nullopt, true, "No, senzatonda ", 0},
        {"bare, pair marked", pairElsewhere, U'(', std::nullopt, false, "", 0},
    };
    expectDecisions(cases, copyOrRun);
}


// A group enclosing a marked pair and more: its openers before the first digit.
TEST(OpeningBrackets, EnclosingAPair) {
    struct Case {
        const char* name;
        std::uint8_t frontA, frontB;
        char32_t key;
        const char* message;
        bool swallow;
        std::optional<Kind> write;
    };
    const Case cases[] = {
        {"{[( with ( typed", C | S | R, R, U'4', "Apri graffa equadra ", true, std::nullopt},
        {"{[( with [ typed", C | S | R, S, U'4', "Apri graffa etonda ", true, std::nullopt},
        {"{[( complete", C | S | R, C | S | R, U'4', "", false, std::nullopt},
        {"{( with {[", C | R, C | S, U'4', "", true, std::nullopt},
        {"{ with {[: said, the digit goes on", C, C | S, U'4', "No, senzaquadra ", false, std::nullopt},
        {"( with nothing", R, 0, U'4', "Apritonda ", true, std::nullopt},
        // A sign meets the openers under "{(" only; elsewhere the sign rules judge it.
        {"( with nothing: a sign goes on", R, 0, U'-', "", false, std::nullopt},
        {"{[( with [: a sign goes on", C | S | R, S, U'+', "", false, std::nullopt},
        {"{( with nothing: a sign", C | R, 0, U'-', "Apri graffa etonda ", true, std::nullopt},
        {"{( with {: a sign", C | R, C, U'+', "Apritonda ", true, std::nullopt},
        {"{( refuses [", C | R, 0, U'[', "No, senzaquadra ", true, std::nullopt},
        {"{( writes (", C | R, C, U'(', "", true, Round},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnclosingDecision d =
            decideEnclosing(c.frontA, c.frontB, 0, false, false, c.key, Member::signStartsEnclosingCheck(c.frontA));
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.swallow, c.swallow);
        EXPECT_EQ(d.write, c.write);
    }
    // Cell k alone in all three groups, no exponent: they go away with the
    // pair, and the first digit asks for none of them.
    const EnclosingDecision lone = decideEnclosing(C | S | R, 0, C | S | R, false, false, U'4');
    EXPECT_TRUE(lone.dissolved);
    EXPECT_EQ(lone.message, "");
    EXPECT_FALSE(lone.swallow);
    EXPECT_EQ(decideEnclosing(C | S | R, 0, C | S | R, false, false, U'(').message, "No, senzatonda ");
    // Where a sign does not start the check (every pattern but "{("), it
    // passes and the first digit is judged.
    EXPECT_EQ(decideEnclosing(S, 0, 0, false, true, U'-', false).message, "");
    EXPECT_EQ(decideEnclosing(S, 0, 0, false, true, U'6', false).message, "Apriquadra ");
}


// The group of the marked operation itself: its innermost bracket closes
// after cell k + 1.
TEST(OpeningBrackets, OwnGroup) {
    auto pair = [](std::uint8_t frontA, std::uint8_t frontB, bool roundPower) {
        OpeningSituation s = under(frontA, frontB);
        s.closesAfterNext = frontA & kRoundBit ? kRoundBit : frontA & kSquareBit ? kSquareBit : kCurlyBit;
        s.groupPower.round = roundPower;
        s.groupPower.square = roundPower;
        return s;
    };
    OpeningSituation tealCopy = pair(C | S | R, C | S, false);
    tealCopy.tealOp = true;
    tealCopy.copied = true;
    OpeningSituation tealCurlyRound = pair(C | R, 0, false);
    tealCurlyRound.tealOp = true;
    const Case cases[] = {
        {"{[(: { written, goes on", pair(C | S | R, 0, false), U'{', Curly, false, "", 0},
        {"{[(: [ after {", pair(C | S | R, C, false), U'[', Square, true, "", 0},
        {"{[(: ( goes with the pair", pair(C | S | R, C | S, false), U'(', std::nullopt, true, "No, senzatonda ", 1},
        {"{[(: digit after {[", pair(C | S | R, C | S, false), U'4', std::nullopt, false, "", 0},
        {"{[( with a round exponent: ( kept", pair(C | S | R, C | S, true), U'(', Round, true, "", 0},
        {"{[( with a round exponent: digit after {[", pair(C | S | R, C | S, true), U'4', std::nullopt, true,
         "Parentesi errate ", 0},
        {"copy under {[(: digit after {[", tealCopy, U'4', std::nullopt, true, "Parentesi errate ", 0},
        {"copy under {(: ( first", tealCurlyRound, U'(', std::nullopt, true, "Apri graffa ", 2},
        {"{[ with a square exponent: one refusal", pair(C | S, 0, true), U'4', std::nullopt, true,
         "Parentesi errate ", 0},
    };
    expectDecisions(cases, decideOwnGroup);
}


// In front of a power to compute.
TEST(OpeningBrackets, BeforeAPower) {
    auto power = [](std::uint8_t frontA, std::uint8_t frontB, std::uint8_t closes, bool negative) {
        OpeningSituation s = under(frontA, frontB);
        s.closesAfterK = closes;
        s.powerNegative = negative;
        return s;
    };
    // {[(2^3)]}: the number carries the power; the round bracket goes, the
    // outer ones stay, "{" first.
    OpeningSituation inner = power(C | S | R, 0, R, false);
    inner.number = {true, true};
    EXPECT_EQ(decidePowerOpening(inner, U'[').message, "Apri graffa ");
    inner.frontB = C | S;
    EXPECT_EQ(decidePowerOpening(inner, U'(').message, "No, senzatonda ");
    EXPECT_EQ(decidePowerOpening(inner, U'8').message, "");
    // {[(2)]}^3: the curly group carries the power and holds nothing else:
    // all three go with it, the value is typed bare.
    OpeningSituation curly = power(C | S | R, 0, C | S | R, false);
    curly.curly = {true, true};
    EXPECT_EQ(decidePowerOpening(curly, U'{').message, "No, senza graffa ");
    EXPECT_EQ(decidePowerOpening(curly, U'[').message, "No, senzaquadra ");
    EXPECT_EQ(decidePowerOpening(curly, U'8').message, "");
    // (-2)^3 alone: the round bracket stays, "-" first is refused.
    OpeningSituation neg = power(R, 0, R, true);
    neg.round = {true, true};
    EXPECT_EQ(decidePowerOpening(neg, U'-').message, "No, ");
    EXPECT_EQ(decidePowerOpening(neg, U'(').write, Round);
}


// Cell 1's own rows, each beside what cells 2-12 decide in the same place.
TEST(OpeningBrackets, CellOneOwnRows) {
    auto power = [](std::uint8_t frontA, std::uint8_t closes, bool negative) {
        OpeningSituation s = under(frontA, 0);
        s.closesAfterK = closes;
        s.powerNegative = negative;
        return s;
    };
    OpeningSituation square = power(S, 0, false);  // [2^3+1]
    square.number = {true, true};
    OpeningSituation squarePower = power(S, S, false);  // [2]^3
    squarePower.square = {true, true};
    OpeningSituation squareNegative = power(S, 0, true);  // [(-2)^3+1]
    squareNegative.number = {true, true};
    OpeningSituation roundPower = power(R, R, false);  // (2)^3
    roundPower.round = {true, true};
    OpeningSituation roundNegative = power(R, R, true);  // (-2)^3
    roundNegative.round = {true, true};
    OpeningSituation roundKept = power(R, R, false);  // (2^3)^2: the bracket keeps its own exponent
    roundKept.number = {true, true};
    roundKept.round = {true, false};
    OpeningSituation fractionRun = runUnder(R, 0);  // (1/2+1/3+1/4)*2
    fractionRun.sumHasFraction = true;
    OpeningSituation blueCopy = runUnder(R, 0);
    blueCopy.copied = true;
    struct Row {
        const char* name;
        OpeningSituation s;
        bool power;
        char32_t key;
        const char* cellOne;  // the message, "+" written, "" nothing
        const char* family;
    };
    const Row rows[] = {
        {"power under [: digit", square, true, U'8', "", "Parentesi errate "},
        {"power under [: [", square, true, U'[', "+", "+"},
        {"power under [: {", square, true, U'{', "No, senza graffa ", "No, senza graffa "},
        {"power under [, negative: -", squareNegative, true, U'-', "", "No, "},
        {"power of [2]: [", squarePower, true, U'[', "No, senzaquadra ", "Parentesi errate "},
        {"power of (2): (", roundPower, true, U'(', "No, senzatonda ", "Parentesi errate "},
        {"power of (-2): ( kept", roundNegative, true, U'(', "+", "+"},
        {"power of (2^3)^2: ( kept", roundKept, true, U'(', "+", "+"},
        {"run with a fraction under (: (", fractionRun, false, U'(', "No, senzatonda ", "No, senzatonda "},
        {"run under (: (", runUnder(R, 0), false, U'(', "No, senzatonda ", "No, senzatonda "},
        {"copy under ( with a blue operator: (", blueCopy, false, U'(', "+", "No, senzatonda "},
        {"run under (, negative: (", runUnder(R, 0, true), false, U'(', "+", "+"},
    };
    auto outcome = [](const OpeningDecision& d) {
        return d.message.empty() ? std::string(d.write ? "+" : "") : std::string(d.message);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpeningSituation edge = r.s;
        edge.leftEdge = true;
        auto decide = [&](const OpeningSituation& s) {
            return r.power ? decidePowerOpening(s, r.key) : decideOpening(s, r.key, false);
        };
        EXPECT_EQ(outcome(decide(edge)), r.cellOne);
        EXPECT_EQ(outcome(decide(r.s)), r.family);
    }
}

}  // namespace
}  // namespace nb::alg::fractions
