#include "algebra/common/steps/PlannedSteps.h"

#include <algorithm>
#include <bit>

#include "algebra/common/BracketPairs.h"
#include "algebra/common/StepGuard.h"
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
            const BracketCase* bc = m.applying(family, st);
            if (!bc) continue;
            const Act act = bc->keys[kind].at(st.cellAbove, st.opAbove);
            if (act == Act::None) continue;
            if (act == Act::Copy) typable |= bitOf(kind);
            break;
        }
    }
    return typable;
}

bool digitsAccepted(const Member& m, const CaseSituation& st, std::uint8_t state) {
    for (const BracketCase& family : familyCases()) {
        const BracketCase* bc = m.applying(family, st);
        if (bc && bc->digit.at(st.cellAbove, st.opAbove)[state] != Digit::Accept) return false;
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
        if ((s & ~typable) || !digitsAccepted(m, first, s) || !digitsAccepted(m, later, s)) continue;
        if (!best || std::popcount(s) > std::popcount(*best)) best = s;
    }
    return best;
}

OpenFlags openIn(const Row& X) { return openInStepRow(X); }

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
    for (int j = 1; j <= n;) {
        if (!X.has(j)) return std::nullopt;  // the next term has no cell in this row
        const Member m = memberFor(row, j);
        Term term;
        int end = j;
        std::int64_t value = 0;
        if (workedPairAt(W, j)) {
            term = Term::Pair;
            end = j + 1;
            if (end > n) return std::nullopt;
            const auto a = parseNumber(W.cell(j).number.text);
            const auto b = parseNumber(W.cell(end).number.text);
            const bool times = W.cell(j).op.holds('*');
            if (!a || !b || (!times && *b == 0)) return std::nullopt;
            value = times ? std::int64_t{*a} * *b : std::int64_t{*a} / *b;
        } else if (runStartsAt(W, j)) {
            term = Term::Run;
            const auto e = runEnd(W, j);
            if (!e || *e > n) return std::nullopt;
            end = *e;
            const auto first = parseNumber(W.cell(j).number.text);
            if (!first) return std::nullopt;
            value = *first;
            const RunSides subtracted = subtractedInRun(W, j, end);
            for (int i = j + 1; i <= end; ++i) {
                const auto v = parseNumber(W.cell(i).number.text);
                if (!v) return std::nullopt;
                value += subtracted[static_cast<std::size_t>(i)] ? -std::int64_t{*v} : std::int64_t{*v};
            }
        } else if (copiedAt(W, j)) {
            term = Term::Copy;
            const auto v = parseNumber(W.cell(j).number.text);
            if (!v) return std::nullopt;
            value = *v;
        } else {
            return std::nullopt;  // no rule of the checker takes this column
        }
        if (value < 0 || value > 999) return std::nullopt;

        Cell& cell = X.cell(j);
        const auto openers = openersFor(m, W, redPairMarked);
        if (!openers) return std::nullopt;
        for (Kind k : {Curly, Square, Round})
            if (*openers & bitOf(k)) cell.open[k].text = std::string(1, openChar(k));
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
            Cell& closer = X.cell(std::min(end, X.width()));
            for (Kind k : {Square, Curly})
                if (runCloserDue(X, W, j, end, k, openIn(X))) close(closer, k);
        } else {
            const Cell* next = term == Term::Pair ? &W.cell(end) : nullptr;
            for (Kind k : kKindsInnermostFirst) {
                if (!openIn(X).any()) break;
                if (closingDue(above, next, cell, k)) close(cell, k);
            }
        }

        const Label& op = W.cell(end).op;
        if (op.holds('=')) {
            if (openIn(X).any()) return std::nullopt;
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

namespace {

std::optional<std::int64_t> signedNumber(const std::string& t) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        const auto n = parseNumber(std::string_view(t).substr(1));
        if (!n) return std::nullopt;
        return t[0] == '-' ? -std::int64_t{*n} : std::int64_t{*n};
    }
    return parseNumber(t);
}

bool aloneInOwnBracket(const Cell& c) {
    for (Kind k : {Curly, Square, Round})
        if (c.opens(k) && c.closes(k)) return true;
    return false;
}

}  // namespace

