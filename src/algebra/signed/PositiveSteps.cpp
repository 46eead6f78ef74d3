#include "algebra/signed/PositiveSteps.h"

#include <algorithm>
#include <array>

namespace nb::alg::sgn {


Member positiveMember(char row, int k) {
    Member m;
    m.row = row;
    m.above = 'A';
    m.k = k;
    m.width = kMaxWidth;
    m.shape = k == 1 ? Shape::First : k == kMaxWidth ? Shape::ShortLast : Shape::Full;
    m.opFrom = k;
    // Cells 1 and 13 write an operator up to the last column, the others up to the one before.
    m.opTo = (k == 1 || k == kMaxWidth - 1) ? kMaxWidth : kMaxWidth - 1;
    m.backspaceClearsAllOpeners = k == 7;
    m.readBlankAfterCopy = k != kMaxWidth;
    return m;
}

namespace {

constexpr std::size_t kCaseCount = 23;

// The integer family's cases with this tutor's differences: under a teal cell
// that holds curly and square the square bracket is copied too and a digit
// wants both (case 1.3). Every refused bracket is dropped, a bare cell whose
// next column closes a round bracket is answered by the enclosed case alone
// (1.8) and no sign is judged as a digit (3.2).
std::array<BracketCase, kCaseCount> build() {
    std::array<BracketCase, kCaseCount> cases{};
    const auto family = familyCases();
    std::copy_n(family.begin(), std::min(family.size(), kCaseCount), cases.begin());
    for (BracketCase& bc : cases) {
        for (auto& key : bc.keys)
            for (Act& a : key.v)
                if (a == Act::Refuse) a = Act::RefuseDrop;
        if (bc.id == "1.3") {
            bc.keys[Square] = {From::CellAbove, {Act::Copy, Act::RefuseDrop, Act::RefuseDrop}};
            bc.digit.from = From::CellAbove;
            bc.digit.v[static_cast<std::size_t>(Colour::Teal)] = only(kCurlyBit | kSquareBit, Digit::ErrorBrackets);
        }
        if (bc.id == "1.8") bc.group = Group::OneBareUnlessRoundCloses;
        if (bc.id == "3.2") bc.signsAsDigits = false;
    }
    return cases;
}

}  // namespace

std::span<const BracketCase> positiveCases() {
    static const std::array<BracketCase, kCaseCount> cases = build();
    return cases;
}

}  // namespace nb::alg::sgn
