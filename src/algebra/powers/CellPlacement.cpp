/*
 * Works out the horizontal place of each label in two rows that share their columns. Each cell is
 * first laid out alone with its box at 0 to measure its reach, the columns are then spread by the
 * wider of the two cells, and the same cell layout runs again at the final column positions.
 * Nothing is kept between calls, so a changed text needs a new placement.
 */
#include "algebra/powers/CellPlacement.h"

#include <algorithm>

namespace nb::alg::powers {

namespace {

constexpr std::array<Kind, 3> kOuterFirst{Curly, Square, Round};
constexpr std::array<Kind, 3> kInnerFirst{Round, Square, Curly};

// A cell's labels with its box at `left`.
CellSpans placeCell(const Cell& c, int left, const RowMetrics& m) {
    CellSpans s;
    const int w = m.bracketWidth;
    int openers = 0;
    for (const Label& l : c.open) openers += l.empty() ? 0 : 1;
    // With two openers and a bracket width of 10, x starts 20 before the box, so the last opener
    // ends exactly at left.
    int x = left - openers * w;
    for (Kind k : kOuterFirst) {
        if (c.open[k].empty()) {
            s.open[k] = {left, 0};
            continue;
        }
        s.open[k] = {x, w};
        x += w;
    }
    s.box = {left, c.visible ? m.boxWidth : 0};
    // The number's exponent over the box's right end, never past it.
    const int own = exponentWidth(c.exp[ExpNumber], m);
    s.exp[ExpNumber] = {left + m.boxWidth - own, own};
    // Closers start after the full box width even when the box is hidden, so hiding a number does
    // not move them.
    x = left + m.boxWidth;
    if (std::ranges::any_of(c.close, [](const Label& l) { return !l.empty(); })) x += m.closerGap;
    for (Kind k : kInnerFirst) {
        const int closer = c.close[k].empty() ? 0 : w;
        s.close[k] = {x, closer};
        x += closer;
        const int e = exponentWidth(c.exp[expOf(k)], m);
        s.exp[expOf(k)] = {x, e};
        x += e;
    }
    s.op = {std::max(left + m.operatorLeft, x), c.op.empty() ? 0 : m.operatorWidth};
    return s;
}

// How far a cell's labels reach in front of its box and after its left.
struct Reach {
    int lead = 0;
    int tail = 0;
    bool any = false;
};
Reach reachOf(const CellSpans& s, int left) {
    Reach r;
    auto take = [&](const Span& sp) {
        if (!sp.shown()) return;
        r.any = true;
        r.lead = std::max(r.lead, left - sp.left);
        r.tail = std::max(r.tail, sp.right() - left);
    };
    for (const Span& sp : s.open) take(sp);
    take(s.box);
    for (const Span& sp : s.exp) take(sp);
    for (const Span& sp : s.close) take(sp);
    take(s.op);
    return r;
}

}  // namespace

int exponentWidth(const Label& e, const RowMetrics& m) {
    return e.empty() ? 0 : m.exponentPad + m.exponentDigit * static_cast<int>(e.text.size());
}

RowsPlacement placeRows(const Row& a, const Row& b, const RowMetrics& m) {
    const Row* rows[2] = {&a, &b};
    // Each column's reach, the widest of its two cells: a cell's labels keep
    // their places from its box, wherever the box stands.
    std::array<Reach, kWidth> need{};
    for (std::size_t i = 0; i < kWidth; ++i)
        for (const Row* r : rows) {
            const Reach one = reachOf(placeCell(r->cells[i], 0, m), 0);
            need[i].lead = std::max(need[i].lead, one.lead);
            need[i].tail = std::max(need[i].tail, one.tail);
            need[i].any = need[i].any || one.any;
        }
    RowsPlacement p;
    auto layOut = [&](int pitch) {
        int right = 0;
        for (std::size_t i = 0; i < kWidth; ++i) {
            int left = m.firstLeft + static_cast<int>(i) * pitch;
            // With the previous box at 100, its tail 60 and a lead of 20 here, this box cannot
            // stand left of 180, even if the pitch says 150.
            if (i > 0) left = std::max(left, p.lefts[i - 1] + need[i - 1].tail + need[i].lead);
            p.lefts[i] = left;
            if (need[i].any) right = std::max(right, left + need[i].tail);
        }
        return right;
    };
    // Every try recomputes all of p.lefts. At pitch 0 only the columns' own needs push them apart,
    // so the loop ends there even if the line is still too wide.
    int pitch = m.pitch;
    while (layOut(pitch) > m.frameRight && pitch > 0) --pitch;
    p.fits = layOut(pitch) <= m.frameRight;
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t i = 0; i < kWidth; ++i) p.rows[r][i] = placeCell(rows[r]->cells[i], p.lefts[i], m);
    return p;
}

}  // namespace nb::alg::powers
