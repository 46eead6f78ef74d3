#pragma once
// The step-row checker of the integer tutor, written once for every cell of
// every step row.
//
// keyPress(row, k, key) is the key handler of cell k: it sees each key before
// the cell does, may turn a key-map letter into its symbol, writes brackets and
// operators into the row's labels, refuses wrong keys with a spoken message and
// an error, and drops every key but a digit or Backspace (key := 0).
// change(row, k) is the value check, run after every change of the cell's text:
// a copy of the teal number above, the result of the red pair, or the sum of the
// blue run that starts in this column. In a chain of red pairs (2*3*4) only the
// first pair is worked in a step; the later numbers of the chain are copied.
//
// The rules run in a fixed order over one context; what differs between cells is
// taken from memberFor() (Members.cpp), the opening-bracket cases from the
// decision table (BracketCases.cpp).
#include <optional>

#include "algebra/integers/Rows.h"
#include "algebra/integers/steps/Members.h"
#include "algebra/integers/steps/StepHost.h"

namespace nb::alg::integers {

// What a column of a marked row stands for in the next step; shared by the
// checker and the loading check, so that both work the same steps.
bool workedPairAt(const Row& above, int column);  // the first pair of a red chain starts here
bool copiedAt(const Row& above, int column);      // the number goes into the step unchanged
bool runStartsAt(const Row& above, int column);   // a blue run of sums starts here
std::optional<int> runEnd(const Row& above, int column);  // the run's last column
// Whether a closing bracket of this kind is due after a number typed under
// `above`: a copy (`next` null) or the result of the pair `above`, `next`.
// `typed` is the cell typed, whose opening brackets tell what the step kept.
bool closingDue(const Cell& above, const Cell* next, const Cell& typed, Kind kind);

class StepChecker {
public:
    StepChecker(Table& table, StepValues& values, StepHost& host) : t_(table), v_(values), host_(host) {}

    void keyPress(char row, int k, char32_t& key);
    void change(char row, int k);

    // Row routines of a step row, also used by the window.
    void writeRowToWorksheet(char row);
    void loadRowFromWorksheet(char row);
    void scanBrackets(char row);

private:
    struct KeyCtx;
    using Rule = void (StepChecker::*)(KeyCtx&);

    // Key-handler rules, in the order they run.
    void sourceColumnOfCopy(KeyCtx& c);
    void openingBrackets(KeyCtx& c);
    void closingAfterPair(KeyCtx& c);
    void closingAfterCopy(KeyCtx& c);
    void closingAfterRun(KeyCtx& c);
    void closingOfFirstCell(KeyCtx& c);
    void operatorRule(KeyCtx& c);
    void equalsRule(KeyCtx& c);
    void endOfExpression(KeyCtx& c);
    void spaceRule(KeyCtx& c);
    void keyFilter(KeyCtx& c);
    void backspaceCleanUp(KeyCtx& c);
    void bracketState(KeyCtx& c);

    // Shared pieces.
    void refuse(const std::string& key, ErrorKind kind);
    void setSourceColumn(int column);
    void closingBrackets(KeyCtx& c, bool afterPair);
    bool checkClosingBracket(const Member& m, bool squarePressed, bool curlyPressed);
    bool copyEqualsFromAbove(const Member& m);
    void completeRow(const Member& m);

    // Value check pieces.
    void pairBranch(const Member& m);
    void runBranch(const Member& m);
    void copyBranch(const Member& m);
    enum class Branch { Pair, Run };
    void digitByDigit(const Member& m, Branch b);

    Table& t_;
    StepValues& v_;
    StepHost& host_;
};

}  // namespace nb::alg::integers
