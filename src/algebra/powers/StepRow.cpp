#include "algebra/powers/StepRow.h"

#include <algorithm>
#include <array>

#include "algebra/common/BracketPairs.h"
#include "algebra/common/StepGuard.h"
#include "algebra/common/ValueCheck.h"
#include "algebra/powers/Power.h"
#include "algebra/powers/PowerTutor.h"

namespace nb::alg::powers {

namespace {

constexpr std::array<Kind, 3> kOuterFirst{Curly, Square, Round};
constexpr std::array<Kind, 3> kInnerFirst{Round, Square, Curly};
constexpr int kVkBack = 0x08;

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'-' || c == U'+'; }
bool isOperator(char32_t c) { return c == U'+' || c == U'-' || c == U'*' || c == U':'; }
bool loneSign(const std::string& t) { return t == "-" || t == "+"; }
// The box holds at least one digit.
bool hasNumber(const std::string& t) { return !t.empty() && !loneSign(t); }

// What the row-B cell still lacks after its openers. `b` is the cell of the
// item's column (openers, number and its exponent), `at(kind)` the cell that
// takes a closer of that kind with its exponent: row B keeps row A's columns,
// so a run's square and curly closers stand after its last column, where row
// A closes them, and its round one, like every closer of a pair, after the
// result. A closer comes before its exponent, the inner before the outer.
struct Next {
    Due what = Due::Done;
    Exp exp = ExpNumber;
    Kind kind = Round;
};
template <class At>
Next nextAfterOpeners(const Cell& b, At at, const Cell& opCell, const Cell& w) {
    if (b.number.text != w.number.text) return {Due::Number};
    if (!w.exp[ExpNumber].empty() && b.exp[ExpNumber].empty()) return {Due::Exponent, ExpNumber};
    for (Kind k : kInnerFirst) {
        if (!w.closes(k)) continue;
        const Cell& end = at(k);
        if (!end.closes(k)) return {Due::Closer, ExpNumber, k};
        const Exp e = expOf(k);
        if (!w.exp[e].empty() && end.exp[e].empty()) return {Due::Exponent, e, k};
    }
    if (opCell.op.empty()) return {Due::Operator};
    return {};
}

}  // namespace

// Everything one key's sections look at.
struct StepRow::Ctx {
    StepMember m;
    Row& a;
    Row& b;
    char32_t& key;
    DigitKey digit;
    const StepItem* item = nullptr;
    bool refused = false;  // the key has had its refusal
    bool ended = false;    // a section ended the key: nothing after it runs
    Next next;

    Cell& cell() { return b.cell(m.k); }
    const Cell& above() const { return a.cell(m.k); }
    Cell& end() { return b.cell(item ? item->lastColumn : m.k); }
    // The cell whose labels take a closer of this kind and its exponent.
    Cell& closerCell(Kind kind) {
        if (!item || !item->computed) return end();
        return kind == Round || above().number.colour == Colour::Red ? cell() : end();
    }
    Next findNext() {
        return nextAfterOpeners(cell(), [this](Kind kind) -> const Cell& { return closerCell(kind); }, end(), want());
    }
    const Cell& want() const { return item->want; }
    bool exponentKey() const { return digit.role == DigitKey::Exponent; }
    bool backspace() const { return key == U'\b'; }
    const std::string& typed() { return cell().number.text; }
    bool negativeResult() const { return item && !item->want.number.text.empty() && item->want.number.text[0] == '-'; }
};

void StepRow::reset() {
    planned_ = false;
    accepted_ = false;
    groupExponentPending_ = false;
    roundExponentToCopy_.clear();
    erasing_.clear();
}

const StepItem* StepRow::itemAt(int k) {
    if (!planned_) {
        plan_ = planStep(t_.row('A'));
        planned_ = true;
    }
    if (!plan_) return nullptr;
    for (const StepItem& it : *plan_)
        if (it.column == k) return &it;
    return nullptr;
}

void StepRow::refuse(Ctx& c, std::string_view message, ErrorKind kind) {
    c.key = 0;
    if (c.refused) return;  // one refusal per key
    c.refused = true;
    t_.report().refuse(std::string(message), kind);
}

// A refusal counts; an answer that is only said drops the key uncounted.
void StepRow::answer(Ctx& c, Outcome outcome, std::string_view message, ErrorKind kind) {
    if (outcome == Outcome::Refuse) return refuse(c, message, kind);
    if (outcome != Outcome::Say) return;
    c.key = 0;
    if (c.refused) return;
    c.refused = true;
    t_.FeedbackKey = std::string(message);
    t_.sayFeedback(t_.FeedbackKey);
}

