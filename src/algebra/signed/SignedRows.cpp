#include "algebra/signed/SignedRows.h"

#include <algorithm>
#include <array>

namespace nb::alg::sgn {


std::optional<std::int64_t> signedValue(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    auto n = parseNumber(t);
    if (!n) return std::nullopt;
    return negative ? -std::int64_t{*n} : std::int64_t{*n};
}

namespace {

bool pairOperator(const Label& op) { return op.holds('*') || op.holds(':'); }

struct Marker {
    Row& row;
    int n;
    bool red = false;
    std::array<bool, 3> has{};

    Label& op(int k) { return row.cell(k).op; }
    bool redOp(int k) { return k >= 1 && k <= n && op(k).colour == Colour::Red; }

    // A pair at cell k may turn red: it shares no number with a red pair, and in
    // a chain only between two "*". An operator in front of a group is no link
    // of the chain inside it: 2*[(-8):2-6] works (-8):2. A group before the
    // operator is an operand of the chain: {0+3}*16:[5] waits for {0+3}*16.
    bool mayColour(int k) {
        if (redOp(k - 1) || redOp(k + 1)) return false;
        if (k > 1 && pairOperator(op(k - 1)) && !opensAGroup(row.cell(k)))
            return op(k).holds('*') && op(k - 1).holds('*');
        return true;
    }
    void colourPair(int k) {
        if (!mayColour(k)) return;
        row.cell(k).number.colour = op(k).colour = row.cell(k + 1).number.colour = Colour::Red;
        red = true;
    }

    // A bracket round a single number is transparent: it neither opens nor
    // closes a group ((1+(-2)*3) works the product first).
    static bool opensGroup(const Cell& c, Kind kind) { return c.opens(kind) && !c.closes(kind); }
    static bool closesGroup(const Cell& c, Kind kind) { return c.closes(kind) && !c.opens(kind); }

    void redScan(Kind kind) {
        bool in = false;
        for (int k = 1; k <= n; ++k) {
            Cell& c = row.cell(k);
            if (!in && !opensGroup(c, kind)) continue;
            in = true;
            // A group of any kind inside the level, its kind nested out of
            // order ((-8*{-17*0}*2)), is an operand of the chain, no number
            // of it paired with one outside: its pair is worked first.
            if (k < n && pairOperator(c.op) && !opensAGroup(row.cell(k + 1)) && !closesAGroup(c)) colourPair(k);
            if (closesGroup(c, kind)) {
                c.op.colour = Colour::Teal;
                in = false;
            }
            if (in) has[kind] = true;
        }
    }

    // The sums of the groups of this kind to work now. A group that holds
    // one of its own kind waits for it, and so does one holding a group of
    // another kind that is the operand of a product or quotient there: the
    // pair waits for that group, and a run across it would join numbers of
    // two groups ([(2)*{1+2}-[(3)+4]-1] works [(3)+4] and {1+2}, never
    // 1+2-(3)+4). A group of another kind among sums alone is summed whole
    // with its neighbours.
    bool blueScan(Kind kind) {
        bool found = false;
        for (int k = 1; k <= n; ++k) {
            if (!opensGroup(row.cell(k), kind)) continue;
            int end = k + 1;
            while (end <= n && !opensGroup(row.cell(end), kind) && !closesGroup(row.cell(end), kind)) ++end;
            if (end <= n && opensGroup(row.cell(end), kind)) continue;
            if (holdsAGroupInAPair(k, std::min(end, n), kind)) continue;
            // a group left open runs to the row's end
            for (int j = k; j <= end && j <= n; ++j) row.cell(j).number.colour = row.cell(j).op.colour = Colour::Blue;
            if (end <= n) row.cell(end).op.colour = Colour::Teal;
            found = true;
            k = end;
        }
        return found;
    }
    bool holdsAGroupInAPair(int from, int to, Kind kind) {
        bool holds = false, pair = false;
        for (Kind other : {Curly, Square, Round})
            if (other > kind && opensGroup(row.cell(from), other)) holds = true;
        for (int j = from; j <= to; ++j) {
            if (j > from && opensAGroup(row.cell(j))) holds = true;
            if (j < to && pairOperator(op(j))) pair = true;
        }
        return holds && pair;
    }

