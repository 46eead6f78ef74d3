// A number in its own bracket inside a group of its kind, (6:(-2)-5) or
// [2+[3]*4]: the lines the pupil's own reckoning says fit are laid and worked
// to the end, every wrong key judged on the way (on the square and curly
// ones every key the pupil has, at every point of each row); a line that
// still cannot be worked is said and skipped with its message.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "AlgebraPupil.h"
#include "LineFit.h"
#include "Tutors.h"

namespace soak {
namespace {

const TutorKind& kindOf(const std::string& name) {
    for (const TutorKind& k : tutorKinds())
        if (name == k.name) return k;
    ADD_FAILURE() << "no tutor " << name;
    return tutorKinds().front();
}

struct Line {
    const char* tutor;
    const char* line;
    bool everyKey = false;  // every key judged at every point, not only now and then
};
void PrintTo(const Line& l, std::ostream* os) { *os << l.tutor << " " << l.line; }

class RoundInRound : public testing::TestWithParam<Line> {};

TEST_P(RoundInRound, ANumberInItsBracketInsideAGroupOfItsKindIsWorkedToTheEnd) {
    const Line& c = GetParam();
    const TutorKind& kind = kindOf(c.tutor);
    // (a chain whose pairs another order would divide unevenly is one the
    // pupil's reckoning cannot tell of, and the tutor works from the left)
    const Unfit fit = ownUnfit(c.line, kind.shape);
    ASSERT_TRUE(fit == Unfit::None || fit == Unfit::Unknown) << c.line;
    Tally tally;
    tally.name = c.tutor;
    const unsigned seeds = c.everyKey ? 2 : 4;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        std::mt19937 rng(seed);
        auto tutor = kind.make();
        AlgebraPupil pupil(*tutor, kind, rng, tally);
        if (c.everyKey) pupil.judgeEveryKey();
        pupil.task({c.line}, {false});
    }
    std::string found;
    for (const auto& [what, repro] : tally.repro) found += what + ": " + repro + "\n";
    EXPECT_EQ(tally.right, seeds) << c.line << "\n" << found;
    EXPECT_TRUE(tally.clean()) << c.line << "\n" << found;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RoundInRound,
    testing::Values(Line{"signed", "(6:(-2)-5)*2="}, Line{"signed", "(3+(-8)-36)*2="}, Line{"signed", "(4*(-3)+20)*2="},
                    Line{"signed", "(5*(-2)+12)*3="}, Line{"signed", "(-9:(-3)-1)*5="}, Line{"signed", "(12:(-4)+1)*2="},
                    Line{"signed", "{2*[1+(6*(-1)-2)]}="}, Line{"signed", "[5-(3*(-2)+1)]*2="},
                    Line{"signed", "(2+3*(-4)-1)*2="},
                    Line{"powers", "(6:(-2)-5)*2="}, Line{"powers", "(3+(-8)-36)*2="}, Line{"powers", "(4*(-3)+20)*2="},
                    Line{"powers", "(5*(-2)+12)*3="}, Line{"powers", "(-9:(-3)-1)*5="},
                    Line{"powers", "(2^2*(-3)+1)*2="}, Line{"powers", "[5-(3*(-2)+1)]*2="},
                    Line{"powers", "(2+3*(-4)-1)*2="},
                    // a positive number in its bracket too
                    Line{"signed", "(2*(3)*4)="}, Line{"signed", "(2+(3)*4)*2="}, Line{"powers", "(2*(3)*4)="},
                    // and in a square or curly group of its kind
                    Line{"signed", "[8:[2]:2]="}, Line{"signed", "{8:{2}:2}="}, Line{"signed", "{1+[8:[2]:2]}*3="}));

// A number's own square or curly bracket inside a group of its kind goes with
// the pair it stands in, as the round one does: first or later factor, a
// result positive or negative, chains of "*" and ":", nested in other groups.
INSTANTIATE_TEST_SUITE_P(
    SquareAndCurly, RoundInRound,
    testing::Values(
        // its pair last in the group: the group's closer follows the result
        Line{"signed", "[2+[3]*4]=", true}, Line{"signed", "{2+{3}*4}=", true}, Line{"signed", "[2+[-3]*4]=", true},
        Line{"signed", "5*[2+[3]*4]=", true}, Line{"signed", "[2+[3]:3]=", true}, Line{"signed", "{25+{5}*2}=", true},
        Line{"signed", "[2+[3]*4:2]=", true}, Line{"signed", "{1+[2+[-3]*4]}*2=", true},
        Line{"signed", "1-[1+[2]*(-8)]=", true}, Line{"signed", "{8+[38-[28]*(-9)]}+8=", true},
        Line{"signed", "7*[6+[5]*10*7:7]=", true},
        // a negative result first in the group: its operator follows it
        Line{"signed", "[2*[-2]+4]=", true}, Line{"signed", "{2*{-2}+4}=", true}, Line{"signed", "[2:[-2]-4]=", true},
        Line{"signed", "{12*{-7}-38+9}=", true}, Line{"signed", "[1:[-1]*8]=", true},
        Line{"signed", "[2*[-2]+4:2]=", true}, Line{"signed", "{6:{-3}*5+1}=", true},
        Line{"signed", "[13*[-7]*7]+8=", true}, Line{"signed", "3-{5*[2*[-2]+4]}=", true},
        Line{"signed", "12+{(-3)*2*{14}-(-4)*2*6+9*4*8}=", true},
        Line{"signed", "{[(-23)+(-3):1-4]*(1*13)+{-8}:1}=", true}));

// A group of one product or quotient chain inside a group of its kind goes in
// one step, its brackets with it: (1+(2*3)*4) steps to (1+6*4), the outer
// group still open.
INSTANTIATE_TEST_SUITE_P(
    ChainGroup, RoundInRound,
    testing::Values(Line{"signed", "(1+(2*3)*4)=", true}, Line{"signed", "(4*5+(8*8)-12:3):5=", true},
                    Line{"signed", "(10-(2*3)*4)*2=", true}, Line{"signed", "(2*(2*3)-40)=", true},
                    Line{"signed", "(1+(8:2:2)*4)=", true}, Line{"signed", "{2*[1+(2*3)*4]}=", true},
                    Line{"signed", "[1+[2*3]*4]=", true}, Line{"signed", "{1+{2*3}*4}=", true},
                    Line{"signed", "[1+[-2*3]*4]=", true}, Line{"signed", "{9-{-8:2}*3}=", true},
                    Line{"powers", "(1+(2*3)*4)=", true}, Line{"powers", "(4*5+(8*8)-12:3):5=", true},
                    Line{"powers", "[1+[2*3]*4]=", true}, Line{"powers", "{1+{2*3}*4}=", true}));

// A sum's group inside a group of its kind, which the signed grid works
// first: (1+(2+3)*4) steps to (1+5*4). A square or curly one goes with its
// brackets where its result is not negative, [2+[3+4]-1] to [2+7-1], the
// outer closer due where that group ends; it keeps its bracket where its
// result is negative, [11+[6-209]+0] to [11+[-203]+0], or where its first
// number stood in its own round bracket, [2+[(3)+4]-1] to [2+[7]-1]. A
// step may leave that round bracket out, {(2)*[1+2]-{(3)+4}-1} to
// {2*3-{3+4}-1}, and the group is worked bare from there.
INSTANTIATE_TEST_SUITE_P(
    SumGroup, RoundInRound,
    testing::Values(Line{"signed", "(1+(2+3)*4)=", true}, Line{"signed", "(8+(7+6)-9)=", true},
                    Line{"signed", "[2+[(3)+4]-1]=", true}, Line{"signed", "[11+[6-209]+0]=", true},
                    Line{"signed", "{2+{(10)-7}+[3]}=", true}, Line{"signed", "[2+[3+4]-1]=", true},
                    Line{"signed", "[12+[8+3]-10]=", true}, Line{"signed", "{6-{3+4}-1}=", true},
                    Line{"signed", "[1+[2*3+1]*4]=", true}, Line{"signed", "{1+{1+1}+[1]}=", true},
                    Line{"signed", "{(2)*[1+2]-{(3)+4}-1}=", true},
                    Line{"signed", "{1+{1+1}+1}=", true}, Line{"signed", "2*{1+{1+1}+1}=", true}));

// The power tutor's marker reads a square or curly group to the first closer
// of its kind, so that a number's own bracket of that kind inside it is the
// group's end: where that reading is a step of the line, the line is laid
// and worked ([2+[3]-4] to [5-4]).
INSTANTIATE_TEST_SUITE_P(PowersSquareAndCurly, RoundInRound,
                         testing::Values(Line{"powers", "[2+[3]-4]=", true}, Line{"powers", "{2+{3}+4}*2=", true}));

// Lines of that shape that still cannot be worked: said, skipped, and the
// task goes on with the next line.
TEST(RoundInRoundRefused, StillSaidAndSkipped) {
    const Line lines[] = {
        {"signed", "(7:(-2)-5)*2="},   // a quotient that is not whole
        {"signed", "((2+3)*4)*2="},    // a round group inside a round group
        {"signed", "(6:((-2))-5)*2="}, // a number in two round brackets
        {"signed", "((-3)+2]*2="},     // brackets that do not pair
        {"signed", "(9-(-3)):4="},     // two round closers after one number
        {"signed", "2*(5-(-3)*2)="},   // ... in a step: 2*(5-(-6))
        {"signed", "(7+(-2)*3)*2="},
        {"powers", "(7:(-2)-5)*2="},
        {"powers", "((2+3)*4)*2="},
        {"powers", "(1+(2+3)*4)="},
        {"powers", "(6:((-2))-5)*2="},
        {"powers", "(9-(-3)):4="},
    };
    for (const Line& c : lines) {
        const TutorKind& kind = kindOf(c.tutor);
        EXPECT_EQ(ownUnfit(c.line, kind.shape), Unfit::Incoherent) << c.tutor << " " << c.line;
        Tally tally;
        tally.name = c.tutor;
        std::mt19937 rng(7);
        auto tutor = kind.make();
        AlgebraPupil(*tutor, kind, rng, tally).task({c.line, "2+3="}, {true, false});
        std::string found;
        for (const auto& [what, repro] : tally.repro) found += what + ": " + repro + "\n";
        EXPECT_EQ(tally.right, 1) << c.tutor << " " << c.line << "\n" << found;
        EXPECT_TRUE(tally.clean()) << c.tutor << " " << c.line << "\n" << found;
    }
}

}  // namespace
}  // namespace soak
