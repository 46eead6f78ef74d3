// A closer typed into a step row closes the innermost bracket that row holds
// open, in every tutor's rows: one of a kind open further out is refused with
// the reminder of the one due, or, where the tutor says so, as a wrong
// bracket; the row stays as it was and the right closers, in order, are
// taken. The lines are ones the loading check refuses (a bracket wider than
// the group round it), so their rows are reached through the loading check's
// twin, which lays a line its fixed rules take without working it: nothing
// but the step rows stands between such a closer and the row.
#include <gtest/gtest.h>

#include <string>

#include "FractionFixture.h"
#include "Keys.h"
#include "Tutors.h"

namespace soak {
namespace {

struct CloserCase {
    const char* name;
    const char* tutor;
    const char* line;
    const char* keys;     // up to the closer (key-map letters: d ( c ) s [ x ] a { z } q + w -)
    const char* closer;   // the closer that does not close the innermost bracket open
    const char* said;     // what the tutor says to it, each sound key in brackets
    long errors;          // bracket errors it counts
    const char* right;    // the closers then typed, innermost first
    const char* rowB;     // the step row after them
};

// What was said since `from`, each sound key in brackets (the blank each key
// is echoed with, and the fraction tutor's echo of a bracket typed, left out).
std::string saidSince(const std::vector<std::string>& spoken, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < spoken.size(); ++i)
        if (spoken[i] != " " && spoken[i].size() > 1) s += "[" + spoken[i] + "]";
    return s;
}

class CloserRule : public ::testing::TestWithParam<CloserCase> {};

TEST_P(CloserRule, OnlyTheInnermostBracketOpenIsClosed) {
    const CloserCase& c = GetParam();
    const TutorKind* kind = nullptr;
    for (const TutorKind& k : tutorKinds())
        if (std::string(k.name) == c.tutor) kind = &k;
    ASSERT_NE(kind, nullptr) << c.tutor;
    auto t = kind->twin();
    t->start(c.line);
    typeKeys(*t, c.keys);
    const std::string before = t->stepRowText();
    const long errors = t->errors();
    const std::size_t from = t->spoken().size();
    typeKeys(*t, c.closer);
    EXPECT_EQ(saidSince(t->spoken(), from), c.said);
    EXPECT_EQ(t->errors(), errors + c.errors);
    EXPECT_EQ(t->stepRowText(), before) << "the row as it was";
    const std::size_t then = t->spoken().size();
    typeKeys(*t, c.right);
    EXPECT_EQ(saidSince(t->spoken(), then), "");
    EXPECT_EQ(t->errors(), errors + c.errors);
    EXPECT_EQ(t->stepRowText(), c.rowB);
}

// A closer refused for the bracket due inside it is answered as any key that
// skips the closers due: each due one named, innermost first, one bracket
// error each. The row text writes a cell's closers round, square, curly,
// whatever order they were typed in ("(1+[4)]" holds "[4])").
// clang-format off
const CloserCase kCases[] = {
    // A square bracket kept round a product's result inside a round group:
    // its "]" before the group's ")".
    {"IntegerSquareInsideRound", "integer", "(1+[4]:1)=", "d1qs4", "c", "[Fermercroc ][Fermerronde ]", 2, "xc", "(1+[4)]"},
    {"PositiveSquareInsideRound", "positive", "(1+[4]:1)=", "d1qs4", "c", "[Fermercroc ][Fermerronde ]", 2, "xc", "(1+[4)]"},
    // A copy's curly bracket inside a square group: its "}" before the "]".
    {"IntegerCurlyInsideSquare", "integer", "[2*3-{[4]}:1]=", "s6wa4", "x", "[Fermeracc ][Fermercroc ]", 2, "zx", "[6-{4]}"},
    {"PositiveCurlyInsideSquare", "positive", "[2*3-{[4]}:1]=", "s6wa4", "x", "[Fermeracc ][Fermercroc ]", 2, "zx", "[6-{4]}"},
    // The power tutor: a round group's ")" while the curly bracket the row
    // opened inside it is open is a wrong bracket.
    // (no "}" has a place there: the row is one no pupil's walk finishes).
    {"PowerRoundOverAnOpenCurly", "powers", "(5-{1+1}*2+3)=", "d5wa1q2q3", "c", "[parentherreur ]", 1, "", "(5-{1+2+3"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Rows, CloserRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fraction tutor's rows, on its own fixture (its twin lays the line the
// same way): row B's boxes are compared, closers as typed.
class FractionCloserRule : public ::testing::TestWithParam<CloserCase> {};

TEST_P(FractionCloserRule, OnlyTheInnermostBracketOpenIsClosed) {
    const CloserCase& c = GetParam();
    FractionPupil::Fixture f;
    f.tutor.loadingTwin = true;
    f.window.memo = c.line;
    f.tutor.loadLesson();
    f.tutor.answer();
    f.window.type(c.keys);
    const std::string before = f.rowBBoxes();
    const long errors = f.errors();
    const std::size_t from = f.window.spoken.size();
    f.window.type(c.closer);
    EXPECT_EQ(saidSince(f.window.spoken, from), c.said);
    EXPECT_EQ(f.bracketErrors(), errors + c.errors);
    EXPECT_EQ(f.rowBBoxes(), before) << "the row as it was";
    const std::size_t then = f.window.spoken.size();
    f.window.type(c.right);
    EXPECT_EQ(saidSince(f.window.spoken, then), "");
    EXPECT_EQ(f.errors(), errors + c.errors);
    EXPECT_EQ(f.rowBBoxes(), c.rowB);
}

// clang-format off
const CloserCase kFractionCases[] = {
    {"SquareInsideRound", "fraction", "(1+[4]:1)+1/2=", "d1qs4", "c", "[Fermercroc ]", 1, "xc", "(1+|[4])|||~~~~~~~~"},
    {"SquareInsideRoundBeforeAProduct", "fraction", "(1+[4]:1)*1/2=", "d1qs4", "c", "[Fermercroc ]", 1, "xc", "(1+|[4])|||~~~~~~~~"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Rows, FractionCloserRule, ::testing::ValuesIn(kFractionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace soak
