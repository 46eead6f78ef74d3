// A bracket or operator typed by its key-map letter is judged as the
// character itself, in row A and in row B: the same rules, the same messages
// and errors, the same text written into the rows and the worksheet, the same
// focus.
#include <gtest/gtest.h>

#include <vector>

#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"

namespace nb::alg::fractions::testing {
namespace {

using headless::FractionFixture;
using headless::FractionWindow;

// Everything a key can change that the pupil sees or that is counted.
std::string outcome(FractionFixture& f) {
    FractionTutor& t = f.tutor;
    std::string s = rowAToString(t.board.a) + " / " + rowBToString(t.board.b) + " |";
    for (int k = 1; k <= kWidth; ++k)
        for (const Row* r : {&t.board.a, &t.board.b}) {
            const Cell& c = r->cell(k);
            s += " " + c.number.text + "/" + c.den.text + (c.denVisible ? "v" : "") + c.op.text;
        }
    for (const std::string& w : f.window.spoken) s += " " + w + ";";
    s += " e" + std::to_string(t.ErrBrackets) + std::to_string(t.ErrCopy) + std::to_string(t.ErrSign) +
         std::to_string(t.ErrCalc);
    const Focus& fc = f.window.focus;
    s += " @" + std::to_string(fc.where) + fc.row + std::to_string(fc.k) + (fc.den ? "d" : "n");
    s += " r" + t.board.result.num.text + "/" + t.board.result.den.text + t.board.result.caption +
         (t.board.result.captionVisible ? "+" : "-");
    for (int l = 1; l <= t.StepLine + 1; ++l) s += " " + t.worksheet.line(l);
    return s;
}

// A walk: row A typed by the pupil (empty: `task` loaded by "Reponds"), then
// the keys typed from there on. At every point of the walk each letter and
// its character are typed into two tutors brought to that point, and must
// leave the same outcome.
struct Walk {
    const char* task;
    const char* keys;  // as a pupil types them: a digit, "^d" the exponent key d
};

// The key-map letters (default map) and the characters they stand for.
constexpr std::pair<char, char> kPairs[] = {
    {'a', '{'}, {'s', '['}, {'d', '('}, {'c', ')'}, {'x', ']'},
    {'z', '}'}, {'r', ':'}, {'e', '*'}, {'w', '-'}, {'q', '+'},
};

// The keys of a walk one by one ("^d" stays one key).
std::vector<std::string> keysOf(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i)
        out.push_back(s[i] == '^' && i + 1 < s.size() ? s.substr(i++, 2) : s.substr(i, 1));
    return out;
}

void bringTo(FractionFixture& f, const Walk& w, const std::vector<std::string>& keys, std::size_t at) {
    f.tutor.setStepCells(makeStepCells(f.tutor));
    if (*w.task) {
        f.start(w.task);
    } else {
        f.tutor.clearAll();
    }
    for (std::size_t i = 0; i < at; ++i) f.window.type(keys[i]);
}

// The key map's one translation: a bracket's or an operator's letter, either
// case, becomes its character; the "=" letter (the space bar, also the blank)
// and every other key stay.
TEST(KeyLetters, SymbolOfALetter) {
    KeyMap m;
    m.letter(Sym::OpenRound) = "k";
    const std::pair<char32_t, char32_t> cases[] = {
        {U'a', U'{'}, {U'S', U'['}, {U'K', U'('}, {U'c', U')'}, {U'x', U']'}, {U'Z', U'}'},
        {U'r', U':'}, {U'e', U'*'}, {U'W', U'-'}, {U'q', U'+'},
        {U'd', U'd'},                              // a letter given away
        {U' ', U' '}, {U'(', U'('}, {U'7', U'7'},  // the "=" letter and anything else
    };
    for (const auto& [key, want] : cases) EXPECT_EQ(m.symbolOf(key), want) << static_cast<char>(key);
}

TEST(KeyLetters, LetterAndCharacterJudgedAlike) {
    const Walk walks[] = {
        // Row A typed: brackets, fractions, operators in a denominator, "=".
        {"", "a2 3ws4 5qd1 2c^2xr6z  "},
        {"", "d1 2e3c "},
        // Row B, worked from a loaded task.
        {"1/2:3/4=", " 12e43 12 32 "},
        {"1/2+1/3=", " 63q2"},
        {"[2*3+4]-1/2=", "s6q4xw12 "},
        {"4*[2+3]^2+1/2=", "4es5x^2q12 "},
        {"1/2+(2*3)=", "12q6 "},
        {"{1/2*3/4+1}=", "a "},
        {"1+1/2*(-3/4)=", "1q ("},
        {"1/2+(-2)^3=", "12qd-8c "},
        {"1/2+3*(-4)-20=", "12qd-12cw20 "},
        {"-2*3+1/2=", "-6q12 "},
        {"1/2+{[(2)^3]}^2=", "12qas8xz^2 "},
        {"1/2*{[(2^2)^3]}=", "12easd4c^3xz "},
        {"1/2+{[(-2)]}^3=", "12q"},
    };
    for (const Walk& w : walks) {
        const std::vector<std::string> keys = keysOf(w.keys);
        for (std::size_t at = 0; at <= keys.size(); ++at) {
            for (auto [letter, ch] : kPairs) {
                SCOPED_TRACE(std::string(w.task) + " " + w.keys + " after " + std::to_string(at) + " keys: " +
                             letter + " / " + ch);
                FractionFixture byLetter, byChar;
                bringTo(byLetter, w, keys, at);
                bringTo(byChar, w, keys, at);
                byLetter.window.type(std::string(1, letter));
                byChar.window.type(std::string(1, ch));
                EXPECT_EQ(outcome(byLetter), outcome(byChar));
            }
        }
    }
}

}  // namespace
}  // namespace nb::alg::fractions::testing
