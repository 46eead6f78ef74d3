#pragma once
// Reading arithmetic tasks out of the task text, one line at a time.
//
// A task is "first operand, operator, second operand, =", for example
// "482+367="; each "=" ends one, so a line may hold several ("12+3=45+6="). The reader keeps its place in the text as the number of
// characters consumed, so a lesson can stop and resume between tasks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nb::arith {

// The task text as the lesson reads it: surrounding blanks and control
// characters removed, letters upper-cased.
std::string prepareTaskText(std::string_view memoText);

struct TaskScan {
    // Characters of the first operand; blanks and line breaks are dropped.
    // When "=" closes it (no operator on the line) the "=" stays as its last
    // character, which makes the operand invalid.
    std::string operand1;
    // '+', '-', '*', '/', or 0 when "=" or the end of the text closed the
    // first operand.
    char op = 0;
    std::string operand2;
    // What closed the second operand: '=', another operator, or 0 at the end.
    char operand2End = 0;
    // Characters consumed once the task is read: the start of the next one.
    // After the last line it is the text length plus 2.
    std::size_t next = 0;
};

// Reads the task that starts after `position` characters of `text`.
TaskScan scanTask(std::string_view text, std::size_t position);

enum class OperandCheck { Ok, NotANumber, TooLarge };

// An operand must be a non-empty string of decimal digits, at most
// `maxDigits` of them (the cells its grid has for it), whose value fits a
// signed 32-bit integer.
OperandCheck checkOperand(std::string_view text, int maxDigits = 10);

// Value of a checked operand text; nullopt for anything checkOperand refuses
// on 32 bits.
std::optional<std::int64_t> operandValue(std::string_view text);

// Result of a task; division truncates toward zero. nullopt for an unknown
// operator or a division by zero.
std::optional<std::int64_t> taskResult(char op, std::int64_t a, std::int64_t b);

}  // namespace nb::arith
