#include "algebra/fractions/steps/StepFamily.h"

#include <algorithm>
#include <cctype>

#include "algebra/common/StepGuard.h"
#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/steps/ClosingRules.h"
#include "algebra/fractions/steps/OpeningBrackets.h"
#include "algebra/fractions/steps/OperatorRules.h"
#include "algebra/fractions/steps/ResultStart.h"

namespace nb::alg::fractions {

namespace {

constexpr char32_t kBackspace = 8, kSpace = 32;

bool isDigit(char32_t k) { return k >= U'0' && k <= U'9'; }
bool isOperator(char32_t k) { return k == U':' || k == U'*' || k == U'-' || k == U'+'; }
bool isSign(char32_t k) { return k == U'-' || k == U'+'; }
bool anyCloser(const Cell& c) { return !c.close[Round].empty() || !c.close[Square].empty() || !c.close[Curly].empty(); }
bool anyOpener(const Cell& c) { return !c.open[Round].empty() || !c.open[Square].empty() || !c.open[Curly].empty(); }
bool startsWithSign(const std::string& t) { return !t.empty() && (t[0] == '-' || t[0] == '+'); }
bool oneOrNone(const std::string& t) { return t.empty() || t == "1" || t == "-1" || t == "+1"; }
std::string text(std::int64_t v) { return toText(v); }
Mark markOf(const Label& l) {
    if (l.text.empty()) return Mark::Empty;
    return l.colour == Colour::Fuchsia ? Mark::Fuchsia : Mark::Teal;
}
ExpLabel expLabel(const Label& l) { return {l.text, markOf(l)}; }

const Label kNoOperator{};

static_assert(closeBit(CloseKind::Round) == kRoundBit && closeBit(CloseKind::Square) == kSquareBit &&
              closeBit(CloseKind::Curly) == kCurlyBit);
CloseKind toClose(Kind k) { return k == Round ? CloseKind::Round : k == Square ? CloseKind::Square : CloseKind::Curly; }
Kind fromClose(CloseKind k) { return k == CloseKind::Round ? Round : k == CloseKind::Square ? Square : Curly; }


}  // namespace

struct StepFamily::Ctx {
    Member m;
    char32_t& key;
    bool exponent;  // a Shift digit (or "O"): an exponent key
    bool ended = false;
    int k() const { return m.k; }
};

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

// ================================================================ key checker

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
    if (b.number.text.empty() && a.number.colour == Colour::Fuchsia) {
        for (Exp e : {ExpNumber, ExpRound, ExpSquare, ExpCurly})
            if (!a.exp[e].empty() && a.exp[e].colour == Colour::Fuchsia)
                if (auto v = textValue(a.exp[e].text)) st_.powerExponent = static_cast<int>(*v);
        const auto base = textValue(a.number.text);
        if (base && *base == 0 && st_.powerExponent == 0) {
            host_.say("Attenzione, definizione non coerente ");
            c.ended = true;
            return;
        }
        st_.powerResult = base ? IntPower(*base, st_.powerExponent) : std::nullopt;
        st_.powerText = st_.powerResult ? text(*st_.powerResult) : std::string();
        b_.flags.PowerNegative = startsWithSign(st_.powerText) && st_.powerText[0] == '-';
        if (c.key == U'-' && !b_.flags.PowerNegative) {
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
    p.op.fill("0");
    p.se.fill({});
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
        if (markOf(a.exp[ExpRound]) == Mark::Teal) want = a.exp[ExpRound].text;
        else if (!st_.groupExponent.empty() && a.number.colour == Colour::Blue && c.m.hasRight() &&
                 A(k + 1).number.colour == Colour::Blue)
            want = st_.groupExponent;
        if (!want.empty()) {
            if (digit && keyText == want) {
                copyInto(b.exp[ExpRound]);
                if (want == st_.groupExponent) f.GroupExponentPending = false;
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
    crossStart(k, c.key);
}

// A product of two fractions whose denominator and the other numerator share
// a divisor: both are reduced first, in boxes marked lime.
bool StepFamily::crossStart(int k, char32_t& key) {
    if (!Member{k}.hasRight() || st_.crossDone) return false;
    Cell& a = A(k);
    Cell& n = A(k + 1);
    if (!a.op.holds('*') || a.op.colour != Colour::Red || a.number.colour != Colour::Red ||
        n.number.colour != Colour::Red)
        return false;
    Flags& f = b_.flags;
    f.CrossReducible1 = f.CrossReducible2 = false;
    const auto num1 = textValue(n.number.text), den1 = textValue(a.den.text);
    if (a.denVisible && !oneOrNone(a.den.text) && num1 && den1) ReduceCrossSlot1(b_, *num1, *den1);
    const auto num2 = textValue(a.number.text), den2 = textValue(n.den.text);
    if (n.denVisible && !oneOrNone(n.den.text) && num2 && den2) ReduceCrossSlot2(b_, *num2, *den2);
    if (!f.CrossReducible1 && !f.CrossReducible2) return false;
    for (Label* l : {&a.number, &n.number, &a.op, &a.den, &n.den, &B(k).number, &B(k + 1).number, &B(k).den,
                     &B(k + 1).den})
        l->colour = Colour::Olive;
    key = 0;
    st_.crossSlot1Active = true;
    // The slot's two boxes turn lime: a denominator of one cell, the
    // numerator of the other. (The numerator box above a lime denominator
    // stays shown, empty: the window shows a denominator only under its number.)
    if (f.CrossReducible1) {
        slotBackground(k, 1, Background::Lime);
        B(k).denVisible = true;
        B(k + 1).visible = true;
        focusDen(k);
    } else {
        slotBackground(k, 2, Background::Lime);
        B(k).visible = true;
        B(k + 1).denVisible = true;
        focusDen(k + 1);
    }
    hint(k, " Simplifier", nb::ui::clOlive);
    return true;
}

void StepFamily::slotBackground(int left, int slot, Background bg) {
    for (Row* r : {&b_.a, &b_.b}) {
        Cell& l = r->cell(left);
        Cell& n = r->cell(left + 1);
        (slot == 1 ? l.denBg : l.numberBg) = bg;
        (slot == 1 ? n.numberBg : n.denBg) = bg;
    }
}

// Opening brackets in front of a power, a copied cell or a run (the tables of OpeningBrackets.h).
void StepFamily::openingBrackets(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (b.numberBg == Background::Hint) return;
    OpeningSituation s;
    s.frontA = openerBits(a);
    s.frontB = openerBits(b);
    s.closesAfterK = closerBits(a);
    s.closesAfterNext = c.m.hasRight() ? closerBits(A(k + 1)) : 0;
    s.copied = a.number.colour == Colour::Teal;
    s.tealOp = a.op.colour == Colour::Teal;
    s.blueOp = a.op.colour == Colour::Blue;
    s.resultNegative = b_.flags.ResultNegative;
    s.groupPower = {st_.roundGroupPower, st_.squareGroupPower, st_.curlyGroupPower};
    s.sumHasFraction = b_.flags.SumHasFraction;
    s.redPairMarked = b_.flags.RedPairMarked;
    auto exponent = [](const Label& l) {
        return OpeningSituation::Exponent{!l.empty(), l.colour == Colour::Fuchsia};
    };
    s.number = exponent(a.exp[ExpNumber]);
    s.round = exponent(a.exp[ExpRound]);
    s.square = exponent(a.exp[ExpSquare]);
    s.curly = exponent(a.exp[ExpCurly]);
    s.powerNegative = b_.flags.PowerNegative;
    s.nextSquareB = c.m.hasRight() && B(k + 1).opens(Square);
    // A number alone in all three kinds of bracket, with an exponent.
    constexpr std::uint8_t all = kCurlyBit | kSquareBit | kRoundBit;
    s.groupPowerCell = s.frontA == all && s.closesAfterK == all && !a.number.text.empty() &&
                       (s.number.set || s.round.set || s.square.set || s.curly.set);
    st_.groupPowerCell = s.groupPowerCell;
    st_.plainPowerCell = s.groupPowerCell && s.number.fuchsia && !s.round.set && !s.square.set && !s.curly.set;
    s.closeB = closerBits(b);
    s.typed = !b.number.text.empty();
    s.accepted = s.typed && b_.flags.ResultAccepted;
    s.roundExpCopied = markOf(a.exp[ExpRound]) != Mark::Teal || b.exp[ExpRound].text == a.exp[ExpRound].text;
    s.squareExpCopied = markOf(a.exp[ExpSquare]) != Mark::Teal || b.exp[ExpSquare].text == a.exp[ExpSquare].text;
    s.leftEdge = c.m.ownOpeningRows();
    // A power to compute: one of its exponents is fuchsia.
    const bool power = a.number.colour == Colour::Fuchsia &&
                       (s.number.fuchsia || s.round.fuchsia || s.square.fuchsia || s.curly.fuchsia);
    const bool plain = a.number.colour != Colour::Fuchsia && a.number.colour != Colour::Maroon &&
                       a.number.colour != Colour::Navy;
    const bool copyOrRun = (s.tealOp || s.blueOp) && plain;
    // The innermost of row A's openers closes after cell k + 1: the group of the operation itself.
    const std::uint8_t inner = s.frontA & kRoundBit ? kRoundBit : s.frontA & kSquareBit ? kSquareBit : s.frontA;
    const bool ownGroup = plain && (s.tealOp || s.blueOp || a.op.colour == Colour::Red) && s.frontA &&
                          (s.closesAfterNext & inner);
    if (!power && !copyOrRun && !ownGroup) return;
    if (!power && finalStepFree(c)) return;
    if (c.m.hasRight()) {
        s.expNextRound = !A(k + 1).exp[ExpRound].empty();
        s.expNextSquare = !A(k + 1).exp[ExpSquare].empty();
        s.expNextCurly = !A(k + 1).exp[ExpCurly].empty();
    }
    const OpeningDecision d = power      ? decidePowerOpening(s, c.key)
                              : ownGroup ? decideOwnGroup(s, c.key)
                                         : decideOpening(s, c.key, c.exponent);
    if (d.write) b.open[*d.write].text = std::string(1, openChar(*d.write));
    if (d.close) b.close[*d.close].text = std::string(1, closeChar(*d.close));
    if (d.swallow) c.key = 0;
    if (!d.message.empty()) {
        if (d.counted) refuse(c.key, std::string(d.message), d.kind);
        else say(c.key, std::string(d.message));
        if (d.emptyCell == 1) setNumber(k, "");
        if (d.emptyCell == 2 && c.m.hasRight()) setNumber(k + 1, "");
    }
}

// A pair is marked: the openers of a group enclosing more than the pair are
// typed again in front of cell k.
void StepFamily::enclosingBrackets(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (!(a.op.colour == Colour::Red || b_.flags.RedPairMarked) || a.number.colour == Colour::Fuchsia ||
        a.number.colour == Colour::Maroon || b.numberBg == Background::Hint || c.key == 0)
        return;
    const std::uint8_t frontA = openerBits(a);
    // The innermost group of the pattern must not close after cell k + 1.
    const Kind inner = a.opens(Round) ? Round : a.opens(Square) ? Square : Curly;
    if (frontA == 0 || (c.m.hasRight() && A(k + 1).closes(inner)) || finalStepFree(c)) return;
    // After the number, an opener row B already has in front of it is the closing rules' to judge.
    const std::uint8_t typedBit =
        c.key == U'{' ? kCurlyBit : c.key == U'[' ? kSquareBit : c.key == U'(' ? kRoundBit : 0;
    if (!b.number.text.empty() && (openerBits(b) & typedBit)) return;
    // A fraction factor's own bracket, round it alone, is no group round the
    // pair: the product's start rules judge it (written here, it would leave a
    // start no rule opens, and every key after it would be lost).
    if ((typedBit & openerBits(a) & closerBits(a)) && productOfFractions(k)) return;
    bool exponentAfterK = false;
    for (Exp e : {ExpRound, ExpSquare, ExpCurly}) exponentAfterK = exponentAfterK || !a.exp[e].empty();
    const EnclosingDecision d = decideEnclosing(frontA, openerBits(b), closerBits(a), exponentAfterK,
                                                b_.flags.ResultNegative, c.key, c.m.signStartsEnclosingCheck(frontA));
    st_.groupDissolved = st_.groupDissolved || d.dissolved;
    if (d.write) b.open[*d.write].text = std::string(1, openChar(*d.write));
    if (!d.message.empty()) host_.refuse(std::string(d.message), ErrorKind::Brackets);
    if (d.swallow) c.key = 0;
}

// A red cell with no opener in front of it in row A: a negative result of
// its pair must stand in round brackets, and no other bracket belongs there.
void StepFamily::bareRedCell(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (openerBits(a) || b.numberBg == Background::Hint || a.number.colour != Colour::Red || c.key == 0 ||
        finalStepFree(c))
        return;
    const bool negative = b_.flags.ResultNegative;
    if (c.key == U'(') {
        if (!negative) refuse(c.key, "No, senzatonda ", ErrorKind::Brackets);
        else if (!b.number.text.empty()) return;  // after the result: the closing rules judge it
        else if (a.op.colour == Colour::Red) {
            b.open[Round].text = "(";
            // The key goes on: a fraction product's layout opens with it.
            if (!productOfFractions(k)) c.key = 0;
        }
        return;
    }
    const bool first = isDigit(c.key) || isSign(c.key);
    // Cell 1 starts the row: its negative number needs no bracket.
    if (negative && !c.m.first() && !b.opens(Round) && b.number.text.empty() && c.key != kSpace &&
        c.key != kBackspace) {
        refuse(c.key, "Apritonda ", ErrorKind::Brackets);
        return;
    }
    if (first && b.number.text.empty() && (b.opens(Curly) || b.opens(Square) || (b.opens(Round) && !negative)))
        refuse(c.key, "Parentesi errate ", ErrorKind::Brackets);
}

// States in which the opening brackets in front of a product's result are
// complete: from here on the result is laid out as a fraction.
void StepFamily::productStart(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    const Flags& f = b_.flags;
    if (!productOfFractions(k) || f.ResultIrreducible || a.number.colour != Colour::Red ||
        b.numberBg != Background::Window || c.key == kBackspace)
        return;
    if (!resultOpeners(c)) return;
    Cell& n = A(k + 1);
    if (a.op.colour != Colour::Red || n.number.colour != Colour::Red) return;
    for (Label* l : {&a.number, &a.den, &a.op, &n.number, &n.den}) l->colour = Colour::Maroon;
    b.denVisible = true;
    b.barVisible = true;
    b.den.text.clear();
    if (a.op.holds(':')) {
        B(k + 1).barVisible = B(k + 1).denVisible = true;
        focusNum(k);
        hint(k, "Copies dessus", nb::ui::clRed);
    } else {
        B(k + 1).visible = false;
        B(k + 1).denVisible = B(k + 1).barVisible = false;
        focusDen(k);
        hint(k, " Résultats", nb::ui::clRed);
    }
    c.key = 0;
    c.ended = true;
}

// A run with fraction terms: one long bar under the run and one denominator box.
void StepFamily::sumStart(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    const Flags& f = b_.flags;
    if (!c.m.hasRight() || !f.SumHasFraction || f.ResultIrreducible || a.number.colour != Colour::Blue ||
        b.numberBg != Background::Window || c.key == kBackspace)
        return;
    if (!resultOpeners(c)) return;
    if (a.op.colour != Colour::Blue || A(k + 1).number.colour != Colour::Blue) return;
    layOutSumBar(k);
    c.key = 0;
    c.ended = true;
}

// The openers in front of a fraction result: when they meet a start state
// of the product's or the sum's table the layout may open (true); a key the
// earlier sections swallowed, or the space, may first draw a hint.
bool StepFamily::resultOpeners(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    StartSituation s;
    for (Kind kind : {Curly, Square, Round}) {
        s.a[kind] = a.opens(kind);
        s.b[kind] = b.opens(kind);
        s.closeK[kind] = a.closes(kind);
        s.closeNext[kind] = c.m.hasRight() && A(k + 1).closes(kind);
    }
    s.groupPower = {st_.curlyGroupPower, st_.squareGroupPower, st_.roundGroupPower};
    s.negative = b_.flags.ResultNegative;
    s.finalStep = finalStepFree(c);
    const bool product = a.number.colour == Colour::Red;
    const bool own = c.m.ownResultHints();
    const std::optional<Kind> opener = c.key == U'{'   ? std::optional<Kind>(Curly)
                                       : c.key == U'[' ? std::optional<Kind>(Square)
                                       : c.key == U'(' ? std::optional<Kind>(Round)
                                                       : std::nullopt;
    const auto rows = product ? (own ? edgeProductStartRows() : productStartRows()) : sumStartRows();
    const auto hints = product ? (own ? edgeProductStartHints() : productStartHints())
                               : (own ? edgeSumStartHints() : sumStartHints());
    const StartDecision d =
        decideResultStart(rows, hints, s, opener ? &*opener : nullptr, c.key == 0, c.key == kSpace);
    if (!d.hint.empty()) {
        hint(k, std::string(d.hint), nb::ui::clRed);
        c.key = 0;
        c.ended = true;
        return false;
    }
    // In cell 1's last step an opener the result does not take is named,
    // rather than opening the layout without it.
    if (opener && !d.write && s.finalStep) {
        refuse(c.key, std::string(strayCloser(toClose(*opener))), ErrorKind::Brackets);
        return false;
    }
    if (d.write) b.open[*opener].text = std::string(1, openChar(*opener));
    return d.layOut;
}

void StepFamily::layOutSumBar(int k) {
    B(k).denVisible = true;
    B(k).barVisible = true;
    B(k).barCaption = kWideBar;
    B(k).den.text.clear();
    B(k + 1).barVisible = true;
    B(k + 1).denVisible = false;
    focusDen(k);
    // The bar grows over the run, to its last blue cell.
    for (int j = k + 1; j <= kWidth; ++j) {
        if (j == kWidth) {
            setSource(kWidth);
            b_.flags.UsedColumn[kWidth] = true;
            break;
        }
        if (A(j).op.colour != Colour::Blue) {
            // The run ends at cell j: its operator and closers follow there.
            if (A(j).number.colour == Colour::Blue) {
                setSource(j);
                b_.flags.UsedColumn[static_cast<std::size_t>(j)] = true;
            }
            return;
        }
        if (A(j + 1).number.colour == Colour::Blue) {
            B(j).barVisible = B(j + 1).barVisible = true;
            B(j).barCaption = kWideBar;
            B(j + 1).denVisible = false;
        } else if (A(j).number.colour == Colour::Blue) {
            setSource(j);
            b_.flags.UsedColumn[static_cast<std::size_t>(j)] = true;
        }
    }
    b_.result.captionVisible = false;
    b_.result.caption.clear();
}

// Closing brackets after an accepted number: a bracket row B has open
// closes where row A closes it, after cell k or after the last column the
// number stands for (or right after the number, round a negative result
// that row B bracketed). The innermost due bracket comes first: any other
// key that would end the number ("=", an operator, a digit, another closer)
// is refused with a reminder, one bracket error.
void StepFamily::closingBrackets(Ctx& c) {
    const int k = c.k();
    Cell& b = B(k);
    if (b.number.text.empty() || c.key == kBackspace || c.key == 0 || !b_.flags.ResultAccepted) return;
    const int src = std::max(k, host_.sourceColumn());
    auto due = [&](Kind kind) {
        const OpenFlags& open = b_.flags.openB;
        if (!(kind == Round ? open.round : kind == Square ? open.square : open.curly) || !b.close[kind].empty())
            return false;
        for (int j = k; j <= src && j <= kWidth; ++j)
            if (A(j).closes(kind)) return true;
        return b.opens(kind) && !A(k).opens(kind);
    };
    std::optional<Kind> first;
    for (Kind kind : {Round, Square, Curly})
        if (due(kind)) {
            first = kind;
            break;
        }
    const bool closer = c.key == U')' || c.key == U']' || c.key == U'}';
    const Kind typed = c.key == U')' ? Round : c.key == U']' ? Square : Curly;
    // A run's square or curly group closes after its last column: the
    // shared check writes it there (the exponent rules copy its exponent).
    if (A(k).number.colour == Colour::Blue && src > k && !b_.flags.openB.round &&
        (!b_.flags.GroupExponentPending || c.m.closingCheckWhilePending()) &&
        (b_.flags.openB.square || b_.flags.openB.curly) && (!first || *first != Round)) {
        const char closingKey = closer && typed != Round ? static_cast<char>(c.key) : '\0';
        const powers::ClosingCheck r = CheckClosingBracket(b_, src, closingKey, report_);
        const auto at = static_cast<std::size_t>(src);
        st_.squareClosed[at] = st_.squareClosed[at] || r.squareClosed;
        st_.curlyClosed[at] = st_.curlyClosed[at] || r.curlyClosed;
        if (r.missing || r.squareClosed || r.curlyClosed) {
            c.key = 0;
            return;
        }
    }
    const Cell& a = A(k);
    auto tealMissing = [&](const Label& above, const Label& below) {
        return markOf(above) == Mark::Teal && below.text != above.text;
    };
    ClosingView v;
    v.cell = a.number.colour == Colour::Teal      ? ClosingView::Cell::Copy
             : a.number.colour == Colour::Fuchsia ? ClosingView::Cell::Power
             : a.number.colour == Colour::Red     ? ClosingView::Cell::Pair
             : a.number.colour == Colour::Blue    ? ClosingView::Cell::Run
                                                  : ClosingView::Cell::Other;
    if (first) v.due = toClose(*first);
    const bool copied = b.number.text == a.number.text;
    v.copyComplete = copied && !isLoneSign(b.number.text);
    v.numberExpMissing = copied && !anyCloser(b) && tealMissing(a.exp[ExpNumber], b.exp[ExpNumber]);
    v.roundExpMissing = (v.cell != ClosingView::Cell::Copy || copied) && b.closes(Round) && b.close[Square].empty() &&
                        b.close[Curly].empty() && tealMissing(a.exp[ExpRound], b.exp[ExpRound]);
    v.squareExpMissing = (v.cell != ClosingView::Cell::Copy || copied) && b.closes(Square) && b.close[Curly].empty() &&
                         tealMissing(a.exp[ExpSquare], b.exp[ExpSquare]);
    v.pairSquareExpMissing = c.m.hasRight() && b.closes(Square) && b.close[Curly].empty() &&
                             A(k + 1).closes(Square) && tealMissing(A(k + 1).exp[ExpSquare], b.exp[ExpSquare]);
    v.negative = v.cell == ClosingView::Cell::Power ? b_.flags.PowerNegative : b_.flags.ResultNegative;
    v.power = markOf(a.exp[ExpNumber]) == Mark::Fuchsia   ? ClosingView::PowerOn::Number
              : markOf(a.exp[ExpRound]) == Mark::Fuchsia  ? ClosingView::PowerOn::Round
              : markOf(a.exp[ExpSquare]) == Mark::Fuchsia ? ClosingView::PowerOn::Square
              : markOf(a.exp[ExpCurly]) == Mark::Fuchsia  ? ClosingView::PowerOn::Curly
                                                          : ClosingView::PowerOn::None;
    v.roundExp = markOf(a.exp[ExpRound]);
    v.squareExp = markOf(a.exp[ExpSquare]);
    v.frontA = openerBits(a);
    v.closesA = closerBits(a);
    const OpenFlags& open = b_.flags.openB;
    v.openB = static_cast<std::uint8_t>((open.round ? kRoundBit : 0) | (open.square ? kSquareBit : 0) |
                                        (open.curly ? kCurlyBit : 0));
    v.frontB = openerBits(b);
    if (c.m.hasRight())
        v.keptOpen = static_cast<std::uint8_t>(v.frontB & ~closerBits(A(k + 1)) & ~closerBits(B(k + 1)));
    ClosingKey key;
    if (closer) key.closer = toClose(typed);
    // An opener typed after the number: the key stays as it is.
    if (c.key == U'(') key.opener = CloseKind::Round;
    if (c.key == U'[') key.opener = CloseKind::Square;
    if (c.key == U'{') key.opener = CloseKind::Curly;
    key.endsNumber =
        isOperator(c.key) || letter(Sym::Equals, c.key) || c.key == U'=' || (isDigit(c.key) && !c.exponent);
    // Cell 1 asks for a power's owed "]" before naming its exponent.
    v.squareExpOwedNamed = !c.m.asksOwedSquareFirst();
    const ClosingDecision d = judgeClosing(v, key);
    if (d.write) {
        const Kind kind = fromClose(*d.write);
        b.close[kind].text = std::string(1, closeChar(kind));
        // A red pair's round group carries its exponent over to the result.
        if (kind == Round && A(k).number.colour == Colour::Red && c.m.hasRight() &&
            markOf(A(k + 1).exp[ExpRound]) == Mark::Teal) {
            b_.flags.RoundExponentToCopy = A(k + 1).exp[ExpRound].text;
            b_.flags.GroupExponentPending = true;
        }
        c.key = 0;
        if (c.m.closerSwallowsKey()) {
            // The key ends here, before the scan of the last section: the
            // closed group is scanned now, or the next "=" would still find
            // it open and be lost without a word.
            ScanRowBBrackets(b_);
            c.ended = true;
        }
        return;
    }
    if (!d.message.empty()) refuse(c.key, std::string(d.message), d.kind);
}

// The operator after a finished number, written under row A's operator of
// the source column and judged by the rules of that column.
void StepFamily::operatorKeys(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    Flags& f = b_.flags;
    const std::string& t = b.number.text;
    if (t.empty() || f.GroupExponentPending || !c.m.hasRight()) return;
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

void StepFamily::refuseEquals() {
    guarded(equalsTakesNoStep<ExactArithmetic>(rowAToString(b_.a), rowBToString(b_.b)));
}

// "=" accepts the step; in cell 1 it may give the expression's final result.
// After a number that takes no step it is refused; in an empty cell, or once
// the expression has ended, it does nothing.
void StepFamily::equalsKey(Ctx& c) {
    const int k = c.k();
    b_.flags.ExponentCopied = false;
    report_.refused = false;
    if (letter(Sym::Equals, c.key)) c.key = U'=';
    if (c.key == U'=' && b_.flags.openB.any() && !B(k).number.text.empty() && !st_.expressionEnded) {
        refuseEquals();
        c.key = 0;
    }
    if (c.key == U'=' && !b_.flags.openB.any()) {
        // "=" in an empty cell does nothing: no line, no step.
        if (B(k).number.text.empty() && !(k == 1 && st_.expressionEnded)) {
            c.key = 0;
        } else if (c.m.endsExpression() && finalResult(c)) {
            c.key = 0;
        } else if (!st_.expressionEnded && !operatorsStandBetween(b_.b, k)) {
            refuseEquals();
        } else if (!st_.expressionEnded) {
            st_.lastEqualsKey = "=";
            // The copy check closes the work under way (operators, bars, result
            // boxes, the result's sign) when it accepts; a guard refusal after it
            // puts all of it back, so the step goes on as it stood: a reduced
            // result still takes its "-".
            std::array<std::string, kWidth> ops, bars;
            for (int j = 1; j <= kWidth; ++j) {
                ops[static_cast<std::size_t>(j - 1)] = B(j).op.text;
                bars[static_cast<std::size_t>(j - 1)] = B(j).barCaption;
            }
            const ResultBoxes boxes = b_.result;
            const bool negative = b_.flags.ResultNegative;
            st_.rowComplete = CheckCopiedExponents(b_, host_.sourceColumn(), report_);
            if (st_.rowComplete && !guarded(judgeRowB())) {
                for (int j = 1; j <= kWidth; ++j) {
                    B(j).op.text = ops[static_cast<std::size_t>(j - 1)];
                    B(j).barCaption = bars[static_cast<std::size_t>(j - 1)];
                }
                b_.result = boxes;
                b_.flags.ResultNegative = negative;
                st_.rowComplete = false;
            }
            // The step is written as the next worksheet line and laid out as row A.
            if (st_.rowComplete) host_.relayStep();
            else if (!report_.refused) refuseEquals();  // "=" short of the row's end
        }
    }
    if (c.key == kSpace && !B(k).number.text.empty() && !B(k).op.text.empty() && c.m.hasRight()) focusNum(k + 1);
}

// The step guard on the row "=" would lay, or on the final result: refused,
// it is said and counted and the row stays as typed.
bool StepFamily::guarded(StepVerdict v) {
    if (v == StepVerdict::Taken) return true;
    report_.refuse(guardKey(v, {kKeyCopy, kKeyNo}), guardErrorKind(v));
    return false;
}

// The row "=" would lay under row A: complete, of its value, and the step
// row A's marking coloured.
StepVerdict StepFamily::judgeRowB() const {
    const std::string after = rowBToString(b_.b);
    const StepVerdict v = judgeStep<ExactArithmetic>(rowAToString(b_.a), after);
    return v == StepVerdict::Taken ? judgeProgress<ExactArithmetic>(markedRowAAsRowB(b_.a), after) : v;
}

// Row A laid anew inside a step (a division turned into the product by the
// inverse, a cross-simplification) keeps its value; a lay that would not is
// undone, said and counted.
bool StepFamily::rowAKeepsItsValue(const Row& before) {
    const StepVerdict v = judgeStep<ExactArithmetic>(rowAToString(before), rowAToString(b_.a));
    if (v == StepVerdict::Taken || v == StepVerdict::NoProgress) return true;
    b_.a = before;
    return guarded(v);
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
    // In cell 1's final step the sign is free.
    if (c.m.endsExpression() && b_.flags.FinalStep) return;
    const bool neg = b_.flags.ResultNegative;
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
        } else if (a.number.colour == Colour::Red || a.number.colour == Colour::Blue) {
            // A result's sign is its own, whatever row A's number carries.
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
            for (Kind kd : {Round, Square, Curly}) {
                const bool outermost = kd == Curly || (kd == Square && b.close[Curly].empty()) ||
                                       (kd == Round && b.close[Square].empty() && b.close[Curly].empty());
                if (!b.close[kd].empty() && outermost) {
                    b.close[kd].text.clear();
                    b.exp[expOf(kd)].text.clear();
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

// ================================================================ the final result

std::string StepFamily::finalLine(const Cell& b1) {
    std::string line = b1.number.text;
    if (b1.denVisible && !b1.den.text.empty() && b1.den.text != "1") line += "/" + b1.den.text;
    return line;
}

bool StepFamily::finalResult(Ctx& c) {
    Flags& f = b_.flags;
    if (st_.expressionEnded) return true;  // until the next expression, "=" is ignored
    if (!f.ResultAccepted) return false;
    for (Exp e : {ExpRound, ExpSquare, ExpCurly})
        if (!A(2).exp[e].empty()) return false;
    // The last visible cell of row A decides, recomputed at every "=".
    st_.lastCellBlue = false;
    if (A(2).visible) st_.lastCellBlue = A(2).number.colour == Colour::Blue || A(2).number.colour == Colour::Red;
    for (int j = 3; j <= kWidth; ++j)
        if (A(j).visible)
            st_.lastCellBlue = A(j).number.colour == Colour::Blue && A(j).exp[ExpRound].empty() &&
                               A(j).exp[ExpSquare].empty() && A(j).exp[ExpCurly].empty();
    if (A(1).visible && !A(2).visible && A(1).number.colour == Colour::Fuchsia) {
        st_.lastCellBlue = true;
        for (Exp e : {ExpRound, ExpSquare, ExpCurly})
            if (!A(1).exp[e].empty() && A(1).exp[e].colour != Colour::Fuchsia) st_.lastCellBlue = false;
    }
    const Colour c1 = A(1).number.colour;
    // A task of one fraction is its own result: its copy ends it, never laid
    // back into row A unchanged.
    bool lone = A(1).visible && !A(2).visible && c1 == Colour::Teal;
    for (const Label& e : A(1).exp) lone = lone && e.empty();
    if (lone) st_.lastCellBlue = true;
    const bool final = st_.lastCellBlue && ((c1 == Colour::Red && !A(3).visible) || c1 == Colour::Blue ||
                                            c1 == Colour::Fuchsia || lone);
    if (!final) {
        // A blue last cell never takes an ordinary step here: the "=" is refused.
        if (st_.lastCellBlue) refuseEquals();
        return st_.lastCellBlue;
    }
    Cell b1 = B(1);
    if (!guarded(judgeResult<ExactArithmetic>(rowAToString(b_.a), finalLine(b1)))) return true;
    // The copy of a lone fraction is given as its value in lowest terms.
    const auto num = valueOf(b1.number.text);
    const auto den = b1.denVisible ? valueOf(b1.den.text) : std::optional<std::int64_t>(1);
    if (lone && num && den)
        if (const auto q = Rational::make(*num, *den))
            if (const auto r = q->reduced(); r && r->den != *den) {
                b1.number.text = toText(r->num);
                b1.den.text = toText(r->den);
            }
    host_.writeFinalLine(finalLine(b1));
    host_.say(" Résultats ");
    st_.crossDone = false;
    const std::string& t = b1.number.text;
    if (!t.empty() && t[0] == '-') host_.say("moins ");
    host_.readAloud(!t.empty() && t[0] == '-' ? t.substr(1) : t);
    if (b1.denVisible && b1.den.text != "1") {
        host_.say("divisé ");
        host_.readAloud(b1.den.text);
        host_.pauseMs(500);
    }
    st_.expressionEnded = true;
    host_.finishExpression();
    return true;
}

}  // namespace nb::alg::fractions
