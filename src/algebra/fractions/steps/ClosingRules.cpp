#include "algebra/fractions/steps/ClosingRules.h"

namespace nb::alg::fractions {

namespace {

using C = ClosingView::Cell;
using enum CloseNeeds;
using enum CloseKeyIs;
using enum CloseDoes;

// A copied number carries its exponents over in order (the number's, ")",
// the round group's, "]", the square group's, "}"): a bracket or any other
// ending key before the exponent due is a copy error. After a power, "]"
// before the round group's copied exponent is counted as a bracket error.
// A red pair's square group: its exponent follows the "]" written below.
constexpr ClosingRule kRules[] = {
    {"copy-number-exponent", C::Copy, NumberExpMissing, EndsNumber, RefuseCopy, "No, copiasopra ", ErrorKind::Copy},
    {"copy-round-exponent", C::Copy, RoundExpMissing, EndsNumber, RefuseCopy, "No, copiasopra ", ErrorKind::Copy},
    {"copy-square-exponent", C::Copy, SquareExpMissing, EndsNumber, RefuseCopy, "No, copiasopra ", ErrorKind::Copy},
    {"power-round-exponent", C::Power, RoundExpMissing, SquareKey, RefuseCopy, "No, copiasopra ", ErrorKind::Brackets},
    {"pair-square-exponent", C::Pair, PairSquareExpMissing, EndsNumber, RefuseCopy, "No, copiasopra ", ErrorKind::Copy},
    // The common case.
    {"due-written", C::Other, CloserDue, Due, Write, "", ErrorKind::Brackets},
    {"due-reminded", C::Other, CloserDue, EndsNumber, Remind, "", ErrorKind::Brackets},
    {"stray-closer", C::Other, NotDue, Closer, RefuseStray, "", ErrorKind::Brackets},
};

bool holds(CloseNeeds n, const ClosingView& v) {
    switch (n) {
        case NumberExpMissing: return v.numberExpMissing;
        case RoundExpMissing: return v.roundExpMissing;
        case SquareExpMissing: return v.squareExpMissing;
        case PairSquareExpMissing: return v.pairSquareExpMissing;
        case CloserDue: return v.due.has_value();
        case NotDue: return !v.due.has_value();
    }
    return false;
}

bool matches(CloseKeyIs k, const ClosingView& v, std::optional<CloseKind> closer, bool endsNumber) {
    switch (k) {
        case Due: return closer && v.due && *closer == *v.due;
        case Closer: return closer.has_value();
        case EndsNumber: return endsNumber || closer.has_value();
        case SquareKey: return closer && *closer == CloseKind::Square;
    }
    return false;
}

}  // namespace

std::span<const ClosingRule> closingRules() { return kRules; }

std::string_view closeReminder(CloseKind k) {
    return k == CloseKind::Round ? "Chiuditonda " : k == CloseKind::Square ? "Chiudiquadra " : "Chiudi graffa ";
}
std::string_view strayCloser(CloseKind k) {
    return k == CloseKind::Round ? "No, senzatonda " : k == CloseKind::Square ? "No, senzaquadra " : "No, senza graffa ";
}

ClosingDecision judgeClosing(const ClosingView& v, std::optional<CloseKind> closer, bool endsNumber) {
    ClosingDecision d;
    for (const ClosingRule& r : kRules) {
        if ((r.cell != C::Other && r.cell != v.cell) || !holds(r.needs, v) || !matches(r.key, v, closer, endsNumber))
            continue;
        d.rule = r.id;
        d.kind = r.kind;
        switch (r.does) {
            case Write: d.write = v.due; break;
            case Remind: d.message = closeReminder(*v.due); break;
            case RefuseStray: d.message = strayCloser(*closer); break;
            case RefuseCopy: d.message = r.message; break;
        }
        return d;
    }
    return d;
}

}  // namespace nb::alg::fractions
