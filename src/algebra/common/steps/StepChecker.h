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
// decision table (BracketCases.cpp). The key handler and the row routines are in
// StepChecker.cpp, the bracket rules in StepBrackets.cpp, the value check in
// StepValueCheck.cpp, what a column of a marked row stands for in StepColumns.cpp.
#include <optional>
#include <span>
#include <string>

#include "algebra/common/Rows.h"
#include "algebra/common/steps/Members.h"
#include "algebra/common/steps/StepHost.h"

namespace nb::alg {

// "=" after the result typed in cell 1 of step row `row` under `above`: when the
// row above was one last operation (a single pair, or one run over the whole
// expression), the result becomes the expression's last worksheet line and is
// spoken ("Resultats ", "moins " for a negative one, the number), and the next
// expression is laid out or the task ends ("Fin "). A result that is not the
// value of the row above is refused by the step guard. Returns whether it ended.
bool endExpression(StepHost& host, StepValues& values, char row, const Row& above, const std::string& result);

// An operator key (or its letter, or "/") typed after the accepted number of
// step row X: written after the source column when that column lies within
// opFrom..opTo, and compared there with the row above: the focus moves past the
// operation, or "Non " takes it away again (a sign error). Returns whether the
// key was an operator that counted (the row is then to be written again).
bool typeOperator(StepHost& host, StepValues& values, Row& X, const Row& W, int opFrom, int opTo, char32_t& key,
                  bool hasNumber);
// "=" copied into step row X after the source column when the row above ends
// there: row A's "=" right after that column and no visible cell after it.
bool copyEqualsFromAbove(StepValues& values, Row& X, const Row& W);

// A refusal: the message shown and spoken, one error of its kind counted.
void refuseKey(StepHost& host, StepValues& values, const std::string& key, ErrorKind kind);
// The character just refused is erased by a Backspace the program sends.
void eraseRefused(StepHost& host, StepValues& values);
// Whether `key` is that Backspace arriving. Unlike the pupil's, it takes back
// only the refused character: not the operator or the brackets after the
// cell, and the focus stays. A key that is not Backspace finds none pending.
bool erasingBackspace(StepValues& values, char32_t key);
// What row W says about cell k of the step row below it (BracketCases.h).
CaseSituation caseSituation(const Row& W, int k, bool cellEmpty, bool redPairMarked);
// The opening-bracket cases of a member: every case whose conditions hold acts
// on the key in table order, copying a bracket into the cell, refusing it, or
// judging a digit by the brackets typed so far.
void applyBracketCases(std::span<const BracketCase> cases, const Member& m, const CaseSituation& st, Cell& cell,
                       char32_t& key, StepHost& host, StepValues& values);
// One case that applies, on the key: its bracket keys, then its digit test.
// `refused` says whether the key has already been refused by a bracket rule,
// which then says nothing more of it; returns it as the case leaves it.
bool applyBracketCase(const BracketCase& bc, const CaseSituation& st, Cell& cell, char32_t& key, StepHost& host,
                      StepValues& values, bool refused);
// Whether a closing bracket of this kind is due after the sum of a run typed
// in column `from` of step row X, the run ending in column `end` of row W and
// `open` the brackets open in X: one row W closes where the run ends, or one
// the sum kept in front of it that row W closes within the run (the square
// bracket of 10-{[(7)]-1}, whose round one goes with the run: 10-{[6]}).
bool runCloserDue(const Row& X, const Row& W, int from, int end, Kind kind, OpenFlags open);
// The "]" and "}" due after the sum typed in column `from` of step row X: those
// row W closes after the source column, and those the sum kept in front of it
// that row W closes within the run. Each is written into step row X when the
// key just typed is that bracket, else refused ("Close square ", "Close curly
// "). Only the key pressed counts. Returns ClosingBracketMissing.
bool checkClosingBracket(StepHost& host, StepValues& values, Row& X, const Row& W, int from, bool squarePressed,
                         bool curlyPressed);

// The value checks of a step cell, one character at a time, for numbers of at
// most `maxChars` characters (the integer rows hold three digits).
inline constexpr std::size_t kIntegerChars = 3;
// A copy of `above`: a one-character number is compared whole, a longer one
// character by character; a wrong character is refused and erased.
void checkCopy(StepHost& host, StepValues& values, Row& X, int k, const std::string& above, std::size_t maxChars);
// The typed number against values.expectedValue (a pair's result, `pair`, or a
// run's sum): each character at its place, the whole number at the expected
// length; a text longer than `maxChars` is replaced by the expected number.
// With `signs` the typed number may begin with "-" or "+".
void checkTypedValue(StepHost& host, StepValues& values, Row& X, int k, bool pair, std::size_t maxChars, bool signs);

// The data a tutor's step rows are checked by: its members and its bracket
// cases. The integer tutor's rows are the default.
struct StepFamily {
    Member (*member)(char row, int k) = memberFor;
    std::span<const BracketCase> (*cases)() = familyCases;
};
// What a column of a marked row stands for in the next step; shared by the
// checker and the loading check, so that both work the same steps.
bool workedPairAt(const Row& above, int column);  // the first pair of a red chain starts here
bool copiedAt(const Row& above, int column);      // the number goes into the step unchanged
bool runStartsAt(const Row& above, int column);   // a blue run of sums starts here
// A later number of a run that starts before it: the step leaves its column empty.
bool laterInARun(const Row& above, int column);
std::optional<int> runEnd(const Row& above, int column);  // the run's last column
// Whether column k of a step under `above` takes a number of its own: a pair's
// result, a run's sum or a copy. The columns a pair or a run stands for after
// its first are left empty by the step.
bool takesNumber(const Row& above, int column);
// Whether a copy typed into column k of step row X would leave a gap: k holds
// a later number of a red chain, and a column of the chain before it that
// takes a number (the first pair's result, a number copied before it) is
// still empty in X. The chain's result is written in its first column first;
// a copy past it on its own would give a row that reads as the whole chain
// worked at once (12 under (8)*(18):12).
bool copyLeavesAGap(const Row& above, const Row& X, int k);
// A character typed into a column the step leaves empty is refused as a copy
// fault and erased at once, so that the row keeps only what the step asks for
// and the pupil's Backspace never has to reach past it.
void refuseInEmptyColumn(StepHost& host, StepValues& values);
// Whether column k of a step under `above` lies past the row above's last
// number: no cell of it from k on holds one. Such a column is no part of the
// step, whatever the marker left in its labels.
bool pastTheRow(const Row& above, int k);
// A key into a cell that is no part of the step in work (past the row above's
// last number, or in a step row other than the one in work) never reaches the
// row: a digit is refused there and then as a copy fault, as in a column the
// step leaves empty, and any other key (a bracket, an operator, "=",
// Backspace) does nothing.
void refuseStrayKey(StepHost& host, StepValues& values, char32_t& key);
// The same for a key into column k past the row above's last number (any key
// does nothing while the row above holds no expression); returns whether the
// key was one.
bool keyPastTheRow(StepHost& host, StepValues& values, const Row& above, int k, char32_t& key);
// Whether a closing bracket of this kind is due after a number typed under
// `above`: a copy (`next` null) or the result of the pair `above`, `next`.
// `typed` is the cell typed, whose opening brackets tell what the step kept.
bool closingDue(const Cell& above, const Cell* next, const Cell& typed, Kind kind);

// The brackets open in step row X as its own scan reads them after each key:
// row B's scan stops short of the opening labels in front of its last cell
// (which takes no opener), every later row's takes in all of its cells, so a
// bracket typed in front of a copy in the last cell of rows E to H is open
// until its closer comes.
OpenFlags openInStepRow(const Row& X);

class StepChecker {
public:
    StepChecker(Table& table, StepValues& values, StepHost& host, StepFamily family = {})
        : t_(table), v_(values), host_(host), family_(family) {}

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
    bool copyEqualsFromAbove(const Member& m);
    void completeRow(const Member& m);

    // Value check pieces.
    void valueCheck(const Member& m);
    void judgeAgain(const Member& m);
    void pairBranch(const Member& m);
    void runBranch(const Member& m);
    void copyBranch(const Member& m);
    enum class Branch { Pair, Run };
    void digitByDigit(const Member& m, Branch b);

    Table& t_;
    StepValues& v_;
    StepHost& host_;
    StepFamily family_;
    bool judgingAgain_ = false;  // a number judged again for a key from another cell says nothing new
};

}  // namespace nb::alg