std::optional<StepTerms> stepTermsByValues(const Row& W) {
    int n = 0;
    for (int j = 1; j <= W.width() && !n; ++j)
        if (W.cell(j).op.holds('=')) n = j;
    if (!n) return std::nullopt;
    StepTerms terms;
    // What the row holds so far, in the first way of writing each term: a
    // negative result's own bracket depends on what stands before it.
    std::string before;
    // Openers the marker read up to an earlier closer of their kind: a group
    // holding one of its own kind ({1+{1+1}+[1]}) is marked from its opener
    // to the inner group's closer, and the step rows work that stretch as a
    // group whose brackets go with it (3+1), its true closer with them.
    std::vector<int> readShort[3];
    for (int j = 1; j <= n;) {
        int last = j;
        std::string number;
        const Cell& first = W.cell(j);
        if (j < n && workedPairAt(W, j)) {
            last = j + 1;
            const auto a = signedNumber(first.number.text), b = signedNumber(W.cell(last).number.text);
            if (!a || !b) return std::nullopt;
            const auto v = first.op.holds('*') ? WholeArithmetic::mul(*a, *b) : WholeArithmetic::div(*a, *b);
            if (!v) return std::nullopt;
            number = std::to_string(*v);
        } else if (first.number.colour == Colour::Blue && !copiedAt(W, j) &&
                   !(aloneInOwnBracket(first) && !first.op.holds('+') && !first.op.holds('-'))) {
            auto sum = signedNumber(first.number.text);
            const RunSides subtracted = subtractedInRun(W, j, n);
            while (sum && last < n && W.cell(last).op.colour == Colour::Blue &&
                   (W.cell(last).op.holds('+') || W.cell(last).op.holds('-')) &&
                   W.cell(last + 1).number.colour == Colour::Blue) {
                const auto v = signedNumber(W.cell(last + 1).number.text);
                if (!v) return std::nullopt;
                sum = subtracted[static_cast<std::size_t>(last + 1)] ? WholeArithmetic::sub(*sum, *v)
                                                                     : WholeArithmetic::add(*sum, *v);
                ++last;
            }
            if (!sum || last == j) return std::nullopt;
            number = std::to_string(*sum);
        } else {
            number = first.number.text;  // copied
        }
        const bool computed = last > j;
        const Cell& end = W.cell(last);
        // The first cell's openers: those whose partner lies past the term
        // stay; those whose partner lies within it (brackets opened and closed
        // within the operation's columns, or a copy's own) may go with it. The
        // partner, not any bracket of its kind: (6:(-2)-5) keeps the group's
        // "(" when 6:(-2) is worked.
        std::uint8_t outer = 0, inner = 0, closeOuter = 0, shortOuter = 0, shortClose = 0;
        for (Kind k : {Curly, Square, Round}) {
            if (first.opens(k)) {
                const int partner = partnerOf(W, j, k);
                (partner >= j && partner <= last ? inner : outer) |= bitOf(k);
                bool closedWithin = false;
                // (a number's own bracket, opened and closed in one cell, ends no group)
                for (int i = j; i <= last && i < partner; ++i)
                    closedWithin = closedWithin || (W.cell(i).closes(k) && !W.cell(i).opens(k));
                if (computed && partner > last && closedWithin) {
                    shortOuter |= bitOf(k);
                    readShort[k].push_back(j);
                }
            }
            if (end.closes(k) && !end.opens(k)) {
                const int partner = partnerOf(W, last, k);
                if (partner < j) closeOuter |= bitOf(k);
                if (std::find(readShort[k].begin(), readShort[k].end(), partner) != readShort[k].end())
                    shortClose |= bitOf(k);
            }
        }
        // A negative result that is not the expression's last takes its own
        // round bracket after an operator and first in the row ((-3-5)*2
        // steps to (-8)*2); first in a group it takes none ((1*{-7}+11) to
        // (-7+11)).
        const bool wholeRow = j == 1 && last == n;
        const bool afterOperator = before.empty() || before.back() == '+' || before.back() == '-' ||
                                   before.back() == '*' || before.back() == ':';
        auto wrapDue = [&](std::uint8_t open) { return computed && number[0] == '-' && open == 0 && afterOperator && !wholeRow; };
        // The ways of writing the term, the guide's first: an operation's
        // inner brackets go, a copy keeps its own. Then the other ways a tutor
        // may take: any of the inner brackets kept round the result (a
        // product's first number standing alone in its brackets keeps them;
        // a negative result may keep the square one for its sign), a copy's
        // own bracket left out, a negative result with or without its own
        // round bracket.
        struct Way {
            std::uint8_t open;
            bool wrap;
            std::uint8_t close = 0xff;  // the outer closers kept
            std::uint8_t shut = 0;      // the openers read short closed after the term
        };
        const std::uint8_t usual = computed ? outer : std::uint8_t(outer | inner);
        std::vector<Way> ways{{usual, wrapDue(usual)}};
        for (std::uint8_t kept = inner;; kept = std::uint8_t((kept - 1) & inner)) {
            const std::uint8_t open = outer | kept;
            if (open != usual) ways.push_back({open, wrapDue(open)});
            if (kept == 0) break;
        }
        if (computed && number[0] == '-')
            for (std::size_t w = 0, count = ways.size(); w < count; ++w) ways.push_back({ways[w].open, !ways[w].wrap});
        // Last, the ways of a group the marker read short: its opener gone
        // with the stretch or closed after it ({[17]+1+{70+265}-11 to
        // {353}-11), and its true closer gone where either was typed.
        if (shortOuter || shortClose)
            for (std::size_t w = 0, count = ways.size(); w < count; ++w) {
                const Way way = ways[w];  // a copy: the pushes move the vector
                ways.push_back({std::uint8_t(way.open & ~shortOuter), way.wrap, std::uint8_t(~shortClose), 0});
                if (shortOuter) ways.push_back({way.open, way.wrap, std::uint8_t(~shortClose), shortOuter});
            }
        std::vector<std::string> written;
        for (const Way& w : ways) {
            std::string t;
            for (Kind k : {Curly, Square, Round})
                if (w.open & bitOf(k)) t += openChar(k);
            if (w.wrap) t += '(';
            t += number;
            if (w.wrap) t += ')';
            for (Kind k : kKindsInnermostFirst)
                if ((w.open & inner & bitOf(k)) || (closeOuter & w.close & bitOf(k)) || (w.open & w.shut & bitOf(k)))
                    t += closeChar(k);
            t += end.op.text;
            if (std::find(written.begin(), written.end(), t) == written.end()) written.push_back(std::move(t));
        }
        before += written.front();
        terms.push_back(std::move(written));
        j = last + 1;
    }
    return terms;
}

}  // namespace nb::alg
