/*
 * Turns cell texts and operand values into the digit, carry, loan or phrase that a written
 * calculation needs next. The functions keep no state between calls: the table of places is
 * constant, so a caller holds the progress of a task and passes it in again each time. Cell texts
 * are parsed strictly before use, and an unusable one gives an empty or default result instead of
 * an error. For a division, taskFit comes first, firstPartial then finds where the work starts,
 * and raiseDigit serves the columns whose upper digit is too small.
 */
#include "arithmetic/Columns.h"

#include <algorithm>
#include <charconv>

namespace nb::arith {

namespace {

std::optional<int> intOf(std::string_view t) {
    if (t.empty()) return std::nullopt;
    int v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be consumed, so "3 " or "1a" is no number, and neither is a value beyond
    // int. A leading minus is accepted, which lets the label "-1" be read.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

const std::array<Place, kPlaces>& places() {
    using namespace nb::ui;
    static const std::array<Place, kPlaces> table{{
        {1, "unit", "unit", "", "RiporStUnit", "", "unta", clBlack, "", clBlack},
        {2, "decn", "decn", "RiporDecine", "RiporStDecine", "PrestDecn", "decn", clRed, "MRiporDecine", clRed},
        {3, "cent", "cent", "RiporCent", "RiporStCent", "PrestCent", "cent", clGreen, "MRiporCent", clGreen},
        {4, "Umill", "Umill", "RiporUmill", "RiporStUmill", "PrestUmill", "Umill", clOlive, "MRiporUMill", clOlive},
        {5, "Dmill", "Dmill", "RiporDmill", "RiporStDmill", "PrestDmill", "Dmill", clOlive, "MRiporDmill", clOlive},
        {6, "Cmill", "Cmill", "RiporCmill", "RiporStCmill", "PrestCmill", "Cmill", clOlive, "MRiporCMill", clOlive},
        {7, "Umiln", "Umiln", "RiporUmiln", "RiporStUmiln", "PrestUmiln", "Umiln", clBlue, "MRiporUMiln", clNavy},
        {8, "Dmiln", "Dmiln", "RiporDmiln", "RiporStDmiln", "PrestDmiln", "Dmiln", clBlue, "MRiporDmiln", clNavy},
        {9, "Cmiln", "Cmiln", "RiporCmiln", "RiporStCmiln", "PrestCmiln", "Cmiln", clBlue, "MRiporCMiln", clNavy},
        {10, "milrd", "Milrd", "RiporMilrd", "RiporStMilrd", "PrestMilrd", "milrd", clMaroon, "MRiporMilrd", clMaroon},
    }};
    return table;
}

// The rows must stay in order of k, because the lookup goes by position. A k outside 1 to 10 makes
// at() throw; 0 wraps to a huge index first.
const Place& place(int k) { return places().at(static_cast<std::size_t>(k - 1)); }

std::optional<std::string> digitWord(int d) {
    static const char* const words[] = {" zero ", " un ", " deux ", " trois ", " quatre ",
                                        " cinq ", " six ", " sept ", " huit ", " neuf "};
    if (d < 0 || d > 9) return std::nullopt;
    return std::string(words[d]);
}

std::string transcriptCaption(std::string_view words) {
    std::string out;
    bool inDigits = false;
    for (char c : words) {
        bool digit = c >= '0' && c <= '9';
        // A blank goes in even before another blank, while digits that end the text get none:
        // "12plus3" becomes "12 plus3".
        if (!digit && inDigits) out += ' ';
        out += c;
        inDigits = digit;
    }
    return out;
}

unsigned nextSpeechPause(unsigned current, int delta) {
    // The range is tested before delta is applied, so 60 with -50 gives 10, and the following call
    // returns 100.
    if (current > 8000 || current < 60) return 100;
    return static_cast<unsigned>(static_cast<int>(current) + delta);
}

std::optional<std::array<int, kPlaces>> splitPlaceDigits(std::string_view text) {
    if (text.size() > kPlaces) return std::nullopt;
    std::array<int, kPlaces> d{};
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Right-aligns the digits: "305" fills indexes 7, 8 and 9. An empty text gives ten zeros.
        d[kPlaces - n + i] = c - '0';
    }
    return d;
}

int groupBarHeight(int v) {
    if (v <= 0) return 0;
    // Never shorter than the caption it carries: a group of 1 to 63 still shows its name.
    if (v <= 500) return std::max(v / 4, kBarCaptionHeight);
    // Multiplying before dividing keeps the precision: 501 gives 107 + 24 = 131, just above the
    // 125 that 500 gets.
    return v * 100 / 465 + 24;
}

std::string additionPhrase(std::string_view carry, std::string_view a, std::string_view b) {
    std::string p;
    if (!carry.empty()) {
        p += carry;
        p += " plus ";
    }
    p += a;
    p += " plus ";
    p += b;
    p += " egal ";
    return p;
}

AdditionDigit additionDigit(int k, int a, int b, int carry) {
    AdditionDigit r;
    r.columnSum = a + b + carry;
    if (r.columnSum <= 9) {
        r.judged = true;
        r.expected = r.columnSum;
    } else if (k < kPlaces) {
        r.judged = true;
        r.carryOut = true;
        r.expected = r.columnSum % 10;
    }
    return r;
}

SubtractionStep subtractionStep(int k, std::string_view minuend, std::string_view subtrahend,
                                std::string_view label, std::string_view leftMinuend) {
    SubtractionStep st;
    auto m = intOf(minuend);
    auto s = intOf(subtrahend);
    if (!m || !s) return st;
    const std::string sub(subtrahend);
    // Shared by the plain minuend and the label, whichever stands for the column's value. A lender
    // of 0 gives -1, the label that ResolveMinusOne deals with later.
    auto borrow = [&](std::string_view value) {
        st.phrase = std::string(value) + " moins " + sub + kCannotBorrow;
        if (k == kPlaces) {
            st.kind = SubtractionStep::Kind::Refuse;
            return;
        }
        st.kind = SubtractionStep::Kind::Borrow;
        st.borrowedValue = "1" + std::string(value);
        st.lenderValue = intOf(leftMinuend).value_or(0) - 1;
    };
    if (label.empty()) {
        if (*m >= *s) {
            st.kind = SubtractionStep::Kind::Say;
            st.phrase = std::string(minuend) + " moins " + sub + " egal ";
        } else {
            borrow(minuend);
        }
        return st;
    }
    st.fromLabel = true;
    auto r = intOf(label);
    if (!r) {
        st.kind = SubtractionStep::Kind::None;
        return st;
    }
    // A label that has lent may now be too small: 4 becomes 3, and against 5 the column has to
    // borrow itself, while 13 is enough and is spoken.
    if (k == 1 || *r >= *s) {
        st.kind = SubtractionStep::Kind::Say;
        st.phrase = std::string(label) + " moins " + sub + " egal ";
        return st;
    }
    if (label == "-1" && k < kPlaces) {
        st.kind = SubtractionStep::Kind::ResolveMinusOne;
        auto left = intOf(leftMinuend).value_or(0);
        // A left digit of 0 gets "-1" in turn, so the borrowing moves on one column per step until
        // a nonzero digit lends.
        st.leftLabel = left != 0 ? std::to_string(left - 1) : std::string("-1");
        return st;
    }
    borrow(label);
    return st;
}

int subtractionExpected(int minuend, int subtrahend, std::optional<int> label) {
    return label.value_or(minuend) - subtrahend;
}

int digitCount(std::int64_t v) {
    int n = 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
    return n;
}

TaskFit taskFit(char op, std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kMaxInt = 2147483647;
    switch (op) {
        case '-':
            return a < b ? TaskFit::NegativeDifference : TaskFit::Fits;
        case '*':
            // The digit limits come before the multiplication: 9 and 6 digits make at most 15,
            // which fits 64 bits.
            if (digitCount(a) > kMaxMultiplicandDigits || digitCount(b) > kMaxMultiplierDigits) return TaskFit::TooLarge;
            return a * b > kMaxInt ? TaskFit::TooLarge : TaskFit::Fits;
        case '/':
            // The zero test must precede the a / b below.
            if (b == 0 || b > a) return TaskFit::Impossible;
            if (digitCount(a) > kMaxDividendDigits || digitCount(b) > kMaxDivisorDigits ||
                digitCount(a / b) > kMaxQuotientDigits)
                return TaskFit::TooLarge;
            return TaskFit::Fits;
        default:
            return TaskFit::Fits;
    }
}


int digitAt(std::int64_t v, int place) {
    for (int i = 0; i < place; ++i) v /= 10;
    return static_cast<int>(v % 10);
}

ColumnDigit columnDigit(int value) { return {value % 10, value / 10}; }

ColumnSum productColumnSum(const std::vector<std::string>& texts) {
    ColumnSum s;
    for (const std::string& t : texts) {
        auto d = intOf(t);
        // Only one-character texts count. A "0" adds nothing to the sum but raises digits, which
        // tells a column of zeros from an empty one.
        if (!d || t.size() != 1) continue;
        s.sum += *d;
        ++s.digits;
    }
    return s;
}

Raise raiseDigit(int digit, int product) {
    Raise r;
    r.loan = product >= 10 ? product / 10 : 1;
    r.raised = r.loan * 10 + digit;
    // One more ten is always enough, since the product exceeds its own tens by at most 9. Digit 3
    // with product 35 goes from 33 to 43, loan 4, leaving 8.
    if (r.raised < product) {
        ++r.loan;
        r.raised += 10;
    }
    return r;
}

FirstPartial firstPartial(std::int64_t dividend, std::int64_t divisor) {
    FirstPartial f;
    if (divisor <= 0 || dividend < divisor) return f;
    const std::string d = std::to_string(dividend);
    f.digits = digitCount(divisor);
    f.value = std::stoll(d.substr(0, static_cast<std::size_t>(f.digits)));
    // For 1234 by 56, 12 is too small, so 123 is taken. The extra digit exists because the
    // dividend is not below the divisor.
    if (f.value < divisor) {
        ++f.digits;
        f.value = std::stoll(d.substr(0, static_cast<std::size_t>(f.digits)));
    }
    return f;
}

int stepCount(std::int64_t dividend, std::int64_t divisor) {
    const FirstPartial f = firstPartial(dividend, divisor);
    // Each dividend digit after the first partial adds a step: 1234 by 56 gives 4 - 3 + 1 = 2,
    // matching the quotient 22.
    return f.digits == 0 ? 0 : digitCount(dividend) - f.digits + 1;
}

}  // namespace nb::arith
