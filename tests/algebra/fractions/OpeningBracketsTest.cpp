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
    std::optional<Kind> close = std::nullopt;
    bool counted = true;
    ErrorKind kind = ErrorKind::Brackets;
};
void expectDecisions(std::span<const Case> cases, OpeningDecision (*decide)(const OpeningSituation&, char32_t)) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpeningDecision d = decide(c.s, c.key);
        EXPECT_EQ(d.write, c.write);
        EXPECT_EQ(d.swallow, c.swallow);
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.emptyCell, c.emptyCell);
        EXPECT_EQ(d.close, c.close);
        if (!d.message.empty()) {
            EXPECT_EQ(d.counted, c.counted);
            EXPECT_EQ(d.kind, c.kind);
        }
    }
}
OpeningDecision copyOrRun(const OpeningSituation& s, char32_t key) { return decideOpening(s, key, false); }

TEST(OpeningBrackets, Table) {
    OpeningSituation runWithFraction = runUnder(R, 0);
    runWithFraction.sumHasFraction = true;
    OpeningSituation pairElsewhere = runUnder(0, 0);
    pairElsewhere.redPairMarked = true;
    OpeningSituation cellOneNegative = runUnder(0, 0, true);
    cellOneNegative.leftEdge = true;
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
        // ... but a negative run after an operator takes its own "(", and its sign after it.
        {"bare, negative run: (", runUnder(0, 0, true), U'(', Round, true, "", 0},
        {"bare, negative run: - after (", runUnder(0, R, true), U'-', std::nullopt, false, "", 0},
        {"bare, negative run at the row's start: (", cellOneNegative, U'(', std::nullopt, true, "No, senzatonda ", 0},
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
    // the value keeps "{" alone, asked for first; "[" and "(" go.
    OpeningSituation curly = power(C | S | R, 0, C | S | R, false);
    curly.curly = {true, true};
    curly.groupPowerCell = true;
    EXPECT_EQ(decidePowerOpening(curly, U'{').write, Curly);
    EXPECT_EQ(decidePowerOpening(curly, U'[').message, "Apri graffa ");
    EXPECT_EQ(decidePowerOpening(curly, U'8').message, "Apri graffa ");
    curly.frontB = C;
    EXPECT_EQ(decidePowerOpening(curly, U'[').message, "No, senzaquadra ");
    EXPECT_EQ(decidePowerOpening(curly, U'8').message, "");
    // (-2)^3 alone: the round bracket stays, "-" first is refused.
    OpeningSituation neg = power(R, 0, R, true);
    neg.round = {true, true};
    EXPECT_EQ(decidePowerOpening(neg, U'-').message, "No, ");
    EXPECT_EQ(decidePowerOpening(neg, U'(').write, Round);
}