void StepRow::eraseRefused() {
    erasing_.sent();
    t_.sendProgramKey(kVkBack);
}

void StepRow::focusAfter(int k) {
    if (!plan_) return;
    for (const StepItem& n : *plan_)
        if (n.column > k) {
            t_.window().focusCell('B', n.column);
            return;
        }
}

// ---------------------------------------------------------------- key checker

void StepRow::key(int k, char32_t& key, DigitKey digit) {
    // The Backspace sent after a refused character reaches the box alone: it
    // takes back that character, not the exponent or closer before it.
    if (erasing_.arriving(key)) return;
    Ctx c{memberFor(k), t_.row('A'), t_.row('B'), key, digit, nullptr, false, false, {}};
    static constexpr Section kSections[] = {
        &StepRow::entry,          &StepRow::digitAfterCloser, &StepRow::powerSign,
        &StepRow::keyMapping,     &StepRow::bracketedPower,   &StepRow::openingBrackets,
        &StepRow::afterNumber,    &StepRow::operators,        &StepRow::equals,
        &StepRow::space,          &StepRow::digitsAndSigns,   &StepRow::backspace,
        &StepRow::bracketScan,
    };
    for (Section s : kSections) {
        (this->*s)(c);
        if (c.ended) return;
    }
}

// The plan's item for the cell, where the walks of cell 1 reach, and the
// source column the cell stands for. A key once the task is over is dropped;
// so is a key in a column the step leaves empty, but a digit there (of the
// number or of an exponent) is refused as a copy fault, as in the other
// tutors, so that no key a pupil types goes unanswered.
void StepRow::entry(Ctx& c) {
    if (t_.taskEnded) {
        c.key = 0;
        c.ended = true;
        return;
    }
    if (c.digit.role == DigitKey::Digit) c.key = c.digit.ch();
    c.item = itemAt(c.m.k);
    if (c.m.leftEdge) {
        // Recomputed at every key from row A as it stands.
        sumReachesEnd_ = SumReachesEnd(c.a);
        finalStep_ = DetectLastOperation(c.a);
        used_.fill(false);
        MarkSumRunExtent(c.a, used_);
    }
    if (!c.item) {
        // With no expression above there is no step to count a fault in.
        if (c.digit.role != DigitKey::None && plan_ && !plan_->empty()) refuse(c, kKeyCopy, ErrorKind::Copy);
        if (!c.backspace()) {
            c.key = 0;
            c.ended = true;
        }
        return;
    }
    t_.SourceColumn = c.item->lastColumn;
    t_.display.FLabFatto = std::to_string(c.item->lastColumn);
    c.next = c.findNext();
}

// A digit of the number once a closer stands after it: exponents after a
// closer are typed as exponents.
void StepRow::digitAfterCloser(Ctx& c) {
    if (!c.item || !isDigit(c.key) || c.exponentKey()) return;
    for (Kind kind : kInnerFirst)
        if (c.closerCell(kind).closes(kind)) return refuse(c, kKeyCopy, ErrorKind::Copy);
}

// "-" in front of a power that is not negative is a calculation error.
void StepRow::powerSign(Ctx& c) {
    if (!c.item || c.above().number.colour != Colour::Fuchsia || !c.typed().empty()) return;
    if (t_.keys().means(Sym::Minus, c.key)) c.key = U'-';
    if (c.key == U'-' && !c.negativeResult()) refuse(c, "Non ", ErrorKind::Calc);
}

// The key-map letters become their symbols; "/" is ":".
void StepRow::keyMapping(Ctx& c) {
    if (c.key == 0 || c.backspace() || c.exponentKey() || isDigit(c.key)) return;
    const KeyMap& keys = t_.keys();
    if (keys.isLetter(Sym::Equals, c.key)) c.key = U'=';
    for (Sym s : {Sym::OpenCurly, Sym::OpenSquare, Sym::OpenRound, Sym::CloseRound, Sym::CloseSquare, Sym::CloseCurly,
                  Sym::Divide, Sym::Times, Sym::Minus, Sym::Plus})
        if (keys.isLetter(s, c.key)) c.key = static_cast<char32_t>(symbolChar(s));
    if (c.key == U'/') c.key = U':';
}

