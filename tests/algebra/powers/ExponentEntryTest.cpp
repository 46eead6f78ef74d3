// What row A's direct entry does alike in the power and the fraction tutor:
// the brackets open after a cell, and Backspace over brackets and operators.
#include "algebra/powers/ExponentEntry.h"

#include <gtest/gtest.h>

#include <vector>

#include "RowText.h"
#include "algebra/common/RowAEntry.h"

namespace nb::alg::powers {
namespace {

using test::rowOf;

TEST(ExponentEntry, BracketsOpenAfterACell) {
    const OpenFlags all{true, true, true}, curlySquare{true, true, false}, curly{true, false, false}, none{};
    const OpenFlags round{false, false, true}, square{false, true, false};
    struct Case {
        const char* row;
        std::vector<OpenFlags> after;  // after cells 1, 2, ...
    } cases[] = {
        {"{[(1+2)*3]-4}+5=", {all, curlySquare, curly, none, none}},
        // kind by kind, the last label of the kind tells (row A opens no
        // bracket inside one of its own kind)
        {"(1+(2)+3)=", {round, none, none}},
        {"[1+{[2+3]}+4]=", {square, curlySquare, none, none}},
    };
    for (const Case& c : cases) {
        const Row a = rowOf(c.row);
        for (int k = 1; k <= static_cast<int>(c.after.size()); ++k) {
            const OpenFlags f = openFlagsAfter(a, k);
            const OpenFlags& want = c.after[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(f.round, want.round) << c.row << " cell " << k;
            EXPECT_EQ(f.square, want.square) << c.row << " cell " << k;
            EXPECT_EQ(f.curly, want.curly) << c.row << " cell " << k;
        }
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
