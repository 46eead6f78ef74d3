// When a fraction result may be laid out: the start-state tables of a
// product and of a sum, their hints, and the bracket a key completes.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string_view>

#include "algebra/fractions/steps/ResultStart.h"

namespace nb::alg::fractions {
namespace {

// Openers written as text: "{[(" in front of cell k of row A and of row B.
std::array<bool, 3> openers(std::string_view t) {
    return {t.find('{') != t.npos, t.find('[') != t.npos, t.find('(') != t.npos};
}
struct Case {
    const char* name;
    bool product;
    const char* frontA;
    const char* frontB;
    const char* closesAfterNext;  // row A's closers after cell k + 1
    bool negative;
    std::optional<Kind> power;
    char32_t key;  // 0: swallowed by an earlier section
    int row;
    const char* hint;
    bool layOut;
    bool write;
    bool afterOperator = false;  // an operator of row B before cell k
};

// What a member's tables decide for each case; `edge` adds cell 1's
// closers after cell k and its last step.
struct EdgeExtra {
    const char* closesAfterK = "";
    bool finalStep = false;
};
template <std::size_t N>
void expectCases(const Case (&cases)[N], std::span<const EdgeExtra> edge) {
    for (std::size_t i = 0; i < N; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        StartSituation s;
        s.a = openers(c.frontA);
        s.b = openers(c.frontB);
        auto closers = [](std::string_view t) {
            return std::array<bool, 3>{t.find('}') != t.npos, t.find(']') != t.npos, t.find(')') != t.npos};
        };
        s.closeNext = closers(c.closesAfterNext);
        if (!edge.empty()) {
            s.closeK = closers(edge[i].closesAfterK);
            s.finalStep = edge[i].finalStep;
        }
        if (c.power) s.groupPower[*c.power] = true;
        s.afterOperator = c.afterOperator;
        s.negative = c.negative;
        std::optional<Kind> opener;
        if (c.key == U'{') opener = Curly;
        if (c.key == U'[') opener = Square;
        if (c.key == U'(') opener = Round;
        const bool own = !edge.empty();
        const auto rows = c.product ? (own ? edgeProductStartRows() : productStartRows()) : sumStartRows();
        const auto hints = c.product ? (own ? edgeProductStartHints() : productStartHints())
                                     : (own ? edgeSumStartHints() : sumStartHints());
        const StartDecision d = decideResultStart(rows, hints, s, opener ? &*opener : nullptr, c.key == 0, c.key == U' ');
        EXPECT_EQ(d.row, c.row);
        EXPECT_EQ(d.hint, c.hint);
        EXPECT_EQ(d.layOut, c.layOut);
        EXPECT_EQ(d.write, c.write);
    }
}

TEST(ResultStart, Table) {
    const Case cases[] = {
        // Pairs.
        {"pair, no bracket, space", true, "", "", "", false, {}, U' ', 19, "", true, false},
        {"pair, no bracket, swallowed: positive", true, "", "", "", false, {}, 0, 19,
         "Résultat positif, appuyez espace", false, false},
        {"pair, own { closes: none typed", true, "{", "", "}", false, {}, U' ', 15, "", true, false},
        {"pair, { goes on, typed", true, "{", "{", "", false, {}, 0, 10, "Résultat positif, appuyez espace", false,
         false},
        {"pair, { goes on, not typed: no state", true, "{", "", "", false, {}, U' ', 0, "", false, false},
        {"pair, own { with a power kept", true, "{", "{", "}", false, Curly, U' ', 10, "", true, false},
        {"pair, own [ with a power: the [ completes", true, "[", "", "]", false, Square, U'[', 5, "", true, true},
        {"pair, own [ closes, [ kept by mistake", true, "[", "[", "]", false, {}, U' ', 19, "", true, false},
        {"pair, [ goes on, not typed: no state", true, "[", "", "", false, {}, U' ', 0, "", false, false},
        {"pair, negative: ( completes", true, "", "", "", true, {}, U'(', 20, "", true, true},
        {"pair, negative: digit, no state", true, "", "", "", true, {}, U'3', 0, "", false, false},
        {"pair, negative: another bracket is not written", true, "", "", "", true, {}, U'[', 0, "", false, false},
        {"pair, negative in (", true, "(", "(", ")", true, {}, U' ', 1, "", true, false},
        {"pair, negative in {, not typed: no state, no hint", true, "{", "", "}", true, {}, 0, 0, "", false, false},
        {"pair, negative in { with ( : round dropped", true, "{(", "{", ")", true, {}, 0, 4, "", true, false},
        {"pair, negative in [, space: ouvre crochet", true, "[", "", "]", true, {}, U' ', 0, "", false, false},
        {"pair, negative in [ typed", true, "[", "[", "]", true, {}, 0, 5, "", true, false},
        // A group round the pair with a power keeps its opener: a lone "{"
        // is no start state, the "[" typed after it completes one.
        {"pair, negative in {[(, [ with a power, { typed", true, "{[(", "{", ")", true, Square, U' ', 0, "", false, false},
        {"pair, negative in {[(, [ with a power, [ completes", true, "{[(", "{", ")", true, Square, U'[', 4, "", true,
         true},
        // Runs.
        {"run, no bracket, space", false, "", "", "", false, {}, U' ', 10, "", true, false},
        {"run in {, typed, swallowed: positive", false, "{", "{", "", false, {}, 0, 4,
         "Résultat positif, appuyez espace", false, false},
        {"run in {, negative, { typed: layout", false, "{", "{", "", true, {}, U' ', 4, "", true,
         false},
        {"run in [, negative, space: ouvre crochet", false, "[", "", "", true, {}, U' ', 12, "Résultat négatif, ouvre crochet",
         false, false},
        {"run in ( with a power, ( completes", false, "(", "", "", false, Round, U'(', 13, "", true, true},
        {"run in (, negative, space: ouvre ronde", false, "(", "", "", true, {}, U' ', 14,
         "Résultat négatif, ouvre ronde", false, false},
        {"run in {[, both typed", false, "{[", "{[", "", false, {}, U' ', 2, "", true, false},
        // A negative result after an operator, row A without brackets there:
        // its own round bracket first (it was laid out bare: 2/5+-17/15).
        {"run after an operator, negative, space", false, "", "", "", true, {}, U' ', 0, "Résultat négatif, ouvre ronde",
         false, false, true},
        {"run after an operator, negative: ( completes", false, "", "", "", true, {}, U'(', 10, "", true, true, true},
        {"run after an operator, positive, space", false, "", "", "", false, {}, U' ', 10, "", true, false, true},
    };
    expectCases(cases, {});
}

// Cell 1's tables: its captions, the gates and hints that are its own.
TEST(ResultStart, CellOneTables) {
    const Case cases[] = {
        // A lone "{" whose group closes at the pair opens the layout whatever
        // the sign; the negative hint asks for "{" unless it closes after cell 1.
        {"pair, negative in {, none typed", true, "{", "", "}", true, {}, U' ', 15,
         "Résultat négatif, ouvre accolade ", false, false},
        {"pair, negative in {, closing after cell 1", true, "{", "", "", true, {}, U' ', 15, "", true, false},
        // The last step: the final result stands without brackets, so no
        // negative hint asks for one; the layout opens.
        {"last step, pair, negative in [ going on", true, "[", "", "", true, {}, U' ', 0, "", true, false},
        {"last step, pair, negative, no bracket", true, "", "", "", true, {}, U' ', 0, "", true, false},
        {"not the last step, run, negative in (", false, "(", "", "", true, {}, U' ', 14,
         "Résultat négatif, ouvre ronde", false, false},
        // The round case of a run also without "(" in row A.
        {"run, no bracket, swallowed: positive", false, "", "", "", false, {}, 0, 10,
         "Résultat positif, appuyez espace", false, false},
        // The positive round hint of a pair only where its group closes at the pair.
        {"pair in own (, swallowed: positive", true, "(", "", ")", false, {}, 0, 3, "Résultat positif, appuyez espace ",
         false, false},
        {"pair, no bracket, swallowed: layout", true, "", "", "", false, {}, 0, 19, "", true, false},
        {"pair in [, swallowed: positive", true, "[", "[", "", false, {}, 0, 6, " Résultat positif, appuyez espace ",
         false, false},
        // As the family: a run's "{" typed opens the layout, by the rows before
        // the lone-opener ones.
        {"run, { typed, positive", false, "{", "{", "", false, {}, U' ', 4, "", true, false},
    };
    const EdgeExtra edge[] = {{}, {"}"}, {"", true}, {"", true}, {}, {}, {}, {}, {}, {}};
    static_assert(std::size(edge) == std::size(cases));
    expectCases(cases, edge);
}

}  // namespace
}  // namespace nb::alg::fractions