// A power on the number of a cell alone in all three brackets, none with an
// exponent, and not negative: the brackets all go with it, and every bracket
// key is answered, but not counted.
void StepRow::bracketedPower(Ctx& c) {
    if (!c.item || c.above().number.colour != Colour::Fuchsia || c.key == 0) return;
    const Cell& above = c.above();
    const bool all = openerBits(above) == (kCurlyBit | kSquareBit | kRoundBit) && above.closes(Round) &&
                     above.closes(Square) && above.closes(Curly);
    const bool plain = above.exp[ExpNumber].colour == Colour::Fuchsia && !above.exp[ExpNumber].empty() &&
                       above.exp[ExpRound].empty() && above.exp[ExpSquare].empty() && above.exp[ExpCurly].empty();
    if (!all || !plain || c.negativeResult()) return;
    bool bracket = false;
    for (Kind k : kOuterFirst)
        bracket = bracket || c.key == static_cast<char32_t>(openChar(k)) ||
                  c.key == static_cast<char32_t>(closeChar(k));
    if (!bracket || !c.typed().empty()) return;
    c.key = 0;
    t_.FeedbackKey = std::string(kNoBrackets);
    t_.sayFeedback(t_.FeedbackKey);
    c.ended = true;
}

// The openers in front of the number, as the opener cases say: an opener key
// is written when its case accepts it, and a digit or a sign
// is checked while openers the step keeps are still missing.
void StepRow::openingBrackets(Ctx& c) {
    if (!c.item || c.key == 0) return;
    Cell& cell = c.cell();
    const Cell& above = c.above();
    const std::uint8_t wanted = openerBits(c.want());
    const std::uint8_t typed = openerBits(cell);
    OpenerSituation s;
    s.setting = openerSetting(c);
    s.missing = wanted & ~typed;
    for (std::uint8_t bits = openerBits(above); bits; bits &= bits - 1) ++s.openersAbove;
    s.numberPower = !above.exp[ExpNumber].empty() && above.exp[ExpNumber].colour == Colour::Fuchsia;
    s.roundClosesNamed = c.m.namesRoundClosingHere && above.closes(Round);
    s.computed = c.item->computed;
    for (Kind kind : kOuterFirst) {
        if (c.key != static_cast<char32_t>(openChar(kind))) continue;
        s.pressed = kind;
        for (Kind o : kOuterFirst) {
            if (o == kind) break;
            if (c.want().opens(o) && !cell.opens(o)) s.missingOuter |= bitOf(o);
        }
        s.openedPastPair = openedPastPair(c, kind);
        // In front of a negative power's round pair the number begins only
        // behind "(", so a lone "-" begins it too.
        const bool begun = hasNumber(c.typed()) || (s.setting == Setting::NegativePowerGroup && !c.typed().empty());
        s.key = begun                    ? OpenerKey::AfterNumber
                : c.want().opens(kind)   ? OpenerKey::Kept
                : above.opens(kind)      ? OpenerKey::Dropped
                                         : OpenerKey::Absent;
        const OpenerCase& rule = openerCase(s);
        if (rule.outcome == Outcome::Write) {
            cell.open[kind].text = std::string(1, openChar(kind));
            c.key = 0;
        } else {
            answer(c, rule.outcome, openerMessage(rule, s), ErrorKind::Brackets);
            emptyBox(c, rule.empties);
        }
        c.next = c.findNext();
        return;
    }
    // A copy in front of which a red pair marked elsewhere leaves the openers
    // to be checked as in front of the pair: its own cases take the digits
    // and "-", the pair's a "+" as well.
    const bool pairCheck = s.setting == Setting::Plain && redPairElsewhere(c);
    // A digit or a sign begins the number: while openers the step keeps are
    // still missing, neither can begin a right row, in any cell.
    const bool starts = (isDigit(c.key) && !c.exponentKey()) || isSign(c.key);
    if (!starts || hasNumber(c.typed()) || s.missing == 0) return;
    s.key = OpenerKey::Number;
    s.minusBeforeNegative = c.key == U'-' && c.negativeResult();
    if (pairCheck && c.key == U'+') s.setting = Setting::RedPair;
    const OpenerCase& rule = openerCase(s);
    answer(c, rule.outcome, openerMessage(rule, s), ErrorKind::Brackets);
    emptyBox(c, rule.empties);
}

// A refusal's box to empty: the number is typed again behind the openers.
void StepRow::emptyBox(Ctx& c, Empties e) {
    if (e == Empties::Next && !c.item->computed && c.m.emptiesOwnInsteadOfNext(openerBits(c.above()))) e = Empties::Own;
    const int k = e == Empties::Own ? c.m.k : e == Empties::Next ? c.m.k + 1 : 0;
    if (Row::has(k) && !c.b.cell(k).number.empty()) t_.setCellText('B', k, "");
}

