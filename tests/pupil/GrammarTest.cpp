// The grammar lines: every shape the task parsers read comes out of the
// generator, the same for a seed, most within the cells and some not; and a
// line given to a tutor comes back worked, or refused with its reason.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "Grammar.h"
#include "LineWalk.h"
#include "Oracle.h"

namespace soak {
namespace {

const char* const kTutors[] = {"integer", "positive", "signed", "powers", "fractions"};

int rankOf(char c) { return c == '(' || c == ')' ? 0 : c == '[' || c == ']' ? 1 : 2; }

// The shapes a line shows, read from the pupil's own tokens.
struct Shapes {
    std::map<std::string, long> seen;

    // The bracket opened at token i: its closer's index, whether it holds a
    // number alone (its own bracket, `own` of them round it) or a sum at its
    // own level; `outer` the kind of the group round it (-1 none).
    struct Bracket {
        std::size_t close;
        int own;
        bool sum;
    };
    Bracket bracketAt(const Toks& t, std::size_t i, int outer) {
        const int kind = rankOf(t[i].ch);
        std::size_t j = i + 1;
        bool sum = false, alone = true, number = false;
        int innerOwn = 0;
        int parts = 0;
        while (j < t.size() && t[j].type != Tok::Close) {
            ++parts;
            if (t[j].type == Tok::Open) {
                const Bracket b = bracketAt(t, j, kind);
                innerOwn = b.own;
                j = b.close + 1;
                continue;
            }
            if (t[j].type == Tok::Op) {
                alone = false;
                sum = sum || t[j].ch == '+' || t[j].ch == '-';
            } else if (t[j].type == Tok::Num) {
                number = true;
                if ((t[j].value < 0 || t[j].plus) && j == i + 1) ++seen["a sign after an opener"];
            }
            ++j;
        }
        // a number alone, or alone in its own brackets
        const int own = alone && parts == 1 ? (number ? 1 : innerOwn > 0 ? innerOwn + 1 : 0) : 0;
        if (own > 0) {
            ++seen[std::string("own ") + t[i].ch];
            if (own >= 2) ++seen["two own brackets"];
            if (own >= 3) ++seen["three own brackets"];
            if (outer == 0 && kind > 0) ++seen["own square or curly in a round group"];
            if (j + 1 >= t.size() && own >= 2) ++seen["two own brackets in the last cell"];
        } else if (outer >= 0) {
            ++seen[std::string("group ") + "([{"[kind] + " in " + "([{"[outer]];
            if (sum && kind == outer) ++seen["a sum in a group of its kind"];
        }
        if (j < t.size() && t[j].exp >= 0) ++seen["an exponent on a closer"];
        return {j, own, sum};
    }

