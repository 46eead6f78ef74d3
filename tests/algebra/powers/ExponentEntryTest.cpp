// What row A's direct entry does alike in the power and the fraction tutor:
// the brackets open after a cell, and Backspace over brackets and operators.
#include "algebra/powers/ExponentEntry.h"

#include <gtest/gtest.h>

#include "RowText.h"

namespace nb::alg::powers {
namespace {

using test::rowOf;

TEST(ExponentEntry, BracketsOpenAfterACell) {
    const Row a = rowOf("{[(1+2)*3]-4}+5=");
    const OpenFlags all{true, true, true}, curlySquare{true, true, false}, curly{true, false, false}, none{};
    const OpenFlags want[] = {all, curlySquare, curly, none, none};
    for (int k = 1; k <= 5; ++k) {
        const OpenFlags f = openAfter(a, k);
        EXPECT_EQ(f.round, want[k - 1].round) << k;
        EXPECT_EQ(f.square, want[k - 1].square) << k;
        EXPECT_EQ(f.curly, want[k - 1].curly) << k;
    }
}

TEST(ExponentEntry, Backspace) {
    struct Case {
        const char* row;
        int k;
        bool emptyNumber;  // cell k's number taken away first
        bool allOpeners;
        const char* after;
        bool spent;  // the key goes no further
        bool back;   // the focus goes back to cell k-1
    } cases[] = {
        // After a number: the last closer typed, with its exponent.
        {"1+{[(2)^3]}^2=", 2, false, false, "1+{[(2)^3]=", true, false},
        {"1+(2)^3=", 2, false, false, "1+(2=", true, false},
        // No closer: the key reaches the number.
        {"1+2^3=", 2, false, false, "1+2^3=", false, false},
        // In front of an empty number: the innermost opener, or all of them.
        {"1+{[(2=", 2, true, false, "1+{[=", false, false},
        {"1+{[(2=", 2, true, true, "1+=", false, false},
        {"1+{2=", 2, true, true, "1+=", false, false},
        // No opener: the operator of the cell before, and the focus goes back.
        {"1+2=", 2, true, false, "1=", false, true},
        {"1+2=", 2, true, true, "1=", false, true},
        {"1=", 1, true, false, "=", false, false},
    };
    for (const Case& c : cases) {
        Row a = rowOf(c.row);
        if (c.emptyNumber) a.cell(c.k).number.text.clear();
        char32_t key = U'\b';
        const bool back = eraseBracket(a, c.k, key, c.allOpeners);
        EXPECT_EQ(rowToString(a), c.after) << c.row << " cell " << c.k;
        EXPECT_EQ(key == 0, c.spent) << c.row;
        EXPECT_EQ(back, c.back) << c.row;
    }
}

}  // namespace
}  // namespace nb::alg::powers
