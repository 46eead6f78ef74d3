/*
 * Draws operand pairs and joins the accepted ones into task lines. Both levels work by rejection:
 * a sum of the wrong length and a pair in the wrong order are drawn again. Each attempt advances
 * the caller's generator, so the tasks depend on its state at the call.
 */
#include "app/RandomTasks.h"

namespace nb::app {

const char* const kImpossibleDigits = "Le fonctionnement n'est pas possible: reformule la longueur des chiffres";

char operationSign(Operation op) {
    switch (op) {
        case Operation::Add: return '+';
        case Operation::Sub: return '-';
        case Operation::Mul: return '*';
        case Operation::Div: return '/';
    }
    return '+';
}

long long drawOperand(Random& r, int digits, long long minimum) {
    long long limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    // For 2 digits m is 99, so three draws add up to at most 294; sums such as 7 or 130 are drawn
    // again.
    const long long m = limit - 1;
    for (;;) {
        long long v = r.next(m) + r.next(m) + r.next(m);
        if (std::to_string(v).size() == static_cast<std::size_t>(digits) && v >= minimum) return v;
    }
}

RandomTaskResult generateTasks(Random& r, Operation op, int firstDigits, int secondDigits, int count) {
    RandomTaskResult res;
    const bool firstGreater = op == Operation::Sub || op == Operation::Div;
    int accepted = 0;
    for (;;) {
        long long a = drawOperand(r, firstDigits, 1);
        long long b = drawOperand(r, secondDigits, 2);
        res.lastFirst = std::to_string(a);
        res.lastSecond = std::to_string(b);
        if (!firstGreater || a > b) {
            res.lines.push_back(res.lastFirst + operationSign(op) + res.lastSecond + "=");
            ++accepted;
        } else {
            res.lastFirst.clear();
            res.lastSecond.clear();
        }
        // A shorter first operand can never be the greater, so with a count above 0 the loop would
        // not end; the message replaces the lines after one pass.
        if (firstGreater && firstDigits < secondDigits) {
            res.lines = {kImpossibleDigits};
            res.impossible = true;
            return res;
        }
        if (accepted >= count) return res;
    }
}

}  // namespace nb::app
