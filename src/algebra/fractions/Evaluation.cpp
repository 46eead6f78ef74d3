/*
 * Works out the values a step of row A must give, and moves worked results between the result
 * boxes and row B. The colours of row A steer it: blue is a run to sum, navy the same run under
 * conversion, red a pair to work, maroon a pair whose result is waiting to move to row B, olive a
 * pair in cross-simplification. The routines share nothing but the Board, so their order matters.
 * FlagSumTerms feeds ExpectedCommonDenominator and MarkRunConverting; ExpectedExpandedNumerators
 * sets the ConvertTerm mark that the later sum routines start from; ReduceResult must have set
 * ResultReducible before either collapse reads it.
 */
#include "algebra/fractions/Evaluation.h"

#include "algebra/common/ValueCheck.h"
#include "algebra/fractions/Feedback.h"
#include "algebra/powers/RunExtent.h"

namespace nb::alg::fractions {

namespace {

using Value = std::optional<std::int64_t>;

// Cells are counted from 1, so 0 is as much outside the row as kWidth + 1.
bool in(int k) { return k >= 1 && k <= kWidth; }

// The value of a box's text; nothing for an empty or malformed text.
Value val(const Label& l) { return valueOf(l.text); }

bool is(const Label& l, Colour c) { return l.colour == c; }

// The denominator a copy takes: the box's value, or nothing when it is empty.
// A zero denominator never reaches here (checkWorkable), but is treated as no value.
Value denominator(const Cell& c) {
    auto d = val(c.den);
    // Callers divide by this value or take its lcm, and they stop on an empty one, so a zero must
    // not get through as a number.
    if (d && *d == 0) return std::nullopt;
    return d;
}

// ExpectedSum and ExpectedProduct call this before anything else, so an early return in them
// leaves an empty result and not that of an earlier step.
void clearCopies(Scratch& x) {
    x.resultNum.reset();
    x.resultDen.reset();
    for (int k = 0; k <= kWidth; ++k) {
        x.num[k].reset();
        x.den[k].reset();
        if (k < kWidth) x.op[k].clear();
    }
}

// Lowest terms of n/d with the sign where it was written: the numerator keeps
// its sign, the denominator is divided as it stands. Nothing for d = 0.
struct Reduced {
    // gcd is the divisor taken out; 1 means the fraction was in lowest terms already, and the
    // callers decide "reducible" by it.
    std::int64_t num, den, gcd;
};
// 6/4 has gcd 2 and gives 3/2 with gcd 2; 3/2 comes back unchanged with gcd 1.
std::optional<Reduced> reduce(std::int64_t n, std::int64_t d) {
    if (d == 0) return std::nullopt;
    auto g = gcd(n, d);
    if (!g || *g == 0) return std::nullopt;
    return Reduced{n / *g, d / *g, *g};
}

}  // namespace

// ---- brackets

OpenFlags ScanRowBBrackets(Board& board) {
    board.flags.openB = powers::scanRowBrackets(board.b);
    return board.flags.openB;
}

// Judges by the flags.openB that the last ScanRowBBrackets stored, so row B has to be scanned
// again after a change before this is asked.
ClosingCheck CheckClosingBracket(Board& board, int sourceColumn, char closingKey, CheckReport& report) {
    return powers::CheckClosingBracket(board.a, board.b, board.flags.openB, sourceColumn, closingKey, report);
}

// ---- "=" in row B

bool CheckCopiedExponents(Board& board, int sourceColumn, CheckReport& report) {
    const auto outcome =
        powers::checkCopiedExponents(board.a, board.b, sourceColumn, report, powers::CopyRules{.gateAfterRefusal = false});
    if (outcome != powers::CopyOutcome::Accepted) return false;
    // Only a step taken closes the work on it. A "=" typed while a result is
    // still being worked (a pair laid out, its reduced form due) leaves the
    // result boxes, the bars and the sign of that result as they are: the
    // reduced -9/2 is still typed with its "-".
    for (Cell& c : board.b.cells) c.barCaption = kBar;
    board.result.num.text.clear();
    board.result.den.text.clear();
    board.flags.ResultNegative = false;
    return true;
}

// ---- the blue run

int FlagSumTerms(Board& board, int start) {
    Flags& f = board.flags;
    f.SumHasFraction = false;
    f.SumFractionTerm.fill(false);
    int k = start < 1 ? 1 : start;
    // A whole number inside the run is passed without a flag and does not end it: 1/2 + 3 - 1/4
    // from cell 2 flags cells 2 and 4 and returns 4.
    for (; k <= kWidth; ++k) {
        const Cell& c = board.a.cell(k);
        if (is(c.number, Colour::Blue) && is(c.den, Colour::Blue)) {
            f.SumHasFraction = true;
            f.SumFractionTerm[k] = true;
        }
        // Tested after the flagging, so the last term, whose own operator is not blue, is still
        // counted.
        if (!is(c.op, Colour::Blue)) break;
    }
    // MarkRunConverting reads this cell as a bound, so it must come from the run that is then
    // converted.
    f.SumLastCell = k;
    return k;
}

// Needs the flags of FlagSumTerms. The lcm grows term by term, for denominators 4 and 6 from 1 to
// 4 to 12, and is stored only at the end: a missing denominator or an overflow leaves the field
// empty, not half done.
void ExpectedCommonDenominator(Board& board) {
    Scratch& x = board.scratch;
    x.commonDenominator.reset();
    std::int64_t l = 1;
    for (int k = 1; k <= kWidth; ++k) {
        if (!board.flags.SumFractionTerm[k]) continue;
        const Cell& c = board.a.cell(k);
        // The flags stay set when the run is recoloured, so the colours are asked again and a term
        // that is no longer blue is left out.
        if (!is(c.number, Colour::Blue) || !is(c.den, Colour::Blue)) continue;
        auto d = denominator(c);
        if (!d) return;
        auto m = lcm(l, *d);
        if (!m || *m == 0) return;
        l = *m;
    }
    x.commonDenominator = l;
}

// Goes over the run in passes: look for a denominator, copy the terms, find the common
// denominator, then expand and add. 1/2 - 2/3 gets the common denominator 6, the numerators 3 and
// 4, and the result -1/6.
void ExpectedSum(Board& board, int start) {
    Scratch& x = board.scratch;
    Flags& f = board.flags;
    const Row& a = board.a;
    clearCopies(x);
    const int first = start < 1 ? 1 : start;

    f.SumHasDenominator = false;
    for (int k = first; k <= kWidth; ++k) {
        const Cell& c = a.cell(k);
        if (!is(c.number, Colour::Blue)) continue;
        if (is(c.den, Colour::Blue)) f.SumHasDenominator = true;
        if (!is(c.op, Colour::Blue)) break;
    }
    if (!f.SumHasDenominator) return;

    for (int k = first; k <= kWidth; ++k) {
        const Cell& c = a.cell(k);
        if (!is(c.number, Colour::Blue)) continue;
        x.num[k] = val(c.number);
        if (!x.num[k]) return;  // a number box without a number: nothing to expect
        const bool goesOn = is(c.op, Colour::Blue);
        if (goesOn) x.op[k] = c.op.text;
        // A whole number keeps an empty denominator copy; the last pass tells it from a fraction
        // by that.
        if (!c.den.empty()) {
            x.den[k] = denominator(c);
            if (!x.den[k]) return;
        }
        if (!goesOn) break;
    }

    std::int64_t common = 1;
    // Can start at cell 1 whatever the run's start, because clearCopies emptied the cells outside
    // the run.
    for (int k = 1; k <= kWidth; ++k) {
        if (!x.num[k] || !x.den[k]) continue;
        auto m = lcm(common, *x.den[k]);
        if (!m || *m == 0) return;
        common = *m;
    }

    std::int64_t sum = 0;
    // Stops at the first cell without a copy, so `start` must be the run's own first term.
    for (int k = first; k <= kWidth && x.num[k]; ++k) {
        // Over the common denominator 4, the fraction 1/2 becomes 1 * (4 / 2) = 2 and the whole
        // number 3 becomes 3 * 4 = 12. The division is exact, the common denominator being a
        // multiple of each one.
        auto e = x.den[k] ? checkedMul(*x.num[k], common / *x.den[k]) : checkedMul(*x.num[k], common);
        if (!e) return;
        // From here on the scratch numerators are the expanded ones, no longer those of row A.
        x.num[k] = *e;
        // The operator that joins a term stands in the cell before it. The first term finds none
        // copied there and so starts the sum.
        const std::string& op = k >= 2 ? x.op[k - 1] : std::string();
        Value s = sum;
        if (k == 1 || op.empty()) s = *e;
        else if (op == "+") s = checkedAdd(sum, *e);
        else if (op == "-") s = checkedSub(sum, *e);
        if (!s) return;
        sum = *s;
    }
    x.resultDen = common;
    x.resultNum = sum;
    f.SumNegative = f.ResultNegative = sum < 0;
}

// ---- the red pair

void ExpectedProduct(Board& board, int start) {
    Scratch& x = board.scratch;
    Flags& f = board.flags;
    const Row& a = board.a;
    clearCopies(x);
    f.ProductHasDenominator = false;
    f.RedFraction.fill(false);

    // The walk copies the pair's operands. A whole number is a fraction over 1
    // by value only: row A keeps its denominator empty and hidden.
    int first = 0, last = 0;
    // Cells before the pair are passed over, so `start` may lie to the left of it; first and last
    // come from the cells actually copied.
    for (int k = start < 1 ? 1 : start; k <= kWidth; ++k) {
        const Cell& c = a.cell(k);
        if (!is(c.number, Colour::Red)) continue;
        if (first == 0) first = k;
        last = k;
        x.num[k] = val(c.number);
        x.den[k] = c.isFraction() ? denominator(c) : Value(1);
        if (c.isFraction()) f.ProductHasDenominator = true;
        if (!is(c.op, Colour::Red)) break;
        x.op[k] = c.op.text;
    }
    // A quotient of two whole numbers that does not come out even is a
    // fraction (7:9 is 7/9): the pair is worked as a division of fractions.
    for (int j = first; first > 0 && j < last && !f.ProductHasDenominator; ++j)
        if (x.op[j] == ":" && x.num[j] && x.num[j + 1] && *x.num[j + 1] != 0 && *x.num[j] % *x.num[j + 1] != 0)
            f.ProductHasDenominator = true;
    // One rule for the whole pair: with a fraction among its operands it is
    // worked as a product of fractions, whole numbers included; two whole
    // numbers whose product or quotient is whole are a whole-number pair,
    // typed as one number.
    if (!f.ProductHasDenominator) return;
    for (int k = first; k <= last; ++k) f.RedFraction[k] = true;
    // The operands are worked from the copies. One without a value skips its pair, and the result
    // stays empty.
    for (int j = first; j < last; ++j) {
        if (!x.num[j] || !x.num[j + 1] || !x.den[j] || !x.den[j + 1]) continue;
        // a/b * c/d = ac/bd; a/b : c/d = ad/bc, its sign carried by the numerator.
        const bool quotient = x.op[j] == ":";
        auto n = checkedMul(*x.num[j], quotient ? *x.den[j + 1] : *x.num[j + 1]);
        auto d = checkedMul(*x.den[j], quotient ? *x.num[j + 1] : *x.den[j + 1]);
        // A negative divisor puts the minus below: 3/4 : (-2)/5 gives 15 over -8, turned here into
        // -15 over 8. The change of sign is checked like the other arithmetic.
        if (n && d && *d < 0) {
            n = checkedSub(0, *n);
            d = checkedSub(0, *d);
        }
        // The denominator is 0 when the divisor is, as in 3/4 : 0/5. Both result fields are
        // emptied together, so a numerator never stands without its denominator.
        if (!n || !d || *d == 0) {
            x.resultNum.reset();
            x.resultDen.reset();
            continue;
        }
        x.resultNum = *n;
        x.resultDen = *d;
    }
    // An empty result counts as not negative. A pair of whole numbers has returned above and
    // leaves this flag as it was.
    f.ProductNegative = x.resultNum && *x.resultNum < 0;
}

// Finds the pair by two maroon neighbours in row A and goes by the ResultReducible that
// ReduceResult left. Either way the first cell stands for the pair and the second is emptied and
// hidden. 3/10 moves straight into the first cell; 4/10 stays in the result boxes while that cell
// waits for 2/5.
void CollapseProductPair(Board& board) {
    Row& a = board.a;
    Row& b = board.b;
    ResultBoxes& r = board.result;
    const bool reducible = board.flags.ResultReducible;
    for (int j = 1; j < kWidth; ++j) {
        if (!is(a.cell(j).number, Colour::Maroon) || !is(a.cell(j + 1).number, Colour::Maroon)) continue;
        Cell& first = b.cell(j);
        Cell& second = b.cell(j + 1);
        first.numberBg = first.denBg = Background::Hint;
        if (reducible) {
            r.numBg = r.denBg = Background::Aqua;
            r.captionColour = nb::ui::clAqua;
            r.caption = " Simplifier";
            first.number.text.clear();
            first.den.text.clear();
            first.denVisible = true;
        } else {
            first.number.text = r.num.text;
            first.den.text = r.den.text;
        }
        first.op.text.clear();
        r.captionVisible = false;
        second.barVisible = false;
        second.number.text.clear();
        second.visible = false;
        second.den.text.clear();
        second.denVisible = false;
        // The pair stays maroon and the result boxes stay in view while the reduced form is due;
        // the lines after this belong to a finished result.
        if (reducible) {
            board.focus = Focus{Focus::RowCell, 'B', j, true};
            continue;
        }
        r.numVisible = r.denVisible = false;
        // Back to red, so another call no longer takes the pair for one to collapse. The operator
        // after the second operand is left out because it belongs to what follows the pair.
        for (Label* l : {&a.cell(j).number, &a.cell(j).den, &a.cell(j).op, &a.cell(j + 1).number, &a.cell(j + 1).den})
            l->colour = Colour::Red;
        board.focus = Focus{Focus::RowCell, 'B', j, false};
    }
}

// ---- conversion and the sum of the converted terms

void MarkRunConverting(Board& board, int start) {
    Row& a = board.a;
    for (int k = start < 1 ? 1 : start; k <= kWidth; ++k) {
        Cell& c = a.cell(k);
        if (is(c.number, Colour::Blue)) c.number.colour = Colour::Navy;
        if (is(c.den, Colour::Blue)) c.den.colour = Colour::Navy;
        if (k < kWidth) {
            // The term's boxes turn navy before its operator is tested, so the last term is
            // converted too, while the operator behind the run keeps its colour.
            if (!is(c.op, Colour::Blue)) return;
            c.op.colour = Colour::Navy;
        }
        if (k > board.flags.SumLastCell) return;
    }
}

void ExpectedExpandedNumerators(Board& board, int n) {
    Flags& f = board.flags;
    f.ConvertTerm.fill(false);
    if (!in(n)) return;
    // The common denominator is the one standing in row-B cell n, not the scratch value, so this
    // has to run after it is typed.
    auto typed = val(board.b.cell(n).den);
    if (!typed || *typed == 0) return;
    for (int k = n; k <= kWidth; ++k) {
        const Cell& c = board.a.cell(k);
        if (!is(c.number, Colour::Navy) || c.number.empty()) return;
        // Only the run's first cell is marked; SumConvertedTerms, CollapseSumRun and RestoreSumRun
        // find the run by it.
        if (k == n) f.ConvertTerm[n] = true;
        auto num = val(c.number);
        if (!num) return;
        Value e;
        if (c.den.empty()) {
            e = checkedMul(*typed, *num);
        } else {
            auto d = denominator(c);
            if (!d) return;
            // With 12 typed, 3/4 expects 3 * (12 / 4) = 9, and a whole 2 expects 24 above. The
            // integer division drops a remainder, so the typed denominator must be a multiple of
            // the term's.
            e = checkedMul(*num, *typed / *d);
        }
        // Entries past the cell where the walk stops keep what they held before.
        if (!e) return;
        board.scratch.expandedNumerator[k] = *e;
    }
}

void SumConvertedTerms(Board& board) {
    Flags& f = board.flags;
    ResultBoxes& r = board.result;
    f.ResultAwaitsSum = f.ResultAwaitsProduct = false;
    std::int64_t sum = 0;
    for (int s = 1; s < kWidth; ++s) {
        if (!f.ConvertTerm[s]) continue;
        r.cell = s;
        r.numVisible = true;
        r.captionCell = s;
        r.captionVisible = true;
        r.numBg = Background::Hint;
        board.focus = Focus{Focus::ResultNum, 'B', s, false};
        if (!is(board.a.cell(s).number, Colour::Navy)) continue;
        // The aqua background is more than display: CollapseSumRun recognises the run and its
        // length by it.
        board.b.cell(s).numberBg = Background::Aqua;
        f.ResultAwaitsSum = true;
        // Adds what stands in row B, an empty box counting as 0. Numerators 3 + 4 - 1 go from 3 to
        // 7 to 6.
        sum = val(board.b.cell(s).number).value_or(0);
        for (int j = s + 1; j <= kWidth; ++j) {
            // The operator before a term must be navy from the third cell on; the cell right after
            // the start is taken without that test.
            if (j >= s + 2 && !is(board.a.cell(j - 1).op, Colour::Navy)) break;
            if (!is(board.a.cell(j).number, Colour::Navy)) continue;
            board.b.cell(j).numberBg = Background::Aqua;
            const std::int64_t term = val(board.b.cell(j).number).value_or(0);
            const std::string& op = board.b.cell(j - 1).op.text;
            // Starting from the old sum means that an operator other than "+" or "-" adds nothing;
            // an overflow likewise leaves the sum where it was.
            Value next = sum;
            if (op == "+") next = checkedAdd(sum, term);
            if (op == "-") next = checkedSub(sum, term);
            if (next) sum = *next;
        }
    }
    f.ConvertedSum = sum;
    board.scratch.sumNumerator = sum;
}

// ---- the summed run

void CollapseSumRun(Board& board) {
    Row& b = board.b;
    ResultBoxes& r = board.result;
    const bool reducible = board.flags.ResultReducible;
    for (int s = 1; s < kWidth; ++s) {
        // Needs the aqua that SumConvertedTerms set. The first cell gets the hint colour below, so
        // a second call passes the run by.
        if (!board.flags.ConvertTerm[s] || b.cell(s).numberBg != Background::Aqua) continue;
        Cell& first = b.cell(s);
        first.barCaption = kBar;
        if (reducible) {
            r.caption = " Simplifier";
            // The denominator must be saved in the result box before the cell is emptied. A sum of
            // 2 over 6 then shows in the boxes while the cell waits for 1/3.
            r.den.text = first.den.text;
            first.den.text.clear();
            first.number.text.clear();
            r.denVisible = true;
            r.cell = s;
            first.denShift = 0;
            first.op.text.clear();
            r.numBg = r.denBg = Background::Aqua;
        } else {
            r.caption.clear();
            first.number.text = r.num.text;
            first.den.text = r.den.text;
            r.denVisible = r.numVisible = false;
            first.denShift = 0;
            first.op.text.clear();
        }
        // The run's other terms are summed into the first: their cells are
        // hidden and emptied, so that no term left behind stands between the
        // result and the operator after the run when "=" reads the row.
        for (int j = s + 1; j <= kWidth && b.cell(j).numberBg == Background::Aqua; ++j) {
            b.cell(j).visible = false;
            b.cell(j).barVisible = false;
            b.cell(j).number.text.clear();
            b.cell(j).den.text.clear();
            b.cell(j).op.text.clear();
        }
        first.numberBg = first.denBg = Background::Hint;
        if (reducible) {
            board.focus = Focus{Focus::RowCell, 'B', s, true};
        } else {
            // The boxes can be emptied only here, after their texts went into the cell; a
            // reducible result is still needed in them.
            r.num.text.clear();
            r.den.text.clear();
            board.focus = Focus{Focus::RowCell, 'B', s, false};
        }
    }
}

void RestoreSumRun(Board& board) {
    Row& a = board.a;
    for (int s = 1; s < kWidth; ++s) {
        if (!board.flags.ConvertTerm[s]) continue;
        for (int j = s; j <= kWidth; ++j) {
            Cell& c = a.cell(j);
            if (!is(c.number, Colour::Navy)) continue;
            c.number.colour = Colour::Blue;
            c.den.colour = Colour::Blue;
            if (j == kWidth) break;
            // The term is recoloured before this test, so the run's last term turns blue as well
            // and the operator after it is not touched.
            if (!is(c.op, Colour::Navy)) break;
            c.op.colour = Colour::Blue;
        }
    }
    board.flags.ResultAwaitsSum = false;
    board.result.num.text.clear();
}

// ---- reductions

void ReduceResult(Board& board) {
    Flags& f = board.flags;
    Scratch& x = board.scratch;
    // ResultIrreducible and ResultAccepted are only raised in this routine, not lowered, so a
    // caller that reads them must have reset them beforehand.
    f.ResultReducible = false;
    f.ResultGcd = 0;
    const ResultBoxes& r = board.result;
    // Filled result boxes take precedence over the scratch result, and a malformed text in them
    // ends the routine without falling back on it.
    if (!r.num.empty() && !r.den.empty()) {
        auto n = val(r.num), d = val(r.den);
        if (!n || !d) return;
        auto red = reduce(*n, *d);
        if (!red) return;
        x.simpleNum = red->num;
        x.simpleDen = red->den;
        f.ResultGcd = red->gcd;
        if (red->gcd == 1) {
            f.ResultIrreducible = f.ResultAccepted = true;
        } else {
            f.ResultReducible = true;
        }
        return;
    }
    // This is the expected result, with nothing complete typed yet, so ResultAccepted is not
    // raised here.
    if (x.resultNum && x.resultDen) {
        auto red = reduce(*x.resultNum, *x.resultDen);
        if (!red) return;
        x.productNum = red->num;
        x.productDen = red->den;
        f.ResultGcd = red->gcd;
        if (red->gcd == 1) f.ResultIrreducible = true;
        else f.ResultReducible = true;
    }
}

namespace {
// When no reduction can be had, the gcd reads 0, the slot counts as not reducible, and the output
// values keep what they held. CrossGcd is shared, so it tells of the slot reduced last.
void reduceCross(Board& board, std::int64_t num, std::int64_t den, Value& outNum, Value& outDen, bool& reducible) {
    reducible = false;
    board.flags.CrossGcd = 0;
    auto red = reduce(num, den);
    if (!red) return;
    outNum = red->num;
    outDen = red->den;
    board.flags.CrossGcd = red->gcd;
    reducible = red->gcd != 1;
}
}  // namespace

// Writes the same simpleNum and simpleDen as ReduceResult does from the result boxes, so each
// overwrites the other's values. For 3/4 * 2/9 this slot takes 2 over 4 and gives 1/2, and slot 2
// takes 3 over 9 and gives 1/3.
void ReduceCrossSlot1(Board& board, std::int64_t num, std::int64_t den) {
    reduceCross(board, num, den, board.scratch.simpleNum, board.scratch.simpleDen, board.flags.CrossReducible1);
}

void ReduceCrossSlot2(Board& board, std::int64_t num, std::int64_t den) {
    reduceCross(board, num, den, board.scratch.simpleNum2, board.scratch.simpleDen2, board.flags.CrossReducible2);
}

// ---- cross-simplification

bool CheckSimplified(Board& board, CrossPart part, std::string_view typed, CheckReport& report) {
    Flags& f = board.flags;
    const Scratch& x = board.scratch;
    const bool den = part == CrossPart::Den1 || part == CrossPart::Den2;
    // Both slots share the one flag for denominators and the one for numerators, so each tells
    // only of the last text of its kind that was checked.
    bool& match = den ? f.SimplifiedDenOk : f.SimplifiedNumOk;
    f.SimplifyMismatch = false;
    match = false;
    const Value& expected = part == CrossPart::Den1   ? x.simpleDen
                            : part == CrossPart::Num1 ? x.simpleNum
                            : part == CrossPart::Den2 ? x.simpleDen2
                                                      : x.simpleNum2;
    switch (judgeTyped(typed, Scratch::text(expected))) {
        case Typed::Wrong:
        case Typed::TooLong:
            // One refusal per key, however the text is wrong.
            report.refuse(kKeyNo, ErrorKind::Calc);
            f.SimplifyMismatch = true;
            return false;
        case Typed::Right: match = true; return true;
        // With 12 expected, a typed "1" is right so far: the call returns true while the match
        // flag stays false. Completion is therefore read from the flag, not from the return value.
        case Typed::Pending: break;
    }
    return true;
}

void EndCrossSimplification(Board& board) {
    Row& a = board.a;
    Row& b = board.b;
    for (int k = 1; k < kWidth; ++k) {
        if (!is(a.cell(k).number, Colour::Olive) || !is(a.cell(k + 1).number, Colour::Olive)) continue;
        // Slot 1 lies across the pair, the first denominator with the second numerator. Its lime
        // is read before the lines below wipe the backgrounds.
        const bool slot1Shown = a.cell(k).denBg == Background::Lime && a.cell(k + 1).numberBg == Background::Lime;
        a.cell(k).numberBg = Background::Window;
        a.cell(k + 1).denBg = Background::Window;
        if (slot1Shown && board.flags.SimplifiedNumOk) b.cell(k).visible = true;
        for (int j : {k, k + 1}) {
            Cell& c = b.cell(j);
            c.numberBg = c.denBg = Background::Window;
            c.number.colour = c.den.colour = Colour::Teal;
            c.denVisible = false;
        }
        // Red again in operands and operator, the pair is once more what ExpectedProduct looks
        // for.
        a.cell(k).op.colour = Colour::Red;
        for (int j : {k, k + 1}) {
            Cell& c = a.cell(j);
            c.number.colour = c.den.colour = Colour::Red;
            c.numberBg = c.denBg = Background::Window;
        }
    }
}

// ---- run extent and last operation

void MarkSumRunExtent(Board& board) {
    powers::UsedColumns used{};
    // The flags count columns from 1 and the shared routine's array from 0, so column 3 travels as
    // entry 2, and the copy back undoes the shift.
    for (int k = 1; k <= kWidth; ++k) used[static_cast<std::size_t>(k - 1)] = board.flags.UsedColumn[k];
    powers::MarkSumRunExtent(board.a, used);
    for (int k = 1; k <= kWidth; ++k) board.flags.UsedColumn[k] = used[static_cast<std::size_t>(k - 1)];
}

// A pair or a run under way has left its first colour, so maroon and navy are passed beside red
// for the shared test to recognise the operation.
void DetectLastOperation(Board& board) {
    board.flags.FinalStep = powers::DetectLastOperation(board.a, {Colour::Red, Colour::Maroon, Colour::Navy});
}

}  // namespace nb::alg::fractions
