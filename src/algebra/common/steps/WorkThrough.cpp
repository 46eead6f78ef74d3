/*
 * Works an expression out to its result by applying the checker's own rules, and gives for each
 * step the text of its keys and its worksheet line. workThrough marks row A, asks nextStep for the
 * row below, lays that row out and marks it in turn, until a step is the bare result or no step
 * can be made. nextStep takes a marked row term by term, choosing pair, run or copy with the
 * predicates the checker uses, so the two must change together.
 */
#include "algebra/common/steps/WorkThrough.h"

#include <bit>

#include "algebra/common/steps/Members.h"
#include "algebra/common/steps/StepChecker.h"

namespace nb::alg {

namespace {

// The brackets the pupil can type in front of the cell without a refusal: the
// first case that answers the key writes it.
std::uint8_t typableOpeners(const Member& m, const CaseSituation& st) {
    std::uint8_t typable = 0;
    for (Kind kind : {Curly, Square, Round}) {
        for (const BracketCase& family : familyCases()) {
            const BracketCase& bc = m.bracketCase(family);
            if (!caseApplies(bc, st)) continue;
            const Act act = bc.keys[kind].at(st.cellAbove, st.opAbove);
            if (act == Act::None) continue;
            // The first applying case that acts on the key settles it: any other act than these
            // two leaves the bit clear, and later cases are not asked.
            if (act == Act::Copy || act == Act::CharOnly) typable |= bitOf(kind);
            break;
        }
    }
    return typable;
}

// The state is a bit set of opening brackets and indexes the digit table. One applying case that
// does not accept it is enough to rule it out.
bool digitsAccepted(const Member& m, const CaseSituation& st, std::uint8_t state) {
    for (const BracketCase& family : familyCases()) {
        const BracketCase& bc = m.bracketCase(family);
        if (caseApplies(bc, st) && bc.digit.at(st.cellAbove, st.opAbove)[state] != Digit::Accept) return false;
    }
    return true;
}

// The opening state the cell must have for its digits to pass: of the states the
// pupil can type, the one with most brackets among those every case accepts.
std::optional<std::uint8_t> openersFor(const Member& m, const Row& W, bool redPairMarked) {
    if (!m.takesOpeners()) return std::uint8_t{0};
    const CaseSituation first = caseSituation(W, m.k, true, redPairMarked);
    const CaseSituation later = caseSituation(W, m.k, false, redPairMarked);
    const std::uint8_t typable = typableOpeners(m, first);
    std::optional<std::uint8_t> best;
    for (std::uint8_t s = 0; s < 8; ++s) {
        // With typable 101 in binary, only states 0, 1, 4 and 5 are tried, and 5 wins if accepted.
        // When even 0 is refused, the result stays empty and nextStep gives up.
        if ((s & ~typable) || !digitsAccepted(m, first, s) || !digitsAccepted(m, later, s)) continue;
        if (!best || std::popcount(s) > std::popcount(*best)) best = s;
    }
    return best;
}

// Scanned afresh at each call, so a bracket that close has just written counts in the next test.
OpenFlags openIn(const Row& X) { return scanOpenBrackets(X, X.width(), /*openingOfLastCell=*/false); }

void close(Cell& c, Kind k) { c.close[k].text = std::string(1, closeChar(k)); }

enum class Term { Pair, Run, Copy };

}  // namespace

std::optional<Step> nextStep(const Row& marked, bool redPairMarked, char row) {
    const Row W = withoutEnclosedSingles(marked);  // as the checker reads the row above
    Row X = makeRow(row);
    int n = 0;
    for (int j = 1; j <= W.width() && !n; ++j)
        if (W.cell(j).op.holds('=')) n = j;
    if (!n) return std::nullopt;

    Step step;
    // One turn handles a whole term, not a column. With 2*3 red and the rest teal, 2*3+4= puts 6
    // in cell 1 and "+" in column 2, then goes on at column 3 to copy the 4.
    for (int j = 1; j <= n;) {
        if (!X.has(j)) return std::nullopt;  // the next term has no cell in this row
        const Member m = memberFor(row, j);
        Term term;
        int end = j;
        std::int64_t value = 0;
        if (workedPairAt(W, j)) {
            term = Term::Pair;
            end = j + 1;
            const auto a = parseNumber(W.cell(j).number.text);
            const auto b = end <= n ? parseNumber(W.cell(end).number.text) : std::nullopt;
            const bool times = W.cell(j).op.holds('*');
            if (!a || !b || (!times && *b == 0)) return std::nullopt;
            // The same arithmetic as pairBranch, including its whole-number division: 7:2 gives 3
            // in both.
            value = times ? std::int64_t{*a} * *b : std::int64_t{*a} / *b;
        } else if (runStartsAt(W, j)) {
            term = Term::Run;
            const auto e = runEnd(W, j);
            if (!e || *e > n) return std::nullopt;
            end = *e;
            const auto first = parseNumber(W.cell(j).number.text);
            if (!first) return std::nullopt;
            value = *first;
            for (int i = j + 1; i <= end; ++i) {
                const auto v = parseNumber(W.cell(i).number.text);
                if (!v) return std::nullopt;
                // The sign of a number is the operator one column before it: 5-2+4 goes 5, 3, 7.
                value += W.cell(i - 1).op.holds('-') ? -std::int64_t{*v} : std::int64_t{*v};
            }
        } else if (copiedAt(W, j)) {
            term = Term::Copy;
            const auto v = parseNumber(W.cell(j).number.text);
            if (!v) return std::nullopt;
            value = *v;
        } else {
            return std::nullopt;  // no rule of the checker takes this column
        }
        // A term outside 0 to 999 ends the working: 2-5 gives -3, so there is no step.
        if (value < 0 || value > 999) return std::nullopt;

        Cell& cell = X.cell(j);
        const auto openers = openersFor(m, W, redPairMarked);
        if (!openers) return std::nullopt;
        for (Kind k : {Curly, Square, Round})
            if (*openers & bitOf(k)) cell.open[k].text = std::string(1, openChar(k));
        // A copy keeps the text above, because checkCopy compares characters and not values.
        cell.number.text = term == Term::Copy ? W.cell(j).number.text : std::to_string(value);

        // The closing brackets, one key each, while a bracket is open in the row.
        const Cell& above = W.cell(j);
        if (m.shape == Shape::First || m.shape == Shape::Single) {
            for (Kind k : kKindsInnermostFirst) {
                bool closesWithin = false;
                for (int i = 1; i <= end; ++i) closesWithin = closesWithin || W.cell(i).closes(k);
                if (openIn(X)[k] && closesWithin) close(cell, k);
            }
        } else if (term == Term::Run) {
            // The run's closing brackets go into the column where it ends, not beside its sum,
            // held within the row's width.
            Cell& closer = X.cell(std::min(end, X.width()));
            for (Kind k : {Square, Curly})
                if (openIn(X)[k] && W.cell(end).closes(k) && closer.close[k].empty()) close(closer, k);
        } else {
            // The pointer is valid for a pair: its second number was parsed above, so end is at
            // most n.
            const Cell* next = term == Term::Pair ? &W.cell(end) : nullptr;
            for (Kind k : kKindsInnermostFirst) {
                if (!openIn(X).any()) break;
                if (closingDue(above, next, cell, k)) close(cell, k);
            }
        }

        const Label& op = W.cell(end).op;
        if (op.holds('=')) {
            if (openIn(X).any()) return std::nullopt;
            // True when a single pair or run reaches from column 1 to "=", as in 6+2=. The step is
            // then the result alone: keys holds the "=" too, line just 8.
            const bool whole = j == 1 && term != Term::Copy;
            if (m.shape == Shape::First || m.shape == Shape::Single) {
                if (!whole) return std::nullopt;  // cell 1 takes "=" only for the result
                cell.op.text = "=";
                step.keys = rowToString(X);
                step.line = cell.number.text;
                step.last = true;
                return step;
            }
            X.cell(std::min(end, X.width())).op.text = "=";
            break;
        }
        if (!m.takesOperators() || end < m.opFrom || end > m.opTo) return std::nullopt;
        X.cell(end).op.text = op.text;
        j = end + 1;
    }
    step.keys = step.line = rowToString(X);
    return step;
}

WorkedThrough workThrough(const Row& rowA) {
    WorkedThrough out;
    Row W = rowA;
    // Teal numbers are copied, so colours left by an earlier marking must go before the new one.
    for (Cell& c : W.cells) c.number.colour = c.op.colour = Colour::Teal;
    bool red = markNextOperation(W).redPairMarked;
    for (char row = 'B'; row <= 'I'; ++row) {
        auto step = nextStep(W, red, row);
        if (!step) return out;
        out.steps.push_back(*step);
        if (step->last) {
            out.workable = true;
            return out;
        }
        // nextStep leaves the later columns of a pair or run without a number, so the next round
        // starts from a row laid out anew from the step's text.
        Row X = makeRow(row);
        layOutRow(X, step->line);
        hideEmptyCells(X);
        red = markNextOperation(X).redPairMarked;
        W = std::move(X);
    }
    return out;  // a ninth step would have no row
}

}  // namespace nb::alg
