// When a fraction result may be laid out: the start-state tables of a
// product and of a sum, their hints, and the bracket a key completes.
#include <gtest/gtest.h>

#include <optional>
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
};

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSituation s;
        s.a = openers(c.frontA);
        s.b = openers(c.frontB);
        const std::string_view closes = c.closesAfterNext;
        s.closeNext = {closes.find('}') != closes.npos, closes.find(']') != closes.npos, closes.find(')') != closes.npos};
        if (c.power) s.groupPower[*c.power] = true;
        s.negative = c.negative;
        std::optional<Kind> opener;
        if (c.key == U'{') opener = Curly;
        if (c.key == U'[') opener = Square;
        if (c.key == U'(') opener = Round;
        const StartDecision d = decideResultStart(c.product ? productStartRows() : sumStartRows(),
                                                  c.product ? productStartHints() : sumStartHints(), s,
                                                  opener ? &*opener : nullptr, c.key == 0, c.key == U' ');
        EXPECT_EQ(d.row, c.row);
        EXPECT_EQ(d.hint, c.hint);
        EXPECT_EQ(d.layOut, c.layOut);
        EXPECT_EQ(d.write, c.write);
    }
}

}  // namespace
}  // namespace nb::alg::fractions
