#pragma once
// The signed grid's step row: row B of 12 cells under row A, numbers with a
// sign. One checker for every cell; cell 1 ends the expression, cell 12 takes
// no operator.
//
// keyPress(k, key) runs, in this order: the head (what the cell must hold: a
// copy, the pair's result, the run's sum, and whether it is negative; a "+"
// where the number begins is judged there, for every cell), the
// opening-bracket tables and the closing-bracket rules (SignedCases.h), the
// operator, "=" (the end of a step, or in cell 1 of the expression), the
// space, digits and signs, Backspace and the bracket scan. What a cell does
// otherwise than the others is its member's data (signedMember).
// change(k) is the value check, one character at a time: the shared digit
// and copy checks for numbers of four characters with a sign.
#include <optional>

#include "algebra/common/steps/StepChecker.h"
#include "algebra/signed/SignedRows.h"

namespace nb::alg::sgn {

class SignedStepChecker {
public:
    SignedStepChecker(GridState& grid, alg::StepHost& host) : g_(grid), host_(host) {}

    void keyPress(int k, char32_t& key);
    void change(int k);

private:
    struct Ctx;
    void head(Ctx& c);
    void plusFirst(Ctx& c);
    void operatorKey(Ctx& c);
    void equalsKey(Ctx& c);
    void digitsAndSigns(Ctx& c);
    void refuse(const std::string& key, alg::ErrorKind kind);
    void writeRowB();
    void setSourceColumn(int column);

    GridState& g_;
    alg::StepHost& host_;
    bool judgingAgain_ = false;
};

}  // namespace nb::alg::sgn