// A red pair is marked elsewhere in row A, and the cell, a copy or the start
// of a run with openers in front of it, is not the pair: its innermost opener
// is not closed right after the next cell.
bool StepRow::redPairElsewhere(Ctx& c) const {
    const Cell& above = c.above();
    if (above.number.colour == Colour::Red || above.number.colour == Colour::Fuchsia) return false;
    if (above.op.colour != Colour::Teal && above.op.colour != Colour::Blue) return false;
    if (std::ranges::none_of(c.a.cells, [](const Cell& x) { return x.number.colour == Colour::Red; })) return false;
    for (Kind inner : kInnerFirst)
        if (above.opens(inner)) return !(Row::has(c.m.k + 1) && c.a.cell(c.m.k + 1).closes(inner));
    return false;
}

// Which opener cases a cell's keys are judged by: a power's, a red pair's
// inside a bracket that holds more than the pair, or the plain ones.
Setting StepRow::openerSetting(Ctx& c) const {
    const Cell& above = c.above();
    if (above.number.colour == Colour::Fuchsia) {
        constexpr std::uint8_t all = kCurlyBit | kSquareBit | kRoundBit;
        bool closesAll = true, bracketExponent = false;
        for (Kind kind : kInnerFirst) {
            closesAll = closesAll && above.closes(kind);
            bracketExponent = bracketExponent || !above.exp[expOf(kind)].empty();
        }
        // The power on a curly bracket round a square group: the result keeps
        // the curly bracket alone, which is asked for first.
        const bool curlyGroup = above.exp[ExpCurly].colour == Colour::Fuchsia && !above.exp[ExpCurly].empty() &&
                                above.opens(Square) && above.closes(Square);
        if (curlyGroup) return Setting::PowerGroup;
        if (openerBits(above) != all || !closesAll) return Setting::Power;
        if (!bracketExponent && c.negativeResult() && c.want().opens(Round)) return Setting::NegativePowerGroup;
        return Setting::PowerGroup;
    }
    if (above.op.colour != Colour::Red || openerBits(above) == 0) return Setting::Plain;
    for (Kind inner : kInnerFirst)
        if (above.opens(inner)) {
            const int next = c.m.k + 1;
            const bool fills = Row::has(next) && c.a.cell(next).closes(inner);
            return fills ? Setting::Plain : Setting::RedPair;
        }
    return Setting::Plain;
}

// Keys after the number: the closers and exponents due, as the closing table says.
void StepRow::afterNumber(Ctx& c) {
    if (!c.item || c.key == 0 || c.backspace()) return;
    KeyClass cls;
    Kind closer = Round;
    bool isCloser = false;
    for (Kind k : kInnerFirst)
        if (c.key == static_cast<char32_t>(closeChar(k))) isCloser = true, closer = k;
    if (c.exponentKey()) cls = KeyClass::Exponent;
    else if (isCloser && dropsCloser(c, closer)) cls = KeyClass::DroppedCloser;
    else if (isCloser && std::ranges::any_of(kInnerFirst, [&](Kind k) { return openedPastPair(c, k); }))
        cls = KeyClass::StrayCloser;
    else if (isCloser) cls = KeyClass::Closer;
    else if (isOperator(c.key)) cls = KeyClass::Operator;
    else if (c.key == U'=') cls = KeyClass::Equals;
    else return;
    if (cls == KeyClass::Exponent && c.next.what == Due::Operator && bracketExponentAgain(c)) return;
    const Next& next = c.next;
    // A negative power's value stands in its round pair: once begun, only its
    // digits and then ")" are taken.
    const bool roundPair = openerSetting(c) == Setting::NegativePowerGroup && !c.typed().empty();
    // A sign in front of the number is the sign rules' business.
    if (cls == KeyClass::Operator && !hasNumber(c.typed()) && !roundPair) return;
    if (cls == KeyClass::Equals && c.typed().empty()) return;

    // The exponent due: a round one a negative pair's ")" left waiting, else the plan's.
    std::string dueDigit;
    if (next.what == Due::Exponent)
        dueDigit = next.exp == ExpRound && !roundExponentToCopy_.empty() ? roundExponentToCopy_ : c.want().exp[next.exp].text;
    const bool closerDue = next.what == Due::Closer || (next.what == Due::Exponent && next.exp != ExpNumber);
    const bool dueKind = isCloser                   ? closerDue && next.kind == closer
                         : cls == KeyClass::Exponent ? dueDigit == std::string(1, static_cast<char>('0' + c.digit.value))
                                                     : false;
    const bool power = c.above().number.colour == Colour::Fuchsia;
    const bool wider = t_.openB.square || (t_.openB.curly && c.above().closes(Curly) && !c.above().closes(Square));
    const Due due = roundPair && next.what == Due::Number                    ? Due::NumberInRoundPair
                    : roundPair && next.what == Due::Closer && next.kind == Round ? Due::RoundAroundPower
                    : next.what != Due::Exponent || next.exp == ExpNumber || !power ? next.what
                    : next.exp == ExpRound && wider                                 ? Due::PowerRoundExponentInside
                                                                                    : Due::PowerBracketExponent;
    const ClosingRule& rule = closingRule(due, cls, dueKind);
    switch (rule.outcome) {
        case Outcome::Pass: return;
        case Outcome::Write:
            // Whatever row the table picks, a closer is written only where it
            // closes the innermost bracket row B holds open, and that very
            // bracket: under (5-{1+1}*2+3) the row (5-{1+2+3 takes no ")" over
            // its open "{". Any other is a wrong bracket.
            if (isCloser && !closerFits(c.a, c.b, closer, c.m.k, c.item->lastColumn))
                return refuse(c, "Parentesi errate ", ErrorKind::Brackets);
            if (isCloser) writeCloser(c, closer);
            else writeExponent(c, next.exp, dueDigit);
            c.key = 0;
            return;
        case Outcome::Say: return answer(c, Outcome::Say, rule.message, rule.kind);
        case Outcome::Refuse: {
            std::string_view message = rule.message;
            ErrorKind kind = rule.kind;
            if (message == kCloseDue) message = closeMessage(next.kind);
            if (message == kWithoutPressed) message = unwantedOpenerMessage(closer, 0);
            if (message == kResultDue) {
                message = c.item->computed ? "Non " : kKeyCopy;
                kind = c.item->computed ? ErrorKind::Calc : ErrorKind::Copy;
            }
            refuse(c, message, kind);
            return;
        }
    }
}

