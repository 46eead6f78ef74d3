// The key checker of a row-B numerator box: its sections in the order
// they run, and what the sections share. The bracket sections are in
// BracketKeys.cpp, the layouts of a fraction result in ResultLayouts.cpp, the
// "=" and the final result in StepEnd.cpp, the value checkers in StepValues.cpp.

#include "algebra/fractions/steps/StepFamily.h"

#include <cctype>

#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/steps/StepKeys.h"

namespace nb::alg::fractions {

using namespace stepkeys;

namespace {
const Label kNoOperator{};
}  // namespace

const Label& StepFamily::opBefore(const Row& r, int k) const { return k > 1 ? r.cell(k - 1).op : kNoOperator; }

// Cell 1 in the expression's last step: its result stands without brackets.
bool StepFamily::finalStepFree(const Ctx& c) const { return c.m.openersFreeInFinalStep() && b_.flags.FinalStep; }

void StepFamily::refuse(char32_t& key, const std::string& msg, ErrorKind kind) {
    host_.refuse(msg, kind);
    key = 0;
}

void StepFamily::say(char32_t& key, const std::string& msg) {
    host_.say(msg);
    key = 0;
}

void StepFamily::hint(int k, const std::string& caption, nb::ui::Color colour) {
    b_.result.caption = caption;
    b_.result.captionColour = colour;
    b_.result.captionCell = k;
    b_.result.captionVisible = true;
}

// The signed sum of the partial-result line: its first operand starts it.
// That operand is the one before the run's first sign: the line's "0" of an
// unused column is no operand, but a 0 the run adds (0+7) is one.
std::optional<std::int64_t> StepFamily::partialSum() {
    PartialLine& p = b_.partial;
    std::int64_t start = 0;
    for (std::size_t j = 0; j < p.se.size(); ++j)
        if (p.se[j] == "+" || p.se[j] == "-") {
            start = textValue(p.op[j]).value_or(0);
            break;
        }
    const auto sum = sumPartialLine(p, static_cast<std::int32_t>(start));
    return sum ? std::optional<std::int64_t>(*sum) : std::nullopt;
}

// The red pair from cell k is a fraction product, as the expected product
// found it (a fraction among its operands; a pair of whole numbers is typed
// as one number).
bool StepFamily::productOfFractions(int k) const {
    const Flags& f = b_.flags;
    return Row::has(k + 1) && f.ProductHasDenominator && f.RedFraction[static_cast<std::size_t>(k)] &&
           f.RedFraction[static_cast<std::size_t>(k + 1)];
}

// A result cell whose value was accepted, reduced or irreducible: row A's
// pair or run over it is red or blue again. It keeps its value, so its number
// and denominator take neither digits nor Backspace: an accepted result has
// nothing to correct, and once shortened no check could take it back (its
// pair is no longer the operation being typed), so the pupil would be left
// with no key taken anywhere in the step.
bool StepFamily::resultKept(int k) const {
    const Colour ac = b_.a.cell(k).number.colour;
    return b_.b.cell(k).numberBg == Background::Hint && (ac == Colour::Blue || ac == Colour::Red);
}

// The cell whose closers end the result typed into cell k: a pair's second
// cell, a run's last column (the source column its result stands for), the
// cell itself otherwise.
int StepFamily::resultEnd(const Ctx& c) const {
    const int k = c.k();
    const Colour worked = b_.a.cell(k).number.colour;
    if (worked == Colour::Red && c.m.hasRight()) return k + 1;
    if (worked == Colour::Blue) return std::max(k, host_.sourceColumn());
    return k;
}

// The order of the sections of a numerator box's key checker.
const StepFamily::Section StepFamily::kSections[] = {
    &StepFamily::limeBox,        &StepFamily::entryChecks,  &StepFamily::powerAndRun,
    &StepFamily::exponentKeys,   &StepFamily::signAndCross, &StepFamily::openingBrackets,
    &StepFamily::enclosingBrackets, &StepFamily::bareRedCell,  &StepFamily::productStart,   &StepFamily::sumStart,     &StepFamily::closingBrackets,
    &StepFamily::operatorKeys,   &StepFamily::equalsKey,    &StepFamily::signsAndLength,
    &StepFamily::backspaceAndScan,
};

void StepFamily::numeratorKey(int k, char32_t& key, bool exponentKey) {
    if (!Row::has(k)) return;
    // The letters of the brackets and operators become their characters once,
    // here: every section judges a letter as the character it stands for.
    if (!exponentKey) key = host_.keys().symbolOf(key);
    Ctx c{memberFor(k), key, exponentKey};
    for (Section s : kSections) {
        (this->*s)(c);
        if (c.ended) break;
    }
}

// A box of a cross-simplification: the key goes to the box, whose value checker judges it.
void StepFamily::limeBox(Ctx& c) {
    if (B(c.k()).numberBg != Background::Lime) return;
    c.ended = true;
}

// What the marked operation at cell k expects, the operator after a converted
// cell, the first key of a fraction result, digits after a closed bracket.
void StepFamily::entryChecks(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (b.number.colour != Colour::Red && b.number.colour != Colour::Olive) st_.crossDone = false;
    if (b.numberBg == Background::Hint) return;
    if (a.number.colour != Colour::Maroon) b_.result.captionVisible = false;
    const Colour before = opBefore(b_.a, k).colour;
    if (a.number.colour == Colour::Red && before != Colour::Red && c.m.hasRight()) ExpectedProduct(b_, k);
    if (a.number.colour == Colour::Blue && c.m.hasRight()) ExpectedSum(b_, k);

    Flags& f = b_.flags;
    if (a.op.colour == Colour::Navy && f.ResultAccepted) {
        if (isOperator(c.key) && !b.number.text.empty()) {
            b.op.text = std::string(1, static_cast<char>(c.key));
            if (b.op.text == a.op.text) {
                if (c.m.hasRight()) focusNum(k + 1);
                c.key = 0;
            } else {
                refuse(c.key, "No ", ErrorKind::Sign);
                b.op.text.clear();
            }
        }
    }
    if ((a.number.colour == Colour::Blue || a.number.colour == Colour::Red) && before == Colour::Teal)
        f.ResultIrreducible = false;
    if (a.number.colour == Colour::Blue && c.m.hasRight()) {
        if (before == Colour::Blue || f.ResultIrreducible) {
            f.SumHasFraction = false;
        } else {
            FlagSumTerms(b_, k);
            st_.convertScanCell = k;
        }
    } else {
        f.SumHasFraction = false;
    }
    // The first key of a fraction result: a blank, or an opening bracket.
    const bool sumStart = a.number.colour == Colour::Blue && f.SumHasFraction;
    const bool productStart = a.number.colour == Colour::Red && productOfFractions(k);
    if (b.number.text.empty() && (sumStart || productStart)) {
        if (c.key != kSpace && c.key != U'(' && c.key != U'[' && c.key != U'{' && c.key != kBackspace) {
            hint(k, c.m.first() && sumStart ? " Press-espace, ou ouvre parenthèse " : "Press-espace, ou ouvre parenthèse ",
                 nb::ui::clRed);
            c.key = 0;
            c.ended = true;
            return;
        }
    }
    if (f.BlueFraction[static_cast<std::size_t>(k)] && a.number.colour == Colour::Blue &&
        a.den.colour == Colour::Blue && isDigit(c.key) && !c.exponent) {
        c.ended = true;
        return;
    }
    // A dissolved group is honoured by every member: it never blocks a digit.
    st_.groupDissolved = false;
    if (isDigit(c.key) && !c.exponent && anyCloser(b)) refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
    openerAfterCloser(c);
}

// An opener typed once row B has closed a bracket behind the number (after
// cell k, or behind the source column of a run, the columns between left
// empty): an opener of that kind or a narrower one would open a group inside
// the closed one, and no closer of its own could follow. It is refused by
// name, whatever rule in front of the number would have written it.
void StepFamily::openerAfterCloser(Ctx& c) {
    if (c.exponent || !(c.key == U'(' || c.key == U'[' || c.key == U'{')) return;
    const int k = c.k();
    std::uint8_t closed = closerBits(B(k));
    for (int j = k + 1; Row::has(j) && B(j).number.text.empty() && !anyOpener(B(j)); ++j) closed |= closerBits(B(j));
    const CloseKind kind = c.key == U'(' ? CloseKind::Round : c.key == U'[' ? CloseKind::Square : CloseKind::Curly;
    // Round 1, square 2, curly 4: a closer as wide as the opener, or wider.
    if (closed >= closeBit(kind)) refuse(c.key, std::string(repeatedOpener(kind)), ErrorKind::Brackets);
}

// The power of a fuchsia cell, the partial-result line of a run, the group
// powers that close after a run or a red chain.
void StepFamily::powerAndRun(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (b.numberBg == Background::Hint) return;
    st_.roundGroupPower = st_.squareGroupPower = st_.curlyGroupPower = false;
    if (c.m.endsExpression()) {
        MarkSumRunExtent(b_);
        DetectLastOperation(b_);
    }
    if (b.number.text.empty() && a.number.colour == Colour::Teal) setSource(k);
    // The power is this cell's own at each of its keys, not only at its
    // first: a pupil back in it by Backspace from the next power's cell
    // must not meet that power's sign.
    if (a.number.colour == Colour::Fuchsia) {
        for (Exp e : {ExpNumber, ExpRound, ExpSquare, ExpCurly})
            if (!a.exp[e].empty() && a.exp[e].colour == Colour::Fuchsia)
                if (auto v = textValue(a.exp[e].text)) st_.powerExponent = static_cast<int>(*v);
        const auto base = textValue(a.number.text);
        if (b.number.text.empty() && base && *base == 0 && st_.powerExponent == 0) {
            host_.say("Attenzione, definizione non coerente ");
            c.ended = true;
            return;
        }
        st_.powerResult = base ? IntPower(*base, st_.powerExponent) : std::nullopt;
        st_.powerText = st_.powerResult ? text(*st_.powerResult) : std::string();
        b_.flags.PowerNegative = startsWithSign(st_.powerText) && st_.powerText[0] == '-';
        if (b.number.text.empty() && c.key == U'-' && !b_.flags.PowerNegative) {
            b_.flags.ResultAccepted = false;
            refuse(c.key, "No ", ErrorKind::Calc);
        }
    }
    if (a.number.colour == Colour::Maroon || a.number.colour == Colour::Navy) return;
    auto groupPowers = [&](int j) {
        const Cell& cj = A(j);
        st_.roundGroupPower = cj.closes(Round) && !cj.exp[ExpRound].empty();
        st_.squareGroupPower = cj.closes(Square) && !cj.exp[ExpSquare].empty() && !st_.roundGroupPower;
        st_.curlyGroupPower =
            cj.closes(Curly) && !cj.exp[ExpCurly].empty() && !st_.roundGroupPower && !st_.squareGroupPower;
    };
    PartialLine& p = b_.partial;
    // Asked at every key, which mostly finds the line as the key before left
    // it: an operand already "0" is left as it is, no string made for each.
    for (std::string& o : p.op)
        if (o != "0") o = "0";
    for (std::string& sign : p.se) sign.clear();
    p.result = "0";
    auto at = [](int j) { return static_cast<std::size_t>(j - 1); };
    if (a.number.colour == Colour::Blue) {
        p.op[at(k)] = a.number.text;
        if (k < kWidth) p.se[at(k)] = a.op.text;
        for (int j = c.m.walkFrom(); j <= c.m.walkTo() && A(j - 1).op.colour == Colour::Blue; ++j) {
            if (A(j).number.colour != Colour::Blue) continue;
            p.op[at(j)] = A(j).number.text;
            if (j < kWidth) p.se[at(j)] = A(j).op.text;
            groupPowers(j);
        }
    }
    if (a.number.colour == Colour::Red && a.op.colour == Colour::Red)
        for (int j = c.m.walkFrom(); j <= c.m.walkTo() && A(j - 1).op.colour == Colour::Red; ++j)
            if (A(j).number.colour == Colour::Red) groupPowers(j);
}

// Operator letters and exponent keys; exponents row A shows in teal are
// copied digit for digit once their number or bracket is complete.
void StepFamily::exponentKeys(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    Flags& f = b_.flags;
    const bool digit = c.exponent && isDigit(c.key);
    const bool op = isOperator(c.key);
    if (!digit && !op) return;
    const bool noCloser = !anyCloser(b);
    const bool roundOnly = b.closes(Round) && b.close[Square].empty() && b.close[Curly].empty();
    const bool squareOnly = b.closes(Square) && b.close[Curly].empty();
    const std::string keyText(1, static_cast<char>(c.key));
    auto copyInto = [&](Label& to) {
        to.text = keyText;
        f.ExponentCopied = true;
        c.key = 0;
    };
    // 1: no exponent where row A computes the power.
    if (digit && a.number.colour == Colour::Fuchsia) {
        const Label* l = noCloser ? &a.exp[ExpNumber]
                         : roundOnly ? &a.exp[ExpRound]
                         : squareOnly ? &a.exp[ExpSquare]
                         : b.closes(Curly) ? &a.exp[ExpCurly] : nullptr;
        if (l && (l->empty() || l->colour == Colour::Fuchsia)) refuse(c.key, "No ", ErrorKind::Copy);
    }
    // 2: the number's own exponent.
    if (c.key && noCloser && markOf(a.exp[ExpNumber]) == Mark::Teal && b.exp[ExpNumber].empty()) {
        if (!b.number.text.empty() && !isLoneSign(b.number.text) && c.exponent && keyText == a.exp[ExpNumber].text) {
            copyInto(b.exp[ExpNumber]);
            numeratorChanged(k);
        } else if (c.exponent && isDigit(c.key)) {
            refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
        }
    }
    // 3, 4: a round group's exponent, its own or the one closing the run.
    if (c.key && roundOnly && b.exp[ExpRound].empty()) {
        std::string want;
        bool runs = false;  // the exponent of the round group the run's result closes
        if (markOf(a.exp[ExpRound]) == Mark::Teal) {
            want = a.exp[ExpRound].text;
        } else if (a.number.colour == Colour::Blue && c.m.hasRight() && A(k + 1).number.colour == Colour::Blue) {
            // Read from row A where the run ends, as the closing rules read
            // it: the run's own, whatever run the pupil typed after it.
            const Cell& end = A(resultEnd(c));
            runs = end.closes(Round) && markOf(end.exp[ExpRound]) == Mark::Teal;
            if (runs) want = end.exp[ExpRound].text;
        }
        if (!want.empty()) {
            if (digit && keyText == want) {
                copyInto(b.exp[ExpRound]);
                if (runs) f.GroupExponentPending = false;
            } else {
                refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
            }
        }
    }
    // 5, 8, 11: the group closing after a red pair's second cell closes after cell k below.
    if (c.key && digit && a.number.colour == Colour::Red && c.m.hasRight()) {
        const Cell& next = A(k + 1);
        const Exp e = roundOnly ? ExpRound : squareOnly ? ExpSquare : b.closes(Curly) ? ExpCurly : ExpNumber;
        if (e != ExpNumber && markOf(next.exp[e]) == Mark::Teal) {
            if (keyText == next.exp[e].text && b.exp[e].empty()) {
                copyInto(b.exp[e]);
                if (e == ExpRound && !f.RoundExponentToCopy.empty()) {
                    // Copied: the wait ends here, and no later operator is refused for it.
                    f.RoundExponentToCopy.clear();
                    f.GroupExponentPending = false;
                }
            } else if (b.exp[e].text != next.exp[e].text) {
                refuse(c.key, "No ", ErrorKind::Copy);
            }
        }
    }
    // 6, 9: the square and curly groups' own exponents. Every exponent digit
    // is judged, also once copied: the right one is written again and
    // consumed, a wrong one refused, and what was copied stays. An operator
    // goes on to the operator rules.
    for (Exp e : {ExpSquare, ExpCurly}) {
        const bool closed = e == ExpSquare ? squareOnly : b.closes(Curly);
        if (c.key && digit && closed && markOf(a.exp[e]) == Mark::Teal) {
            if (keyText == a.exp[e].text) copyInto(b.exp[e]);
            else refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
        }
    }
    // 7, 10: the groups row B closed after a later cell of the run.
    for (int j = c.m.walkFrom(); c.key && digit && j <= c.m.walkTo(); ++j) {
        if (b.number.text.empty() || A(j - 1).number.colour != Colour::Blue || A(j).number.colour != Colour::Blue)
            continue;
        Cell& bj = B(j);
        if (bj.closes(Square) && B(j - 1).close[Curly].empty() && st_.squareClosed[static_cast<std::size_t>(j)]) {
            if (keyText == A(j).exp[ExpSquare].text) {
                bj.exp[ExpSquare].text = keyText;
                c.key = 0;
            } else {
                refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
            }
        }
        if (c.key && bj.closes(Curly)) {
            if (st_.curlyClosed[static_cast<std::size_t>(j)] && keyText == A(j).exp[ExpCurly].text) {
                bj.exp[ExpCurly].text = keyText;
                c.key = 0;
            } else if (keyText != A(j).exp[ExpCurly].text) {
                refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
            }
        }
    }
    // 12: a red pair's round exponent waiting to be copied.
    if (c.key && !f.RoundExponentToCopy.empty()) {
        if (digit && keyText == f.RoundExponentToCopy && b.closes(Round)) {
            b.exp[ExpRound].text = f.RoundExponentToCopy;
            f.GroupExponentPending = false;
            f.RoundExponentToCopy.clear();
            c.key = 0;
        } else if (!(digit && keyText == f.RoundExponentToCopy)) {
            refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
        }
    }
    host_.releaseShift();
}

// The sign of the expected result, a quotient or product of whole numbers,
// and the start of a cross-simplification.
void StepFamily::signAndCross(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Flags& f = b_.flags;
    if (B(k).numberBg != Background::Hint) {
        if (a.number.colour == Colour::Teal) f.ResultNegative = false;
        if (c.m.hasRight()) {
            const Cell& n = A(k + 1);
            if (a.number.colour == Colour::Blue && a.op.colour == Colour::Blue && n.number.colour == Colour::Blue) {
                if (!f.SumHasFraction) {
                    const auto sum = partialSum();
                    st_.expectedValue = sum.value_or(0);
                    f.ResultNegative = !b_.partial.result.empty() && b_.partial.result[0] == '-';
                    if (f.ResultNegative && c.key == U'+' && B(k).number.text.empty())
                        refuse(c.key, "No ", ErrorKind::Sign);
                }
                if (f.SumHasDenominator) f.ResultNegative = f.SumNegative;
            }
            if (a.number.colour == Colour::Red && a.op.colour == Colour::Red && n.number.colour == Colour::Red) {
                if (!productOfFractions(k)) {
                    // A divisor 0 has no quotient: nothing is expected, nothing fails.
                    const auto x = textValue(a.number.text), y = textValue(n.number.text);
                    std::optional<std::int64_t> r;
                    if (x && y) r = a.op.holds('*') ? powers::checkedProduct(*x, *y) : powers::checkedQuotient(*x, *y);
                    st_.expectedValue = r.value_or(0);
                    f.ResultNegative = r && *r < 0;
                } else {
                    f.ResultNegative = f.ProductNegative;
                }
            }
        }
    }
    // Backspace goes back; it opens no cross-simplification.
    if (c.key != kBackspace) crossStart(k, c.key);
}

// The operator after a finished number, written under row A's operator of
// the source column and judged by the rules of that column.
void StepFamily::operatorKeys(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    Flags& f = b_.flags;
    const std::string& t = b.number.text;
    if (t.empty() || f.GroupExponentPending) return;
    if (!(std::isdigit(static_cast<unsigned char>(t[0])) || (t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1])))))
        return;
    if (!isOperator(c.key)) return;
    const bool noCloser = !anyCloser(b);
    const bool tealCell = a.number.colour == Colour::Teal;
    auto missing = [&](Exp e) { return markOf(a.exp[e]) == Mark::Teal && b.exp[e].text != a.exp[e].text; };
    if ((noCloser && missing(ExpNumber)) ||
        (b.closes(Round) && b.close[Square].empty() && b.close[Curly].empty() && f.RoundExponentToCopy.empty() &&
         tealCell && missing(ExpRound)) ||
        (b.closes(Square) && b.close[Curly].empty() && tealCell && missing(ExpSquare)) ||
        (b.closes(Curly) && tealCell && missing(ExpCurly))) {
        refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
        c.ended = true;
        return;
    }
    if (!f.ResultAccepted) return;
    if (missing(ExpNumber)) {
        say(c.key, "No, copiasopra ");
        c.ended = true;
        return;
    }
    if (!c.m.hasRight()) {
        // The row's last cell: no operator follows its number, as none
        // follows the task's last number in any other cell.
        refuse(c.key, "No ", ErrorKind::Sign);
        c.ended = true;
        return;
    }
    const int j = host_.sourceColumn();
    if (j >= c.m.opFrom() && j <= c.m.opTo()) {
        Cell& bj = B(j);
        const Cell& aj = A(j);
        bj.op.text = std::string(1, static_cast<char>(c.key));
        c.key = 0;
        OperatorView v;
        v.k = k;
        v.j = j;
        v.right = bj.op.text == aj.op.text;
        v.aT = expLabel(aj.exp[ExpRound]);
        v.aQ = expLabel(aj.exp[ExpSquare]);
        v.aG = expLabel(aj.exp[ExpCurly]);
        v.bTk = b.exp[ExpRound].text;
        v.bQk = b.exp[ExpSquare].text;
        v.bGk = b.exp[ExpCurly].text;
        v.bQj = bj.exp[ExpSquare].text;
        v.bGj = bj.exp[ExpCurly].text;
        v.closerAsAbove = b.close[Round].text == a.close[Round].text;
        v.pairRed = a.number.colour == Colour::Red && A(k + 1).number.colour == Colour::Red;
        v.pairBlue = a.number.colour == Colour::Blue && A(k + 1).number.colour == Colour::Blue;
        const OperatorDecision d = judgeOperator(v);
        if (d.movesOn) {
            // The number accepted stays behind: the next cell's is still to
            // be typed, and its digits come before any closer it owes.
            f.ResultAccepted = false;
            focusNum(j + 1);
            if (resultKept(j + 1)) {
                // A result kept there (the earlier cells typed again) is
                // already accepted: its operator goes under the last column
                // it stands for, as after a Backspace back to it.
                int next = j + 2;
                while (next <= kWidth && !B(next).visible) ++next;
                setSource(next - 1);
                f.ResultAccepted = true;
            }
        }
        if (d.refused) {
            char32_t dropped = 0;
            refuse(dropped, "No ", ErrorKind::Sign);
            bj.op.text.clear();
            if (d.focusBack) focusNum(k);
        }
    }
    if (f.ResultIrreducible) host_.writeRowB(host_.stepLine());
}

