#include "algebra/fractions/steps/ResultStart.h"

namespace nb::alg::fractions {

namespace {

// Short forms: openers are listed { [ ( (Curly, Square, Round).
constexpr Lab _ = Lab::Any, E = Lab::Empty, H = Lab::Holds, S = Lab::AsB;
using F = StartFlags;
constexpr StartClose NoneHolds = StartClose::NoneHolds, OneHolds = StartClose::OneHolds;

// A pair with a fraction: the closing column names row A's closers of one
// kind after cell k and after cell k + 1 (neither holding it, or one of them).
constexpr StartRow kProductRows[] = {
    {1, {S, S, H}, {_, _, H}, F::PowerOrNegative, Round},
    {2, {S, S, H}, {_, _, H}, F::Neither, Round, NoneHolds, Round},
    {3, {S, S, H}, {_, _, E}, F::Neither, Round, OneHolds, Round},
    {4, {H, _, H}, {H, _, E}, F::NegativeNoPower, Round, OneHolds, Round},
    {4, {_, H, H}, {_, H, E}, F::NegativeNoPower, Round, OneHolds, Round},
    {5, {S, H, E}, {_, H, E}, F::PowerOrNegative, Square},
    {6, {S, H, E}, {_, H, E}, F::Neither, Round, NoneHolds, Square},
    {7, {S, H, E}, {_, E, E}, F::Neither, Square, OneHolds, Square},
    {8, {H, H, E}, {H, E, E}, F::NegativeNoPower, Square, OneHolds, Square},
    {9, {H, E, H}, {H, E, H}, F::PowerOrNegative, Square},
    {10, {H, E, E}, {H, E, E}, F::Neither, Round, NoneHolds, Round},
    {11, {H, E, H}, {H, E, E}, F::Neither, Round, OneHolds, Round},
    {12, {H, E, H}, {H, E, E}, F::NegativeNoPower, Round, OneHolds, Round},
    {13, {H, E, E}, {H, E, E}, F::PowerOrNegative, Curly},
    {14, {H, E, E}, {H, E, E}, F::Neither, Curly, NoneHolds, Curly},
    {15, {H, E, E}, {E, E, E}, F::Neither, Curly, OneHolds, Curly},
    {16, {E, H, E}, {E, H, E}, F::PowerOrNegative, Curly},
    {17, {E, H, E}, {E, H, E}, F::Neither, Curly, NoneHolds, Square},
    // "[" alone, dropped with the pair only when its group closes there:
    // with the group going on, the kept "[" must be typed (row 17).
    {18, {E, H, E}, {E, E, E}, F::Neither, Square, OneHolds, Square},
    {19, {S, S, E}, {_, _, E}, F::Positive, Round},
    {20, {S, S, E}, {_, _, H}, F::Negative, Round},
    {21, {E, E, H}, {E, E, H}, F::Negative, Round},
};

// A run with a fraction term: only the named openers are looked at.
constexpr StartRow kSumRows[] = {
    {1, {H, H, _}, {H, H, H}, F::PowerOrNegative, Round},
    {2, {H, H, _}, {H, H, E}, F::NoPower, Round},
    {3, {H, _, E}, {H, H, _}, F::PowerOrNegative, Square},
    {4, {H, _, E}, {H, E, _}, F::NoPower, Square},
    {5, {H, E, _}, {H, _, H}, F::PowerOrNegative, Round},
    {6, {H, E, _}, {H, _, E}, F::NoPower, Round},
    {7, {E, H, _}, {_, H, H}, F::PowerOrNegative, Round},
    {8, {E, H, _}, {_, H, E}, F::NoPower, Round},
    {9, {_, E, E}, {H, _, _}, F::PowerOrNegative, Curly},
    {10, {_, E, E}, {E, _, _}, F::NoPower, Curly},
    {11, {E, _, E}, {_, H, _}, F::PowerOrNegative, Square},
    {12, {E, _, E}, {_, E, _}, F::NoPower, Square},
    {13, {E, E, _}, {_, _, H}, F::PowerOrNegative, Round},
    {14, {E, E, _}, {_, _, E}, F::NoPower, Round},
    {15, {_, E, E}, {H, _, _}, F::NoPower, Curly},
    {16, {E, _, E}, {_, H, _}, F::NoPower, Square},
    {17, {E, E, _}, {_, _, H}, F::NoPower, Round},
};

constexpr std::string_view kPositive = "Résultat positif, appuyez espace";
constexpr std::string_view kNegativeRound = "Résultat négatif, ouvre ronde";
constexpr std::array<Lab, 3> kNone{_, _, _};

constexpr StartHint kProductHints[] = {
    {{H, E, E}, kNone, Curly, Curly, kNone, kNone, kPositive, "Résultat négatif, ouvre accolade"},
    {{S, H, E}, kNone, Square, Square, kNone, {E, _, _}, kPositive, "Résultat négatif, ouvre crochet"},
    {{S, S, _}, {_, _, E}, Round, Round, kNone, {E, E, _}, kPositive, kNegativeRound},
};
constexpr StartHint kSumHints[] = {
    {{H, E, E}, kNone, Curly, Curly, kNone, kNone, kPositive, "Résultat négatif, ouvre accolade"},
    {{S, H, E}, kNone, Square, Square, kNone, kNone, kPositive, "Résultat négatif, ouvre crochet"},
    {{S, S, H}, {_, _, E}, Round, Round, {E, E, _}, kNone, kPositive, kNegativeRound},
};

// Cell 1: a lone "{" before a pair whose curly group closes at the pair
// opens the layout whatever the sign (row 15 asks no "Neither").
constexpr std::array<StartRow, std::size(kProductRows)> edgeProductRows() {
    std::array<StartRow, std::size(kProductRows)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = kProductRows[i];
        if (r[i].row == 15) r[i].flags = F::NoPower;
    }
    return r;
}
constexpr auto kEdgeProductRows = edgeProductRows();
constexpr std::array<Lab, 3> kCurlyOpen{E, _, _}, kRoundShut{_, _, H};
constexpr StartHint kEdgeProductHints[] = {
    {{H, E, E}, kNone, Curly, Curly, kNone, kNone, "Résultat positif, appuyez espace ",
     "Résultat négatif, ouvre accolade ", kCurlyOpen},
    {{S, H, E}, kNone, Square, Square, kNone, {E, _, _}, " Résultat positif, appuyez espace ",
     "Résultat négatif, ouvre crochet "},
    {{S, S, _}, {_, _, E}, Round, Round, kNone, {E, E, _}, "Résultat positif, appuyez espace ",
     " Résultat négatif, ouvre ronde ", kNone, kRoundShut},
};
constexpr StartHint kEdgeSumHints[] = {
    kSumHints[0],
    kSumHints[1],
    {{S, S, _}, {_, _, E}, Round, Round, {E, E, H}, kNone, kPositive, kNegativeRound},
};

bool labOk(Lab l, bool held, bool heldB) {
    switch (l) {
    case Lab::Any: return true;
    case Lab::Empty: return !held;
    case Lab::Holds: return held;
    case Lab::AsB: return held == heldB;
    }
    return false;
}
bool labelsOk(const std::array<Lab, 3>& a, const std::array<Lab, 3>& b, const StartSituation& s) {
    for (int i = 0; i < 3; ++i)
        if (!labOk(a[static_cast<std::size_t>(i)], s.a[static_cast<std::size_t>(i)], s.b[static_cast<std::size_t>(i)]) ||
            !labOk(b[static_cast<std::size_t>(i)], s.b[static_cast<std::size_t>(i)], s.b[static_cast<std::size_t>(i)]))
            return false;
    return true;
}
bool flagsOk(StartFlags f, bool power, bool negative) {
    switch (f) {
    case F::Any: return true;
    case F::PowerOrNegative: return power || negative;
    case F::Neither: return !power && !negative;
    case F::NegativeNoPower: return !power && negative;
    case F::NoPower: return !power;
    case F::Positive: return !negative;
    case F::Negative: return negative;
    }
    return false;
}

}  // namespace

