#pragma once
// The fraction tutor's step evaluation: what each row-B cell must receive,
// worked out from the current row A before the pupil types, and the checks
// and moves around a step (brackets, copied exponents, collapsing a worked run
// or pair into one cell, reductions, cross-simplification).
//
// Values are exact (Rational.h): 64-bit, checked, never wrapped. A value that
// cannot be had (overflow, a zero divisor) leaves its scratch field empty and
// never fails a handler; checkWorkable (Rows.h) keeps such expressions out.
//
// Start cells are parameters; a walk that reports where it stopped returns
// that cell (13 past cell 12). Refusals go through a powers::CheckReport: the
// key is shown and spoken and its error counted, once per key.
//
// These routines change the Board only: setting a box's text here runs no
// change handler. A caller whose window reacts to a box's change (a row-B
// cell, a result box) runs that reaction itself after the call; the focus
// the routines want is in Board::focus.
#include <cstdint>
#include <optional>
#include <string_view>

#include "algebra/fractions/Rows.h"
#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/Power.h"

namespace nb::alg::fractions {

using powers::CheckReport;
using powers::ClosingCheck;

// ---- powers and the partial-result line (shared with the power tutor)

// base^exponent, exponent 0..9, checked; 0^0 is refused before it is asked.
using powers::IntPower;
// The partial-result line's sum: alg::sumPartialLine(board.partial, start).

// ---- brackets

// Which kinds are open at the end of row B, into flags.openB; row B's
// bracket labels coloured after them (openers red while open).
OpenFlags ScanRowBBrackets(Board& board);
// The "]" or "}" that row A closes after `sourceColumn` and row B has open
// must be typed now: `closingKey` is the closing key of this key event ('\0'
// for any other). One refusal per key, the square bracket first.
ClosingCheck CheckClosingBracket(Board& board, int sourceColumn, char closingKey, CheckReport& report);

// ---- "=" in row B

// The gate of "=": row A's column `sourceColumn` must end the row; the
// exponents on it (the number's unless fuchsia, the closed groups') must
// stand on row-B cell `sourceColumn`, or, where a bracket closes after it,
// on the nearest cell to its left holding something. On acceptance "=" is
// written into the operator label that ends the step and true returned. A
// wrong copy is one "No, copiasopra " and one copy error; a refused key is
// never accepted after all. Only an accepted step resets the bars, the result
// boxes and flags.ResultNegative; any other "=" leaves the step under way as it is.
bool CheckCopiedExponents(Board& board, int sourceColumn, CheckReport& report);

// ---- the blue run: sum

// The run starting at `start`: flags.SumFractionTerm / SumHasFraction; returns
// its last cell (13 when its operators are blue past cell 12).
int FlagSumTerms(Board& board, int start);
// scratch.commonDenominator := lcm of the flagged terms' denominators (1 without any).
void ExpectedCommonDenominator(Board& board);
// The run from `start` copied into the scratch record, expanded over its least
// common denominator and summed (resultNum/resultDen); SumHasDenominator,
// SumNegative and ResultNegative. A run without a denominator leaves the
// record empty and the signs as they were.
void ExpectedSum(Board& board, int start);

// ---- the red pair: product

// The pair from `start` copied into the scratch record (a whole number's
// denominator is 1 by value; row A is only read) and its result before
// reduction: the product of numerators over the product of denominators, or
// for ":" the dividend times the inverted divisor, the sign on the numerator.
// ProductHasDenominator and RedFraction (every operand of the pair) when an
// operand shows a fraction: the pair is worked as a fraction product. Two
// whole numbers leave them false and no result. ProductNegative.
void ExpectedProduct(Board& board, int start);
// The typed result of each maroon pair moves into row B (flags.ResultReducible
// false) or waits in the result boxes for its reduced form (true).
void CollapseProductPair(Board& board);

// ---- conversion to the common denominator and the sum of the converted terms

// The blue run from `start` turns navy (numbers, operators, denominators).
void MarkRunConverting(Board& board, int start);
// The navy run from cell n (1..11): scratch.expandedNumerator[n..] and ConvertTerm[n].
void ExpectedExpandedNumerators(Board& board, int n);
// The last converted term typed: the terms aqua, the result box waiting for
// the sum of the numerators (scratch.sumNumerator).
void SumConvertedTerms(Board& board);

// ---- the summed run

// The run of row B collapses into its first cell: the final fraction, or an
// empty cell under " Simplifier" when it can be reduced.
void CollapseSumRun(Board& board);
// Row A's navy run turns blue again, row B's run cells back to white.
void RestoreSumRun(Board& board);

// ---- reductions

// The result in the result boxes (or, when they are not both filled, the
// scratch result) reduced by Euclid's gcd into simpleNum/simpleDen (or
// productNum/productDen): ResultGcd, ResultReducible, ResultIrreducible, ResultAccepted.
void ReduceResult(Board& board);
// Cross slot 1 (the second numerator over the first denominator) and slot 2
// (the first numerator over the second denominator), reduced into
// simpleNum/simpleDen and simpleNum2/simpleDen2: CrossGcd, CrossReducible1/2.
void ReduceCrossSlot1(Board& board, std::int64_t num, std::int64_t den);
void ReduceCrossSlot2(Board& board, std::int64_t num, std::int64_t den);

// ---- cross-simplification

enum class CrossPart { Den1, Num1, Den2, Num2 };
// One typed text of a cross slot compared with its expected value: a text
// that is no beginning of it is refused once ("No ", a calculation error) and
// sets SimplifyMismatch; the whole value sets the part's match flag
// (SimplifiedDenOk or SimplifiedNumOk). Returns whether it is right so far.
bool CheckSimplified(Board& board, CrossPart part, std::string_view typed, CheckReport& report);
// Every olive pair of row A back to red, its boxes back to white.
void EndCrossSimplification(Board& board);

// ---- run extent and last operation (cell 1)

// flags.UsedColumn: the columns the result typed in row-B cell 1 stands for.
void MarkSumRunExtent(Board& board);
// flags.FinalStep: the marked operation is the expression's last one.
void DetectLastOperation(Board& board);

}  // namespace nb::alg::fractions
