#pragma once
// When the result of a product or sum with fractions may be laid out.
//
// The openers in front of cell k of rows A and B, the sign of the result, the
// powers of the groups and (for a pair) row A's closers after the pair name a
// start state: a row of a table below. One engine runs both tables. In a start
// state a key the earlier sections swallowed, or the space, first meets the
// hints (in order; the first that speaks ends the key); any other key opens
// the layout. A bracket key that completes a start state is written first and
// opens the layout; one that does not is left to the later sections: a
// bracket is written here only when it is accepted, and nothing is refused.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "algebra/fractions/Rows.h"

namespace nb::alg::fractions {

// A condition on one opener (or on a closer kind) of a row.
enum class Lab : std::uint8_t { Any, Empty, Holds, AsB /* row A's label has row B's text */ };
// A condition on the group power named by the row and on the sign of the result.
enum class StartFlags : std::uint8_t {
    Any,
    PowerOrNegative,  // the power or a negative result
    Neither,          // neither the power nor a negative result
    NegativeNoPower,  // a negative result, no power
    NoPower,
    Positive,
    Negative,
};
// Row A's closers of one kind after cell k and after cell k + 1: neither
// holds it (the group goes on past the pair), or one of them does.
enum class StartClose : std::uint8_t { Any, NoneHolds, OneHolds };

struct StartRow {
    int row;
    std::array<Lab, 3> a, b;  // row A's and row B's openers in front of cell k, by Kind
    StartFlags flags;
    Kind power;                // the group power the flags name
    StartClose close = StartClose::Any;
    Kind closeKind = Round;
};

struct StartHint {
    std::array<Lab, 3> a, b;     // when the hint applies
    Kind power;                  // a positive result is announced when this group has no power
    Kind asked;                  // the opener a negative result asks for (not yet in row B)
    std::array<Lab, 3> negA, negB;  // further conditions of the negative hint
    std::string_view positive, negative;
    // Row A's closers (by Kind) after cell k that the negative hint needs,
    // and after cell k + 1 that the positive hint needs.
    std::array<Lab, 3> negCloseK{Lab::Any, Lab::Any, Lab::Any};
    std::array<Lab, 3> posCloseNext{Lab::Any, Lab::Any, Lab::Any};
};

struct StartSituation {
    std::array<bool, 3> a{}, b{};            // openers held, by Kind
    std::array<bool, 3> closeK{}, closeNext{};  // row A's closers after cell k, after cell k + 1
    std::array<bool, 3> groupPower{};        // by Kind
    // A pair's: the groups row A opens in front of cell k that row B keeps
    // round the result, by Kind: those closing past the pair (neither after
    // cell k nor after cell k + 1) and those closing on it with an exponent.
    std::array<bool, 3> kept{};
    bool negative = false;
    // Cell 1 in the expression's last step: with no start state met, the
    // hints are still given and the layout opens.
    bool finalStep = false;
    // A run's result with an operator of row B before it (not the row's
    // first cell); a pair's rows judge its own sign and brackets.
    bool afterOperator = false;
};

struct StartDecision {
    int row = 0;                  // the start state met (0: none, the key goes on)
    std::string_view hint;        // shown, the key swallowed
    bool layOut = false;          // the layout opens, the key swallowed
    bool write = false;           // the key's opener is written first
};

std::span<const StartRow> productStartRows();
std::span<const StartRow> sumStartRows();
std::span<const StartHint> productStartHints();
std::span<const StartHint> sumStartHints();
// Cell 1's tables: its hints keep their own blanks and conditions; a pair
// under a lone "{" closing at it opens the layout whatever the sign. (A run
// takes the family's start rows.)
std::span<const StartRow> edgeProductStartRows();
std::span<const StartHint> edgeProductStartHints();
std::span<const StartHint> edgeSumStartHints();

// The row of `rows` that `s` meets (0: none).
int matchStart(std::span<const StartRow> rows, const StartSituation& s);
// `opener`: the key's opener (a bracket key), if any; `swallowed`: the key is NUL.
StartDecision decideResultStart(std::span<const StartRow> rows, std::span<const StartHint> hints,
                                const StartSituation& s, const Kind* opener, bool swallowed, bool space);

}  // namespace nb::alg::fractions
