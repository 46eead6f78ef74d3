// Which lines the pupil's own reckoning says a tutor cannot work, and why: a
// line refused for any other reason is a lost line. Its marker of the
// integer tutor's steps is its own, read from the rules.
#include <gtest/gtest.h>

#include <string>

#include "LineFit.h"
#include "Tutors.h"

namespace soak {
namespace {

const TaskShape& shapeOf(const std::string& name) {
    for (const TutorKind& k : tutorKinds())
        if (name == k.name) return k.shape;
    static const TaskShape none;
    ADD_FAILURE() << "no tutor " << name;
    return none;
}

struct FitsCase {
    const char* tutor;
    const char* line;
    Unfit why;
};

class LineFits : public testing::TestWithParam<FitsCase> {};

TEST_P(LineFits, ByThePupilsOwnReckoning) {
    const FitsCase& c = GetParam();
    EXPECT_EQ(ownUnfit(c.line, shapeOf(c.tutor)), c.why) << c.tutor << " " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineFits,
    testing::Values(
        FitsCase{"signed", "2*3+1=", Unfit::None},
        FitsCase{"signed", "-18-(-8)*7+9*[-10-(2)]:(-6)=", Unfit::None},
        // a step may work 0:[4] and [-847]*8 at once: the pupil cannot tell
        FitsCase{"signed", "5+0:[16+(-4)*(3)]*[(8)+5*(-9)*19]*8=", Unfit::Unknown},
        FitsCase{"positive", "2+3*4=", Unfit::None},
        FitsCase{"positive", "999*999*999=", Unfit::Incoherent},
        // a run's partial sum below 0 on the positive grid, a cell's values on the signed one
        FitsCase{"positive", "2-5+7=", Unfit::Incoherent},
        FitsCase{"signed", "2-5+7=", Unfit::None},
        FitsCase{"positive", "850+100=", Unfit::None},
        FitsCase{"positive", "7=", Unfit::Incoherent},
        FitsCase{"signed", "4+6:0=", Unfit::Incoherent},
        // brackets out of {[( order, and a first cell without a number
        FitsCase{"integer", "(2+[3*4])-1=", Unfit::Incoherent},
        FitsCase{"powers", "[(2^3)^1]=", Unfit::None},
        FitsCase{"powers", "{(2^3)^1}+1=", Unfit::None},
        // the power tutor's steps by the pupil's own marker: beside a pair,
        // [(8)^0]^8 is worked as (8^8)^0, and 8^8 fits no cell; alone its
        // 8^0 goes first. Where a way of writing a step leads to one and
        // another way to the other, the pupil cannot tell
        FitsCase{"powers", "3*[1]+[(8)^0]^8+3=", Unfit::Incoherent},
        FitsCase{"powers", "3*[1]+[(8)^0]^7+3=", Unfit::None},
        FitsCase{"powers", "3^1*[(1)^0]+[(8)^0]^8+3=", Unfit::Unknown},
        FitsCase{"powers", "[(8)^0]^8+1=", Unfit::None},
        FitsCase{"powers", "[(8)^1]^7+1=", Unfit::None},
        FitsCase{"powers", "[(8)^1]^8+1=", Unfit::Incoherent},
        // 0^0 has no value, standing or met after steps
        FitsCase{"powers", "0^0+1=", Unfit::Incoherent},
        FitsCase{"powers", "(-0)^0+1=", Unfit::Incoherent},
        FitsCase{"powers", "{2-[1+1]}^0*5=", Unfit::Incoherent},
        FitsCase{"powers", "0^2+1=", Unfit::None},
        FitsCase{"powers", "2^0+1=", Unfit::None},
        FitsCase{"positive", "+3+4=", Unfit::NoNumber},
        FitsCase{"signed", "+3+4=", Unfit::None},
        // a number's own square or curly bracket inside a group of its kind
        // fits where the number stands inside the group; first or last in
        // it, its cell would need two brackets of a kind on one side
        FitsCase{"signed", "[2+[-3]*4]=", Unfit::None},
        FitsCase{"signed", "{12*{-7}-38+9}=", Unfit::None},
        FitsCase{"signed", "[2*3+[-4]]=", Unfit::Incoherent},
        FitsCase{"signed", "{{3}*2+1}=", Unfit::Incoherent},
        // a character no task line holds is the reason before a first cell without a number
        FitsCase{"positive", "x+y=", Unfit::Incoherent},
        FitsCase{"signed", "abc=", Unfit::Incoherent},
        // fractions and other characters no whole-number task line holds
        FitsCase{"integer", "1/2+1/3=", Unfit::Incoherent},
        FitsCase{"positive", "1/2+1/3=", Unfit::Incoherent},
        FitsCase{"signed", "1/2+1/3=", Unfit::Incoherent},
        FitsCase{"powers", "2+3/4=", Unfit::Incoherent},
        // blanks and tabs between the parts are read past; one inside a number
        // is no character a line holds, and any such is the reason before too long
        FitsCase{"signed", "2+3 =", Unfit::None},
        FitsCase{"integer", "( 2 + 3 )\t* 4 =", Unfit::None},
        FitsCase{"powers", "2 ^ 3 - 5 =", Unfit::None},
        FitsCase{"positive", "1 2+3=", Unfit::Incoherent},
        FitsCase{"signed", "1+2+3+4+5+6+7+8+9+1+2+3+4/5=", Unfit::Incoherent},
        FitsCase{"integer", "1+2+3+4+5+6+7+8+9+1+2+3+4+5+6/7=", Unfit::Incoherent},
        FitsCase{"positive", "2^3+1=", Unfit::Incoherent},
        // a quotient that is not whole, at once, once a step is worked, or
        // with the row's value whole again; where only another order of a
        // chain's pairs meets one the pupil cannot tell
        FitsCase{"positive", "7:2=", Unfit::Incoherent},
        FitsCase{"integer", "(8-1):2=", Unfit::Incoherent},
        FitsCase{"signed", "(-7):2=", Unfit::Incoherent},
        FitsCase{"powers", "9-1:(-7)=", Unfit::Incoherent},
        FitsCase{"signed", "7:2*2=", Unfit::Incoherent},
        FitsCase{"signed", "8:4:2=", Unfit::None},
        FitsCase{"signed", "6*4:3=", Unfit::Unknown},
        FitsCase{"signed", "1+2+3+4+5+6+7+8+9+1+2+3+4=", Unfit::TooLong},
        // the integer tutor: fourteen numbers summed at once fit; a value
        // past 999 or a run below 0 does not
        FitsCase{"integer", "1+2+3+4+5+6+7+8+9+1+2+3+4+5=", Unfit::None},
        FitsCase{"integer", "2*3+4=", Unfit::None},
        FitsCase{"integer", "998+1+1=", Unfit::Incoherent},
        FitsCase{"integer", "3-4+5=", Unfit::Incoherent},
        FitsCase{"integer", "9:0+1=", Unfit::Incoherent},
        // ... and its rows narrow down the table: thirteen numbers left after
        // the first step, a product worked a pair a step, need more rows
        // than B to I
        FitsCase{"integer", "1*1*1*1*1*1*1*1*1*1*1*1*1*1=", Unfit::Incoherent},
        FitsCase{"integer", "(1+1)*(1+1)*(1+1)+1=", Unfit::None},
        // a step row keeps the columns of the row above: 56*9+8+7+8 under
        // {57-5+4}*9+8+7+8 needs seven cells, and row G has six
        FitsCase{"integer", "{[9*(11-4+4:9)-6]-5+(8):2}*9+8+7+8=", Unfit::Incoherent},
        FitsCase{"integer", "{[9*(11-4+0)-6]-5+(8):2}*9+8+7+8=", Unfit::None}));

// The fraction tutor's boxes, by the pupil's own arithmetic: a chain's pairs
// that a step may take together, not only those from the left.
TEST(FractionFits, EveryPairAStepMayTake) {
    const struct {
        const char* line;
        Unfit why;
    } cases[] = {
        {"1/2+1/3=", Unfit::None},
        {"12345*6789/2=", Unfit::Incoherent},
        // 2*0/5 and (-5/11)*279936/8192 at once: -1399680
        {"2*0/5*(-5/11)*279936/8192=", Unfit::Incoherent},
        {"(1/1)^3*8:(7/4-8/12)+9/13*2/1*9/7*0/5*(-10/11)*6^7/4-1/7=", Unfit::Incoherent},
        {"2*0/5*(-5/11)*2799/8192=", Unfit::None},
        // a ":" divides all before it: 1/9999:9999 is never a pair
        {"9999*1/9999:9999=", Unfit::None},
        {"9999*1/9999*1/9999=", Unfit::Incoherent},
        {"1/2:0*3=", Unfit::Incoherent},
        // blanks between the parts read past, one inside a number not
        {"1/2 + 1 / 3\t=", Unfit::None},
        {"1/2 2+1/3=", Unfit::Incoherent},
    };
    for (const auto& c : cases) EXPECT_EQ(fractionUnfit(c.line), c.why) << c.line;
}

// The marker colours one bracket kind at a time: every pair of the innermost
// kind red at once, or every group of it blue; the row without groups last.
TEST(IntegerMarker, OneBracketKindAtATime) {
    const struct {
        const char* row;
        const char* colours;  // one letter per token
    } cases[] = {
        {"(2+3)*[4*5]", "TBBBTTTTTTT"},
        {"(2*3)+(4*5)", "TRRRTTTRRRT"},
        {"[2+(3)]*4", "TBBTBTTTT"},
        {"2*3*4+1", "RRRRRTT"},
        {"2+3-1", "BBBBB"},
        {"(5)*3", "TRTRR"},
    };
    for (const auto& c : cases) {
        Toks t = *parse(c.row);
        markAsTheIntegerTutor(t);
        std::string colours;
        for (const Tok& k : t) colours += k.colour;
        EXPECT_EQ(colours, c.colours) << c.row;
    }
}

}  // namespace
}  // namespace soak
