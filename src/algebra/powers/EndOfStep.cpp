#include "algebra/powers/EndOfStep.h"

#include <array>

#include "algebra/powers/PowerFeedback.h"

namespace nb::alg::powers {

ClosingCheck CheckClosingBracket(const Row& a, Row& b, OpenFlags openB, int k, char closingKey, CheckReport& report) {
    ClosingCheck r;
    if (k < 2 || k > kWidth) return r;
    bool squareDemanded = false;
    if (openB.square && a.cell(k).closes(Square) && b.cell(k).close[Square].empty()) {
        if (closingKey == ']') {
            b.cell(k).close[Square].text = "]";
            r.squareClosed = true;
        } else {
            report.refuse(kKeyCloseSquare, ErrorKind::Brackets);
            r.missing = squareDemanded = true;
        }
    }
    // One refusal per key: while the square bracket is demanded, the curly one waits.
    if (!squareDemanded && openB.curly && a.cell(k).closes(Curly) && b.cell(k).close[Curly].empty()) {
        if (closingKey == '}') {
            b.cell(k).close[Curly].text = "}";
            r.curlyClosed = true;
        } else if (closingKey != ']') {  // with "]" the "}" is due at a later key
            report.refuse(kKeyCloseCurly, ErrorKind::Brackets);
            r.missing = true;
        }
    }
    return r;
}

namespace {

// A row-B cell holds something for a scan: the first cell a square scan
// tests counts only by its square or curly exponent or its number, the first a
// curly scan tests only by its curly exponent or its number.
bool numberHeld(const Cell& c) { return c.visible && !c.number.empty(); }
bool holdsSomething(const Cell& c) {
    if (numberHeld(c)) return true;
    for (const Label& e : c.exp)
        if (!e.empty()) return true;
    return false;
}

bool holdsFor(const Cell& c, Kind scan, bool first) {
    if (!first || scan == Round) return holdsSomething(c);
    if (numberHeld(c) || !c.exp[ExpCurly].empty()) return true;
    return scan == Square && !c.exp[ExpSquare].empty();
}

// The exponent of kind e row B carries for column k: on cell k, or, where
// cell k holds no number and a computed result closed its own bracket (that
// row A closes after column k) in an earlier cell (a run's
// "(2)^2" under its first column, its square bracket after the last), on the
// nearest visible cell to the left whose bracket of that kind closes there.
std::string copiedExponent(const Row& a, const Row& b, int k, Exp e) {
    const Cell& at = b.cell(k);
    if (e == ExpNumber || !at.exp[e].empty() || numberHeld(at)) return at.exp[e].text;
    const Kind kind = e == ExpRound ? Round : e == ExpSquare ? Square : Curly;
    if (!a.cell(k).closes(kind) || at.closes(kind)) return {};
    for (int j = k - 1; j >= 1; --j) {
        const Cell& c = b.cell(j);
        if (j >= 2 && !c.visible) continue;
        if (c.closes(kind)) return c.exp[e].text;
        if (holdsSomething(c)) break;
    }
    return {};
}

}  // namespace

bool CheckCopiedExponents(const Row& a, Row& b, int k, CheckReport& report) {
    return checkCopiedExponents(a, b, k, report, CopyRules{}) == CopyOutcome::Accepted;
}

CopyOutcome checkCopiedExponents(const Row& a, Row& b, int k, CheckReport& report, const CopyRules& rules) {
    using enum CopyOutcome;
    if (k < 1 || k > kWidth) return Ended;
    const Cell& A = a.cell(k);
    if (!A.op.holds('=')) return Ended;
    if (k < kWidth && a.cell(k + 1).visible) return Ended;

    std::array<std::string, 4> copy;
    if (!A.exp[ExpNumber].empty() && A.exp[ExpNumber].colour == Colour::Teal) copy[ExpNumber] = A.exp[ExpNumber].text;
    for (int e = ExpRound; e <= ExpCurly; ++e) copy[e] = A.exp[e].text;
    const bool nothingToCopy = copy[0].empty() && copy[1].empty() && copy[2].empty() && copy[3].empty();
    auto accept = [&](int j) {
        b.cell(j).op.text = "=";
        return Accepted;
    };
    auto copyError = [&] { report.refuse(kKeyCopy, ErrorKind::Copy); };

    bool flagged = false;
    Cell& B = b.cell(k);
    if (holdsSomething(B)) {
        bool same = true;
        for (int e = 0; e < 4; ++e)
            if (A.exp[e].colour != Colour::Fuchsia && copiedExponent(a, b, k, static_cast<Exp>(e)) != copy[e]) same = false;
        if (same) return accept(k);
        copyError();
        flagged = true;
    }
    if (flagged && !rules.gateAfterRefusal) return Refused;
    if (k >= 2 && A.number.colour == Colour::Red && nothingToCopy) return accept(k);
    if (flagged) return Refused;

    struct Scan {
        Kind kind;
        bool on;
    };
    const std::array<Scan, 3> scans{{
        {Round, A.closes(Round) && !A.closes(Square) && !A.closes(Curly)},
        {Square, A.closes(Square) && !A.closes(Curly)},
        {Curly, A.closes(Curly)},
    }};
    for (const Scan& s : scans) {
        if (!s.on) continue;
        for (int j = k - 1; j >= 1; --j) {
            const Cell& c = b.cell(j);
            if (j >= 2 && !c.visible) continue;
            if (!holdsFor(c, s.kind, j == k - 1)) continue;
            bool same = true;
            for (int e = 0; e < 4; ++e)
                if (c.exp[e].text != copy[e]) same = false;
            if (same) return accept(s.kind == Round ? j : k);
            copyError();
            if (j > 1) return Refused;
            break;
        }
    }
    return Ended;
}

}  // namespace nb::alg::powers