// A power group: a number alone in "{[(" ... ")]}" with an exponent. Every
// row below is decided by the group's own block; the rows for the other
// fronts would copy "{" and "[" round any power, ask for them before every
// digit, write no closer and say nothing after a negative value.
TEST(OpeningBrackets, PowerGroup) {
    // The exponents N (the number's), T, Q, G (the round, square, curly
    // group's): 'f' computed here (fuchsia), 't' to copy (teal), '-' none.
    auto group = [](const char* exps, std::uint8_t frontB, bool negative = false) {
        OpeningSituation s = under(C | S | R, frontB);
        s.closesAfterK = C | S | R;
        s.groupPowerCell = true;
        s.powerNegative = negative;
        OpeningSituation::Exponent* e[] = {&s.number, &s.round, &s.square, &s.curly};
        for (int i = 0; i < 4; ++i) *e[i] = {exps[i] != '-', exps[i] == 'f'};
        return s;
    };
    // The value typed (and accepted), with closers `closeB` and the exponents copied or not.
    auto typed = [&](const char* exps, std::uint8_t frontB, std::uint8_t closeB, bool copied = true,
                     bool negative = false) {
        OpeningSituation s = group(exps, frontB, negative);
        s.typed = s.accepted = true;
        s.closeB = closeB;
        s.roundExpCopied = s.squareExpCopied = copied;
        return s;
    };
    OpeningSituation notYet = typed("ft--", C | S | R, R);
    notYet.accepted = false;
    // What one key does: passes on, writes an opener or a closer, is refused
    // (counted as a bracket or copy error) or only said.
    auto passes = [](const char* n, OpeningSituation s, char32_t key) { return Case{n, s, key, {}, false, "", 0}; };
    auto opens = [](const char* n, OpeningSituation s, char32_t key, Kind k) { return Case{n, s, key, k, true, "", 0}; };
    auto closes = [](const char* n, OpeningSituation s, char32_t key, Kind k) {
        return Case{n, s, key, {}, true, "", 0, k};
    };
    auto refused = [](const char* n, OpeningSituation s, char32_t key, const char* m,
                      ErrorKind kind = ErrorKind::Brackets) { return Case{n, s, key, {}, true, m, 0, {}, true, kind}; };
    auto said = [](const char* n, OpeningSituation s, char32_t key, const char* m) {
        return Case{n, s, key, {}, true, m, 0, {}, false};
    };
    const Case rows[] = {
        // {[(2^2)]}: the value is written bare; a bracket is said, not counted.
        said("N: {", group("f---", 0), U'{', "No, senza parentesi "),
        said("N: )", group("f---", 0), U')', "No, senza parentesi "),
        passes("N: digit", group("f---", 0), U'4'),
        // {[(-2^3)]}: "(" first, ")" after the value, both reminders not counted.
        said("N negative: - first", group("f---", 0, true), U'-', "Apritonda "),
        opens("N negative: (", group("f---", 0, true), U'(', Round),
        passes("N negative: - after (", group("f---", R, true), U'-'),
        said("N negative: + after the value", typed("f---", R, 0, true, true), U'+', "No, chiuditonda "),
        closes("N negative: )", typed("f---", R, 0, true, true), U')', Round),
        // {[(2^2)^3]}: all three stay, outermost first; the digit asks for each.
        refused("NT: ( first", group("ft--", 0), U'(', "Apri graffa "),
        refused("NT: ( after {", group("ft--", C), U'(', "Apriquadra "),
        opens("NT: ( after {[", group("ft--", C | S), U'(', Round),
        refused("NT: digit after {[", group("ft--", C | S), U'4', "Apritonda "),
        passes("NT: digit after {[(", group("ft--", C | S | R), U'4'),
        passes("NT: ) before the value is accepted", notYet, U')'),
        closes("NT: ) after the value", typed("ft--", C | S | R, 0), U')', Round),
        refused("NT: ] before the round exponent", typed("ft--", C | S | R, R, false), U']', "No, copiasopra ",
                ErrorKind::Copy),
        closes("NT: ] after it", typed("ft--", C | S | R, R), U']', Square),
        refused("NT: + before ] and }", typed("ft--", C | S | R, R), U'+', "Parentesi errate "),
        // {[(2)^3]}: "(" goes with the power, "{" and "[" stay.
        refused("T: (", group("-f--", C | S), U'(', "No, senzatonda "),
        refused("T: digit after {", group("-f--", C), U'8', "Apriquadra "),
        refused("T: )", typed("-f--", C | S, 0), U')', "No, senzatonda "),
        closes("T: ] after the value", typed("-f--", C | S, 0), U']', Square),
        // {[(2)]^3}: "[" carries the power and goes, "{" stays.
        refused("Q: [", group("--f-", C), U'[', "No, senzaquadra "),
        passes("Q: digit after {", group("--f-", C), U'8'),
        closes("Q: } after the value", typed("--f-", C, 0), U'}', Curly),
        // {[(2^2)]^3}: "(" goes; "}" waits for the square exponent.
        refused("NQ: (", group("f-t-", C | S), U'(', "No, senzatonda "),
        passes("NQ: digit after {[", group("f-t-", C | S), U'4'),
        refused("NQ: } before the square exponent", typed("f-t-", C | S, S, false), U'}', "No, copiasopra ",
                ErrorKind::Copy),
        passes("NQ: } before ]", typed("f-t-", C | S, 0), U'}'),
        // {[(2)]}^3: the value keeps "{" alone, asked for before any other key.
        opens("G: {", group("---f", 0), U'{', Curly),
        refused("G: digit first", group("---f", 0), U'8', "Apri graffa "),
        refused("G: [ first", group("---f", 0), U'[', "Apri graffa "),
        passes("G: Backspace", group("---f", 0), 8),
        refused("G: [ after {", group("---f", C), U'[', "No, senzaquadra "),
        refused("G: ( after {", group("---f", C), U'(', "No, senzatonda "),
        passes("G: digit after {", group("---f", C), U'8'),
        closes("G: } after the value", typed("---f", C, 0), U'}', Curly),
        // {[(-2)]}^3: the same round the negative value.
        refused("G negative: - first", group("---f", 0, true), U'-', "Apri graffa "),
        passes("G negative: - after {", group("---f", C, true), U'-'),
    };
    expectDecisions(rows, decidePowerOpening);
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
    OpeningSituation squarePowerNegative = power(S, S, true);  // [-2]^3
    squarePowerNegative.square = {true, true};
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
        {"power under [: digit before the [", square, true, U'8', "Parentesi errate ", "Parentesi errate "},
        {"power under [: [", square, true, U'[', "+", "+"},
        {"power under [: {", square, true, U'{', "No, senza graffa ", "No, senza graffa "},
        {"power under [, negative: - before the [", squareNegative, true, U'-', "No, ", "No, "},
        {"power of [2]: [", squarePower, true, U'[', "No, senzaquadra ", "Parentesi errate "},
        {"power of (2): (", roundPower, true, U'(', "No, senzatonda ", "Parentesi errate "},
        {"power of [-2]: [ kept", squarePowerNegative, true, U'[', "+", "+"},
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

// Cell 1, a negative result: its sign needs no bracket of its own, but an
// opener that stays must come before it (cells 2-12 guard the sign elsewhere,
// so their tables let it pass).
TEST(OpeningBrackets, CellOneSignAfterOpeners) {
    auto run = [](std::uint8_t frontA, std::uint8_t frontB, std::uint8_t closesAfterNext) {
        OpeningSituation s = runUnder(frontA, frontB, true);
        s.closesAfterNext = closesAfterNext;
        return s;
    };
    OpeningSituation typed = run(C | R, 0, R);  // the sign already stands
    typed.typed = true;
    OpeningSituation positive = run(C | R, 0, R);
    positive.resultNegative = false;
    struct Row {
        const char* name;
        OpeningSituation s;
        bool own;           // the group of the operation itself
        const char* cellOne;  // the message, "" the sign passes
        const char* family;
    };
    const Row rows[] = {
        {"{(2-3)+1: - before {", run(C | R, 0, R), true, "Parentesi errate ", ""},
        {"{(2-3)+1: - after {", run(C | R, C, R), true, "", ""},
        {"{[(2-3)+1]: - before {", run(C | S | R, 0, R), true, "Parentesi errate ", "Parentesi errate "},
        {"{[(2-3)+1]: - after { alone", run(C | S | R, C, R), true, "Parentesi errate ", "Parentesi errate "},
        {"{[(2-3)+1]: - after {[", run(C | S | R, C | S, R), true, "", ""},
        {"{[2-3]+1: - before {", run(C | S, 0, S), true, "Parentesi errate ", "Parentesi errate "},
        {"{[2-3-1]*2: - before {", run(C | S, 0, 0), false, "Parentesi errate ", ""},
        {"{[2-3-1]*2: - after {", run(C | S, C, 0), false, "", ""},
        {"{(2-3)+1: - after the number", typed, true, "", ""},
        {"{(3-2)+1, positive: -", positive, true, "Parentesi errate ", "Parentesi errate "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OpeningSituation edge = r.s;
        edge.leftEdge = true;
        auto said = [&](const OpeningSituation& s) {
            const OpeningDecision d = r.own ? decideOwnGroup(s, U'-') : decideOpening(s, U'-', false);
            EXPECT_EQ(d.swallow, !d.message.empty());
            EXPECT_FALSE(d.write);
            return std::string(d.message);
        };
        EXPECT_EQ(said(edge), r.cellOne);
        EXPECT_EQ(said(r.s), r.family);
    }
}

}  // namespace
}  // namespace nb::alg::fractions
