/*
 * Turns a row of arithmetic text into tokens and works them out exactly in GMP rationals, so no
 * step rounds. Text passes through blank removal, then the tokenizer, and the tokens go to a
 * recursive descent evaluator that can note intermediate values in a caller's trace. Unreadable
 * text and rows without a value come back as an empty optional, not as an exception or a zero.
 * Tokens can also be written back as text, with fractions in lowest terms.
 */
#include "Oracle.h"

#include <cctype>

namespace soak {

namespace {

bool isOpen(char c) { return c == '(' || c == '[' || c == '{'; }
bool isClose(char c) { return c == ')' || c == ']' || c == '}'; }
char closerOf(char c) { return c == '(' ? ')' : c == '[' ? ']' : '}'; }

// One cursor, i, is shared by the three levels: sum calls product, product calls primary, and
// primary calls sum again inside a bracket. That nesting gives * and : precedence over + and -. It
// holds the tokens by reference, so they must outlive it.
struct Evaluator {
    const Toks& t;
    Trace* trace;
    std::size_t i = 0;
    bool failed = false;

    // Sees operands after their exponent as well as results, so a large number in the row counts
    // even if the final value is small. largest compares magnitudes, smallest compares signed
    // values.
    void note(const mpq_class& v) {
        if (!trace) return;
        if (abs(v) > trace->largest) trace->largest = abs(v);
        if (v < trace->smallest) trace->smallest = v;
        if (v.get_den() > trace->maxDen) trace->maxDen = static_cast<int>(v.get_den().get_ui());
    }
    bool atOp(char a, char b) const { return i < t.size() && t[i].type == Tok::Op && (t[i].ch == a || t[i].ch == b); }

    mpq_class primary() {
        if (i >= t.size()) return fail();
        const Tok& k = t[i];
        if (k.type == Tok::Num) {
            ++i;
            auto p = power(k.value, k.exp);
            if (!p) return fail();
            mpq_class v = *p;
            note(v);
            return v;
        }
        if (k.type == Tok::Open) {
            const char want = closerOf(k.ch);
            ++i;
            mpq_class v = sum();
            // The closer must be of the same kind as the opener, so (2+3] fails. A bracket's
            // exponent sits on its closing token: (1+2)^2 reads the 2 from there and gives 9.
            if (failed || i >= t.size() || t[i].type != Tok::Close || t[i].ch != want) return fail();
            auto p = power(v, t[i].exp);
            ++i;
            if (!p) return fail();
            note(*p);
            return *p;
        }
        return fail();
    }
    mpq_class product() {
        mpq_class v = primary();
        // Equal precedence runs left to right: 8:4*2 is 2*2 = 4, not 8:8.
        while (!failed && atOp('*', ':')) {
            const char op = t[i++].ch;
            mpq_class r = primary();
            if (failed) break;
            if (op == '*') {
                v *= r;
            } else {
                if (r == 0) return fail();
                // Set only when two whole numbers give a quotient that isn't whole, as 7:2 does;
                // 1/2:3 leaves it alone. It must be tested before v is overwritten.
                if (trace && v.get_den() == 1 && r.get_den() == 1 && mpq_class(v / r).get_den() != 1)
                    trace->inexactDivision = true;
                v /= r;
            }
            note(v);
        }
        return v;
    }
    mpq_class sum() {
        mpq_class v = product();
        while (!failed && atOp('+', '-')) {
            const char op = t[i++].ch;
            mpq_class r = product();
            if (failed) break;
            // GMP's v + r and v - r are expression objects of different types, so both arms are
            // converted to mpq_class to give the conditional one type.
            v = op == '+' ? mpq_class(v + r) : mpq_class(v - r);
            note(v);
        }
        return v;
    }
    // The returned 0 is only a filler. Once failed is set the loops stop, and evaluate discards
    // the value.
    mpq_class fail() {
        failed = true;
        return 0;
    }
};

}  // namespace

// A negative e means no exponent was written and leaves the base as it is. An exponent of 0 gives
// 1, except that 0^0 has no value.
std::optional<mpq_class> power(const mpq_class& base, int e) {
    if (e < 0) return base;
    if (e == 0 && base == 0) return std::nullopt;
    mpq_class r = 1;
    for (int i = 0; i < e; ++i) r *= base;
    return r;
}

std::string numberText(const mpq_class& v) {
    return v.get_den() == 1 ? v.get_num().get_str() : v.get_num().get_str() + "/" + v.get_den().get_str();
}

// Blanks are dropped unless they part two digits: "1 + 2" becomes "1+2", but "1 2" is refused
// because joining it would make 12.
std::optional<std::string> readPastBlanks(std::string_view text) {
    std::string read;
    bool gap = false;  // blanks since the last character kept
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            gap = !read.empty();
            continue;
        }
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (gap && digit && std::isdigit(static_cast<unsigned char>(read.back()))) return std::nullopt;
        gap = false;
        read += c;
    }
    return read;
}

