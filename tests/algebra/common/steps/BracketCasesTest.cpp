// The opening-bracket rules of a step-row cell: each case of the decision table
// set up on a row A, its three bracket keys typed, and a digit typed in each of
// the eight opening states of the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "algebra/common/steps/Bench.h"

namespace nb::alg::integers::test {
namespace {

constexpr Colour T = Colour::Teal, R = Colour::Red, B = Colour::Blue;

struct CaseRow {
    const char* id;
    const char* rowA;  // the cell above is cell k
    int k;
    Colour cellAbove, opAbove;
    bool redPair;
    // What "{", "[", "(" do, typed as themselves or as their key-map letters
    // alike: c copied, r refused.
    const char* keys;
    const char* accepted;  // opening states in which a digit goes on
    std::map<std::string, std::string> refusals;  // message -> states; other states drop silently
};

void PrintTo(const CaseRow& row, std::ostream* os) { *os << row.id; }

// States by name: "-" none, then the kinds present, curly, square, round.
std::uint8_t stateOf(const std::string& name) {
    std::uint8_t s = 0;
    for (char ch : name) s |= ch == 'c' ? kCurlyBit : ch == 's' ? kSquareBit : ch == 'r' ? kRoundBit : 0;
    return s;
}
bool listed(const std::string& states, std::uint8_t s) {
    std::istringstream in(states);
    for (std::string name; in >> name;)
        if (stateOf(name) == s) return true;
    return false;
}

StepBench benchFor(const CaseRow& row) {
    StepBench b(row.rowA);
    Cell& above = b.cell('A', row.k);
    above.number.colour = row.cellAbove;
    above.op.colour = row.opAbove;
    b.values.redPairMarked = row.redPair;
    b.focus('B', row.k);
    return b;
}

const CaseRow kCases[] = {
    // Group 1: the innermost bracket above does not close after the next column.
    {"1.1", "1+{[(2+3+4)]}=", 2, B, B, false, "ccr", "cs",
     {{"Open curly and square ", "- r"}, {"Open square ", "c cr"}, {"Open curly ", "s sr"}}},
    {"1.2 teal", "1+{(2+3+4)}=", 2, T, T, false, "crc", "r sr c cr cs csr", {{"Open curly ", "- s"}}},
    {"1.2 blue", "1+{(2+3+4)}=", 2, B, B, false, "crr", "r sr c cr cs csr", {{"Open curly ", "- s"}}},
    {"1.3", "1+{[2+3+4]}=", 2, B, B, false, "crr", "c cr cs csr", {{"Open curly ", "- r s sr"}}},
    {"1.4", "1+[(2+3+4)]=", 2, B, B, false, "rcr", "s", {{"Error brackets ", "- r sr c cr cs csr"}}},
    {"1.5 teal", "1+{2+3+4}=", 2, T, T, false, "crr", "c", {{"Error brackets ", "- r s sr cr cs csr"}}},
    {"1.5 blue", "1+{2+3+4}=", 2, B, B, false, "rrr", "-", {{"Error brackets ", "r s sr c cr cs csr"}}},
    {"1.6 teal", "1+[2+3+4]=", 2, T, T, false, "rcr", "s", {{"Error brackets ", "- r sr c cr cs csr"}}},
    {"1.7", "1+(2+3+4)=", 2, B, B, false, "rrr", "-", {{"Error brackets ", "r s sr c cr cs csr"}}},
    {"1.8", "1+2+3=", 2, B, B, false, "rrr", "-", {{"Error brackets ", "r s sr c cr cs csr"}}},
    // Group 2: the innermost bracket above holds exactly columns k and k+1.
    {"2.1 red", "1+{[(2*3)]}=", 2, R, R, false, "ccr", "cs",
     {{"Open curly and square ", "- r"}, {"Open square ", "c cr"}, {"Open curly ", "s sr"}}},
    {"2.1 teal", "1+{[(2+3)]}=", 2, T, T, true, "ccc", "csr", {{"Error brackets ", "- r s sr c cr cs"}}},
    {"2.2 blue", "1+{(2+3)}=", 2, B, B, false, "crr", "c", {{"Open curly ", "- s"}}},
    {"2.2 teal", "1+{(2+3)}=", 2, T, T, true, "crc", "cr csr", {{"Error brackets ", "- r s sr c cs"}}},
    {"2.3 blue", "1+{[2+3]}=", 2, B, B, false, "crr", "c", {{"Open curly ", "- r s sr"}}},
    {"2.3 teal", "1+{[2+3]}=", 2, T, T, true, "ccr", "cs csr", {{"Error brackets ", "- r s sr c cr"}}},
    {"2.4 red", "1+[(2*3)]=", 2, R, R, false, "rcr", "s", {{"Error brackets ", "- r sr c cr cs csr"}}},
    {"2.4 teal", "1+[(2+3)]=", 2, T, T, true, "rcc", "sr csr", {{"Error brackets ", "- r s c cr cs"}}},
    {"2.5 blue", "1+{2+3}=", 2, B, B, false, "rrr", "-", {{"Error brackets ", "r s sr c cr cs csr"}}},
    {"2.5 teal", "1+{2+3}=", 2, T, T, true, "crr", "c cr cs csr", {{"Error brackets ", "- r s sr"}}},
    {"2.6 teal", "1+[2+3]=", 2, T, T, true, "rcr", "s sr cs csr", {{"Error brackets ", "- r c cr"}}},
    {"2.7 blue", "1+(2+3)=", 2, B, B, false, "rrr", "-", {{"Error brackets ", "r s sr c cr cs csr"}}},
    {"2.7 teal", "1+(2+3)=", 2, T, T, true, "rrc", "r sr cr csr", {{"Error brackets ", "- s c cs"}}},
    {"2.8", "(1+2+3)*4=", 2, R, R, true, "rrr", "-", {{"Error brackets ", "r s sr c cr cs csr"}}},
    // Group 3: a pair is worked and the brackets above stay.
    {"3.1", "1+{[(2*3+4)]}=", 2, R, R, true, "ccc", "csr",
     {{"Error brackets ", "-"}, {"Open curly and square ", "r"}, {"Open curly and round ", "s"},
      {"Open square and round ", "c"}, {"Open round ", "cs"}, {"Open square ", "cr"}, {"Open curly ", "sr"}}},
    {"3.2", "1+{(2*3+4)}=", 2, R, R, true, "crc", "cr",
     {{"Error brackets ", "s"}, {"Open curly ", "r"}, {"Open curly and round ", "-"}, {"Open round ", "c"}}},
    {"3.3", "1+{[2*3+4]}=", 2, R, R, true, "ccr", "cs",
     {{"Error brackets ", "r"}, {"Open curly and square ", "-"}, {"No, without round, open curly ", "sr"},
      {"No, without round, open square ", "cr"}, {"No, without round ", "csr"}, {"Open square ", "c"},
      {"Open curly ", "s"}}},
    {"3.4", "1+[(2*3+4)]=", 2, R, R, true, "rcc", "sr",
     {{"Error brackets ", "c"}, {"No, without curly, open square ", "cr"}, {"No, without curly, open round ", "cs"},
      {"Open square and round ", "-"}, {"Open round ", "s"}, {"Open square ", "r"}, {"No, without curly ", "csr"}}},
    {"3.5", "1+{2*3+4}=", 2, R, R, true, "crr", "c",
     {{"Error brackets ", "sr"}, {"No, without square, open curly ", "s"}, {"No, without round, open curly ", "r"},
      {"No, without square and round ", "csr"}, {"No, without round ", "cr"}, {"No, without square ", "cs"},
      {"Open curly ", "-"}}},
    {"3.6", "1+[2*3+4]=", 2, R, R, true, "rcr", "s",
     {{"Error brackets ", "cr"}, {"No, without curly, open square ", "c"}, {"No, without curly and round ", "csr"},
      {"No, without round, open square ", "r"}, {"No, without round ", "sr"}, {"Open square ", "-"},
      {"No, without curly ", "cs"}}},
    {"3.7", "1+(2*3+4)=", 2, R, R, true, "rrc", "r",
     {{"Error brackets ", "cs"}, {"No, without curly and square ", "csr"}, {"No, without curly ", "c cr"},
      {"No, without square, open round ", "s"}, {"Open round ", "-"}, {"No, without square ", "sr"}}},
    // Members that differ: cell 1 copies the innermost bracket under a teal cell,
    // cells 3 and 4 want the curly bracket alone.
    {"1.1 cell 1", "{[(2+3+4)]}=", 1, T, T, false, "ccc", "csr", {{"Error brackets ", "- r s sr c cr cs"}}},
    {"1.3 cell 1", "{[2+3+4]}=", 1, T, T, false, "ccr", "cs", {{"Error brackets ", "- r s sr c cr csr"}}},
    {"1.3 cell 1 blue", "{[2+3+4]}=", 1, B, B, false, "crr", "c", {{"Open curly ", "- r s sr cr cs csr"}}},
    {"1.4 cell 1", "[(2+3+4)]=", 1, T, T, false, "rcc", "sr", {{"Error brackets ", "- r s c cr cs csr"}}},
    {"1.7 cell 1", "(2+3+4)=", 1, T, T, false, "rrc", "r", {{"Error brackets ", "- s sr c cr cs csr"}}},
    {"1.3 cell 3", "1+1+{[2+3+4]}=", 3, B, B, false, "crr", "c", {{"Open curly ", "- r s sr"}}},
    // A teal cell's group is not worked in the step: every cell keeps all of its brackets.
    {"1.1 teal", "1+{[(2+3+4)]}=", 2, T, T, false, "ccc", "csr", {{"Error brackets ", "- r s sr c cr cs"}}},
    {"1.3 teal", "1+{[2+3+4]}=", 2, T, T, false, "ccr", "cs", {{"Error brackets ", "- r s sr c cr csr"}}},
    {"1.3 teal cell 3", "1+1+{[2+3+4]}=", 3, T, T, false, "ccr", "cs", {{"Error brackets ", "- r s sr c cr csr"}}},
    {"1.4 teal", "1+[(2+3+4)]=", 2, T, T, false, "rcc", "sr", {{"Error brackets ", "- r s c cr cs csr"}}},
    {"1.7 teal", "1+(2+3+4)=", 2, T, T, false, "rrc", "r", {{"Error brackets ", "- s sr c cr cs csr"}}},
};

class BracketCases : public ::testing::TestWithParam<CaseRow> {};

TEST_P(BracketCases, BracketKeysCopyOrRefuse) {
    const CaseRow& row = GetParam();
    const KeyMap map;
    for (Kind kind : {Curly, Square, Round}) {
        const char act = row.keys[kind];
        const Sym sym = kind == Curly ? Sym::OpenCurly : kind == Square ? Sym::OpenSquare : Sym::OpenRound;
        for (bool asLetter : {false, true}) {
            StepBench b = benchFor(row);
            const char32_t key = asLetter ? static_cast<char32_t>(map.letter(sym)[0]) : openChar(kind);
            EXPECT_EQ(b.press(key), 0u) << "no bracket reaches the cell";
            const bool written = act == 'c';
            const bool refused = act == 'r';
            EXPECT_EQ(b.cell('B', row.k).opens(kind), written) << row.id << " key " << openChar(kind) << asLetter;
            EXPECT_EQ(b.errorsOf(ErrorKind::Brackets), refused ? 1 : 0) << row.id << " key " << openChar(kind);
            if (refused) {
                EXPECT_EQ(b.said.back(), withoutMessage(kind)) << row.id;
            }
        }
    }
}

TEST_P(BracketCases, DigitInEachOpeningState) {
    const CaseRow& row = GetParam();
    for (std::uint8_t state = 0; state < 8; ++state) {
        StepBench b = benchFor(row);
        for (Kind kind : {Curly, Square, Round})
            if (state & bitOf(kind)) b.cell('B', row.k).open[kind].text = std::string(1, openChar(kind));
        const bool goesOn = b.press(U'7') == U'7';
        EXPECT_EQ(goesOn, listed(row.accepted, state)) << row.id << " state " << int(state);
        std::string message;
        for (const auto& [msg, states] : row.refusals)
            if (listed(states, state)) message = msg;
        EXPECT_EQ(b.said.empty() ? std::string() : b.said.back(), message) << row.id << " state " << int(state);
        EXPECT_EQ(b.errorsOf(ErrorKind::Brackets), message.empty() ? 0 : 1) << row.id << " state " << int(state);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BracketCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.id;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// With no bracket above and a round bracket closing after the next column, the
// first group and the bare case of the second both apply: a bracket key is
// still answered and counted once, in every step row.
TEST(BracketCasesTogether, OneKeyAnsweredOnce) {
    for (char row : {'B', 'C', 'F', 'G'}) {
        StepBench b("(1+2+3)*4=");
        Row& above = b.row(static_cast<char>(row - 1));
        layOutRow(above, "(1+2+3)*4=");
        hideEmptyCells(above);
        above.cell(2).number.colour = above.cell(2).op.colour = Colour::Blue;
        b.values.redPairMarked = false;
        b.focus(row, 2);
        b.press(U'[');
        EXPECT_EQ(b.said, (std::vector<std::string>{"No, without square "})) << row;
        EXPECT_EQ(b.errorsOf(ErrorKind::Brackets), 1) << row;
    }
}

// A member's own form of a case is looked up only where the family's case
// applies: an override that changed the group or the brackets above would
// never act. Every member of every step row keeps them.
TEST(BracketCasesTogether, OverridesKeepWhenTheFamilyCaseApplies) {
    for (char row = 'B'; row <= 'I'; ++row)
        for (int k = 1; k <= rowWidth(row); ++k)
            for (const CaseOverride& o : memberFor(row, k).cases) {
                const auto family = familyCases();
                const auto it = std::find_if(family.begin(), family.end(),
                                             [&](const BracketCase& bc) { return bc.id == o.id; });
                ASSERT_NE(it, family.end()) << row << k << " " << o.id;
                EXPECT_EQ(o.replacement.id, o.id) << row << k;
                EXPECT_EQ(o.replacement.group, it->group) << row << k << " " << o.id;
                EXPECT_EQ(o.replacement.above, it->above) << row << k << " " << o.id;
            }
}

}  // namespace
}  // namespace nb::alg::integers::test