std::span<const StartRow> productStartRows() { return kProductRows; }
std::span<const StartRow> sumStartRows() { return kSumRows; }
std::span<const StartHint> productStartHints() { return kProductHints; }
std::span<const StartHint> sumStartHints() { return kSumHints; }
std::span<const StartRow> edgeProductStartRows() { return kEdgeProductRows; }
std::span<const StartHint> edgeProductStartHints() { return kEdgeProductHints; }
std::span<const StartHint> edgeSumStartHints() { return kEdgeSumHints; }

int matchStart(std::span<const StartRow> rows, const StartSituation& s) {
    // A group round the operation keeps its power after it, and so its
    // opener; so does a group that holds more than the pair: no start state
    // lays the result out while row B lacks it (the opener could not be
    // typed once the layout is open: {[(-1)*9/4+7]^2} would lose its "[",
    // {[(-1)*1]^2}^2 its "{").
    for (Kind kind : {Curly, Square, Round})
        if (s.a[kind] && (s.groupPower[kind] || s.kept[kind]) && !s.b[kind]) return 0;
    for (const StartRow& r : rows) {
        if (!labelsOk(r.a, r.b, s) || !flagsOk(r.flags, s.groupPower[r.power], s.negative)) continue;
        const bool afterK = s.closeK[r.closeKind], afterNext = s.closeNext[r.closeKind];
        if (r.close == StartClose::NoneHolds && (afterK || afterNext)) continue;
        if (r.close == StartClose::OneHolds && !afterK && !afterNext) continue;
        return r.row;
    }
    return 0;
}