// An exponent key once the exponent of the square or curly bracket closed
// after the cell stands copied: the outer of the two is compared again. The
// same digit is written again without a word; another one is a copy error
// that leaves the right copy standing, so the pupil's correct work is not lost.
bool StepRow::bracketExponentAgain(Ctx& c) {
    for (Kind kind : {Curly, Square}) {
        Cell& at = c.closerCell(kind);
        if (!at.closes(kind)) continue;
        const Exp e = expOf(kind);
        const std::string& want = c.want().exp[e].text;
        if (want.empty() || at.exp[e].text != want) return false;
        if (want == std::string(1, static_cast<char>('0' + c.digit.value))) {
            c.key = 0;
            return true;
        }
        refuse(c, kKeyCopy, ErrorKind::Copy);
        return true;
    }
    return false;
}

// Row A closes a bracket of this kind right after the operation's cells, and
// the step drops it with the operation.
bool StepRow::dropsCloser(Ctx& c, Kind kind) const {
    if (c.want().closes(kind)) return false;
    return c.above().closes(kind) || c.a.cell(c.item->lastColumn).closes(kind);
}

// Row B opens a bracket of this kind in front of a negative pair's result,
// and row A does not close one after the pair.
bool StepRow::openedPastPair(Ctx& c, Kind kind) const {
    if (!c.item || c.item->lastColumn == c.item->column || c.above().number.colour != Colour::Red) return false;
    return c.negativeResult() && c.b.cell(c.m.k).opens(kind) && !c.a.cell(c.item->lastColumn).closes(kind);
}

// A closer is written where closerCell puts it. A square or curly bracket
// that row A closes after a run's last column goes through the closing-bracket
// check, with the very key typed, which writes it there; a pair's closers
// stand after its result, so the check (which writes after the last column)
// is not theirs: the row would close the bracket twice and never be complete.
void StepRow::writeCloser(Ctx& c, Kind kind) {
    const char closer = closeChar(kind);
    if (kind != Round && c.item->lastColumn > c.item->column && &c.closerCell(kind) == &c.end()) {
        const ClosingCheck r =
            CheckClosingBracket(c.a, c.b, t_.openB, c.item->lastColumn, closer, t_.report());
        if (r.missing) {
            c.refused = true;
            return;
        }
    }
    c.closerCell(kind).close[kind].text = std::string(1, closer);
    const std::string& exponent = c.want().exp[ExpRound].text;
    if (kind == Round && !exponent.empty() && !c.m.rightEdge) {
        groupExponentPending_ = true;
        // The ")" of a negative pair's result leaves its exponent to be copied.
        if (c.item->computed && c.negativeResult() && c.above().number.colour == Colour::Red)
            roundExponentToCopy_ = exponent;
    }
}

