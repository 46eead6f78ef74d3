#include "algebra/signed/SignedSteps.h"

#include <algorithm>
#include <optional>

#include "algebra/common/RowAEntry.h"
#include "algebra/common/StepGuard.h"
#include "algebra/signed/SignedCases.h"

namespace nb::alg::sgn {

namespace {

constexpr char32_t kBackspace = 8;

bool isDigit(char32_t k) { return k >= U'0' && k <= U'9'; }
bool isSign(char32_t k) { return k == U'-' || k == U'+'; }
bool signedText(const std::string& t) { return !t.empty() && (t[0] == '-' || t[0] == '+'); }
bool anyOpener(const Cell& c) { return c.opens(Curly) || c.opens(Square) || c.opens(Round); }
bool aloneIn(const Cell& c, Kind k) { return c.opens(k) && c.closes(k); }

// The pair worked at column k: the marker marks only pairs that can be worked now.
bool redPairAt(const Row& A, int k) { return k < A.width() && workedPairAt(A, k); }

// The number of column k goes into the step unchanged; also a blue number
// alone in its bracket that no run continues, whose "=" the marker coloured
// with it: it is copied as its value. The last number of a run that began
// before it is summed, not copied (7+(4) gives 11): its column stays empty.
bool copyAt(const Row& A, int k) {
    const Cell& cell = A.cell(k);
    if (copiedAt(A, k)) return true;
    const bool alone = aloneIn(cell, Curly) || aloneIn(cell, Square) || aloneIn(cell, Round);
    return cell.number.colour == Colour::Blue && alone && !cell.op.holds('+') && !cell.op.holds('-') &&
           !laterInARun(A, k);
}

std::optional<std::int64_t> pairValue(const Row& A, int k) {
    const auto a = signedValue(A.cell(k).number.text);
    const auto b = signedValue(A.cell(k + 1).number.text);
    if (!a || !b) return std::nullopt;
    if (A.cell(k).op.holds('*')) return *a * *b;
    if (*b == 0) return std::nullopt;
    return *a / *b;  // truncated toward zero
}

// A signed number that row A copies in brackets: its "(" is rule S's.
bool signedCopyInBrackets(const Cell& above) {
    const bool opens = anyOpener(above);
    const bool closes = above.closes(Curly) || above.closes(Square) || above.closes(Round);
    return above.number.colour == Colour::Teal && opens && closes && signedText(above.number.text);
}

// The openers of a signed copy in its brackets that the cell does not hold
// yet, named as one message ("" when none is missing): a copy keeps its curly
// and square ones, so its sign follows them. Its round one is rule S's, and
// a "-" may come before it ("-(" gives "(-"), for the round bracket of a
// negative number first in its group may stay out ([(-9)-7] gives [-9-7]);
// a "+" follows it too, as the copy never leaves it out.
std::string_view missingOpeners(const Cell& above, const Cell& cell, bool roundToo) {
    auto missing = [&](Kind k) { return above.opens(k) && !cell.opens(k); };
    const bool c = missing(Curly), s = missing(Square), r = roundToo && missing(Round);
    return digitMessage(c && s   ? Digit::OpenCurlySquare
                        : c && r ? Digit::OpenCurlyRound
                        : s && r ? Digit::OpenSquareRound
                        : c      ? Digit::OpenCurly
                        : s      ? Digit::OpenSquare
                        : r      ? Digit::OpenRound
                                 : Digit::Accept);
}

// Row A's brackets as the rules of cell k read them: a bracket round a single
// number inside a group of its kind is none, the number one of the group's,
// as the marker reads it; the pair or run that number stands in takes the
// bracket with it ([2+[3]*4] steps to [2+12], [2*[-2]+4] to [-4+4]), as the
// loading check plans. Only the number cell k copies keeps its own ((2*3*(-4)-1)
// steps to (6*(-4)-1)). Empty when row A holds no such bracket: it is read as
// it stands, not copied for each key.
std::optional<Row> bracketsAsRead(const Row& A, int k) {
    if (!hasEnclosedSingles(A)) return std::nullopt;
    Row read = withoutEnclosedSingles(A);
    if (copyAt(A, k)) read.cell(k) = A.cell(k);
    return read;
}

}  // namespace

struct SignedStepChecker::Ctx {
    SignedMember m;
    Row& A;
    Row& B;
    char32_t& key;
    bool negative = false;  // the value the cell must hold is negative

