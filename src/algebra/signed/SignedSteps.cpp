#include "algebra/signed/SignedSteps.h"

#include <algorithm>

#include "algebra/common/RowAEntry.h"
#include "algebra/common/ValueCheck.h"
#include "algebra/signed/PositiveSteps.h"

namespace nb::alg::sgn {


namespace {

constexpr char32_t kBackspace = 8;
constexpr int kVkBack = 0x08;

bool isDigit(char32_t k) { return k >= U'0' && k <= U'9'; }
bool isSign(char32_t k) { return k == U'-' || k == U'+'; }
bool signedText(const std::string& t) { return !t.empty() && (t[0] == '-' || t[0] == '+'); }
bool anyOpener(const Cell& c) { return c.opens(Curly) || c.opens(Square) || c.opens(Round); }
bool aloneIn(const Cell& c, Kind k) { return c.opens(k) && c.closes(k); }
Sym openSym(Kind k) { return k == Curly ? Sym::OpenCurly : k == Square ? Sym::OpenSquare : Sym::OpenRound; }
Sym closeSym(Kind k) { return k == Curly ? Sym::CloseCurly : k == Square ? Sym::CloseSquare : Sym::CloseRound; }
const char* openMessage(Kind k) { return k == Curly ? "Open curly " : k == Square ? "Open square " : "Open round "; }
const char* closeMessage(Kind k) {
    return k == Curly ? "Close curly " : k == Square ? "Close square " : "Close round ";
}

// The pair worked at column k: the marker marks only pairs that can be worked now.
bool redPairAt(const Row& A, int k) { return k < A.width() && workedPairAt(A, k); }

std::optional<std::int64_t> pairValue(const Row& A, int k) {
    const auto a = signedValue(A.cell(k).number.text);
    const auto b = signedValue(A.cell(k + 1).number.text);
    if (!a || !b) return std::nullopt;
    if (A.cell(k).op.holds('*')) return *a * *b;
    if (*b == 0) return std::nullopt;
    return *a / *b;  // truncated toward zero
}

}  // namespace

struct SignedStepChecker::Ctx {
    int k;
    Row& A;
    Row& B;
    char32_t& key;
    bool negative = false;  // the value the cell must hold is negative
    bool bracketsHandled = false;