void StepRow::writeExponent(Ctx& c, Exp e, const std::string& digit) {
    (e == ExpNumber ? c.cell() : c.closerCell(c.next.kind)).exp[e].text = digit;
    if (e == ExpRound) {
        groupExponentPending_ = false;
        roundExponentToCopy_.clear();  // copied: it waits no more
    }
}

// Operators after the number: written under the source column and judged by
// the block of that column (K, P or R).
void StepRow::operators(Ctx& c) {
    if (!c.item || !isOperator(c.key) || !hasNumber(c.typed())) return;
    if (c.next.what == Due::Done) {
        c.key = 0;  // the cell has its operator
        return;
    }
    if (c.next.what != Due::Operator) return;  // the number is not complete: the value checker speaks
    const int s = c.item->lastColumn;
    if (!c.m.takesOperators() || s < c.m.opFrom || s > c.m.opTo) {
        c.key = 0;  // no operator here: only "=" may follow
        return;
    }
    Cell& end = c.end();
    end.op.text = std::string(1, static_cast<char>(c.key));
    c.key = 0;
    const Cell& at = c.a.cell(s);
    const Block block = blockFor(c.m.k, s);
    bool right = end.op.text == at.op.text;
    bool backToK = false;
    for (const BlockRow& r : blockRows()) {
        if (r.block != block || !blockRowApplies(r, c.a, c.m.k, s)) continue;
        bool ok = true;
        const Kind kind = r.exp == ExpRound ? Round : r.exp == ExpSquare ? Square : Curly;
        const Label& typed = c.closerCell(kind).exp[r.exp];
        if (r.is == ExpIs::Teal) ok = typed.text == at.exp[r.exp].text;
        if (r.is == ExpIs::Fuchsia) ok = typed.empty();
        if (!ok) {
            right = false;
            backToK = backToK || r.backToK;
        }
    }
    if (right) {
        focusAfter(c.m.k);
    } else {
        if (backToK) t_.window().focusCell('B', c.m.k);
        end.op.text.clear();
        refuse(c, "Non ", ErrorKind::Sign);
    }
    t_.writeRowToWorksheet('B');
}

// "=" closes the step where row A's operation ends with "=": the final
// result in cell 1, or the step re-laid into row A. In an empty cell it does
// nothing; after a number that takes no step (not complete, a bracket still
// open, its operator typed already) it is refused as the guard refuses.
void StepRow::equals(Ctx& c) {
    if (c.key != U'=') return;
    c.key = 0;
    if (!c.item || c.typed().empty()) return;
    const bool ends = hasNumber(c.typed()) && !t_.openB.any() && c.next.what == Due::Operator;
    if (!ends || !operatorsStandBetween(c.b, c.m.k)) {
        guarded(c, equalsTakesNoStep<WholeArithmetic>(rowToString(c.a), rowToString(c.b)));
        return;
    }
    if (c.want().op.text != "=") {
        refuse(c, "Non ", ErrorKind::Sign);
        return;
    }
    if (c.m.leftEdge && isFinal(*plan_) && (FinalResultInCell1(c.a) || c.item->lastColumn == 1)) {
        if (guarded(c, judgeResult<WholeArithmetic>(rowToString(c.a), c.typed()))) finalResult(c);
        return;
    }
    std::array<std::string, kWidth> ops;
    for (int j = 1; j <= kWidth; ++j) ops[static_cast<std::size_t>(j - 1)] = c.b.cell(j).op.text;
    NotingReport report(t_.report());
    if (!CheckCopiedExponents(c.a, c.b, c.item->lastColumn, report)) {
        // Ended without a word: "=" short of the row's end.
        if (!report.refused) guarded(c, equalsTakesNoStep<WholeArithmetic>(rowToString(c.a), rowToString(c.b)));
        c.refused = true;
        return;
    }
    if (!guarded(c, judgeMarkedStep<WholeArithmetic>(markedRowString(c.a), rowToString(c.b)))) {
        for (int j = 1; j <= kWidth; ++j) c.b.cell(j).op.text = ops[static_cast<std::size_t>(j - 1)];
        return;
    }
    t_.relayStep();
    c.ended = true;
}

