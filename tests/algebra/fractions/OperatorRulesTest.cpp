// The operator typed after a finished number: the rules of its source column.
#include <gtest/gtest.h>

#include "algebra/fractions/steps/OperatorRules.h"

namespace nb::alg::fractions {
namespace {

ExpLabel teal(const char* t) { return {t, Mark::Teal}; }
ExpLabel fuchsia(const char* t) { return {t, Mark::Fuchsia}; }

TEST(OperatorRules, OwnNextAndLaterColumns) {
    struct Case {
        const char* name;
        OperatorView v;
        bool movesOn, refused, focusBack;
        const char* rule;
    };
    auto view = [](int k, int j, bool right) {
        OperatorView v;
        v.k = k;
        v.j = j;
        v.right = right;
        return v;
    };
    OperatorView copy = view(2, 2, true);
    OperatorView wrongCopy = copy;
    wrongCopy.right = false;
    // A wrong operator under a fuchsia curly exponent: O1 refuses once, O3 never judges it.
    OperatorView fuchsiaCurly = wrongCopy;
    fuchsiaCurly.aG = fuchsia("2");
    // The red pair's round group closes after k + 1 with a teal exponent: the
    // exponent must already stand after cell k in row B.
    OperatorView pair = view(2, 3, true);
    pair.aT = teal("2");
    pair.pairRed = true;
    OperatorView pairCopied = pair;
    pairCopied.bTk = "2";
    // A run over four columns; a later column.
    OperatorView run = view(2, 5, true);
    // A fuchsia square exponent in the own column, a teal round one beside it:
    // the right operator moves on once row B leaves the square exponent empty.
    OperatorView square = view(5, 5, true);
    square.aT = teal("3");
    square.aQ = fuchsia("2");
    square.bTk = "3";
    // A red pair's result closing both a square and a curly group: the
    // square exponent copied lets the operator on (N8), the curly one
    // missing refuses it (N9), and the refusal is the whole answer.
    OperatorView squareThenCurly = view(1, 2, true);
    squareThenCurly.pairRed = true;
    squareThenCurly.aQ = teal("1");
    squareThenCurly.aG = teal("2");
    squareThenCurly.bQk = "1";
    const Case cases[] = {
        {"pair, curly exponent missing after the square one", squareThenCurly, false, true, true, "N9"},
        {"copy, right operator", copy, true, false, false, "O1"},
        {"copy, wrong operator", wrongCopy, false, true, false, "O1"},
        {"fuchsia curly, wrong operator", fuchsiaCurly, false, true, false, "O1"},
        {"pair, exponent missing", pair, false, true, true, "N6"},
        {"pair, exponent copied", pairCopied, true, false, false, "N6"},
        {"run to a later column", run, true, false, false, "L1"},
        {"fuchsia square in its own column", square, true, false, false, "O6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OperatorDecision d = judgeOperator(c.v);
        EXPECT_EQ(d.movesOn, c.movesOn);
        EXPECT_EQ(d.refused, c.refused);
        EXPECT_EQ(d.focusBack, c.focusBack);
        EXPECT_EQ(d.rule, c.rule);
    }
}

}  // namespace
}  // namespace nb::alg::fractions
