#include <gtest/gtest.h>

#include "algebra/fractions/steps/ClosingRules.h"

namespace nb::alg::fractions {
namespace {

using C = ClosingView::Cell;
using K = CloseKind;
constexpr auto none = std::nullopt;

struct Case {
    const char* name;
    ClosingView v;
    std::optional<K> closer;
    bool endsNumber;
    std::optional<K> write;
    std::string_view message;
    ErrorKind kind;
};

ClosingView view(C cell, std::optional<K> due) {
    ClosingView v;
    v.cell = cell;
    v.due = due;
    return v;
}
ClosingView with(ClosingView v, bool ClosingView::*flag) {
    v.*flag = true;
    return v;
}

// The arrangements where the copy of an exponent comes before the bracket,
// and the common rule around them.
const Case kCases[] = {
    {"due closer written", view(C::Copy, K::Round), K::Round, false, K::Round, "", ErrorKind::Brackets},
    {"other closer reminded once", view(C::Run, K::Square), K::Curly, false, none, "Chiudiquadra ",
     ErrorKind::Brackets},
    {"operator reminded", view(C::Pair, K::Curly), none, true, none, "Chiudi graffa ", ErrorKind::Brackets},
    {"closer not due refused", view(C::Power, none), K::Round, false, none, "No, senzatonda ", ErrorKind::Brackets},
    {"exponent key passes", view(C::Copy, K::Round), none, false, none, "", ErrorKind::Brackets},
    {"number's exponent before its bracket",
     with(view(C::Copy, K::Round), &ClosingView::numberExpMissing), K::Round, false, none, "No, copiasopra ",
     ErrorKind::Copy},
    {"round group's exponent before the square bracket",
     with(view(C::Copy, K::Square), &ClosingView::roundExpMissing), K::Square, false, none, "No, copiasopra ",
     ErrorKind::Copy},
    {"square group's exponent before the curly bracket",
     with(view(C::Copy, K::Curly), &ClosingView::squareExpMissing), none, true, none, "No, copiasopra ",
     ErrorKind::Copy},
    {"power: square before the round exponent is a bracket error",
     with(view(C::Power, K::Square), &ClosingView::roundExpMissing), K::Square, false, none, "No, copiasopra ",
     ErrorKind::Brackets},
    {"power: other keys keep the common rule",
     with(view(C::Power, K::Square), &ClosingView::roundExpMissing), none, true, none, "Chiudiquadra ",
     ErrorKind::Brackets},
    {"pair: square group's exponent before the next key",
     with(view(C::Pair, K::Curly), &ClosingView::pairSquareExpMissing), K::Curly, false, none, "No, copiasopra ",
     ErrorKind::Copy},
    {"a run's cell ignores the copy rules", with(view(C::Run, K::Round), &ClosingView::numberExpMissing), K::Round,
     false, K::Round, "", ErrorKind::Brackets},
};

TEST(ClosingRules, OneDecisionPerArrangement) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ClosingDecision d = judgeClosing(c.v, c.closer, c.endsNumber);
        EXPECT_EQ(d.write, c.write);
        EXPECT_EQ(d.message, c.message);
        if (!c.message.empty()) EXPECT_EQ(d.kind, c.kind);
        EXPECT_FALSE(d.write && !d.message.empty());
    }
}

}  // namespace
}  // namespace nb::alg::fractions
