#include "algebra/fractions/steps/OperatorRules.h"

namespace nb::alg::fractions {

namespace {

using enum Column;
using enum When;
using enum Needs;

// Own column: the number of cell k is a copy or a power. O6 is the square
// group whose exponent is computed here: the right operator moves on while
// row B leaves that exponent empty, and nothing is refused by it.
constexpr OperatorRule kRules[] = {
    {"O1", Own, GroupsEmptyOrFuchsia, Right, Else::Refuse},
    {"O2", Own, GTeal, GCopied, Else::Refuse},
    {"O3", Own, GFuchsia, GEmpty, Else::Refuse},
    {"O4", Own, QTeal, QCopied, Else::Refuse},
    {"O5", Own, TTeal, ClosedAndTCopied, Else::Refuse},
    {"O6", Own, QFuchsia, QEmpty, Else::Nothing},
    // Next column: a pair or a run of two.
    {"N1", Next, GroupsEmpty, Right, Else::Refuse},
    {"N2", Next, QuietGTeal, GCopied, Else::Refuse},
    {"N3", Next, GFuchsia, GEmpty, Else::Refuse},
    {"N4", Next, QuietQTeal, QCopied, Else::Refuse},
    {"N5", Next, QFuchsia, QEmpty, Else::Refuse},
    {"N6", Next, RedTTeal, TCopiedAtK, Else::RefuseFocusBack},
    {"N7", Next, BlueTTeal, TCopiedAtK, Else::RefuseFocusBack},
    {"N8", Next, RedQTeal, QCopiedAtK, Else::RefuseFocusBack},
    {"N9", Next, RedGTeal, GCopiedAtK, Else::RefuseFocusBack},
    // A later column: a longer run.
    {"L1", Later, GroupsEmpty, Right, Else::Refuse},
    {"L2", Later, GTeal, GCopied, Else::Refuse},
    {"L3", Later, GFuchsia, GEmpty, Else::Refuse},
    {"L4", Later, QTeal, QCopied, Else::Refuse},
    {"L5", Later, QFuchsia, QEmpty, Else::Refuse},
    {"L6", Later, BlueTTeal, TCopiedAtK, Else::RefuseFocusBack},
};

bool applies(When w, const OperatorView& v) {
    switch (w) {
        case GroupsEmptyOrFuchsia: return v.aG.emptyOrFuchsia() && v.aQ.emptyOrFuchsia() && v.aT.emptyOrFuchsia();
        case GroupsEmpty: return v.aG.text.empty() && v.aQ.text.empty() && v.aT.text.empty();
        case GTeal: return v.aG.teal();
        case GFuchsia: return v.aG.fuchsia();
        case QTeal: return v.aQ.teal();
        case QFuchsia: return v.aQ.fuchsia();
        case TTeal: return v.aT.teal();
        case QuietGTeal: return !v.pairRed && v.aG.teal();
        case QuietQTeal: return !v.pairRed && v.aQ.teal();
        case RedTTeal: return v.pairRed && v.aT.teal();
        case BlueTTeal: return v.pairBlue && v.aT.teal();
        case RedQTeal: return v.pairRed && v.aQ.teal();
        case RedGTeal: return v.pairRed && v.aG.teal();
    }
    return false;
}

bool holds(Needs n, const OperatorView& v) {
    if (!v.right) return false;
    switch (n) {
        case Right: return true;
        case GCopied: return v.bGj == v.aG.text;
        case GEmpty: return v.bGj.empty();
        case QCopied: return v.bQj == v.aQ.text;
        case QEmpty: return v.bQj.empty();
        case ClosedAndTCopied: return v.closerAsAbove && v.bTk == v.aT.text;
        case TCopiedAtK: return v.bTk == v.aT.text;
        case QCopiedAtK: return v.bQk == v.aQ.text;
        case GCopiedAtK: return v.bGk == v.aG.text;
    }
    return false;
}

}  // namespace

std::span<const OperatorRule> operatorRules() { return kRules; }

OperatorDecision judgeOperator(const OperatorView& v) {
    OperatorDecision d;
    const Column col = columnOf(v.k, v.j);
    for (const OperatorRule& r : kRules) {
        if (r.column != col || !applies(r.when, v)) continue;
        if (holds(r.needs, v)) {
            d.movesOn = true;
            d.rule = r.id;
        } else if (r.otherwise != Else::Nothing) {
            // Refused, the operator moves nothing on, whatever a rule before
            // allowed: the number stays accepted and the key can come again
            // ({[3/5]^1}^2, its ":" typed before the curly exponent).
            d.movesOn = false;
            d.refused = true;
            d.focusBack = r.otherwise == Else::RefuseFocusBack;
            d.rule = r.id;
            return d;
        }
    }
    return d;
}

}  // namespace nb::alg::fractions