// Only digits, signs and Backspace reach the box; a sign is judged against
// row A and the expected result; at most seven characters.
void StepFamily::signsAndLength(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    // An exponent digit no exponent rule took is no digit of the number.
    if (c.exponent && isDigit(c.key)) {
        refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
        return;
    }
    if (!isDigit(c.key) && c.key != kBackspace && !isSign(c.key)) {
        // The final result stands without brackets: an opener no rule took is named.
        if ((c.key == U'(' || c.key == U'[' || c.key == U'{') && finalStepFree(c)) {
            const Kind kind = c.key == U'(' ? Round : c.key == U'[' ? Square : Curly;
            refuse(c.key, std::string(strayCloser(toClose(kind))), ErrorKind::Brackets);
        }
        c.key = 0;
        return;
    }
    b.number.colour = Colour::Teal;
    if (b.number.text.size() >= 7 && c.key != kBackspace) {
        c.key = 0;
        return;
    }
    if (!(b.number.text.empty() || isSign(c.key))) return;
    if (isLoneSign(b.number.text)) {
        c.key = 0;
        return;
    }
    if (!isSign(c.key)) return;
    const bool neg = b_.flags.ResultNegative;
    // In cell 1's final step the result stands bare: no bracket is asked
    // for, but a result's sign is still its own.
    if (c.m.endsExpression() && b_.flags.FinalStep) {
        if (a.number.colour != Colour::Red && a.number.colour != Colour::Blue) return;
        if ((c.key == U'+') == neg) refuse(c.key, "No ", ErrorKind::Sign);
        else if (c.key == U'+') c.key = 0;  // not written in front of a positive result
        return;
    }
    const bool noOpener = !anyOpener(b);
    const std::string& t = a.number.text;
    if (startsWithSign(t)) {
        if (a.number.colour == Colour::Teal) {
            // Cell 1 asks for a bracket only when none of its openers is row A's.
            bool open = !noOpener;
            if (c.m.first()) {
                open = false;
                for (Kind kd : {Round, Square, Curly}) open = open || b.open[kd].text == a.open[kd].text;
            }
            if (t[0] != static_cast<char>(c.key)) refuse(c.key, "No ", ErrorKind::Sign);
            else if (c.key == U'-' && !open) refuse(c.key, "Apriparentesi ", ErrorKind::Brackets);
        } else if (a.number.colour == Colour::Red || a.number.colour == Colour::Blue ||
                   (a.number.colour == Colour::Maroon && a.op.holds('*') && a.op.colour == Colour::Maroon)) {
            // A result's sign is its own, whatever row A's number carries (a
            // product laid out over its bar too).
            if ((c.key == U'+') == neg) refuse(c.key, "No ", ErrorKind::Sign);
            else if (c.key == U'+') c.key = 0;  // not written in front of a positive result
            else if (c.key == U'-' && noOpener && !c.m.first()) refuse(c.key, "Apriparentesi ", ErrorKind::Brackets);
        }
        return;
    }
    // Each refusal is counted as the kind its message names.
    if (a.number.colour == Colour::Teal) {
        refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
    } else if ((c.key == U'+') == neg) {
        refuse(c.key, "No ", ErrorKind::Sign);
    } else if (c.key == U'+') {
        c.key = 0;
    } else if (noOpener && !c.m.first()) {
        refuse(c.key, "Apriparentesi ", ErrorKind::Brackets);
    }
}

