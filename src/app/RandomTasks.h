#pragma once
// Random arithmetic tasks: lines such as 482+367= drawn from the program's
// one pseudo-random generator.
#include <string>
#include <vector>

#include "app/Context.h"

namespace nb::app {

enum class Operation { Add, Sub, Mul, Div };

char operationSign(Operation op);

// Text shown instead of tasks when subtraction or division is asked with a
// first operand shorter than the second.
extern const char* const kImpossibleDigits;

struct RandomTaskResult {
    std::vector<std::string> lines;  // accepted task lines, or the one message line
    bool impossible = false;
    std::string lastFirst, lastSecond;  // operands last shown (empty after a refused pair)
};

// One operand of exactly `digits` digits (1 .. 9), drawn as the sum of three
// uniform draws below 10^digits - 1 until it has that length and is at least
// `minimum`. The sum is taken in 64 bits, so it never wraps.
long long drawOperand(Random& r, int digits, long long minimum);

// Draws pairs until `count` lines are accepted (at least one pass is made, so
// a count of 0 still gives a line when the first pair is accepted). For
// subtraction and division a pair is accepted only when the first operand is
// the greater.
RandomTaskResult generateTasks(Random& r, Operation op, int firstDigits, int secondDigits, int count);

}  // namespace nb::app
