#include "algebra/fractions/steps/ClosingRules.h"

namespace nb::alg::fractions {

namespace {

using C = ClosingView::Cell;
using P = ClosingView::PowerOn;
using enum CloseNeeds;
using enum CloseKeyIs;
using enum CloseDoes;

constexpr std::uint8_t kRound = closeBit(CloseKind::Round), kSquare = closeBit(CloseKind::Square),
                       kCurly = closeBit(CloseKind::Curly);

// A copied number carries its exponents over in order (the number's, ")",
// the round group's, "]", the square group's, "}"): a bracket or any other
// ending key before the exponent due is a copy error, and nothing is owed
// before the number stands whole. After a power the copies are bracket
// errors: "]" before the round group's exponent, any other closer or ending
// key inside a wider bracket, "}" before the square group's exponent (or
// while its "]" is still owed inside a curly group opened in front).
// A red pair's square group: its exponent follows the "]" written below.
// A pair's or a run's result closing its round group: the group's exponent
// follows the ")", and a wider closer before it is a copy error.
// After the due closer: a bracket the power drops is refused by its name;
// a negative curly-group power and a round bracket owed before "}" have
// reminders of their own; a bracket row B has in front of a pair's result is
// not opened again after it (refused before the reminder of the due closer
// when its group goes on past the pair).
constexpr ClosingRule kRules[] = {
    {"copy-incomplete", C::Copy, CopyIncomplete, Any, Pass, "", ErrorKind::Brackets},
    {"copy-number-exponent", C::Copy, NumberExpMissing, EndsNumber, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"copy-round-exponent", C::Copy, RoundExpMissing, EndsNumber, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"copy-square-exponent", C::Copy, SquareExpMissing, EndsNumber, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"power-round-exponent", C::Power, RoundExpMissing, SquareKey, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"power-round-exponent-in-group", C::Power, RoundExpMissingInGroup, NotRoundCloser, Refuse, "No copiasopra",
     ErrorKind::Copy},
    {"power-square-exponent", C::Power, SquareExpMissing, CurlyKey, Refuse, "No copiasopra", ErrorKind::Copy},
    {"power-square-exponent-owed", C::Power, SquareExpOwedInCurly, CurlyKey, Refuse, "No copiasopra ",
     ErrorKind::Copy},
    {"pair-square-exponent", C::Pair, PairSquareExpMissing, EndsNumber, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"pair-round-exponent", C::Pair, RoundExpMissing, WiderCloser, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"run-round-exponent", C::Run, RoundExpMissing, WiderCloser, Refuse, "No, copiasopra ", ErrorKind::Copy},
    {"due-written", C::Other, CloserDue, Due, Write, "", ErrorKind::Brackets},
    {"power-dropped-closer", C::Power, Always, DroppedCloser, RefuseStray, "", ErrorKind::Brackets},
    {"curly-power-reminded", C::Power, CurlyPowerNegative, EndsNumber, Refuse, "No copiasopra", ErrorKind::Copy},
    {"round-reminded-before-curly", C::Power, RoundDueBeforeCurly, NotSquareCloser, Refuse, "No, chiuditonda ",
     ErrorKind::Brackets},
    {"opener-kept", C::Pair, Always, KeptOpener, RefuseOpener, "", ErrorKind::Brackets},
    // The common case.
    {"due-reminded", C::Other, CloserDue, EndsNumber, Remind, "", ErrorKind::Brackets},
    {"stray-closer", C::Other, NotDue, Closer, RefuseStray, "", ErrorKind::Brackets},
    {"opener-again", C::Pair, Always, RepeatedOpener, RefuseOpener, "", ErrorKind::Brackets},
};

// A refusal is counted under the kind its message names: the copy message
// (with or without its comma) as a copy error.
constexpr bool kindsFollowMessages() {
    for (const ClosingRule& r : kRules)
        if (r.message.find("copiasopra") != std::string_view::npos && r.kind != ErrorKind::Copy) return false;
    return true;
}
static_assert(kindsFollowMessages(), "a closing rule counts its refusal under a kind its message does not name");

bool dueIs(const ClosingView& v, CloseKind k) { return v.due && *v.due == k; }

bool holds(CloseNeeds n, const ClosingView& v) {
    switch (n) {
        case Always: return true;
        case CopyIncomplete: return !v.copyComplete;
        case NumberExpMissing: return v.numberExpMissing;
        case RoundExpMissing: return v.roundExpMissing;
        case SquareExpMissing: return v.squareExpMissing;
        case PairSquareExpMissing: return v.pairSquareExpMissing;
        case RoundExpMissingInGroup: return v.roundExpMissing && (v.openB & (kSquare | kCurly));
        case SquareExpOwedInCurly:
            return v.squareExpOwedNamed && dueIs(v, CloseKind::Square) && v.squareExp == Mark::Teal &&
                   (v.frontA & kCurly) && (v.openB & kSquare);
        case CurlyPowerNegative:
            return v.power == P::Curly && v.negative && dueIs(v, CloseKind::Curly) && !(v.closesA & (kRound | kSquare));
        case RoundDueBeforeCurly:
            return dueIs(v, CloseKind::Round) && (v.closesA & kCurly) && !(v.closesA & kSquare) &&
                   v.power != P::Number && v.power != P::Round && (v.openB & kCurly) &&
                   (v.negative || !(v.frontA & kRound));
        case Negative: return v.negative;
        case CloserDue: return v.due.has_value();
        case NotDue: return !v.due.has_value();
    }
    return false;
}

bool matches(CloseKeyIs k, const ClosingView& v, const ClosingKey& key) {
    const bool ends = key.endsNumber || key.closer.has_value() || key.opener.has_value();
    switch (k) {
        case Any: return true;
        case Due: return key.closer && v.due && *key.closer == *v.due;
        case Closer: return key.closer.has_value();
        case EndsNumber: return ends;
        case SquareKey: return key.closer == CloseKind::Square;
        case CurlyKey: return key.closer == CloseKind::Curly;
        case WiderCloser: return key.closer == CloseKind::Square || key.closer == CloseKind::Curly;
        case NotRoundCloser: return ends && key.closer != CloseKind::Round;
        case NotSquareCloser: return ends && key.closer != CloseKind::Square;
        case DroppedCloser: return key.closer && (droppedByPower(v) & closeBit(*key.closer));
        case KeptOpener: return key.opener && (v.keptOpen & closeBit(*key.opener));
        case RepeatedOpener: return key.opener && (v.frontB & closeBit(*key.opener));
    }
    return false;
}

}  // namespace

std::span<const ClosingRule> closingRules() { return kRules; }

std::string_view closeReminder(CloseKind k) {
    return k == CloseKind::Round ? "Chiuditonda " : k == CloseKind::Square ? "Chiudiquadra " : "Chiudi graffa ";
}
std::string_view strayCloser(CloseKind k) {
    return k == CloseKind::Round    ? "No, senzatonda "
           : k == CloseKind::Square ? "No, senzaquadra "
                                    : "No, senza graffa ";
}
std::string_view repeatedOpener(CloseKind k) {
    return k == CloseKind::Round ? "No, senzatonda " : k == CloseKind::Square ? "No, senzaquadra " : "No senzagraffa ";
}

// A power's value keeps a bracket only where the bracket carries something:
// a round bracket round the number's power when the power is negative or the
// bracket has an exponent of its own, round the round group's power when the
// power is negative and no square bracket stands right in front; a square
// bracket round it when the power is negative (and, for the square group's
// own power, no curly bracket stands in front) or the square group has an
// exponent to copy.
std::uint8_t droppedByPower(const ClosingView& v) {
    if (v.cell != C::Power) return 0;
    std::uint8_t out = 0;
    const bool roundPair = (v.frontA & kRound) && (v.closesA & kRound);
    if (roundPair && ((v.power == P::Number && !v.negative && v.roundExp == Mark::Empty) ||
                      (v.power == P::Round && (!v.negative || (v.frontA & kSquare)))))
        out |= kRound;
    const bool squarePair = (v.frontA & kSquare) && (v.closesA & kSquare);
    if (squarePair && v.roundExp == Mark::Empty &&
        ((!v.negative && v.squareExp != Mark::Teal) || (v.power == P::Square && v.negative && (v.frontA & kCurly))))
        out |= kSquare;
    return out;
}

ClosingDecision judgeClosing(const ClosingView& v, const ClosingKey& key) {
    ClosingDecision d;
    for (const ClosingRule& r : kRules) {
        if ((r.cell != C::Other && r.cell != v.cell) || !holds(r.needs, v) || !matches(r.key, v, key)) continue;
        d.rule = r.id;
        d.kind = r.kind;
        switch (r.does) {
            case Write: d.write = v.due; break;
            case Remind: d.message = closeReminder(*v.due); break;
            case Refuse: d.message = r.message; break;
            case RefuseStray: d.message = strayCloser(*key.closer); break;
            case RefuseOpener: d.message = repeatedOpener(*key.opener); break;
            case Pass: break;
        }
        return d;
    }
    return d;
}

}  // namespace nb::alg::fractions
