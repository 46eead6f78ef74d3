#pragma once
// The signed grid's step row as data: its members (cells 1 to 12), its
// opening-bracket rules as three decision tables in the family's case form,
// and its closing-bracket rules as one ordered list.
//
// Opening brackets. The tables are tried in this order, each case on its own
// conditions (BracketCases.h):
//   run       an empty cell, no pair marked, the operator above teal or blue,
//             the innermost bracket above not closing after the next column;
//   enclosed  the innermost bracket above closes after the next column (it
//             holds exactly the two columns worked here), or no bracket stands
//             above a cell inside a round bracket or above a red cell;
//   pair      a pair is marked, the innermost bracket not closing after the
//             next column: the brackets above stay exactly.
// A case may hold only for a result that is negative or not (a negative result
// keeps the single bracket it stands in, or takes its own round one), or only
// for a round bracket above that is the number's own or a group's, and may
// prompt: every key but the brackets it wants and Backspace is refused, once,
// with the prompt's message.
//
// Closing brackets. After the cell's number, in this order: the round brackets
// of a signed copy (S), the rules after a pair's result (R29, whose own round
// bracket closes before anything else, then R1-R28, N1-N3), after a copy
// (C1-C3) and after a run's sum (B1-B5). Each rule tests its own conditions; a
// refused key is dropped, and the later rules see it so.
//
// Both read row A as the marker does: a bracket round a single number inside
// a group of its kind is none, but round the number the cell copies.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "algebra/common/TaskParser.h"
#include "algebra/common/steps/StepChecker.h"

namespace nb::alg::sgn {

// A cell holds four characters: three digits and a sign, or four digits.
inline constexpr std::size_t kSignedChars = 4;
// What a signed cell holds: a sign and three digits, or four digits.
inline constexpr CellLimits kSignedLimits{static_cast<int>(kSignedChars), -999, 9999, true};

enum class ResultSign : std::uint8_t { Any, NotNegative, Negative };

enum class Prompt : std::uint8_t {
    None,
    TealCurlySquare,  // under a teal cell, "{" and "[" first: "No, Open curly ", then " opensquare "
    OwnBracket,       // the case's one bracket first ("Open curly ", "Open square ", "Open round "); the cell emptied
    OwnRoundUnderRed, // a red cell's negative result takes "(" first ("Open brackets "); the cell emptied
};

// Whose the round bracket in front of the cell above is.
enum class RoundAbove : std::uint8_t {
    Any,
    Own,    // none, or the number's own, closed round it
    Group,  // a group's, going on past the number
};

struct SignedCase {
    BracketCase rule;
    ResultSign sign = ResultSign::Any;
    Prompt prompt = Prompt::None;
    bool minusRefused = false;  // a "-" typed into the empty cell of a result that is not negative: "Non "
    RoundAbove round = RoundAbove::Any;
};

std::span<const SignedCase> runCases();
std::span<const SignedCase> enclosedCases();
std::span<const SignedCase> pairCases();
// Cell 12's rules: a number alone in its bracket.
std::span<const SignedCase> lastCellCases();

// What a member of the row does differently; everything else follows from k.
struct SignedMember {
    int k = 1;
    bool first = false;  // cell 1: the end of the expression; at the final step no bracket or sign rule
    bool last = false;   // cell 12: no operator, only its own bracket rule, no blank read after a copy
    int opFrom = 1, opTo = 11;  // source columns whose operator this cell writes
    bool backspaceClearsAllOpeners = false;
    bool readBlankAfterCopy = true;
    std::span<const std::span<const SignedCase>> tables;
};
SignedMember signedMember(int k);

// The opening-bracket rules of member m on the key. `negative`: the result the
// cell must hold is negative. `signWaits`: a sign waits for the brackets due
// in front of the number, as its first digit does. A key is refused at most
// once here.
void applySignedCases(const SignedMember& m, const CaseSituation& st, bool negative, bool signWaits, Cell& cell,
                      char32_t& key, StepHost& host, StepValues& values);

// Everything the closing rules look at for one key in cell k of row B.
struct CloseCtx {
    const Row& A;
    Row& B;
    int k;
    char32_t& key;
    StepHost& host;
    StepValues& v;
    bool negative = false;   // the result the cell must hold is negative
    bool accepted = false;   // the number in the cell is complete and right
    OpenFlags open;          // brackets open in row B after the previous key
    bool roundClosedNow = false;   // a rule has taken or refused a closer for this key
    bool innerCloserDue = false;   // the curly key waits for a closer inside it, which a later rule asks for
    bool squareCloseNext = false;  // ")" just taken where row A closes "]" after the next column
    bool closingChecked = false;   // the row-B closing check has run for this key
    int skip = 0;                  // rules to pass over after this one
    std::array<std::string_view, 6> said{};  // the closers named for this key, each once
    std::size_t saidCount = 0;
};

struct CloseRule {
    std::string_view id;
    enum Group : std::uint8_t { Signed, AfterPair, AfterNegativePair, AfterPositivePair, AfterCopy, AfterRun } group;
    void (*apply)(CloseCtx&);
};
std::span<const CloseRule> closeRules();
// Runs the rules whose group applies to the key, in their order.
void applyCloseRules(CloseCtx& c);

}  // namespace nb::alg::sgn