    Cell& cell() { return B.cell(k); }
    const Cell& above() const { return A.cell(k); }
    bool last() const { return k == B.width(); }
    bool empty() { return cell().number.empty(); }
    bool result() const { return above().number.colour != Colour::Teal && !copiedAt(A, k); }
};

// ---------------------------------------------------------------- key handler

void SignedStepChecker::keyPress(int k, char32_t& key) {
    Ctx c{k, g_.a(), g_.b(), key};
    head(c);
    if (!(k == 1 && g_.finalStep) || c.key == U'(') openingBrackets(c);
    closingBrackets(c);
    if (!c.last()) operatorKey(c);
    equalsKey(c);
    if (c.key == U' ' && !c.empty() && !c.cell().op.empty() && !c.last()) host_.focusCell('B', k + 1);
    digitsAndSigns(c);
    if (c.key == kBackspace && backspaceCleanUp(c.B, k, k == 7)) host_.focusCell('B', k - 1);
    const OpenFlags open = scanOpenBrackets(c.B, c.B.width(), /*openingOfLastCell=*/false);
    colourBracketLabels(c.B, open, c.B.width());
    g_.v.openIn('B') = open;
}

// What the cell must hold, and whether it is negative: the sum of the blue run
// that starts here, or the red pair's result.
void SignedStepChecker::head(Ctx& c) {
    StepValues& v = g_.v;
    if (c.empty() && c.above().number.colour == Colour::Teal) setSourceColumn(c.k);
    if (c.k == 1) {
        markSumRunExtent(c.A, v.usedColumn);
        g_.finalStep = detectLastOperation(c.A);
    }
    PartialLine& line = v.partial;
    line.op.fill("0");
    line.clearSigns();
    line.result = "0";
    std::optional<std::int64_t> sum;
    if (c.above().number.colour == Colour::Blue) {
        for (int j = c.k; j <= c.A.width(); ++j) {
            const Cell& cell = c.A.cell(j);
            if (cell.number.colour != Colour::Blue) break;
            line.op[static_cast<std::size_t>(j - 1)] = cell.number.text;
            if (j < kMaxWidth) line.se[static_cast<std::size_t>(j - 1)] = cell.op.text;
            if (cell.op.colour != Colour::Blue) break;
        }
        if (auto first = signedValue(line.op[static_cast<std::size_t>(c.k - 1)]))
            if (auto s = sumPartialLine(line, static_cast<std::int32_t>(*first))) sum = *s;
    }
    c.negative = sum && *sum < 0;
    if (redPairAt(c.A, c.k))
        if (auto p = pairValue(c.A, c.k)) c.negative = *p < 0;
    // "+" cannot begin a negative result. Only an empty cell is judged: an
    // accepted number is never erased by it.
    if (c.negative && c.empty() && c.result() && v.keys.means(Sym::Plus, c.key)) {
        refuse("Non ", ErrorKind::Sign);
        c.key = 0;
    }
}

void SignedStepChecker::openingBrackets(Ctx& c) {
    StepValues& v = g_.v;
    const Cell& above = c.above();
    // A signed number that row A keeps in round brackets is copied with them.
    if (above.number.colour == Colour::Teal && aloneIn(above, Round) && signedText(above.number.text) &&
        v.keys.means(Sym::OpenRound, c.key)) {
        c.cell().open[Round].text = "(";
        c.key = 0;
        return;
    }
    if (c.k == 1 && g_.finalStep) return;
    const CaseSituation st = caseSituation(c.A, c.k, c.empty(), v.redPairMarked);
    if (c.negative && c.result() && !st.redPairMarked) {
        // A negative result keeps the single bracket round it, typed first.
        for (Kind kind : {Curly, Square, Round}) {
            if (st.above != bitOf(kind)) continue;
            if (v.keys.means(openSym(kind), c.key)) {
                c.cell().open[kind].text = std::string(1, openChar(kind));
                c.key = 0;
            } else if (c.cell().open[kind].empty() && c.key != kBackspace && c.key != 0) {
                refuse(openMessage(kind), ErrorKind::Brackets);
                host_.setCellText('B', c.k, "");
                c.key = 0;
            }
            return;
        }
    }
    if (st.above == 0 && (above.number.colour == Colour::Red || st.roundClosesNext) && c.result()) {
        // No bracket in row A: a negative result takes its own round bracket,
        // typed before anything else.
        if (!v.keys.means(Sym::OpenRound, c.key)) {
            if (c.negative && c.empty() && c.cell().open[Round].empty() && c.key != kBackspace && c.key != 0) {
                refuse("Open brackets ", ErrorKind::Brackets);
                c.key = 0;
                return;
            }
            if (!v.keys.means(Sym::OpenCurly, c.key) && !v.keys.means(Sym::OpenSquare, c.key)) return;
        } else if (c.negative) {
            c.cell().open[Round].text = "(";
            c.key = 0;
            return;
        } else if (above.number.colour == Colour::Red) {
            refuse("No, without round ", ErrorKind::Brackets);
            c.key = 0;
            return;
        }
    }
    // Under a teal cell that holds curly and square, the brackets come first:
    // any other key is told the one that is missing.
    const bool runRules = st.cellEmpty && !st.redPairMarked && !st.innermostClosesNext &&
                          (st.opAbove == Colour::Teal || st.opAbove == Colour::Blue);
    if (runRules && st.above == (kCurlyBit | kSquareBit) && st.cellAbove == Colour::Teal && c.key != kBackspace &&
        c.key != 0 && !v.keys.means(Sym::OpenCurly, c.key) && !v.keys.means(Sym::OpenSquare, c.key)) {
        const char* missing = c.cell().open[Curly].empty()    ? "No, Open curly "
                              : c.cell().open[Square].empty() ? " opensquare "
                                                              : nullptr;
        if (missing) {
            refuse(missing, ErrorKind::Brackets);
            c.key = 0;
            return;
        }
    }
    Member m;
    m.row = 'B';
    m.k = c.k;
    m.width = c.B.width();
    applyBracketCases(signedCases(), m, st, c.cell(), c.key, host_, v);
}

// After an accepted number: its own round bracket (a negative result, a signed
// copy), then those row A closes after the operation's last column, innermost
// first; the key pressed is the only one that counts, and a missing closer is
// named.
void SignedStepChecker::closingBrackets(Ctx& c) {
    StepValues& v = g_.v;
    if (c.key == kBackspace || c.key == 0 || !v.resultAccepted || !holdsNumber(c.cell().number.text)) return;
    const int col = std::clamp(static_cast<int>(v.sourceColumn), c.k, c.B.width());
    Cell& target = c.B.cell(col);
    auto due = [&](Kind kind) {
        if (!target.close[kind].empty() && col == c.k) return false;
        if (kind == Round && c.cell().opens(Round) && !c.above().opens(Round) && c.cell().close[Round].empty())
            return true;  // the bracket the pupil put round a negative result
        if (kind == Round && c.cell().opens(Round) && aloneIn(c.above(), Round) && c.cell().close[Round].empty())
            return true;  // a signed copy in its brackets
        return v.openIn('B')[kind] && c.A.cell(col).closes(kind) && target.close[kind].empty();
    };
    for (Kind kind : kKindsInnermostFirst) {
        if (!due(kind)) continue;
        const bool own = kind == Round && c.cell().opens(Round) && c.cell().close[Round].empty() &&
                         (!c.above().opens(Round) || aloneIn(c.above(), Round));
        Cell& into = own ? c.cell() : target;
        if (v.keys.means(closeSym(kind), c.key)) {
            into.close[kind].text = std::string(1, closeChar(kind));
        } else {
            refuse(closeMessage(kind), ErrorKind::Brackets);
        }
        c.key = 0;
        return;
    }
}

void SignedStepChecker::operatorKey(Ctx& c) {
    if (typeOperator(host_, g_.v, c.B, c.A, c.k, c.B.width() - 1, c.key, holdsNumber(c.cell().number.text)))
        writeRowB();
}

void SignedStepChecker::equalsKey(Ctx& c) {
    StepValues& v = g_.v;
    if (v.keys.means(Sym::Equals, c.key)) c.key = U'=';
    // "=" counts only after an accepted number, with no bracket open in row B.
    if (c.key != U'=' || v.openIn('B').any() || !v.resultAccepted || !holdsNumber(c.cell().number.text)) return;
    if (c.k == 1) {
        endExpression(host_, v, 'B', c.A, c.cell().number.text);
        return;
    }
    if (!copyEqualsFromAbove(v, c.B, c.A)) return;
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
    if (c.k == 1 && g_.finalStep) return;
    const Cell& above = c.above();
    const bool minus = c.key == U'-';
    const bool opened = anyOpener(cell);
    auto refuseKey = [&](const char* message, ErrorKind kind) {
        refuse(message, kind);
        c.key = 0;
    };
    if (signedText(above.number.text)) {
        const bool aboveMinus = above.number.text[0] == '-';
        if (!c.result()) {
            // A copy keeps its sign, and a negative number its brackets; in
            // cell 1 only those row A gives it.
            const bool bracketsDue = c.k == 1 ? anyOpener(above) && !opened : !opened;
            if (minus != aboveMinus) refuseKey("Non ", ErrorKind::Sign);
            else if (minus && bracketsDue) refuseKey("Open brackets ", ErrorKind::Sign);
        } else if (minus != c.negative) {
            refuseKey("Non ", ErrorKind::Sign);
        } else if (minus && !opened) {
            refuseKey("Open brackets ", ErrorKind::Brackets);
        }
        return;
    }
    if (!c.result()) {
        refuseKey("No, copy above ", ErrorKind::Sign);
        return;
    }
    if (minus != c.negative) {
        if (minus) refuseKey("Non ", ErrorKind::Sign);
        else c.key = 0;  // a "+" before a positive result says nothing
        return;
    }
    if (!minus) {
        c.key = 0;
        return;
    }
    if (!opened) refuseKey("Open brackets ", ErrorKind::Brackets);
}

// ---------------------------------------------------------------- value check

void SignedStepChecker::change(int k) {
    StepValues& v = g_.v;
    Row& A = g_.a();
    Cell& cell = g_.b().cell(k);
    const std::string& C = cell.number.text;
    v.resultAccepted = false;
    if (C.empty() || C == "-" || C == "+") return;
    if (C.find_first_of("+-", 1) != std::string::npos) {
        v.feedbackKey = "Non ";
        host_.sayFeedback(v.feedbackKey);
        host_.countError(ErrorKind::Calc);
        host_.sendKey(kVkBack);
        return;
    }
    cell.fontSize = C.size() <= 3 ? 8 : 5;
    if (v.relaying) return;
    v.usedColumn.fill(false);
    v.expectedValue = 0;

    if (redPairAt(A, k)) {
        v.expectedValue = pairValue(A, k);
        judge(k, v.expectedValue ? std::to_string(*v.expectedValue) : std::string(), false, true);
        return;
    }
    if (runStartsAt(A, k)) {
        if (const auto end = runEnd(A, k)) {
            std::fill(v.usedColumn.begin() + (k - 1), v.usedColumn.begin() + *end, true);
            setSourceColumn(*end);
        }
        if (k == 1) markSumRunExtent(A, v.usedColumn);
        PartialLine& line = v.partial;
        line.clearSigns();
        for (int j = 1; j <= kMaxWidth; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            const bool used = j <= A.width() && v.usedColumn[i];
            line.op[i] = used ? A.cell(j).number.text : "0";
            if (used && j < kMaxWidth) line.se[i] = A.cell(j).op.text;
        }
        v.expectedValue.reset();
        if (auto first = signedValue(line.op[static_cast<std::size_t>(k - 1)]))
            if (auto sum = sumPartialLine(line, static_cast<std::int32_t>(*first))) v.expectedValue = *sum;
        judge(k, v.expectedValue ? std::to_string(*v.expectedValue) : std::string(), false, false);
        return;
    }
    if (v.sourceColumn == k && copiedAt(A, k)) {
        judge(k, A.cell(k).number.text, true, false);
        host_.readAloud(" ");
    }
}

void SignedStepChecker::judge(int k, const std::string& expected, bool copy, bool pair) {
    StepValues& v = g_.v;
    const std::string typed = g_.b().cell(k).number.text;
    v.expectedText = expected;
    const Typed t = expected.empty() ? Typed::Wrong : judgeTyped(typed, expected);
    if (t == Typed::Pending) return;
    if (t == Typed::Right) {
        v.resultAccepted = true;
        if (pair) {
            v.usedColumn[static_cast<std::size_t>(k - 1)] = v.usedColumn[static_cast<std::size_t>(k)] = true;
            setSourceColumn(k + 1);
        }
        return;
    }
    // The character is refused and erased at once; the Backspace is handled
    // before sendKey returns, with this check run again on the shorter text.
    if (pair) setSourceColumn(k);
    refuse(copy && t == Typed::Wrong ? "No, copy above " : "Non ", copy ? ErrorKind::Copy : ErrorKind::Calc);
    host_.sendKey(kVkBack);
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
