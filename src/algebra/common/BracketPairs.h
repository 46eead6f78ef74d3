#pragma once
// Which bracket a closer closes, read the one way for every tutor's rows: the
// integer tutor's and both grids' rows and the power and fraction tutors'
// rows, whose cells carry exponents and denominators besides, but open and
// close brackets alike. A row here is any with cell(j) and has(j), its cells
// with opens(kind) and closes(kind).
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "algebra/common/Rows.h"

namespace nb::alg {

// The cell whose bracket of kind k pairs with the one of cell j: its closer
// when cell j opens one (j itself for a number alone in it), else its opener;
// 0 when none does.
template <class R>
int partnerOf(const R& row, int j, Kind k) {
    const bool opener = row.cell(j).opens(k);
    int depth = 0;
    for (int i = j; row.has(i); i += opener ? 1 : -1) {
        const auto& c = row.cell(i);
        // Within a cell the openers stand before the number, the closers after.
        if (opener ? c.opens(k) : c.closes(k)) ++depth;
        if (opener ? c.closes(k) : c.opens(k)) --depth;
        if (depth == 0) return i;
    }
    return 0;
}

// The innermost bracket a row holds open as it is typed, read as the row
// shows it: each cell's openers outermost first ("{[("), then its closers
// innermost first (")]}"), a closer closing the innermost bracket of its kind
// still open. A closer is judged by this bracket, never by "one of its kind
// is open somewhere": under {-4 a ")" would close the "(" of a group round
// the "{", and the row could no longer be finished.
struct OpenBracket {
    Kind kind = Round;
    int cell = 0;  // the cell whose opener it is
};
// Every bracket the row holds open, outermost first.
template <class R>
std::vector<OpenBracket> openBrackets(const R& row) {
    std::vector<OpenBracket> open;
    for (int j = 1; row.has(j); ++j) {
        const auto& c = row.cell(j);
        for (Kind k : {Curly, Square, Round})
            if (c.opens(k)) open.push_back({k, j});
        for (Kind k : kKindsInnermostFirst) {
            if (!c.closes(k)) continue;
            // the innermost of its kind; with none of its kind open it closes nothing
            const auto it = std::find_if(open.rbegin(), open.rend(), [k](const OpenBracket& o) { return o.kind == k; });
            if (it != open.rend()) open.erase(std::next(it).base());
        }
    }
    return open;
}
template <class R>
std::optional<OpenBracket> innermostOpen(const R& row) {
    const std::vector<OpenBracket> open = openBrackets(row);
    if (open.empty()) return std::nullopt;
    return open.back();
}
// The kinds in the order the row closes them: those it holds open innermost
// first, then the others round, square, curly. In a row whose brackets nest
// curly, square, round that is round, square, curly; under (1+[4]:1) the row
// (1+[4 closes square first.
template <class R>
std::array<Kind, 3> closingOrder(const R& row) {
    std::array<Kind, 3> order{};
    std::size_t n = 0;
    auto add = [&](Kind k) {
        if (std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), k) == order.begin() + static_cast<std::ptrdiff_t>(n))
            order[n++] = k;
    };
    const std::vector<OpenBracket> open = openBrackets(row);
    for (auto it = open.rbegin(); it != open.rend(); ++it) add(it->kind);
    for (Kind k : kKindsInnermostFirst) add(k);
    return order;
}

// Whether a closer of this kind, typed into step row `typed` under `above`
// after the number of column `from`, which stands for columns from..to of the
// row above (a copy, a pair's result, a run's sum), closes the innermost
// bracket open in the step row: of the closer's kind, and the very bracket
// the row above closes there. That is one the row above opens in the
// bracket's column and closes within from..to, or, where the row above opens
// none of its kind in that column, the step row's own (a negative result's
// round bracket), opened in column `from`. A round group opened before a
// pair is not closed by the pair's own brackets, gone with it: in
// (-13+(-1)*9)+(5*3) the row (-13+(-9)+15 takes no ")" after the 15. Nor is
// a bracket closed while one opened inside it is still open: under
// (1+[4]:1) the row (1+[4 takes "]" before ")".
template <class R>
bool closerFits(const R& above, const R& typed, Kind kind, int from, int to) {
    const auto open = innermostOpen(typed);
    if (!open || open->kind != kind) return false;
    const int o = open->cell;
    if (!above.has(o) || !above.cell(o).opens(kind)) return o == from;
    const int closer = partnerOf(above, o, kind);
    if (closer >= from && closer <= to) return true;
    // A group the marker reads short, up to the closer of a group of its kind
    // it holds ({[1]+{1+1}+[1]} works {[1]+{1+1} as one run), ends where that
    // inner group ends: its opener kept in front of the stretch's number is
    // closed there.
    if (o != from) return false;
    for (int j = from + 1; j <= to && above.has(j); ++j)
        if (above.cell(j).closes(kind) && !above.cell(j).opens(kind) && partnerOf(above, j, kind) > from) return true;
    return false;
}

}  // namespace nb::alg