StartDecision decideResultStart(std::span<const StartRow> rows, std::span<const StartHint> hints,
                                const StartSituation& s, const Kind* opener, bool swallowed, bool space) {
    StartDecision d;
    // A negative result right after an operator, with no bracket of row A
    // round it, stands in its own round bracket (2/5+(-17/15)): the layout
    // waits for "(", which opens it.
    if (s.negative && s.afterOperator && !s.finalStep && !s.a[Curly] && !s.a[Square] && !s.a[Round] && !s.b[Round]) {
        if (opener && *opener == Round) {
            StartSituation with = s;
            with.b[Round] = true;
            d.row = matchStart(rows, with);
            d.write = d.layOut = d.row != 0;
        } else if (swallowed || space) {
            d.hint = kNegativeRound;
        }
        return d;
    }
    d.row = matchStart(rows, s);
    if (d.row == 0) {
        // A bracket key may complete a start state: written, it opens the layout.
        if (opener && !s.b[*opener]) {
            StartSituation with = s;
            with.b[*opener] = true;
            d.row = matchStart(rows, with);
            d.write = d.layOut = d.row != 0;
        }
        if (opener || !s.finalStep) return d;
    }
    auto closersOk = [](const std::array<Lab, 3>& l, const std::array<bool, 3>& held) {
        for (std::size_t i = 0; i < 3; ++i)
            if (!labOk(l[i], held[i], held[i])) return false;
        return true;
    };
    if (swallowed || space) {
        for (const StartHint& h : hints) {
            if (!labelsOk(h.a, h.b, s)) continue;
            if (swallowed && !s.negative && !s.groupPower[h.power] && closersOk(h.posCloseNext, s.closeNext)) {
                d.hint = h.positive;
                return d;
            }
            // The expression's final result stands without brackets (an
            // opener is refused there): no hint asks for one.
            if (s.negative && !s.b[h.asked] && labelsOk(h.negA, h.negB, s) && closersOk(h.negCloseK, s.closeK) &&
                !s.finalStep) {
                d.hint = h.negative;
                return d;
            }
        }
    }
    d.layOut = true;
    return d;
}

}  // namespace nb::alg::fractions