    void read(const std::string& line, const GrammarShape& g) {
        const auto t = parse(line);
        if (!t) {
            ++seen["no line the pupil reads"];
            return;
        }
        long numbers = 0;
        for (std::size_t i = 0; i < t->size(); ++i)
            if ((*t)[i].type == Tok::Open) i = bracketAt(*t, i, -1).close;
        for (std::size_t i = 0; i < t->size(); ++i) {
            const Tok& k = (*t)[i];
            if (k.type == Tok::Op && k.ch == ':') ++seen["a quotient"];
            if (k.type != Tok::Num) continue;
            ++numbers;
            if (k.exp >= 0) ++seen["an exponent on a number"];
            if (k.den != 1) ++seen["a fraction"];
            if (i + 4 < t->size() && (*t)[i + 1].type == Tok::Op && (*t)[i + 3].type == Tok::Op &&
                (*t)[i + 2].type == Tok::Num && (*t)[i + 4].type == Tok::Num &&
                std::string("*:").find((*t)[i + 1].ch) != std::string::npos &&
                std::string("*:").find((*t)[i + 3].ch) != std::string::npos)
                ++seen["a chain of three factors"];
        }
        if (numbers == g.cells) ++seen["the row filled"];
        if (numbers > g.cells) ++seen["past the row"];
        // within the cells, by the pupil's own arithmetic and order
        Trace tr;
        tr.smallest = 0;
        const auto v = evaluate(*t, &tr);
        if (v && (g.fractions || !tr.inexactDivision) && tr.smallest >= g.cellMin && tr.largest <= g.cellMax &&
            numbers <= g.cells)
            ++seen["within the cells"];
        if (v && !tr.inexactDivision && line.find(':') != std::string::npos) ++seen["a whole quotient"];
    }
};

TEST(GrammarLines, TheSameForASeed) {
    for (const char* tutor : kTutors) {
        std::mt19937 a(7), b(7), c(8);
        std::vector<std::string> first, again, other;
        for (int i = 0; i < 200; ++i) {
            first.push_back(grammarLine(a, grammarOf(tutor)));
            again.push_back(grammarLine(b, grammarOf(tutor)));
            other.push_back(grammarLine(c, grammarOf(tutor)));
        }
        EXPECT_EQ(first, again) << tutor;
        EXPECT_NE(first, other) << tutor;
    }
}

TEST(GrammarLines, WriteEveryShapeTheParsersRead) {
    const std::vector<std::string> everywhere = {
        "own (", "own [", "own {", "two own brackets", "three own brackets", "two own brackets in the last cell",
        "group ( in (", "group ( in [", "group ( in {", "group [ in (", "group [ in [", "group [ in {",
        "group { in (", "group { in [", "group { in {", "a sum in a group of its kind",
        "own square or curly in a round group", "a quotient", "a whole quotient", "a chain of three factors",
        "the row filled", "past the row"};
    for (const char* tutor : kTutors) {
        const GrammarShape g = grammarOf(tutor);
        std::mt19937 rng(20261217);
        Shapes s;
        const long lines = 2000;
        for (long i = 0; i < lines; ++i) {
            const std::string line = grammarLine(rng, g);
            ASSERT_EQ(line.back(), '=') << line;
            s.read(line, g);
        }
        for (const std::string& shape : everywhere) EXPECT_GT(s.seen[shape], 0) << tutor << ": " << shape;
        EXPECT_EQ(s.seen["no line the pupil reads"], 0) << tutor;
        // signs only where numbers carry them; exponents in the power and
        // fraction tutors, fractions in the fraction tutor alone
        EXPECT_EQ(s.seen["a sign after an opener"] > 0, g.signs) << tutor;
        EXPECT_EQ(s.seen["an exponent on a number"] > 0, g.powers) << tutor;
        EXPECT_EQ(s.seen["an exponent on a closer"] > 0, g.powers) << tutor;
        EXPECT_EQ(s.seen["a fraction"] > 0, g.fractions) << tutor;
        // most lines within the cells, and some not
        EXPECT_GT(s.seen["within the cells"], lines * 7 / 10) << tutor;
        EXPECT_LT(s.seen["within the cells"], lines * 95 / 100) << tutor;
    }
}

// Each tutor lays at least its floor's share of the lines (Grammar.h) on the
// fewest lines a share is judged on: a generator that stops writing a shape
// a tutor lays, or a tutor that stops laying one, falls below it.
class LaidShare : public testing::TestWithParam<const char*> {};

TEST_P(LaidShare, EachTutorLaysAtLeastItsFloor) {
    const GrammarShape g = grammarOf(GetParam());
    ASSERT_GT(g.laidAtLeast, 0.3) << GetParam();
    std::mt19937 rng(20261217);
    LineCounts counts;
    for (long i = 0; i < kShareLines; ++i) {
        ++counts.lines;
        counts.laid += lays(GetParam(), grammarLine(rng, g));
    }
    EXPECT_FALSE(counts.laidBelow(g.laidAtLeast))
        << GetParam() << ": laid " << counts.laid << " of " << counts.lines << ", the floor " << g.laidAtLeast;
}

INSTANTIATE_TEST_SUITE_P(Tutors, LaidShare, testing::ValuesIn(kTutors),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// A line given to a tutor: laid and worked to its value, or refused, each
// refusal with the reason its message says. Every tutor works these today,
// or refuses them, whatever its loading check is.
TEST(GrammarLines, ALineComesBackWorkedOrRefusedWithItsReason) {
    struct Case {
        const char* tutor;
        const char* line;
        LineVerdict::Kind kind;
        const char* why;
    } cases[] = {
        {"integer", "2+3*4=", LineVerdict::Worked, ""},
        {"integer", "[2*3+1]*2=", LineVerdict::Worked, ""},
        {"positive", "(2+3)*4=", LineVerdict::Worked, ""},
        {"signed", "1-(-4)*2=", LineVerdict::Worked, ""},
        {"powers", "(2+3)^2*1=", LineVerdict::Worked, ""},
        {"fractions", "1/2+1/3=", LineVerdict::Worked, ""},
        {"integer", "1/2+1/3=", LineVerdict::Refused, "not coherent"},
        {"positive", "-2+3=", LineVerdict::Refused, "no number first"},
        {"signed", "1+1+1+1+1+1+1+1+1+1+1+1+1=", LineVerdict::Refused, "too long"},
        {"signed", "7:2=", LineVerdict::Refused, "not coherent"},
        {"powers", "0^0+1=", LineVerdict::Refused, "not coherent"},
        {"fractions", "2+3=", LineVerdict::Refused, "no fraction"},
        {"fractions", "1/2+1/0=", LineVerdict::Refused, "not coherent"},
    };
    for (const Case& c : cases) {
        Tally tally;
        tally.name = c.tutor;
        const LineVerdict v = walkLine(c.tutor, c.line, tally);
        EXPECT_EQ(v.kind, c.kind) << c.tutor << " " << c.line << ": " << v.why << " " << v.repro;
        EXPECT_EQ(v.why, c.why) << c.tutor << " " << c.line;
        EXPECT_TRUE(tally.clean()) << c.tutor << " " << c.line;
    }
}

}  // namespace
}  // namespace soak