    // A bracket that holds more than the number: it opens, or closes, without
    // closing, or opening, at the same cell.
    static bool closesAGroup(const Cell& c) {
        for (Kind k : {Curly, Square, Round})
            if (c.closes(k) && !c.opens(k)) return true;
        return false;
    }
    static bool opensAGroup(const Cell& c) {
        for (Kind k : {Curly, Square, Round})
            if (c.opens(k) && !c.closes(k)) return true;
        return false;
    }

    void singleNumberPairs(Kind kind) {
        for (int k = 1; k < n; ++k) {
            const Cell& left = row.cell(k);
            const Cell& right = row.cell(k + 1);
            if (!(right.opens(kind) && right.closes(kind))) continue;
            bool framed = left.opens(kind) == left.closes(kind);
            for (Kind other : {Curly, Square, Round})
                if (other != kind && left.opens(other) && left.closes(other)) framed = true;
            if (!framed || !pairOperator(left.op)) continue;
            if (closesAGroup(left) || opensAGroup(right)) continue;
            // A chain is worked from the left: where the left number is the
            // right one of a pair in the same group (2*3*[-4]), that pair
            // comes first and this one waits.
            if (k > 1 && pairOperator(op(k - 1)) && !closesAGroup(row.cell(k - 1)) && !opensAGroup(left)) continue;
            colourPair(k);
        }
    }

    void outsidePairs() {
        for (int k = 1; k < n; ++k)
            if (pairOperator(op(k))) colourPair(k);
    }
};

}  // namespace

bool markSignedOperation(Row& row) {
    Marker m{row, row.width()};
    m.redScan(Round);
    m.singleNumberPairs(Square);
    m.singleNumberPairs(Curly);
    for (Kind kind : kKindsInnermostFirst) {
        if (kind != Round) m.redScan(kind);
        // Without a pair the kind's turn ends at the groups it sums; one that
        // waits for a group inside it leaves the turn to that group's kind.
        if (m.red ? m.has[kind] : m.blueScan(kind)) return m.red;
    }
    m.outsidePairs();
    if (!m.red)
        for (Cell& c : row.cells) c.number.colour = c.op.colour = Colour::Blue;
    return m.red;
}

void markSumRunExtent(const Row& row, std::array<bool, kMaxWidth>& used) {
    const int n = row.width();
    auto blue = [&](int j) { return row.cell(j).number.colour == Colour::Blue; };
    used[0] = true;
    bool allBlue = blue(1);
    for (int j = 2; j <= n; ++j) {
        if (row.cell(j - 1).op.colour != Colour::Blue) {
            if (j == 2) used[1] = false;
            return;
        }
        allBlue = allBlue && blue(j);
        used[static_cast<std::size_t>(j - 1)] = allBlue && row.cell(j).visible;
    }
}

bool detectLastOperation(const Row& row) {
    const int n = row.width();
    auto numberIs = [&](int j, Colour c) { return row.cell(j).number.colour == c; };
    auto opIs = [&](int j, Colour c) { return row.cell(j).op.colour == c; };
    auto endsAt = [&](int m) { return row.cell(m).op.holds('=') && (m == n || !row.cell(m + 1).visible); };
    if (n >= 2 && numberIs(1, Colour::Red) && opIs(1, Colour::Red) && numberIs(2, Colour::Red) && endsAt(2))
        return true;
    for (int m = 2; m <= n; ++m) {
        bool run = true;
        for (int j = 1; j <= m && run; ++j) run = numberIs(j, Colour::Blue) && (j == m || opIs(j, Colour::Blue));
        if (!run) break;
        if (endsAt(m)) return true;
    }
    return false;
}

}  // namespace nb::alg::sgn
