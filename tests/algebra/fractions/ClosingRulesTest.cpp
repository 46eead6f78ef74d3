/*
 * Runs judgeClosing over a table of hand-built situations and keys, and compares what it decides:
 * a bracket to write, a reminder or refusal, or nothing at all. Small builders start from a
 * ClosingView with a cell kind and a due bracket, then layer flags, bracket sets and exponent
 * marks on it; each returns a changed copy, so the calls nest inside a table row. No board is set
 * up, because judgeClosing is handed just the view and the key. A second test gathers the messages
 * the rules can give and looks each one up in the feedback table, so wording and table cannot
 * drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/steps/ClosingRules.h"

namespace nb::alg::fractions {
namespace {

using C = ClosingView::Cell;
using K = CloseKind;
// Serves both as a due bracket and as an expected write, so its place in a row tells "nothing due"
// from "nothing written".
constexpr auto none = std::nullopt;

// Rows are filled by position, so a member added or moved here shifts the meaning of the values in
// kCases.
struct Case {
    const char* name;
    ClosingView v;
    ClosingKey key;
    // Empty covers two outcomes that message tells apart: with text the key is answered by a
    // reminder or a refusal, without text these rules raise no objection to it.
    std::optional<K> write;
    // Compared character by character, trailing blanks and commas included: "No copiasopra", "No
    // copiasopra " and "No, copiasopra " are three different expectations.
    std::string_view message;
    // Checked only when message has text. Silent rows still have to fill it, and the value they
    // give there carries no meaning.
    ErrorKind kind;
};

// Everything but the cell and the due bracket stays at ClosingView's own defaults, so rows built
// from this alone depend on those defaults too.
ClosingView view(C cell, std::optional<K> due) {
    ClosingView v;
    v.cell = cell;
    v.due = due;
    return v;
}
// The pointer to member lets one helper raise whichever bool a row names. The view comes in by
// value, so it can wrap the result of another builder.
ClosingView with(ClosingView v, bool ClosingView::*flag) {
    v.*flag = true;
    return v;
}
// A power at cell k: which exponent is computed, its sign, the brackets of
// row A round it and those row B has open.
ClosingView power(std::optional<K> due, ClosingView::PowerOn on, bool negative, std::uint8_t frontA,
                  std::uint8_t closesA, std::uint8_t openB) {
    ClosingView v = view(C::Power, due);
    v.power = on;
    // The sign decides whether a number's power keeps its round bracket. With square due, R in
    // front, R | S closing and S open, a round closer gives "No, senzatonda " when this is false
    // and "Chiudiquadra " when it is true.
    v.negative = negative;
    // Kept apart from closesA because the answer can depend on it alone. With square due and S | G
    // in both other sets, a curly closer gives the copy error "No copiasopra " for a front of S |
    // G, but "Chiudiquadra " for a front of S.
    v.frontA = frontA;
    v.closesA = closesA;
    // May lack a bracket that closesA has: R | G there with G here means the round bracket is no
    // longer open in row B and the curly one still is.
    v.openB = openB;
    return v;
}
// Sets both marks together, so a row with a single exponent passes Mark::Empty for the other. That
// an exponent's copy is absent is a separate flag, which rows add through with().
ClosingView exps(ClosingView v, Mark round, Mark square) {
    v.roundExp = round;
    v.squareExp = square;
    return v;
}
// In pair(K::Round, R | G, G) both openers stand before the pair, the round bracket closes here
// and the curly one stays open. Typing "(" then brings the reminder "Chiuditonda ", while "{" is
// refused with "No senzagraffa ".
ClosingView pair(std::optional<K> due, std::uint8_t frontB, std::uint8_t keptOpen) {
    ClosingView v = view(C::Pair, due);
    // Fixed for this helper; the pair rows made directly with view() leave the sign at its
    // default.
    v.negative = true;
    v.frontB = frontB;
    v.keptOpen = keptOpen;
    return v;
}
// While the copy is incomplete even the due round closer is neither written nor refused, whereas
// the first row of the table writes it.
ClosingView partCopy(ClosingView v) {
    v.copyComplete = false;
    return v;
}
ClosingKey closing(K k) { return {k, std::nullopt, false}; }
ClosingKey opening(K k) { return {std::nullopt, k, false}; }
// Used for operators and for "=" alike, so the rules cannot tell the two apart.
constexpr ClosingKey kEnds{std::nullopt, std::nullopt, true};
// Neither closer, opener nor end, so the expected answer is silence even while a round bracket is
// due.
constexpr ClosingKey kExponent{};
// Sets of brackets: round, square, curly.
constexpr std::uint8_t R = closeBit(K::Round), S = closeBit(K::Square), G = closeBit(K::Curly);
using On = ClosingView::PowerOn;

// The arrangements where the copy of an exponent comes before the bracket,
// the brackets a power or a pair's result keeps or drops, and the common
// rule around them.
const Case kCases[] = {
    {"due closer written", view(C::Copy, K::Round), closing(K::Round), K::Round, "", ErrorKind::Brackets},
    {"other closer reminded once", view(C::Run, K::Square), closing(K::Curly), none, "Chiudiquadra ",
     ErrorKind::Brackets},
    {"operator reminded", view(C::Pair, K::Curly), kEnds, none, "Chiudi graffa ", ErrorKind::Brackets},
    {"closer not due refused", view(C::Power, none), closing(K::Round), none, "No, senzatonda ", ErrorKind::Brackets},
    {"exponent key passes", view(C::Copy, K::Round), kExponent, none, "", ErrorKind::Brackets},
    {"number's exponent before its bracket",
     with(view(C::Copy, K::Round), &ClosingView::numberExpMissing), closing(K::Round), none, "No, copiasopra ",
     ErrorKind::Copy},
    {"round group's exponent before the square bracket",
     with(view(C::Copy, K::Square), &ClosingView::roundExpMissing), closing(K::Square), none, "No, copiasopra ",
     ErrorKind::Copy},
    {"square group's exponent before the curly bracket",
     with(view(C::Copy, K::Curly), &ClosingView::squareExpMissing), kEnds, none, "No, copiasopra ",
     ErrorKind::Copy},
    {"power: square before the round exponent is a copy error, as its message names",
     with(view(C::Power, K::Square), &ClosingView::roundExpMissing), closing(K::Square), none, "No, copiasopra ",
     ErrorKind::Copy},
    {"power: other keys keep the common rule",
     with(view(C::Power, K::Square), &ClosingView::roundExpMissing), kEnds, none, "Chiudiquadra ",
     ErrorKind::Brackets},
    {"pair: square group's exponent before the next key",
     with(view(C::Pair, K::Curly), &ClosingView::pairSquareExpMissing), closing(K::Curly), none, "No, copiasopra ",
     ErrorKind::Copy},
    {"pair: its round group's exponent before a wider closer",
     with(view(C::Pair, K::Square), &ClosingView::roundExpMissing), closing(K::Square), none, "No, copiasopra ",
     ErrorKind::Copy},
    {"run: its round group's exponent before a wider closer",
     with(view(C::Run, K::Curly), &ClosingView::roundExpMissing), closing(K::Curly), none, "No, copiasopra ",
     ErrorKind::Copy},
    {"a run's cell ignores the copy rules", with(view(C::Run, K::Round), &ClosingView::numberExpMissing),
     closing(K::Round), K::Round, "", ErrorKind::Brackets},

    {"copy not whole yet: no closer owed", partCopy(view(C::Copy, K::Round)), closing(K::Round), none, "",
     ErrorKind::Brackets},
    {"copy: an opener is reminded of the due closer", view(C::Copy, K::Square), opening(K::Square), none,
     "Chiudiquadra ", ErrorKind::Brackets},

    // After a power. Its round group's exponent is copied before any bracket
    // of the wider group, and the square group's before "}".
    {"power: curly before the round exponent, inside a curly group",
     with(exps(power(K::Curly, On::Number, false, R | G, R | G, G), Mark::Teal, Mark::Empty),
          &ClosingView::roundExpMissing),
     closing(K::Curly), none, "No copiasopra", ErrorKind::Copy},
    {"power: equals before the round exponent, inside a square group",
     with(exps(power(K::Square, On::Number, false, R | S, R | S, S), Mark::Teal, Mark::Empty),
          &ClosingView::roundExpMissing),
     kEnds, none, "No copiasopra", ErrorKind::Copy},
    {"power: a round bracket again is reminded of the curly one",
     with(exps(power(K::Curly, On::Number, false, R | G, R | G, G), Mark::Teal, Mark::Empty),
          &ClosingView::roundExpMissing),
     closing(K::Round), none, "Chiudi graffa ", ErrorKind::Brackets},
    {"power: curly before the square exponent",
     with(exps(power(K::Curly, On::Number, false, S | G, S | G, G), Mark::Empty, Mark::Teal),
          &ClosingView::squareExpMissing),
     closing(K::Curly), none, "No copiasopra", ErrorKind::Copy},
    {"power: curly while the square bracket and its exponent are owed in a curly group",
     exps(power(K::Square, On::Number, false, S | G, S | G, S | G), Mark::Empty, Mark::Teal), closing(K::Curly), none,
     "No copiasopra ", ErrorKind::Copy},
    {"power: the same without a curly bracket in front",
     exps(power(K::Square, On::Number, false, S, S | G, S | G), Mark::Empty, Mark::Teal), closing(K::Curly), none,
     "Chiudiquadra ", ErrorKind::Brackets},
    {"negative curly-group power: its closer asked for", power(K::Curly, On::Curly, true, G, G, G), kEnds, none,
     "No copiasopra", ErrorKind::Copy},
    {"negative curly-group power: its closer written", power(K::Curly, On::Curly, true, G, G, G), closing(K::Curly),
     K::Curly, "", ErrorKind::Brackets},
    {"round owed before the curly of a group power", power(K::Round, On::Square, true, R | G, R | G, R | G),
     closing(K::Curly), none, "No, chiuditonda ", ErrorKind::Brackets},
    {"round owed before the curly: a square key keeps the common reminder",
     power(K::Round, On::Square, true, R | G, R | G, R | G), closing(K::Square), none, "Chiuditonda ",
     ErrorKind::Brackets},
    {"round owed before the curly of the number's power: the common reminder",
     power(K::Round, On::Number, true, G, R | G, R | G), kEnds, none, "Chiuditonda ", ErrorKind::Brackets},
    // Brackets a power drops are refused by name, even while another is due.
    {"dropped round bracket of a positive number's power", power(K::Square, On::Number, false, R, R | S, S),
     closing(K::Round), none, "No, senzatonda ", ErrorKind::Brackets},
    {"a negative number's power keeps it", power(K::Square, On::Number, true, R, R | S, S), closing(K::Round), none,
     "Chiudiquadra ", ErrorKind::Brackets},
    {"dropped round bracket of a round-group power behind a square one",
     exps(power(K::Curly, On::Round, true, R | S, R | S, G), Mark::Fuchsia, Mark::Empty), closing(K::Round), none,
     "No, senzatonda ", ErrorKind::Brackets},
    {"dropped square bracket of a negative square-group power behind a curly one",
     exps(power(K::Curly, On::Square, true, S | G, S | G, G), Mark::Empty, Mark::Fuchsia), closing(K::Square), none,
     "No, senzaquadra ", ErrorKind::Brackets},

    // After a pair's result: an opener row B has in front of it is not typed again.
    {"pair: curly kept past the pair", pair(K::Round, R | G, G), opening(K::Curly), none, "No senzagraffa ",
     ErrorKind::Brackets},
    {"pair: the round bracket closing here is reminded", pair(K::Round, R | G, G), opening(K::Round), none,
     "Chiuditonda ", ErrorKind::Brackets},
    {"pair: round again once closed", pair(none, R, 0), opening(K::Round), none, "No, senzatonda ",
     ErrorKind::Brackets},
    {"pair: square kept past the pair", pair(none, S, S), opening(K::Square), none, "No, senzaquadra ",
     ErrorKind::Brackets},
    {"pair: an opener row B does not have passes", pair(none, R, 0), opening(K::Square), none, "",
     ErrorKind::Brackets},
};

// EXPECT checks let the loop go on after a failure, so one broken row does not hide the later
// ones.
TEST(ClosingRules, OneDecisionPerArrangement) {
    for (const Case& c : kCases) {
        // Puts the row's name into the failures below, which would otherwise show bare values.
        SCOPED_TRACE(c.name);
        const ClosingDecision d = judgeClosing(c.v, c.key);
        EXPECT_EQ(d.write, c.write);
        EXPECT_EQ(d.message, c.message);
        if (!c.message.empty()) {
            EXPECT_EQ(d.kind, c.kind);
        }
        // A key either writes or complains. This also guards the table: a row that expected both
        // could pass the comparisons above but would fail here.
        EXPECT_FALSE(d.write && !d.message.empty());
    }
}

// Every message the rules give is shown and spoken through a row of the
// fraction tutor's feedback table (its own, or the one it plainly means).
TEST(ClosingRules, EveryMessageHasAFeedbackRow) {
    // Holds views that are read after the loops end, so the texts given by the rules and by the
    // three functions must outlive the calls.
    std::vector<std::string_view> messages;
    for (const ClosingRule& r : closingRules())
        if (!r.message.empty()) messages.push_back(r.message);
    // The kinds are listed by hand, so a new one is covered only once it is added here.
    for (K k : {K::Round, K::Square, K::Curly}) {
        messages.push_back(closeReminder(k));
        messages.push_back(strayCloser(k));
        messages.push_back(repeatedOpener(k));
    }
    // Tests just that a row is found, not what it holds. The message is streamed because the
    // failed check alone would not name it.
    for (std::string_view m : messages) EXPECT_TRUE(lookupFeedback(kFeedbackTable, m).found) << m;
}

}  // namespace
}  // namespace nb::alg::fractions