// The step guard on the row "=" would lay (or the final result): refused, it
// is said and counted as any refusal of the key.
bool StepRow::guarded(Ctx& c, StepVerdict v) {
    if (v == StepVerdict::Taken) return true;
    refuse(c, guardKey(v, {kKeyCopy, "Non "}), guardErrorKind(v));
    return false;
}

void StepRow::finalResult(Ctx& c) {
    t_.writeRowToWorksheet('B');
    const std::string n = c.typed();
    t_.FeedbackKey = "Resultats ";
    t_.sayFeedback(t_.FeedbackKey);
    if (!n.empty() && n[0] == '-') {
        t_.FeedbackKey = "moins ";
        t_.sayFeedback(t_.FeedbackKey);
    }
    t_.window().readAloud(n);
    t_.FeedbackKey.clear();
    reset();
    t_.finishExpression();
    c.ended = true;
}

// A blank that is not "=" moves on once the cell has its operator.
void StepRow::space(Ctx& c) {
    if (c.key != U' ') return;
    c.key = 0;
    if (c.item && !c.end().op.empty()) focusAfter(c.m.k);
}

// Digits, signs and Backspace reach the box; a number holds seven characters
// at most, its sign included. A sign is judged against the number the step wants.
void StepRow::digitsAndSigns(Ctx& c) {
    if (c.key == 0 || c.backspace()) return;
    if (!isDigit(c.key) && !isSign(c.key)) {
        c.key = 0;
        return;
    }
    if (c.exponentKey()) {
        c.key = 0;
        return;
    }
    const std::string& t = c.typed();
    if (t.size() >= static_cast<std::size_t>(kMaxNumberChars)) {
        c.key = 0;
        return;
    }
    if (isDigit(c.key)) return;
    if (!t.empty()) {
        c.key = 0;  // a sign after the first character
        return;
    }
    const Cell& above = c.above();
    // Cell 1 begins the row: its number needs an opener only where the step keeps one.
    const bool noOpener = openerBits(c.cell()) == 0 && (!c.m.leftEdge || openerBits(c.want()) != 0);
    const bool negative = c.negativeResult();
    if (above.number.colour == Colour::Fuchsia) return;  // judged in front of the power
    // Each refusal is counted as the kind its message names.
    if (above.number.colour == Colour::Teal && !c.item->computed) {
        const char first = above.number.text.empty() ? ' ' : above.number.text[0];
        if (first == '-' && c.key == U'+') refuse(c, "Non ", ErrorKind::Sign);
        else if (first == '+' && c.key == U'-') refuse(c, "Non ", ErrorKind::Sign);
        else if (first == '-' && noOpener && c.want().opens(Round)) refuse(c, kKeyOpenBrackets, ErrorKind::Brackets);
        else if (first != '-' && first != '+') refuse(c, kKeyCopy, ErrorKind::Copy);
        return;
    }
    if (negative && c.key == U'+') refuse(c, "Non ", ErrorKind::Sign);
    else if (!negative && c.key == U'-') refuse(c, "Non ", ErrorKind::Sign);
    else if (!negative) c.key = 0;  // "+" in front of a positive result
    else if (noOpener) refuse(c, kKeyOpenBrackets, ErrorKind::Brackets);
}

// Backspace takes back the last written part: the operator, the closers with
// their exponents (outermost first), the number's exponent, a character of
// the number, the openers (innermost first), then the operator before the cell.
void StepRow::backspace(Ctx& c) {
    if (!c.backspace()) return;
    Row& b = c.b;
    Cell& cell = c.cell();
    Cell& end = c.end();
    auto done = [&] { c.key = 0; };
    if (!end.op.empty()) return end.op.text.clear(), done();
    for (Kind kind : kOuterFirst) {
        Cell& at = c.item ? c.closerCell(kind) : end;
        if (!at.exp[expOf(kind)].empty()) return at.exp[expOf(kind)].text.clear(), done();
        if (at.closes(kind)) {
            at.close[kind].text.clear();
            if (kind == Round) groupExponentPending_ = false;
            return done();
        }
    }
    if (!cell.exp[ExpNumber].empty()) return cell.exp[ExpNumber].text.clear(), done();
    if (!cell.number.empty()) return;  // the box takes a character away
    for (Kind kind : kInnerFirst)
        if (cell.opens(kind)) return cell.open[kind].text.clear(), done();
    done();
    // Back to the item before, whose operator goes; cell 1 has none before it.
    if (c.m.leftEdge || !plan_) return;
    for (auto p = plan_->rbegin(); p != plan_->rend(); ++p)
        if (p->column < c.m.k) {
            b.cell(p->lastColumn).op.text.clear();
            t_.window().focusCell('B', p->column);
            return;
        }
}