std::optional<Toks> parse(std::string_view text) {
    const auto read = readPastBlanks(text);
    if (!read) return std::nullopt;
    const std::string_view s = *read;
    Toks out;
    std::size_t i = 0;
    // A sign belongs to a number only at the start or right after an opening bracket. Thus (-2)
    // holds one number token, while 3-2 is number, operator, number.
    auto signAllowed = [&] { return out.empty() || out.back().type == Tok::Open; };
    // Reading ends at the first "=", so "2+3=5" yields just the tokens of 2+3.
    while (i < s.size() && s[i] != '=') {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            ((c == '-' || c == '+') && signAllowed() && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            bool negative = c == '-';
            if (c == '-' || c == '+') ++i;
            std::string digits;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) digits += s[i++];
            mpq_class v(digits, 10);
            mpz_class writtenDen = 1;
            // a fraction's exponent stands between its numerator and its bar:
            // 3^2/4 is (3/4)^2
            int exp = -1;
            if (i + 3 < s.size() && s[i] == '^' && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
                s[i + 2] == '/' && std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
                exp = s[i + 1] - '0';
                i += 2;
            }
            if (i + 1 < s.size() && s[i] == '/' && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
                ++i;
                std::string den;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) den += s[i++];
                mpz_class d(den, 10);
                if (d == 0) return std::nullopt;
                writtenDen = d;
                // GMP arithmetic and comparison expect canonical fractions, and this constructor
                // doesn't reduce. The zero check has to come first, since canonicalize would
                // divide by zero.
                v = mpq_class(mpz_class(digits, 10), d);
                v.canonicalize();
            }
            Tok k;
            k.type = Tok::Num;
            k.value = negative ? mpq_class(-v) : v;
            k.plus = c == '+';
            // num and den keep the fraction as written, while value is reduced: -2/4 has value
            // -1/2 but num -2 and den 4.
            k.num = negative ? mpz_class(-mpz_class(digits, 10)) : mpz_class(digits, 10);
            k.den = writtenDen;
            k.exp = exp;
            out.push_back(k);
            continue;
        }
        if (c == '^') {
            // An exponent needs a number or closing bracket before it that has none yet, so 2^3^2
            // is refused.
            if (i + 1 >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i + 1])) || out.empty() ||
                (out.back().type != Tok::Num && out.back().type != Tok::Close) || out.back().exp >= 0)
                return std::nullopt;
            out.back().exp = s[i + 1] - '0';
            i += 2;
            continue;
        }
        Tok k;
        k.ch = c;
        if (c == '+' || c == '-' || c == '*' || c == ':') {
            k.type = Tok::Op;
        } else if (isOpen(c)) {
            k.type = Tok::Open;
        } else if (isClose(c)) {
            k.type = Tok::Close;
        } else {
            return std::nullopt;
        }
        out.push_back(k);
        ++i;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<mpq_class> evaluate(const Toks& toks, Trace* trace) {
    Evaluator e{toks, trace};
    mpq_class v = e.sum();
    // Leftover tokens also mean no value: in 2(3) the sum ends after the 2, with the bracket
    // unread.
    if (e.failed || e.i != toks.size()) return std::nullopt;
    return v;
}

std::string write(const Toks& toks) {
    std::string s;
    for (const Tok& k : toks) {
        if (k.type == Tok::Num) {
            if (k.plus && k.value >= 0) s += '+';
            s += numberText(k.value);
        } else {
            s += k.ch;
        }
        if (k.exp >= 0) s += "^" + std::to_string(k.exp);
    }
    return s;
}

}  // namespace soak