    int k() const { return m.k; }
    Cell& cell() { return B.cell(m.k); }
    const Cell& above() const { return A.cell(m.k); }
    bool empty() { return cell().number.empty(); }
    bool result() const { return above().number.colour != Colour::Teal && !copyAt(A, m.k); }
};

// ---------------------------------------------------------------- key handler

void SignedStepChecker::keyPress(int k, char32_t& key) {
    if (keyPastTheRow(host_, g_.v, g_.a(), k, key)) return;
    Ctx c{signedMember(k), g_.a(), g_.b(), key};
    const std::optional<Row> read = bracketsAsRead(c.A, k);
    const Row& brackets = read ? *read : c.A;
    const bool erasing = erasingBackspace(g_.v, key);
    if (g_.v.judged.staleFor('B', k, c.cell().number.text)) {
        // a number judged again for a key from another cell says nothing new
        if (copyAt(c.A, k)) g_.v.sourceColumn = k;
        judgingAgain_ = true;
        change(k);
        judgingAgain_ = false;
    }
    g_.v.keyRefused = false;
    head(c);
    const bool finalStep = c.m.first && g_.finalStep;
    // At the final step cell 1 takes the result as it is, without brackets.
    if (!finalStep && !(signedCopyInBrackets(c.above()) && g_.v.keys.means(Sym::OpenRound, c.key))) {
        const CaseSituation st = caseSituation(brackets, k, c.empty(), g_.v.redPairMarked);
        // A worked result's sign and a copy's alike wait for the brackets due
        // in front of them; not a signed copy's in its brackets, whose round
        // one is rule S's, written also after the sign ("-(" gives "(-").
        applySignedCases(c.m, st, c.negative, !signedCopyInBrackets(c.above()), c.cell(), c.key, host_, g_.v);
    }
    CloseCtx close{brackets, c.B, k, c.key, host_, g_.v, c.negative, g_.v.resultAccepted, g_.v.openIn('B')};
    applyCloseRules(close);
    // A key the rules above refused is answered, never written: an operator
    // taken after the refusal would move on from a row no key could finish.
    if (g_.v.keyRefused) c.key = 0;
    if (!c.m.last) operatorKey(c);
    equalsKey(c);
    if (c.key == U' ' && !c.empty() && !c.cell().op.empty() && !c.m.last) host_.focusCell('B', k + 1);
    digitsAndSigns(c);
    // the Backspace erasing a refused character takes back that character only
    if (c.key == kBackspace && !erasing && backspaceCleanUp(c.B, k, c.m.backspaceClearsAllOpeners))
        host_.focusCell('B', backspaceTarget(c.B, k));
    // Cell 12 may open its own round bracket: the scan counts it.
    const OpenFlags open = scanOpenBrackets(c.B, c.B.width(), /*openingOfLastCell=*/true);
    colourBracketLabels(c.B, open, c.B.width());
    g_.v.openIn('B') = open;
}

// What the cell must hold, and whether it is negative: the sum of the blue run
// that starts here, or the red pair's result.
void SignedStepChecker::head(Ctx& c) {
    StepValues& v = g_.v;
    const int k = c.k();
    // Backspace in an empty cell takes back what stands before it: the column
    // whose operator it takes stays the source.
    if (c.empty() && c.key != kBackspace && copyAt(c.A, k)) {
        // the source column is this cell's now, even when the key is refused
        setSourceColumn(k);
        v.judged.judged('B', k);
    }
    if (c.m.first) {
        markSumRunExtent(c.A, v.usedColumn);
        g_.finalStep = detectLastOperation(c.A);
    }
    PartialLine& line = v.partial;
    line.op.fill("0");
    line.clearSigns();
    line.result = "0";
    std::optional<std::int64_t> sum;
    if (c.above().number.colour == Colour::Blue) {
        int last = k;
        for (int j = k; j <= c.A.width(); ++j) {
            const Cell& cell = c.A.cell(j);
            if (cell.number.colour != Colour::Blue) break;
            last = j;
            line.op[static_cast<std::size_t>(j - 1)] = cell.number.text;
            if (j < c.A.width()) line.se[static_cast<std::size_t>(j - 1)] = cell.op.text;
            if (cell.op.colour != Colour::Blue) break;
        }
        signRunOnPartialLine(line, c.A, k, last);
        if (auto first = signedValue(line.op[static_cast<std::size_t>(k - 1)]))
            if (auto s = sumPartialLine(line, static_cast<std::int32_t>(*first))) sum = *s;
    }
    c.negative = sum && *sum < 0;
    if (redPairAt(c.A, k))
        if (auto p = pairValue(c.A, k)) c.negative = *p < 0;
    plusFirst(c);
}

// A "+" where a number of row B begins is never written: row B writes a sign
// only where it is "-" (or row A's own sign, copied). Before a number that is
// due negative, worked or copied, it is a wrong sign where a sign is due,
// answered and counted once, whatever brackets are still due in front of it;
// before a worked number that is not negative it says nothing, as in the
// grids without signs. A copy of an unsigned number answers it as any sign
// that number does not have. Only an empty cell is judged: an accepted
// number is never erased by it.
void SignedStepChecker::plusFirst(Ctx& c) {
    if (!c.empty() || !g_.v.keys.means(Sym::Plus, c.key)) return;
    const std::string& above = c.above().number.text;
    const bool copy = !c.result();
    const bool negative = copy ? !above.empty() && above[0] == '-' : c.negative;
    if (negative) {
        refuse("Non ", ErrorKind::Sign);
        c.key = 0;
    } else if (!copy) {
        c.key = 0;
    }
}

void SignedStepChecker::operatorKey(Ctx& c) {
    if (typeOperator(host_, g_.v, c.B, c.A, c.m.opFrom, c.m.opTo, c.key, holdsNumber(c.cell().number.text)))
        writeRowB();
}

void SignedStepChecker::equalsKey(Ctx& c) {
    StepValues& v = g_.v;
    if (v.keys.means(Sym::Equals, c.key)) c.key = U'=';
    // "=" counts only after an accepted number, with no bracket open in row B;
    // after any other number it is refused, in an empty cell it does nothing.
    if (c.key != U'=' || c.empty()) return;
    if (v.openIn('B').any() || !v.resultAccepted || !holdsNumber(c.cell().number.text) ||
        (!c.m.first && !operatorsStandBetween(c.B, c.k()))) {
        refuseEquals(host_, v, c.A, rowToString(c.B));
        return;
    }
    if (c.m.first) {
        endExpression(host_, v, 'B', c.A, c.cell().number.text);
        return;
    }
    if (!takeStepWithEquals(host_, v, c.B, c.A)) {
        refuseEquals(host_, v, c.A, rowToString(c.B));
        return;
    }
    writeRowB();
    host_.relayStep('B');
}

void SignedStepChecker::digitsAndSigns(Ctx& c) {
    StepValues& v = g_.v;
    if (v.keys.isLetter(Sym::Minus, c.key)) c.key = U'-';
    if (v.keys.isLetter(Sym::Plus, c.key)) c.key = U'+';
    if (!isDigit(c.key) && c.key != kBackspace && !isSign(c.key)) {
        c.key = 0;
        return;
    }
    Cell& cell = c.cell();
    const std::size_t len = cell.number.text.size();
    cell.number.colour = Colour::Teal;
    cell.fontSize = len < 3 ? 8 : 5;
    if (c.key == kBackspace) {
        cell.fontSize = 8;
        return;
    }
    if (len >= 4) {
        cell.fontSize = 5;
        c.key = 0;
        return;
    }
    if (!isSign(c.key)) return;
    // A sign is the first character of a number, nowhere else.
    if (len > 0) {
        c.key = 0;
        return;
    }
    const Cell& above = c.above();
    const bool minus = c.key == U'-';
    const bool opened = anyOpener(cell);
    auto refuseKey = [&](const char* message, ErrorKind kind) {
        refuse(message, kind);
        c.key = 0;
    };
    // (A "+" first in a worked number has been judged with the head: only a
    // "-" comes here for one, and a sign of either kind for a copy.)
    if (c.m.first && g_.finalStep) {
        // The result alone stands bare with its sign: a "-" for a result that
        // is not negative is refused.
        if (c.result() && minus != c.negative) refuseKey("Non ", ErrorKind::Sign);
        return;
    }
    if (signedText(above.number.text)) {
        const bool aboveMinus = above.number.text[0] == '-';
        if (!c.result()) {
            // A copy keeps its sign, and a signed number its brackets; in
            // cell 1 only those row A gives it. Its sign waits for them,
            // whichever it is ("+" first under {+18} could never be finished).
            const bool bracketsDue = c.m.first ? anyOpener(above) && !opened : !opened;
            if (minus && !aboveMinus) refuseKey("Non ", ErrorKind::Sign);
            else if (bracketsDue) refuseKey("Open brackets ", ErrorKind::Brackets);
            else if (const std::string_view due =
                         signedCopyInBrackets(above) ? missingOpeners(above, cell, /*roundToo=*/!minus) : "";
                     !due.empty())
                refuseKey(due.data(), ErrorKind::Brackets);
        } else if (minus != c.negative) {
            refuseKey("Non ", ErrorKind::Sign);
        } else if (!opened) {
            refuseKey("Open brackets ", ErrorKind::Brackets);
        }
        return;
    }
    // A sign in front of a copy of a number that has none is a copy error,
    // counted as the message says.
    if (!c.result()) {
        refuseKey("No, copy above ", ErrorKind::Copy);
        return;
    }
    if (minus != c.negative) {
        refuseKey("Non ", ErrorKind::Sign);
        return;
    }
    if (!opened) refuseKey("Open brackets ", ErrorKind::Brackets);
}

// ---------------------------------------------------------------- value check

void SignedStepChecker::change(int k) {
    StepValues& v = g_.v;
    Row& A = g_.a();
    Row& B = g_.b();
    Cell& cell = B.cell(k);
    const std::string& C = cell.number.text;
    v.resultAccepted = false;
    v.judged.judged('B', k);
    if (C.empty() || C == "-" || C == "+") return;
    // A sign stands only in front: one after it is refused and erased first.
    if (C.find_first_of("+-", 1) != std::string::npos) {
        refuse("Non ", ErrorKind::Calc);
        eraseRefused(host_, g_.v);
        return;
    }
    cell.fontSize = C.size() <= 3 ? 8 : 5;
    if (v.relaying) return;
    v.usedColumn.fill(false);
    v.expectedValue = 0;
    const SignedMember m = signedMember(k);

    if (redPairAt(A, k)) {
        v.expectedValue = pairValue(A, k);
        checkTypedValue(host_, v, B, k, /*pair=*/true, kSignedChars, /*signs=*/true);
        return;
    }
    if (runStartsAt(A, k)) {
        if (const auto end = runEnd(A, k)) {
            std::fill(v.usedColumn.begin() + (k - 1), v.usedColumn.begin() + *end, true);
            setSourceColumn(*end);
        }
        if (m.first) markSumRunExtent(A, v.usedColumn);
        PartialLine& line = v.partial;
        line.clearSigns();
        copyRunOnPartialLine(line, A, k, kMaxWidth,
                             [&](int j) { return j <= A.width() && v.usedColumn[static_cast<std::size_t>(j - 1)]; });
        v.expectedValue.reset();
        if (auto first = signedValue(line.op[static_cast<std::size_t>(k - 1)]))
            if (auto sum = sumPartialLine(line, static_cast<std::int32_t>(*first))) v.expectedValue = *sum;
        checkTypedValue(host_, v, B, k, /*pair=*/false, kSignedChars, /*signs=*/true);
        return;
    }
    if (!copyAt(A, k)) {
        refuseInEmptyColumn(host_, v);
    } else if (v.sourceColumn == k) {
        checkCopy(host_, v, B, k, A.cell(k).number.text, kSignedChars);
        if (m.readBlankAfterCopy && !judgingAgain_) host_.readAloud(" ");
    }
}

// ---------------------------------------------------------------- shared pieces

void SignedStepChecker::refuse(const std::string& key, ErrorKind kind) { refuseKey(host_, g_.v, key, kind); }

void SignedStepChecker::writeRowB() {
    std::string& text = g_.v.rowTextOf('B');
    text = rowToString(g_.b());
    host_.setWorksheetLine(host_.stepLineOf('B'), text);
}

void SignedStepChecker::setSourceColumn(int column) {
    g_.v.sourceColumn = column;
    host_.showSourceColumn(column);
}

}  // namespace nb::alg::sgn