// Backspace takes back labels; the open brackets of row B are scanned again;
// a result cell keeps its value.
void StepFamily::backspaceAndScan(Ctx& c) {
    const int k = c.k();
    Cell& b = B(k);
    bool tookOperator = false;  // the operator typed before cell k is taken back
    // The Backspace that erases a refused character takes that character
    // only: the brackets and operator around the number stay.
    // In the empty numerator of a result laid out (its denominator box shown)
    // Backspace takes nothing: the openers the layout opened with could not
    // be typed there again, and the operator before it taken back would
    // leave the columns of the step behind the result. (An opener cell 1
    // does not need, row A showing none there, still goes back.)
    const Colour worked = A(k).number.colour;
    bool spareOpener = false;
    for (Kind kd : {Round, Square, Curly})
        spareOpener = spareOpener || (!b.open[kd].empty() && !A(k).opens(kd) && c.m.first());
    if (c.key == kBackspace && !erasing_ && b.number.text.empty() && b.denVisible && !spareOpener &&
        (worked == Colour::Red || worked == Colour::Maroon || worked == Colour::Blue || worked == Colour::Navy)) {
        c.key = 0;
        return;
    }
    if (c.key == kBackspace && !erasing_) {
        if (b.number.text.empty()) {
            Label& before = k > 1 ? B(k - 1).op : b_.b.cell(k).open[Curly];  // cell 1 has nothing before it
            tookOperator = k > 1 && !before.empty() && !anyOpener(b);
            if (c.m.backspaceClearsAllOpeners()) {
                if (!anyOpener(b) && k > 1) before.text.clear();
                for (Kind kd : {Round, Square, Curly}) b.open[kd].text.clear();
            } else if (!anyOpener(b)) {
                if (k > 1) before.text.clear();
            } else {
                for (Kind kd : {Round, Square, Curly})
                    if (!b.open[kd].empty()) {
                        b.open[kd].text.clear();
                        break;
                    }
            }
        } else {
            // The closers written behind a run's last column, in the empty
            // columns of its result, stand after the number's own: they go first.
            Cell* closed = &b;
            for (int j = k + 1; Row::has(j) && B(j).number.text.empty() && !anyOpener(B(j)); ++j)
                if (anyCloser(B(j))) closed = &B(j);
            for (Kind kd : {Round, Square, Curly}) {
                Cell& at = *closed;
                const bool outermost = kd == Curly || (kd == Square && at.close[Curly].empty()) ||
                                       (kd == Round && at.close[Square].empty() && at.close[Curly].empty());
                if (!at.close[kd].empty() && outermost) {
                    at.close[kd].text.clear();
                    at.exp[expOf(kd)].text.clear();
                    // A pair's ")" brought the wait for its group's exponent:
                    // taken back, it owes none, and the operators and the
                    // closer are judged again as before it.
                    if (kd == Round && !b_.flags.RoundExponentToCopy.empty()) {
                        b_.flags.RoundExponentToCopy.clear();
                        b_.flags.GroupExponentPending = false;
                    }
                    c.key = 0;
                    break;
                }
            }
            // Backspace takes back what follows a kept result, never the result.
            if (c.key == kBackspace && resultKept(k)) c.key = 0;
        }
        if (c.key == kBackspace && c.m.backspaceLeavesCell() && B(k - 1).op.empty()) {
            // Back to the nearest number typed: a collapsed pair or run hides
            // the cells it merged (a hidden box takes no key), and a pair of
            // whole numbers leaves its second cell empty, where nothing is judged.
            int j = k - 1;
            while (j > 1 && (!B(j).visible || B(j).number.empty())) --j;
            focusNum(j);
            // That number stood accepted when the operator was typed after it
            // (a kept result always does): the operator typed again goes back
            // under column k - 1.
            if (tookOperator || resultKept(j)) {
                setSource(k - 1);
                b_.flags.ResultAccepted = true;
            }
        }
    }
    ScanRowBBrackets(b_);
    const Colour ac = A(k).number.colour;
    if (b.numberBg == Background::Hint) {
        if ((ac == Colour::Blue || ac == Colour::Red) && (isDigit(c.key) || isSign(c.key))) {
            c.key = 0;
            c.ended = true;
            return;
        }
        if (!b_.flags.ResultReducible && isDigit(c.key)) c.key = 0;
    }
}

}  // namespace nb::alg::fractions
