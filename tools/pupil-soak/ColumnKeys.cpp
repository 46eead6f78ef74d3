#include "ColumnKeys.h"

namespace soak::column {

std::string text(std::int64_t v) { return std::to_string(v); }
int digits(std::int64_t v) { return static_cast<int>(text(v).size()); }
int digitAt(std::int64_t v, int place) {
    for (int i = 0; i < place; ++i) v /= 10;
    return static_cast<int>(v % 10);
}
// The digits of v from the units, exactly n of them (zeros in front when v is shorter).
std::string fromUnits(std::int64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + digitAt(v, i));
    return s;
}

// A digit as the column prompts say it in words.
std::string word(int d) {
    static const char* const words[] = {" zero ", " un ", " deux ", " trois ", " quatre ",
                                        " cinq ", " six ", " sept ", " huit ", " neuf "};
    return words[d];
}

// The keys of a task in a grid, worked as the pupil was taught.
std::vector<Key> gridKeys(Section s, std::int64_t a, std::int64_t b) {
    std::vector<Key> keys;
    auto add = [&](const std::string& ds, Role role, int row, int place) {
        for (char d : ds) keys.push_back({d, role, row, place++});
    };
    // The column awaited after the units is prompted by itself, but in a
    // grid of two one-digit operands, where the pupil goes on alone.
    const bool oneDigits = digits(a) < 2 && digits(b) < 2;
    auto prompted = [&](int place) { return place != 1 || !oneDigits; };
    switch (s) {
        case Add: {
            // "carry plus a plus b egal ", the carry the column before made
            add(fromUnits(a + b, digits(a + b)), Role::Sum, 0, 0);
            int carry = 0;
            for (Key& k : keys) {
                const int x = digitAt(a, k.place), y = digitAt(b, k.place);
                if (prompted(k.place))
                    k.said = {(carry ? "1 plus " : "") + text(x) + " plus " + text(y) + " egal "};
                carry = x + y + carry >= 10;
            }
            break;
        }
        case Sub: {
            // "m moins s egal ", m the minuend digit lowered by the loan the
            // column before took, raised by ten where it lends itself
            add(fromUnits(a - b, digits(a - b)), Role::Difference, 0, 0);
            int lent = 0;
            for (Key& k : keys) {
                const int v = digitAt(a, k.place) - lent, sub = digitAt(b, k.place);
                if (prompted(k.place)) k.said = {text(v < sub ? v + 10 : v) + " moins " + text(sub) + " egal "};
                lent = v < sub;
            }
            break;
        }
        case Mul: {
            if (a == 0 || b == 0) {
                add("0", Role::PartialProduct, 0, 0);
                break;
            }
            // one partial product per multiplier digit, each one place further
            // left, then their sum; each digit of a partial product prompted
            // "multiplier digit multiplie multiplicand digit [plus-retiens] egal "
            // (the multiplicand's row shows zeros over its digits), the carry
            // past the multiplicand's nine cells " transcris-retiens "
            std::vector<std::int64_t> parts;
            for (int k = 0; k < digits(b); ++k) {
                const int bk = digitAt(b, k);
                const std::int64_t part = a * bk;
                parts.push_back(part);
                const std::size_t first = keys.size();
                add(fromUnits(part, digits(part)), Role::PartialProduct, k, k);
                int carry = 0;
                for (std::size_t i = first; i < keys.size(); ++i) {
                    const int j = static_cast<int>(i - first);
                    if (j < 9) {
                        keys[i].said = {word(bk) + " multiplie " + word(digitAt(a, j)) + (carry ? " plus-retiens " : "") +
                                        " egal "};
                        carry = (digitAt(a, j) * bk + carry) / 10;
                    } else if (carry) {
                        keys[i].said = {" transcris-retiens "};
                    }
                }
            }
            if (digits(b) > 1) {
                // the product: the units copied (" transcris unite u"), then each
                // column's carry and partial digits added up
                const std::size_t first = keys.size();
                add(fromUnits(a * b, digits(a * b)), Role::Product, 0, 0);
                int carry = 0;
                for (std::size_t i = first; i < keys.size(); ++i) {
                    const int c = static_cast<int>(i - first);
                    if (c == 0) {
                        keys[i].said = {" transcris unite " + word(digitAt(parts[0], 0))};
                        continue;
                    }
                    std::string phrase = carry ? word(carry) : "";
                    int sum = carry;
                    for (std::size_t k = 0; k < parts.size(); ++k) {
                        const int at = c - static_cast<int>(k);
                        if (at < 0 || at >= digits(parts[k])) continue;
                        phrase += (phrase.empty() ? "" : " plus ") + word(digitAt(parts[k], at));
                        sum += digitAt(parts[k], at);
                    }
                    if (!phrase.empty()) keys[i].said = {phrase + " egal "};
                    carry = sum / 10;
                }
            }
            break;
        }
        case Div: {
            // the first partial dividend: as many leading digits as the
            // divisor has, one more while they are smaller than it
            const std::string dividend = text(a);
            const int n = static_cast<int>(dividend.size());
            std::size_t used = static_cast<std::size_t>(digits(b));
            std::int64_t partial = std::stoll(dividend.substr(0, used));
            if (partial < b) partial = partial * 10 + (dividend[used++] - '0');
            for (int step = 1;; ++step) {
                const std::int64_t q = partial / b, r = partial % b;
                // the quotient digit is where a division goes wrong most
                keys.push_back({static_cast<char>('0' + q), Role::Quotient, 0, 0, 30});
                // the remainder under the partial dividend, from its last
                // digit leftwards, one column per divisor digit; a one-digit
                // divisor's step prompted whole
                const int last = n - static_cast<int>(used);  // the place of the partial dividend's last digit
                const std::size_t first = keys.size();
                add(fromUnits(r, b < 10 ? 1 : digits(b)), Role::Remainder, step, last);
                if (b < 10) keys[first].said = {text(q), " multiplie ", text(b), " difference-avec ", text(partial), " egal "};
                if (used >= dividend.size()) break;
                // beside it, in the same row, the dividend's next digit, after
                // the step's remainder said (with a longer divisor)
                keys.push_back({dividend[used], Role::BroughtDown, step, last - 1});
                if (b >= 10) keys.back().said = {" reste ", text(r)};
                keys.back().said.push_back(" transcris " + std::string(1, dividend[used]));
                partial = r * 10 + (dividend[used++] - '0');
            }
            break;
        }
        case Mixed:
        case kSections: break;
    }
    return keys;
}

// What the tutor says once a task's last digit is in (request by request in
// a row): a division's remainder and the word before its quotient.
std::vector<std::string> endSaid(Section s, std::int64_t a, std::int64_t b) {
    if (s != Div) return {};
    return {" reste ", text(a % b), "quotient "};
}

}  // namespace soak::column
