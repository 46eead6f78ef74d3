#include "Family.h"

#include <set>

namespace soak {

namespace {

// A number in brackets of its own: each nesting of the three kinds round it
// (curly outside square outside round, as a cell shows them), and on each
// bracket each exponent of `exponents` ("" for none).
std::vector<std::string> inOwnBrackets(const std::string& number, const std::vector<std::string>& exponents) {
    const char opens[] = {'{', '[', '('}, closes[] = {'}', ']', ')'};
    std::vector<std::string> out;
    for (int kinds = 1; kinds < 8; ++kinds) {
        std::vector<int> nest;  // outermost first
        for (int k = 0; k < 3; ++k)
            if (kinds & (4 >> k)) nest.push_back(k);
        // every choice of an exponent for each bracket, as a number in base n
        const std::size_t n = exponents.size();
        std::size_t ways = 1;
        for (std::size_t i = 0; i < nest.size(); ++i) ways *= n;
        for (std::size_t w = 0; w < ways; ++w) {
            std::string s;
            for (int k : nest) s += opens[k];
            s += number;
            std::size_t digits = w;
            for (std::size_t i = nest.size(); i-- > 0;) {
                s += closes[nest[i]];
                s += exponents[digits % n];
                digits /= n;
            }
            out.push_back(s);
        }
    }
    return out;
}

// A power in brackets beside a group: a number in each nesting of the three
// kinds, an exponent on each bracket or none, alone or with a group of each
// kind and content before or after it, each operator between them, and a
// term after them or none (a fraction in the fraction tutor, whose lines
// must hold one).
std::vector<std::string> powerInBracketsBesideAGroup(const std::string& tutor) {
    const bool fractions = tutor == "fractions";
    const std::vector<std::string> numbers =
        fractions ? std::vector<std::string>{"3", "2/3", "-2"} : std::vector<std::string>{"3", "5", "-2"};
    const std::vector<std::string> contents = fractions
                                                  ? std::vector<std::string>{"2*3", "1/2*2", "2:1/2", "3-1", "1/2+1"}
                                                  : std::vector<std::string>{"2*3", "6:2", "3-1", "1+2"};
    const std::vector<std::string> tails = {"", fractions ? "+1/2" : "+1"};
    const std::vector<std::string> exponents = {"", "^1", "^2"};
    std::vector<std::string> groups;
    for (const char* brackets : {"()", "[]", "{}"})
        for (const std::string& c : contents) groups.push_back(brackets[0] + c + brackets[1]);
    std::vector<std::string> out;
    for (const std::string& number : numbers)
        for (const std::string& centre : inOwnBrackets(number, exponents))
            for (const std::string& tail : tails) {
                out.push_back(centre + tail + "=");
                for (const std::string& group : groups)
                    for (char op : {'+', '-', '*', ':'}) {
                        out.push_back(group + op + centre + tail + "=");
                        out.push_back(centre + op + group + tail + "=");
                    }
            }
    return out;
}

}  // namespace

const std::vector<LineFamily>& lineFamilies() {
    static const std::vector<LineFamily> families = {
        {"power-in-brackets",
         "a number in each nesting of {[( with an exponent on each bracket or none, beside a group of each kind and "
         "content, each operator, a term after or none",
         {"fractions", "powers"}, powerInBracketsBesideAGroup},
    };
    return families;
}

const LineFamily* familyNamed(const std::string& name) {
    for (const LineFamily& f : lineFamilies())
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace soak
