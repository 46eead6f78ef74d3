#pragma once
// What the step family's source files share: the key of a numerator box in
// the sections of its key checker, and the small tests the sections and the
// value checkers make on keys, labels and cells.
#include <cstdint>
#include <string>

#include "algebra/fractions/Rows.h"
#include "algebra/fractions/steps/ClosingRules.h"
#include "algebra/fractions/steps/OpeningBrackets.h"
#include "algebra/fractions/steps/OperatorRules.h"
#include "algebra/fractions/steps/StepFamily.h"

namespace nb::alg::fractions {

namespace stepkeys {

inline constexpr char32_t kBackspace = 8, kSpace = 32;

inline bool isDigit(char32_t k) { return k >= U'0' && k <= U'9'; }
inline bool isOperator(char32_t k) { return k == U':' || k == U'*' || k == U'-' || k == U'+'; }
inline bool isSign(char32_t k) { return k == U'-' || k == U'+'; }
inline bool anyCloser(const Cell& c) {
    return !c.close[Round].empty() || !c.close[Square].empty() || !c.close[Curly].empty();
}
inline bool anyOpener(const Cell& c) {
    return !c.open[Round].empty() || !c.open[Square].empty() || !c.open[Curly].empty();
}
inline bool startsWithSign(const std::string& t) { return !t.empty() && (t[0] == '-' || t[0] == '+'); }
inline bool oneOrNone(const std::string& t) { return t.empty() || t == "1" || t == "-1" || t == "+1"; }
inline std::string text(std::int64_t v) { return toText(v); }
inline Mark markOf(const Label& l) {
    if (l.text.empty()) return Mark::Empty;
    return l.colour == Colour::Fuchsia ? Mark::Fuchsia : Mark::Teal;
}
inline ExpLabel expLabel(const Label& l) { return {l.text, markOf(l)}; }

static_assert(closeBit(CloseKind::Round) == kRoundBit && closeBit(CloseKind::Square) == kSquareBit &&
              closeBit(CloseKind::Curly) == kCurlyBit);
inline CloseKind toClose(Kind k) {
    return k == Round ? CloseKind::Round : k == Square ? CloseKind::Square : CloseKind::Curly;
}
inline Kind fromClose(CloseKind k) {
    return k == CloseKind::Round ? Round : k == CloseKind::Square ? Square : Curly;
}

}  // namespace stepkeys

// A key in the numerator's key checker, as the sections before left it.
struct StepFamily::Ctx {
    Member m;
    char32_t& key;
    bool exponent;  // a Shift digit (or "O"): an exponent key
    bool ended = false;
    int k() const { return m.k; }
};

}  // namespace nb::alg::fractions