void StepRow::bracketScan(Ctx&) { t_.openB = scanRowBrackets(t_.row('B')); }

// ---------------------------------------------------------------- value checker

void StepRow::change(int k) {
    if (t_.Relaying) return;
    const StepMember m = memberFor(k);
    Row& a = t_.row('A');
    Row& b = t_.row('B');
    Cell& cell = b.cell(k);
    accepted_ = false;
    const StepItem* it = itemAt(k);
    if (!it) return;
    const std::string t = cell.number.text;
    if (t.empty()) return;
    const bool power = a.cell(k).number.colour == Colour::Fuchsia;
    if (power && t == "+") {
        cell.number.text.clear();  // a "+" in front of a power goes without a word
        return;
    }
    if (loneSign(t)) return;  // a sign is checked once a digit follows
    auto calcRefusal = [&](bool reset) {
        t_.report().refuse("Non ", ErrorKind::Calc);
        if (reset) {
            t_.SourceColumn = k;
            t_.display.FLabFatto = std::to_string(k);
        }
        eraseRefused();
    };
    // A sign inside the number.
    if ((t.size() > 1 && isSign(static_cast<unsigned char>(t[1]))) ||
        (t.size() > 2 && isSign(static_cast<unsigned char>(t[2])))) {
        calcRefusal(false);
        return;
    }

    if (!it->computed) {
        // A copy, character by character.
        const std::string& A = it->want.number.text;
        const std::size_t n = t.size();
        auto copyRefusal = [&](const char* key) {
            t_.report().refuse(key, ErrorKind::Copy);
            eraseRefused();
        };
        if (A.size() == 1 && t != A) copyRefusal(kKeyCopy);
        else if (n <= A.size() && t[n - 1] != A[n - 1]) copyRefusal(kKeyCopy);
        else if (n > A.size()) copyRefusal("Non ");
        else accepted_ = t == A;
        if (m.readBlankAfterCopy) t_.window().readAloud(" ");
        return;
    }

    if (hasLeadingZero(t)) {  // "00" is no way to write 0
        calcRefusal(false);
        return;
    }

    // A result: its expected value. A run is summed on the partial-result
    // line over the columns it covers: cell 1 reads them from the marking,
    // the others take them from the cell to the run's last column.
    std::optional<std::int64_t> E = numberValue(it->want.number.text);
    const Colour colour = a.cell(k).number.colour;
    const bool run = colour == Colour::Blue;
    if (run) {
        used_.fill(false);
        if (m.leftEdge) MarkSumRunExtent(a, used_);
        else
            for (int j = k; j <= std::min(it->lastColumn, m.reach); ++j) used_[static_cast<std::size_t>(j - 1)] = true;
        alg::PartialLine& line = t_.partial;
        line.clearSigns();
        alg::copyRunOnPartialLine(line, a, k, kWidth, [&](int j) { return used_[static_cast<std::size_t>(j - 1)]; });
        const auto first = numberValue(a.cell(k).number.text);
        const auto sum = first ? alg::sumPartialLine(line, static_cast<std::int32_t>(*first)) : std::nullopt;
        E = sum ? std::optional<std::int64_t>(*sum) : std::nullopt;
    }
    if (!E) {
        calcRefusal(false);  // nothing can be accepted where no value can be worked out
        return;
    }
    const std::string T = std::to_string(*E);
    const std::size_t L = T.size(), n = t.size();
    const bool resetOnWrong = !run;
    const auto value = numberValue(t);
    const bool equal = value && *value == *E;
    auto accept = [&] {
        accepted_ = true;
        if (!run) {
            const int s = power ? k : it->lastColumn;
            t_.SourceColumn = s;
            t_.display.FLabFatto = std::to_string(s);
        }
        if (run && m.pendingAtRunResult && !it->want.exp[ExpRound].empty()) groupExponentPending_ = true;
    };
    if (n > static_cast<std::size_t>(kMaxNumberChars)) {
        // Over-length: the expected text replaces the typed one.
        t_.report().refuse("Non ", ErrorKind::Calc);
        t_.setCellText('B', k, T);
        return;
    }
    if (*E != 0 && n < L && t[n - 1] != T[n - 1]) {
        calcRefusal(false);
        return;
    }
    // A number longer than the value is wrong at its extra character, whatever its length.
    if (n < L) return;
    if (!equal) {
        calcRefusal(resetOnWrong);
        return;
    }
    accept();
}

}  // namespace nb::alg::powers
