#pragma once
// The operator typed after a finished number of row B, judged against the
// column of row A whose operator it copies (the source column j) and the
// group exponents that close there. Row B keeps row A's columns: a number
// copied in cell k has j = k, the result of a pair or a run of two has
// j = k + 1, a longer run a later j. Each column kind has its rules, tried in
// table order; a rule that applies either lets the operator move the pupil on
// (focus to cell j + 1) or refuses it ("No ", a sign error). The first
// refusal stops the column's rules: one key, one message.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nb::alg::fractions {

// A row-A exponent label as the marker left it: empty, teal (copy it) or
// fuchsia (the power is computed in this step, row B leaves it empty).
enum class Mark : std::uint8_t { Empty, Teal, Fuchsia };
struct ExpLabel {
    std::string text;
    Mark mark = Mark::Empty;
    bool teal() const { return mark == Mark::Teal && !text.empty(); }
    bool fuchsia() const { return mark == Mark::Fuchsia && !text.empty(); }
    bool emptyOrFuchsia() const { return text.empty() || mark == Mark::Fuchsia; }
};

struct OperatorView {
    int k = 1, j = 1;
    bool right = false;        // the operator typed equals row A's after column j
    ExpLabel aT, aQ, aG;       // row A: round, square, curly group exponents after column j
    std::string bTk, bQk, bGk; // row B: group exponents after cell k
    std::string bQj, bGj;      // row B: square and curly group exponents after column j
    bool closerAsAbove = true; // row B's ")" after cell k as row A's
    bool pairRed = false;      // row A's cells k and k + 1 are both red
    bool pairBlue = false;     // ... both blue
};

enum class Column : std::uint8_t { Own, Next, Later };
inline Column columnOf(int k, int j) { return j == k ? Column::Own : j == k + 1 ? Column::Next : Column::Later; }

enum class When : std::uint8_t {
    GroupsEmptyOrFuchsia, GroupsEmpty, GTeal, GFuchsia, QTeal, QFuchsia, TTeal,
    QuietGTeal, QuietQTeal,  // neither cell of the pair red
    RedTTeal, BlueTTeal, RedQTeal, RedGTeal,
};
enum class Needs : std::uint8_t {
    Right, GCopied, GEmpty, QCopied, QEmpty, ClosedAndTCopied,
    TCopiedAtK, QCopiedAtK, GCopiedAtK,  // the group closing after k + 1 above closes after k below
};
enum class Else : std::uint8_t { Refuse, RefuseFocusBack, Nothing };

struct OperatorRule {
    std::string_view id;
    Column column;
    When when;
    Needs needs;
    Else otherwise;
};

std::span<const OperatorRule> operatorRules();

struct OperatorDecision {
    bool movesOn = false;
    bool refused = false;
    bool focusBack = false;  // the focus returns to cell k
    std::string_view rule;   // the rule that refused, or the last that moved on
};
OperatorDecision judgeOperator(const OperatorView& v);

}  // namespace nb::alg::fractions
