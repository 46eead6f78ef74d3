// The next-operation marker, row by row: the colours it leaves and the flags.
#include <gtest/gtest.h>

#include "algebra/powers/Marker.h"
#include "RowText.h"

namespace nb::alg::powers {
namespace {

using test::colours;
using test::rowOf;

struct Case {
    const char* row;
    const char* want;
    bool redPair;
};

void expectMarks(const Case& c) {
    Row a = rowOf(c.row);
    const MarkerState s = markNextOperation(a);
    EXPECT_EQ(colours(a), c.want) << c.row;
    EXPECT_EQ(s.redPairMarked, c.redPair) << c.row;
}

TEST(PowerMarker, PowersAndRoundLevel) {
    const Case cases[] = {
        {"", "", false},
        // A chain in brackets is worked one pair at a time; the rest is copied.
        {"(2*3*4)=", "(2r*r3r*t4t)=t", true},
        {"(2+3)*(4+5)=", "(2b+b3b)*t(4b+b5b)=t", false},
        {"(2*3)+(4+5)=", "(2r*r3r)+t(4t+t5t)=t", true},
        {"2^3*4+(5*6)=", "2f^3f*t4t+t(5r*r6r)=t", true},
        {"(2^2+3)=", "(2f^2f+t3t)=t", false},
        {"(3+4)^2=", "(3b+b4b)^2t=t", false},
        {"5+(3)^2*4=", "5t+t(3f)^2f*t4t=t", false},
        {"1+(3)^2*4+(5^2+1)=", "1t+t(3t)^2f*t4t+t(5f^2f+t1t)=t", false},
        {"(5)^2+1=", "(5f)^2f+t1t=t", false},
        {"5^1*2=", "5f^1f*t2t=t", false},
        // Powers go before pairs: (-2)^3 first, 4*5 in the next step.
        {"(-2)^3+4*5=", "(-2f)^3f+t4t*t5t=t", false},
        {"-8+4*5=", "-8t+t4r*r5r=t", true},
        {"-8+20=", "-8b+b20b=b", false},
        // A number's own square or curly bracket with its power inside a
        // round group: the power first, the pair beside it waits.
        {"(2*{1}^2*4:8)=", "(2t*t{1f}^2f*t4t:t8t)=t", true},
        {"(2*[0]^2*4:8)=", "(2t*t[0f]^2f*t4t:t8t)=t", true},
        // (a group's exponent closing on the pair's cell is no such power)
        {"[-10*4*(48*19)^1]^1=", "[-10t*t4t*t(48r*r19r)^1t]^1t=t", true},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(PowerMarker, SquareCurlyAndOuterLevels) {
    const Case cases[] = {
        {"[2*3*4]+5=", "[2r*r3r*t4t]+t5t=t", true},
        {"[2+3]*4=", "[2b+b3b]*t4t=t", false},
        {"[2+3]+[4+5]=", "[2b+b3b]+t[4b+b5b]=t", false},
        {"[2+3^2+4]=", "[2t+t3f^2f+t4t]=t", false},
        {"{2^2+3^2+4}=", "{2f^2f+t3f^2f+t4b}=t", false},
        {"[2^2+3^2+4]=", "[2f^2f+t3f^2f+t4t]=t", false},
        {"{1^2+2+3}=", "{1f^2f+t2b+b3b}=t", false},
        // ... but not a run the power is followed by "-" in front of
        {"{1^2-2+3}=", "{1f^2f-t2t+t3t}=t", false},
        {"{2^2+3^2-4+1}=", "{2f^2f+t3f^2f-t4t+t1t}=t", false},
        {"1+{2^2+3}=", "1t+t{2f^2f+t3t}=t", false},
        {"{2*3}+[4*5]=", "{2t*t3t}+t[4r*r5r]=t", true},
        {"[5]^2+{6}^2=", "[5f]^2f+t{6t}^2t=t", false},
        {"(2+3)+{5}^2=", "(2b+b3b)+t{5f}^2f=t", false},
        {"(2+3)+[5]^2=", "(2b+b3b)+t[5t]^2t=t", false},
        {"2*3*4=", "2r*r3r*t4t=t", true},
        {"2*3*4*5=", "2r*r3r*t4r*r5r=t", true},
        {"(2)*(3)=", "(2r)*r(3r)=t", true},
        // A group of the same kind beside them: the level's closer leaves their "*" red.
        {"[4+1]+[2]*[3]=", "[4t+t1t]+t[2r]*r[3r]=t", true},
        {"{4+1}+{2}*{3}=", "{4t+t1t}+t{2r}*r{3r}=t", true},
        {"2+3-4=", "2b+b3b-b4b=b", false},
        {"2^3+5=", "2f^3f+t5t=t", false},
        {"7=", "7t=t", false},
        {"2^2-1=", "2f^2f-t1t=t", false},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(PowerMarker, ChainMend) {
    const Case cases[] = {
        // 2*12:4*3 is (24:4)*3: the pair after a ":" waits.
        {"2*12:4*3=", "2r*r12r:t4t*t3t=t", true},
        {"16:4:2=", "16r:r4r:t2t=t", true},
        {"[16:4:2:2]=", "[16r:r4r:t2t:t2t]=t", true},
        {"(2*3*4*5)=", "(2r*r3r*t4r*r5r)=t", true},
        // Pairs in different brackets are not a chain.
        {"(2*3)*(4*5)=", "(2r*r3r)*t(4r*r5r)=t", true},
        // A number alone in its brackets is one operand of the chain: the
        // divisions go left to right, the product of two "*" at once.
        {"8*2:(-2):4=", "8r*r2r:t(-2t):t4t=t", true},
        {"2*3*(4)*5=", "2r*r3r*t(4r)*r5r=t", true},
        {"16:(4):2=", "16r:r(4r):t2t=t", true},
        // A group is an operand of the chain too: 3:[-8] waits for the
        // group's product, and the power inside the group goes alone.
        {"(-1)+{[-11]^0-(-7)}*3:[-8]=", "(-1t)+t{[-11f]^0f-t(-7t)}*t3t:t[-8t]=t", false},
        {"{2+3}*4:[3]=", "{2b+b3b}*t4t:t[3t]=t", false},
        // A number alone in its brackets pairs once its own power is worked:
        // the pair would take its base ([(10^1)^1] is no 10 yet).
        {"2:[(10^1)]=", "2t:t[(10f^1f)]=t", true},
        {"2:[(10^1)^1]=", "2t:t[(10f^1f)^1t]=t", true},
        {"21*{(5^2)^1}=", "21t*t{(5f^2f)^1t}=t", true},
        {"1*[(8^0)^1]-6=", "1t*t[(8f^0f)^1t]-t6t=t", true},
        // A pair that waits in its chain leaves the curly run to be worked.
        {"[-9]+(-6)-{7-3}^0-2*8:[-2]=", "[-9t]+t(-6t)-t{7b-b3b}^0t-t2t*t8t:t[-2t]=t", false},
    };
    for (const Case& c : cases) expectMarks(c);
}

TEST(PowerMarker, OuterPowersByKind) {
    // Exponent labels without their brackets: round ones go before square ones,
    // curly ones come along while there is no square one.
    auto row = [](bool withSquare) {
        Row a;
        for (int k = 1; k <= 3; ++k) {
            a.cell(k).number.text = std::to_string(k + 1);
            a.cell(k).op.text = k < 3 ? "+" : "=";
        }
        a.cell(1).exp[ExpRound].text = "2";
        a.cell(2).exp[ExpCurly].text = "3";
        if (withSquare) a.cell(3).exp[ExpSquare].text = "2";
        markNextOperation(a);
        std::string s;
        for (int k = 1; k <= 3; ++k) {
            s += test::ink(a.cell(k).number.colour);
            for (const Label& e : a.cell(k).exp) s += e.empty() ? '.' : test::ink(e.colour);
        }
        return s;
    };
    EXPECT_EQ(row(false), "f.f..f...ft....");
    EXPECT_EQ(row(true), "f.f..t...tt..t.");
}

}  // namespace
}  // namespace nb::alg::powers
