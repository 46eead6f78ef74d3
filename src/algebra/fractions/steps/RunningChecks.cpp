/*
 * Judges a number as it is typed, by comparing the typed text with an expected integer or text and
 * returning a verdict that the caller carries out. The checks keep no state between calls, and the
 * position checks look at the last typed character only, so they rely on being run after every
 * change. A correct but unfinished prefix comes back neither refused nor accepted, which means
 * typing goes on.
 */
#include "algebra/fractions/steps/RunningChecks.h"

#include <charconv>

#include "algebra/common/ValueCheck.h"

namespace nb::alg::fractions {

std::optional<std::int64_t> textValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Eighteen digits fit in 64 bits, so neither the parse nor the negation below can overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Text left over after the digits, as in "12a", makes the whole text no number.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return negative ? -v : v;
}

namespace {

Refusal calc(std::string key = "No ") { return {std::move(key), ErrorKind::Calc}; }
Refusal copy(std::string key) { return {std::move(key), ErrorKind::Copy}; }

bool equalsValue(std::string_view b, std::int64_t e) {
    const auto v = textValue(b);
    return v && *v == e;
}

}  // namespace

CheckOutcome checkRunningValue(std::string_view b, std::int64_t e, Variant v) {
    CheckOutcome out;
    const std::string t = std::to_string(e);
    // A run's cell is never withdrawn, whatever a refusal below asks for.
    const bool withdraws = v != Variant::Run;
    auto refuse = [&](Refusal r, bool withdraw) {
        out.refusal = std::move(r);
        out.withdraw = withdraw && withdraws;
        return out;
    };
    if (b.size() > 7) {
        out.refusal = calc();
        out.replaceBy = t;
        return out;
    }
    if (hasLeadingZero(b)) return refuse(calc(), false);  // "00" is no way to write 0
    if (t.size() == 1) {
        // By value "+6" equals 6; a product compares the text, so there it is refused.
        const bool differs = v == Variant::Product ? b != t : !equalsValue(b, e);
        if (differs) return refuse(calc(v == Variant::Run ? "No " : "No"), true);
        out.accept = true;
        return out;
    }
    // Stops short of the expected text's last character: for -12, "-2" is refused here without
    // withdrawal, while "-13" passes on to the full-length comparison, which withdraws.
    if (e != 0)
        for (std::size_t p = 1; p <= 6; ++p)
            if (b.size() == p && t.size() > p && b[p - 1] != t[p - 1]) return refuse(calc(), false);
    // With two or three characters expected, overlong text lands here too: "125" against 12 fails
    // by value. From four on, only equal length does.
    if ((t.size() == 2 && b.size() >= 2) || (t.size() == 3 && b.size() >= 3) ||
        (t.size() >= 4 && b.size() == t.size())) {
        if (!equalsValue(b, e)) return refuse(calc(), true);
        out.accept = v == Variant::Power && t.size() >= 4 ? b == t : !isLoneSign(b);
        return out;
    }
    if (t.size() >= 4 && b.size() > t.size()) return refuse(calc(), true);
    return out;
}

CheckOutcome checkRunningText(std::string_view b, std::string_view t) {
    CheckOutcome out;
    if (t.size() == 1 && !b.empty() && b != t) out.refusal = calc();
    for (std::size_t p = 1; !out.refused() && p <= t.size(); ++p)
        if (b.size() == p && b[p - 1] != t[p - 1]) out.refusal = calc();
    if (!out.refused() && b.size() > t.size()) out.refusal = calc();
    // An empty expected text is never accepted, even when nothing is typed.
    out.accept = !out.refused() && !t.empty() && b == t;
    return out;
}

CheckOutcome checkRunningCopy(std::string_view b, std::string_view s) {
    CheckOutcome out;
    // A source that is empty or longer than seven characters gets no verdict at all.
    if (b.empty() || s.empty() || s.size() > 7) return out;
    for (std::size_t p = 1; p <= s.size(); ++p)
        if (b.size() == p && b[p - 1] != s[p - 1]) {
            out.refusal = copy("No, copiasopra ");
            return out;
        }
    if (b.size() > s.size()) {
        out.refusal = copy(s.size() == 1 ? "No, copiasopra " : "No ");
        return out;
    }
    out.accept = b == s;
    return out;
}

OperandOutcome checkOperandCopy(std::string_view b, std::string_view s, OperandUse use) {
    OperandOutcome out;
    const bool dividend = use == OperandUse::DividendCopy;
    const std::size_t n = b.size();
    if (n == 0 || n > 7) return out;
    if (n <= s.size() && b[n - 1] == s[n - 1]) {
        // Only the last character was matched above; completeness needs the whole text.
        out.complete = b == s;
        out.caption = dividend ? "Copies dessus" : "Inverser les opérandes";
        return out;
    }
    // Reached by a wrong character and by one past the operand's end alike.
    out.refusal = copy(dividend ? (n <= 5 ? "No, copiasopra " : "No ") : "No, inverti operandi ");
    out.caption = dividend ? "Copies dessus" : "Non, inverser les opérandes ";
    return out;
}

}  // namespace nb::alg::fractions
