#pragma once
// What a step of an expression may work, by the order of operations alone,
// whatever a tutor's marker colours: an operation is ready when its operands
// are numbers (a number may carry its sign and stand alone in brackets of its
// own, and in the fraction tutor's rows be a fraction). Ready are
//   - a power whose base is such a number and whose exponent is a digit, and
//     a power of such a power as a whole, its exponents taken in either
//     order ([(8)^0]^2 steps to [1]^2 or to (8^2)^0);
//   - in a chain of "*" and ":", a run of numbers that starts the chain or
//     follows a "*" (12:2*3 from its start, 2*3 in 12:(4)*2*3, never 2*3 in
//     12:2*3, which would divide by 6);
//   - in a chain of "+" and "-", a run of numbers that starts the chain or
//     follows a "+" (never 2+3 in 10-2+3); a group that holds nothing but
//     such a run is one of its numbers (12-{10-0}+3 is ready whole: the
//     "-" subtracts the group).
// A number with an exponent is no operand of a chain until its power is
// worked, and any other group that holds more than a number is none until
// what it holds is worked: in (1+(2+3)*4) only 2+3 is ready, so a step that
// sums 1+2+3 is no step of that expression, whatever its value.
//
// The step guard's progress rule, handed this marking instead of a tutor's,
// judges whether a row is a step of the row before by arithmetic alone (the
// loading check asks it of every step a tutor takes).
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "algebra/common/ExpressionString.h"
#include "algebra/common/StepGuard.h"

namespace nb::alg {

// Brackets that group nothing the chain round them does not group already
// are no part of the order of operations, and are read as gone: a group of
// a sum in a sum after a "+" or at its start (8+(7+6)-9 is 8+7+6-9, so it
// steps to 21-9), a group of a product in a product after a "*" or at its
// start ((2^3:4)*5 is 2^3:4*5), a group of one product in a sum (1+(2*3) is
// 1+2*3). A number raised to 1 is that number, and a number without sign
// alone in brackets of its own that number ([(2)], {[2]} and (2) are 2),
// whichever of them a tutor's row keeps.
std::string withoutRedundantGroups(std::string_view row);

// The row's expression string (with its "="), without its redundant groups,
// with every character of a ready operation marked; the row as it is,
// nothing marked, where the text does not read as an expression.
MarkedExpression readyOperations(std::string_view row);

// What the group rule below asks of the values of parts of rows, each part
// read as readPartValue reads it.
struct PartValues {
    bool (*same)(std::string_view a, std::string_view b);     // both have a value, the same
    bool (*inverse)(std::string_view a, std::string_view b);  // b is 1 over a
};
template <class Arith>
PartValues partValues() {
    return {
        [](std::string_view a, std::string_view b) {
            const auto x = readPartValue<Arith>(a), y = readPartValue<Arith>(b);
            return x.value && y.value && *x.value == *y.value;
        },
        [](std::string_view a, std::string_view b) {
            const auto x = readPartValue<Arith>("1:" + std::string(a)), y = readPartValue<Arith>(b);
            return x.value && y.value && *x.value == *y.value;
        },
    };
}

// Whether `after` works every group of `before` before what stands round it
// takes part of what the group holds. A bracket only groups here (its kind,
// and a bracket round a lone number, are the tutors' own rules): each part
// of a chain is copied, worked (some of its own operations, each to its own
// value) or, with neighbours of its chain, worked into one number, whole: a
// run from the chain's start or after a "+" (in a sum) or a "*" (in a
// product), a division turned into the product by the inverse. A group of
// its chain's own kind there may lose its brackets, its parts then worked
// among themselves. So `8+(7+6)-9` steps to `8+13-9` or `21-9`, never to
// `15+6-9`; `1+{2+3+4}` to `1+9` or `10`, never to `6+4`; `{2+3+4}+1` to
// `9+1` or `5+4+1`, never to `2+8`. A row that does not read as an
// expression is left to the other rules.
bool groupsWorkedWhole(std::string_view before, std::string_view after, const PartValues& values);

// The ready operations of a row that the arithmetic can work, each to a
// value of its own. A run of "*" and ":" whose value it does not have (4:8
// after a "*" in whole numbers) is worked only in pieces that have one: from
// its start up to its first operation without a value (5*2 of 5*2:4), and
// from each "*" after that (-1*7 of 6:7*-1*7); a number's power in it
// stays ready alone (9^1 of 9^1:243), the rest is copied. A marked operation
// without a value would leave the step unjudged (the step guard leaves such
// a marking to a tutor's cells), and a row that works a power with the
// product it stands in would pass on its value alone.
template <class Arith>
MarkedExpression workableOperations(std::string_view row) {
    MarkedExpression m = readyOperations(row);
    auto valued = [](std::string_view part) {
        const auto v = readPartValue<Arith>(part);
        return v.complete && v.value.has_value();
    };
    for (const auto& s : detail::markedSpans(m)) {
        const std::string_view run = std::string_view(m.text).substr(s.from, s.to - s.from);
        if (valued(run)) continue;
        // the run's operands, [from, to) in the run, and the operators between them
        std::vector<std::pair<std::size_t, std::size_t>> operands;
        std::vector<char> ops;
        bool product = true;
        int depth = 0;
        std::size_t from = 0;
        for (std::size_t k = 0; k < run.size(); ++k) {
            const char c = run[k];
            depth += c == '(' || c == '[' || c == '{' ? 1 : c == ')' || c == ']' || c == '}' ? -1 : 0;
            if (depth != 0) continue;
            // a sign begins an operand (+4:4 is a product); only one after it joins a sum
            if ((c == '+' || c == '-') && k > from) product = false;
            if (c != '*' && c != ':') continue;
            operands.emplace_back(from, k);
            ops.push_back(c);
            from = k + 1;
        }
        operands.emplace_back(from, run.size());
        std::vector<bool> keep(run.size(), false);
        auto kept = [&](std::size_t a, std::size_t b) { std::fill(keep.begin() + a, keep.begin() + b, true); };
        for (std::size_t i = 0; product && i < operands.size();) {
            // a piece starts the run or follows a "*"
            std::size_t e = i;
            if (i == 0 || ops[i - 1] == '*')
                while (e + 1 < operands.size() &&
                       valued(run.substr(operands[i].first, operands[e + 1].second - operands[i].first)))
                    ++e;
            if (e > i) kept(operands[i].first, operands[e].second);
            else if (run.substr(operands[i].first, operands[i].second - operands[i].first).find('^') !=
                     std::string_view::npos)
                kept(operands[i].first, operands[i].second);
            i = e + 1;
        }
        for (std::size_t k = 0; k < run.size(); ++k)
            if (!keep[k]) m.marked[s.from + k] = false;
    }
    return m;
}

// Whether `after` (a row with its "=", or a result and "=") is a step of
// `before`: complete, of the same value, and reached from it by working some
// of its workable operations (above), each to its own value, and copying the
// rest (a bracket round a worked operation, or round a lone number, may go);
// every group worked whole (above).
template <class Arith>
bool stepOfTheRow(std::string_view before, std::string_view after) {
    return judgeMarkedStep<Arith>(workableOperations<Arith>(before), withoutRedundantGroups(after)) ==
               StepVerdict::Taken &&
           groupsWorkedWhole(before, after, partValues<Arith>());
}

}  // namespace nb::alg
