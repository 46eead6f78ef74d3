#include "algebra/fractions/steps/OpeningBrackets.h"

#include <array>

namespace nb::alg::fractions {

std::uint8_t openerBits(const Cell& c) {
    return static_cast<std::uint8_t>((c.opens(Curly) ? kCurlyBit : 0) | (c.opens(Square) ? kSquareBit : 0) |
                                     (c.opens(Round) ? kRoundBit : 0));
}
std::uint8_t closerBits(const Cell& c) {
    return static_cast<std::uint8_t>((c.closes(Curly) ? kCurlyBit : 0) | (c.closes(Square) ? kSquareBit : 0) |
                                     (c.closes(Round) ? kRoundBit : 0));
}

namespace {

// Atoms of a situation.
enum : std::uint64_t {
    BC = 1u << 0, BS = 1u << 1, BR = 1u << 2,                // row B holds "{", "[", "("
    BAll = 1u << 3, BCS = 1u << 4, BCR = 1u << 5, BSR = 1u << 6,  // row B holds all of these
    BAny = 1u << 7, BCorS = 1u << 8,
    Copied = 1u << 9, TealOp = 1u << 10, BlueOp = 1u << 11,
    Neg = 1u << 12, RGP = 1u << 13, SGP = 1u << 14, CGP = 1u << 15,
    NegRGP = 1u << 16, NegSGP = 1u << 17, NegCGP = 1u << 18,
    SumFrac = 1u << 19,
    RoundAfterK = 1u << 20, SquareAfterK = 1u << 21,
    SameC = 1u << 22, SameS = 1u << 23, SameR = 1u << 24,  // row B's opener as row A's
    CurlyAfterK = 1u << 25,
    // A power's exponents: N the number's own exponent is computed here.
    N = 1ull << 26, NSet = 1ull << 27, TSet = 1ull << 28, TFuch = 1ull << 29, QSet = 1ull << 30,
    QFuch = 1ull << 31, GSet = 1ull << 32, GFuch = 1ull << 33, PNeg = 1ull << 34,
    PosOrN = 1ull << 35,  // the power is positive, or the number carries it
    NextSquareB = 1ull << 36,
    // Row B holds exactly these openers.
    EqCS = 1ull << 37, EqCR = 1ull << 38, EqC = 1ull << 39, EqSR = 1ull << 40, EqS = 1ull << 41, EqR = 1ull << 42,
    // Row A's group exponents after cell k + 1.
    ExpTNext = 1ull << 43, ExpQNext = 1ull << 44, ExpGNext = 1ull << 45,
    // A power group: row B's cell typed, its value accepted, row B's closers.
    Typed = 1ull << 46, Accepted = 1ull << 47, CR = 1ull << 48, CS = 1ull << 49, CC = 1ull << 50,
    // The round (square) group's exponent is copied below, or there is none to copy.
    TCopied = 1ull << 51, QCopied = 1ull << 52,
    // Row B closed its round (square) bracket, or never opened one.
    RoundDone = 1ull << 53, SquareDone = 1ull << 54,
    // The power stands on the number alone, or on the curly group alone.
    Lone = 1ull << 55,
    Edge = 1ull << 56,  // cell 1, where a negative number stands bare
};

std::uint64_t atoms(const OpeningSituation& s) {
    const std::uint8_t b = s.frontB;
    auto has = [&](std::uint8_t bits) { return (b & bits) == bits; };
    std::uint64_t a = 0;
    if (has(kCurlyBit)) a |= BC;
    if (has(kSquareBit)) a |= BS;
    if (has(kRoundBit)) a |= BR;
    if (has(kCurlyBit | kSquareBit | kRoundBit)) a |= BAll;
    if (has(kCurlyBit | kSquareBit)) a |= BCS;
    if (has(kCurlyBit | kRoundBit)) a |= BCR;
    if (has(kSquareBit | kRoundBit)) a |= BSR;
    if (b) a |= BAny;
    if (b & (kCurlyBit | kSquareBit)) a |= BCorS;
    if (s.copied) a |= Copied;
    if (s.tealOp) a |= TealOp;
    if (s.blueOp) a |= BlueOp;
    if (s.resultNegative) a |= Neg;
    if (s.groupPower.round) a |= RGP;
    if (s.groupPower.square) a |= SGP;
    if (s.groupPower.curly) a |= CGP;
    if (s.resultNegative || s.groupPower.round) a |= NegRGP;
    if (s.resultNegative || s.groupPower.square) a |= NegSGP;
    if (s.resultNegative || s.groupPower.curly) a |= NegCGP;
    if (s.sumHasFraction) a |= SumFrac;
    if (s.closesAfterK & kRoundBit) a |= RoundAfterK;
    if (s.closesAfterK & kSquareBit) a |= SquareAfterK;
    if (s.closesAfterK & kCurlyBit) a |= CurlyAfterK;
    if (s.number.set && s.number.fuchsia) a |= N;
    if (s.number.set) a |= NSet;
    if (s.round.set) a |= TSet;
    if (s.round.set && s.round.fuchsia) a |= TFuch;
    if (s.square.set) a |= QSet;
    if (s.square.set && s.square.fuchsia) a |= QFuch;
    if (s.curly.set) a |= GSet;
    if (s.curly.set && s.curly.fuchsia) a |= GFuch;
    if (s.powerNegative) a |= PNeg;
    if (!s.powerNegative || s.number.fuchsia) a |= PosOrN;
    if (s.nextSquareB) a |= NextSquareB;
    for (auto [bits, atom] : {std::pair<std::uint8_t, std::uint64_t>{kCurlyBit | kSquareBit, EqCS},
                              {kCurlyBit | kRoundBit, EqCR},
                              {kCurlyBit, EqC},
                              {kSquareBit | kRoundBit, EqSR},
                              {kSquareBit, EqS},
                              {kRoundBit, EqR}})
        if (b == bits) a |= atom;
    if (s.expNextRound) a |= ExpTNext;
    if (s.expNextSquare) a |= ExpQNext;
    if (s.expNextCurly) a |= ExpGNext;
    for (auto [bit, atom] : {std::pair{kCurlyBit, SameC}, {kSquareBit, SameS}, {kRoundBit, SameR}})
        if ((s.frontA & bit) == (b & bit)) a |= atom;
    if (s.typed) a |= Typed;
    if (s.accepted) a |= Accepted;
    if (s.closeB & kRoundBit) a |= CR;
    if (s.closeB & kSquareBit) a |= CS;
    if (s.closeB & kCurlyBit) a |= CC;
    if (s.roundExpCopied) a |= TCopied;
    if (s.squareExpCopied) a |= QCopied;
    if (!(b & kRoundBit) || (s.closeB & kRoundBit)) a |= RoundDone;
    if (!(b & kSquareBit) || (s.closeB & kSquareBit)) a |= SquareDone;
    const bool groupExp = s.round.set || s.square.set || s.curly.set;
    if ((s.number.fuchsia && !groupExp) || (s.curly.fuchsia && !s.number.set && !s.round.set && !s.square.set))
        a |= Lone;
    if (s.leftEdge) a |= Edge;
    return a;
}

using K = KeyClass;
constexpr std::optional<Kind> kNone = std::nullopt;
constexpr std::string_view PE = "Parentesi errate ";
constexpr std::string_view AG = "Apri graffa ", AQ = "Apriquadra ", AT = "Apritonda ";
constexpr std::string_view NT = "No, senzatonda ", NQ = "No, senzaquadra ", NG = "No, senza graffa ";

constexpr OpeningRule write(K key, std::uint64_t need, std::uint64_t avoid, Kind kind, bool swallow) {
    return {key, need, avoid, kind, swallow, {}, 0};
}
constexpr OpeningRule writeSkip(K key, std::uint64_t need, std::uint64_t avoid, Kind kind) {
    return {key, need, avoid, kind, false, {}, 0, true};
}
constexpr OpeningRule refuse(K key, std::uint64_t need, std::uint64_t avoid, std::string_view m, int empty = 0) {
    return {key, need, avoid, kNone, true, m, empty};
}
// Said, not counted.
constexpr OpeningRule say(K key, std::uint64_t need, std::uint64_t avoid, std::string_view m) {
    return {key, need, avoid, kNone, true, m, 0, false, kNone, false};
}
constexpr OpeningRule refuseCopy(K key, std::uint64_t need, std::uint64_t avoid, std::string_view m) {
    return {key, need, avoid, kNone, true, m, 0, false, kNone, true, ErrorKind::Copy};
}
constexpr OpeningRule close(K key, std::uint64_t need, std::uint64_t avoid, Kind kind) {
    return {key, need, avoid, kNone, true, {}, 0, false, kind};
}
constexpr OpeningRule pass(K key, std::uint64_t need, std::uint64_t avoid) {
    return {key, need, avoid, kNone, false, {}, 0};
}

// "{", "[", "(" in front of the cell, no ")" after cell k + 1.
constexpr OpeningRule kBlock1[] = {
    write(K::Curly, 0, 0, Curly, false),
    write(K::Round, BC | BS | TealOp, 0, Round, true),
    write(K::Square, BC, BS, Square, true),
    refuse(K::Round, TealOp, BC | BS, AG, 2),
    refuse(K::Square, TealOp, BC | BS, AG, 2),
    refuse(K::Round, BC | TealOp, BS, AQ, 2),
    refuse(K::Square, BlueOp, BAny, AG, 1),
    refuse(K::Round, BlueOp, BAny, AG, 1),
    refuse(K::Round, BC | BlueOp, BS | BR, AQ, 1),
    refuse(K::Round, BCS | BlueOp, BR | RoundAfterK | RGP, NT, 1),
    write(K::Round, BCS | BlueOp | RGP, BR | RoundAfterK, Round, true),
    refuse(K::Round, BCS | BlueOp, BR | Neg | RGP, NT, 1),
    refuse(K::Digit, RGP, BAll | Copied | RoundAfterK, PE),
    // A square group carrying its exponent keeps "{[" round a negative
    // result too: without "[" its exponent would have nowhere to go.
    refuse(K::Digit, SGP, BCS | Copied, PE),
    refuse(K::Digit, 0, BCS | RGP | Neg | Copied, PE),
    refuse(K::Digit, TealOp, BAll, PE),
};
// An outer bracket and "(" in front of the cell, no ")" after cell k + 1:
// "{(" and "[(" differ only in the outer bracket (a typed "[" is also taken
// at once, where "{" goes on to the later sections).
struct Outer {
    K key, other;
    Kind kind;
    bool swallow;
    std::uint64_t has, hasWithRound;
    std::string_view open, refuseOther;
};
constexpr std::array<OpeningRule, 10> outerAndRound(const Outer& o) {
    return {{
        write(o.key, 0, 0, o.kind, o.swallow),
        refuse(o.other, 0, 0, o.refuseOther),
        write(K::Round, o.has | TealOp, 0, Round, true),
        refuse(K::Round, TealOp, o.has, o.open, 2),
        refuse(K::Round, BlueOp | NegRGP, o.has | BR, o.open, 1),
        write(K::Round, o.has | BlueOp | NegRGP, BR | RoundAfterK, Round, true),
        refuse(K::Round, o.has | BlueOp, BR | Neg | RGP, NT, 1),
        refuse(K::Digit, NegRGP, o.hasWithRound | Copied | RoundAfterK, PE),
        refuse(K::Digit, 0, o.has | RGP | Neg | Copied, PE),
        refuse(K::Digit, TealOp, o.hasWithRound, PE),
    }};
}
constexpr auto kBlock2 = outerAndRound({K::Curly, K::Square, Curly, false, BC, BCR, AG, NQ});
constexpr auto kBlock4 = outerAndRound({K::Square, K::Curly, Square, true, BS, BSR, AQ, NG});
// "{", "[", no "]" after cell k + 1.
constexpr OpeningRule kBlock3[] = {
    write(K::Curly, 0, 0, Curly, false),
    refuse(K::Round, 0, 0, NT),
    write(K::Square, BC | TealOp, 0, Square, true),
    refuse(K::Square, TealOp, BC, AG, 2),
    refuse(K::Square, BlueOp | NegSGP, BC | BS, AG, 1),
    write(K::Square, BC | BlueOp | SGP, BS | RoundAfterK | SquareAfterK, Square, true),
    refuse(K::Square, BC | BlueOp, BS | SGP, NQ),
    refuse(K::Digit, SGP, BCS | Copied | SquareAfterK, PE),
    refuse(K::Digit, 0, BC | SGP | Neg | Copied, PE),
    refuse(K::Digit, TealOp, BCS, PE),
};
// "{" alone, no "}" after cell k + 1.
constexpr OpeningRule kBlock5[] = {
    write(K::Curly, Copied, 0, Curly, false),
    refuse(K::Curly, 0, Neg | Copied | CGP, NG),
    write(K::Curly, TealOp, 0, Curly, false),
    write(K::Curly, BlueOp | NegCGP, 0, Curly, false),
    refuse(K::AnyButBackspace, NegCGP, BC, AG, 1),
    refuse(K::Square, 0, 0, NQ),
    refuse(K::Round, 0, 0, NT),
    refuse(K::Digit, BC, Neg | Copied | CGP, PE),
    refuse(K::Digit, Copied, SameC, PE),
};
// "[" alone, no "]" after cell k + 1.
constexpr OpeningRule kBlock6[] = {
    refuse(K::Curly, 0, 0, NG),
    refuse(K::Square, 0, Neg | Copied | SGP, NQ),
    write(K::Square, TealOp, Neg, Square, false),
    write(K::Square, BlueOp | NegSGP, 0, Square, false),
    refuse(K::AnyButBackspace, NegSGP, BS, AQ, 1),
    refuse(K::Round, 0, 0, NT),
    refuse(K::Digit, BCorS, Neg | Copied | SGP, PE),
    refuse(K::Digit, Copied, SameS, PE),
};
// "(" alone, no ")" after cell k + 1. Under a blue operator the group's
// content is computed, fraction terms or not: a positive result without a
// group power drops the bracket.
constexpr OpeningRule kBlock7[] = {
    refuse(K::Curly, 0, 0, NG),
    refuse(K::Square, 0, 0, NQ),
    refuse(K::Round, 0, Neg | TealOp | RGP, NT),
    write(K::Round, TealOp, Neg, Round, false),
    write(K::Round, BlueOp | NegRGP, 0, Round, false),
    refuse(K::AnyButBackspace, NegRGP, BR, AT, 1),
    refuse(K::Digit, BAny, Neg | Copied | RGP, PE),
    refuse(K::Digit, Copied, SameR, PE),
};
// No bracket in front of the cell, no pair marked.
constexpr OpeningRule kBlock8[] = {
    refuse(K::Curly, 0, 0, NG),
    refuse(K::Square, 0, 0, NQ),
    // A negative run after an operator stands in round brackets of its own.
    write(K::Round, BlueOp | Neg, BAny | Edge, Round, true),
    refuse(K::Round, 0, 0, NT),
    pass(K::Digit, EqR | BlueOp | Neg, Edge),
    refuse(K::Digit, BAny, 0, PE),
};

constexpr std::uint8_t C = kCurlyBit, S = kSquareBit, R = kRoundBit;
constexpr OpeningBlock kBlocks[] = {
    {"1", C | S | R, R, kBlock1}, {"2", C | R, R, kBlock2}, {"3", C | S, S, kBlock3}, {"4", S | R, R, kBlock4},
    {"5", C, C, kBlock5},         {"6", S, S, kBlock6},     {"7", R, R, kBlock7},     {"8", 0, 0, kBlock8},
};

// ---- in front of a power to compute
constexpr std::string_view AQs = "Apri quadra ", NO = "No, ";

// The "(" of an outer bracket with a round one, the same in "{[(", "{(" and "[(".
#define NB_POWER_ROUND                                              \
    refuse(K::Round, RoundAfterK | N, TSet, NT),                    \
    refuse(K::Round, RoundAfterK | TFuch, NSet, NT),                \
    write(K::Round, RoundAfterK | N | TSet, 0, Round, true)
// A number's power whose round group goes on past the cell: the "(" stays,
// so a digit or sign typed once the outer brackets stand asks for it (taken,
// nothing could write the "(" in front of the value any more).
constexpr OpeningRule roundGoingOnAfter(std::uint64_t outers) {
    return refuse(K::Digit, N | outers, RoundAfterK | BR, AT);
}
// (A power group, the number alone in all three kinds, has a block of its own.)
constexpr OpeningRule kPower1[] = {
    write(K::Curly, 0, 0, Curly, false),
    write(K::Square, BC, 0, Square, false),
    refuse(K::Square, 0, BC, AG),
    NB_POWER_ROUND,
    write(K::Round, BC | BS | N, RoundAfterK, Round, true),
    refuse(K::Round, 0, RoundAfterK | BC | BS, AG),
    refuse(K::Round, BC, RoundAfterK | BS, AQs),
    refuse(K::Digit, 0, BC, PE),
    refuse(K::Digit, 0, BS, PE),
    roundGoingOnAfter(BC | BS),
    refuse(K::Digit, RoundAfterK | TSet | PosOrN | BC | BS, TFuch | BR, PE),
};
constexpr OpeningRule kPower2[] = {
    write(K::Curly, 0, 0, Curly, false),
    refuse(K::Square, 0, 0, NQ),
    NB_POWER_ROUND,
    write(K::Round, N, RoundAfterK, Round, true),
    refuse(K::Digit, 0, BC, PE),
    roundGoingOnAfter(BC),
    refuse(K::Digit, RoundAfterK | TSet | PosOrN | BC, TFuch | BR, PE),
};
constexpr OpeningRule kPower3[] = {
    write(K::Curly, 0, 0, Curly, false),
    refuse(K::Square, SquareAfterK | QFuch, NSet, NQ),
    refuse(K::Square, SquareAfterK | N, QSet, NQ),
    write(K::Square, SquareAfterK | N | QSet, 0, Square, true),
    write(K::Square, N, SquareAfterK, Square, true),
    refuse(K::Digit, 0, BC, PE),
    refuse(K::Digit, N, SquareAfterK | BS, PE),
    refuse(K::Digit, SquareAfterK | QSet | PosOrN | BC, QFuch | BS, PE),
    // A curly power round a square group: "{" first.
    refuse(K::AnyButCurly, SquareAfterK | CurlyAfterK | GSet | GFuch, RoundAfterK | QSet | BC | NextSquareB, AG),
};
constexpr OpeningRule kPower4[] = {
    write(K::Square, 0, 0, Square, false),
    refuse(K::Curly, 0, 0, NG),
    NB_POWER_ROUND,
    write(K::Round, N, RoundAfterK, Round, true),
    refuse(K::Digit, 0, BS, PE),
    roundGoingOnAfter(BS),
    refuse(K::Digit, RoundAfterK | TSet | PosOrN | BS, TFuch | BR, PE),
};
#undef NB_POWER_ROUND

// One bracket alone in front of the power: copied for a negative value, and
// for a positive one when it goes on past the cell or carries the power.
struct Alone {
    K key;
    Kind kind;
    std::uint64_t has, closes, set;
    std::string_view wrongA, wrongB;  // the other two kinds
    K otherA, otherB;
    std::string_view closedBare;       // the bracket closes after the cell and has no exponent
    std::uint64_t strayA, strayB;      // row-B openers that must not stand before a negative power
};
constexpr std::array<OpeningRule, 13> aloneBeforePower(const Alone& o) {
    return {{
        refuse(o.otherA, 0, 0, o.wrongA),
        refuse(o.otherB, 0, 0, o.wrongB),
        write(o.key, PNeg, 0, o.kind, false),
        refuse(K::Minus, PNeg, o.has, NO),
        writeSkip(o.key, 0, PNeg | o.closes, o.kind),
        refuse(o.key, o.closes, PNeg | o.set, o.closedBare),
        writeSkip(o.key, o.closes | N | o.set, PNeg, o.kind),
        refuse(o.key, o.set, o.has, PE),
        // A negative power: its bracket alone, nothing else in front.
        refuse(K::Digit, PNeg, o.has, PE),
        refuse(K::Digit, PNeg | o.strayA, 0, PE),
        refuse(K::Digit, PNeg | o.strayB, 0, PE),
        refuse(K::Digit, 0, PNeg | o.closes | o.has, PE),
        refuse(K::Digit, o.closes | N | o.set, PNeg | o.has, PE),
    }};
}
constexpr auto kPower5 =
    aloneBeforePower({K::Curly, Curly, BC, CurlyAfterK, GSet, NT, NQ, K::Round, K::Square, PE, BS, BR});
constexpr auto kPower6 =
    aloneBeforePower({K::Square, Square, BS, SquareAfterK, QSet, NG, NT, K::Curly, K::Round, PE, BC, BR});
constexpr auto kPower7 =
    aloneBeforePower({K::Round, Round, BR, RoundAfterK, TSet, NG, NQ, K::Curly, K::Square, NT, BC, BS});
constexpr OpeningRule kPower8[] = {
    refuse(K::Curly, 0, 0, NG),
    refuse(K::Square, 0, 0, NQ),
    refuse(K::Round, 0, 0, NT),
    refuse(K::Digit, BAny, 0, PE),
};
// A power group: a number alone in "{[(" ... ")]}" with an exponent. Which
// exponent is computed decides which brackets stay (the header tells why).
constexpr std::uint64_t NumberOnly = TSet | QSet | GSet;    // avoid: the number alone carries the power
constexpr std::uint64_t CurlyOnly = NSet | TSet | QSet;     // avoid: the curly group alone carries it
constexpr std::string_view NP = "No, senza parentesi ", NCT = "No, chiuditonda ", CO = "No, copiasopra ";
constexpr OpeningRule kGroupPower[] = {
    // The number's own power: positive, written bare; negative, in round brackets.
    say(K::AnyBracket, N, NumberOnly | PNeg, NP),
    say(K::BracketButOpenRound, N | PNeg, NumberOnly | Typed | BR, AT),
    write(K::Round, N | PNeg, NumberOnly | Typed, Round, true),
    say(K::BracketButCloseRound, N | PNeg | Typed, NumberOnly | CR, NCT),
    close(K::CloseRound, N | PNeg | BR | Accepted, NumberOnly | CR, Round),
    // The curly group's power: the value keeps "{" alone, asked for before any
    // other key (Backspace still takes back what stands before the cell).
    write(K::Curly, GFuch, CurlyOnly, Curly, true),
    refuse(K::AnyButBackspace, GFuch, CurlyOnly | BC | NextSquareB, AG),
    refuse(K::Square, GFuch, CurlyOnly, NQ),
    refuse(K::Round, GFuch, CurlyOnly, NT),
    close(K::CloseCurly, GFuch | BC | Accepted, CurlyOnly | CC, Curly),
    // A group exponent: "{" stays, "[" unless its group carries the power,
    // "(" with an exponent of its own to copy; outermost first.
    write(K::Curly, 0, Lone, Curly, true),
    refuse(K::Square, QFuch, Lone, NQ),
    refuse(K::Square, 0, Lone | BC, AG),
    write(K::Square, BC, Lone, Square, true),
    refuse(K::Round, TSet, Lone | TFuch | BC, AG),
    refuse(K::Round, TSet | BC, Lone | TFuch | BS, AQ),
    write(K::Round, TSet | BC | BS, Lone | TFuch, Round, true),
    refuse(K::Round, 0, Lone, NT),
    refuse(K::Digit, 0, Lone | BC, AG),
    refuse(K::Digit, BC, Lone | BS | QFuch, AQ),
    refuse(K::Digit, BC | BS | TSet, Lone | TFuch | BR, AT),
    // The closers: one computed goes with the power; the others after the
    // accepted value, innermost first, each once the exponent inside it is copied.
    refuse(K::CloseRound, TFuch, 0, NT),
    close(K::CloseRound, TSet | BR | Accepted, TFuch | CR, Round),
    refuse(K::CloseSquare, QFuch, 0, NQ),
    close(K::CloseSquare, BS | Accepted | RoundDone | TCopied, CS, Square),
    refuseCopy(K::CloseSquare, BS | Accepted | RoundDone, CS | TCopied, CO),
    close(K::CloseCurly, BC | Accepted | RoundDone | SquareDone | QCopied, CC | Lone, Curly),
    refuseCopy(K::CloseCurly, BC | Accepted | RoundDone | SquareDone, CC | QCopied | Lone, CO),
    // The group closed only part of the way: the rest of it first.
    refuse(K::DigitOrOperator, CR, GSet | QSet | CC | Lone, PE),
    refuse(K::DigitOrOperator, CS | QSet, GSet | CR | CC, PE),
};

constexpr OpeningBlock kPowerBlocks[] = {
    {"PG", C | S | R, 0, kGroupPower, true},
    {"P1", C | S | R, 0, kPower1}, {"P2", C | R, 0, kPower2}, {"P3", C | S, 0, kPower3}, {"P4", S | R, 0, kPower4},
    {"P5", C, 0, kPower5},         {"P6", S, 0, kPower6},     {"P7", R, 0, kPower7},     {"P8", 0, 0, kPower8},
};

// ---- cell 1's own rows. Cell 1 starts row B: a negative number there needs
// no bracket, and nothing stands to its left.
// A power with "[" alone in front: "[" is copied unless it carries the power
// itself and closes right after the cell (a negative power keeps it, as in
// every cell and as the round bracket below: [-2/3]^1 gives [-2/3], whose
// value the rest of the step asks for in its bracket); once "[" is there the
// value needs no bracket check. Without it a digit is judged as in every
// cell: a "[" that stays must come first, or the row could never be finished.
constexpr OpeningRule kEdgePowerSquare[] = {
    refuse(K::Curly, 0, 0, NG),
    refuse(K::Round, 0, 0, NT),
    refuse(K::Square, SquareAfterK | QFuch, PNeg, NQ),
    write(K::Square, 0, 0, Square, false),
    pass(K::Digit, BS, 0),
};
// A power with "(" alone in front that closes right after the cell and
// carries the power: the bracket goes with it, and is named. (A negative
// power keeps its bracket as in every cell, so "-" after it is not refused.)
constexpr OpeningRule kEdgePowerRound[] = {
    refuse(K::Round, RoundAfterK | TSet, N | PNeg, NT),
};
constexpr OpeningBlock kEdgePowerBlocks[] = {
    {"P6e", S, 0, kEdgePowerSquare},
    {"P7e", R, 0, kEdgePowerRound},
};
// A copy or run with "(" alone in front, not closing after cell 2: a copy
// keeps "(" whatever its operator; a run of numbers drops it unless its
// group carries an exponent or the result is negative.
constexpr OpeningRule kEdgeRound[] = {
    write(K::Round, TealOp, Neg, Round, false),
    write(K::Round, BlueOp | Copied, Neg | RGP, Round, false),
    refuse(K::Round, BlueOp, Neg | RGP | Copied, NT),
};
constexpr OpeningBlock kEdgeBlocks[] = {
    {"7e", R, R, kEdgeRound},
};

// ---- the group of the marked operation itself (its innermost bracket closes after cell k + 1)
constexpr OpeningRule kOwn1[] = {  // "{[("
    write(K::Curly, 0, 0, Curly, false),
    refuse(K::Round, TealOp, BAny, AG, 1),
    refuse(K::Square, TealOp, BAny, AG, 1),
    refuse(K::Round, BC, BS | BR, AQ, 1),
    write(K::Square, BC | TealOp, BS | BR, Square, true),
    write(K::Round, BC | BS | TealOp, 0, Round, true),
    refuse(K::Round, 0, TealOp | BAny, AG, 1),
    refuse(K::Square, 0, TealOp | BAny, AG, 1),
    write(K::Square, BC, TealOp | BS | BR, Square, true),
    refuse(K::Round, EqCS, TealOp | RGP | RoundAfterK, NT, 1),
    refuse(K::Round, EqCS, TealOp | RGP | Neg, NT, 1),
    write(K::Round, EqCS | RGP, TealOp | RoundAfterK, Round, true),
    refuse(K::Digit, RGP, BAll | Copied, PE),
    refuse(K::Digit, 0, EqCS | RGP | Copied, PE),
    refuse(K::Digit, TealOp, BAll, PE),
};
// "{" round an inner bracket whose group the operation fills: "{(" and "{[".
struct CurlyAround {
    OpeningRule other;  // "{(" refuses "["; "{[" asks for "{" before a digit
    K inner;
    Kind kind;
    std::uint64_t has, power, exactlyBoth, both;
    std::string_view without;
};
constexpr std::array<OpeningRule, 10> curlyAround(const CurlyAround& o) {
    return {{
        write(K::Curly, 0, 0, Curly, false),
        o.other,
        write(o.inner, BC | TealOp, 0, o.kind, true),
        refuse(o.inner, TealOp, BC, AG, 2),
        refuse(o.inner, 0, TealOp | BC | o.has, AG, 1),
        write(o.inner, BC | o.power, TealOp | o.has, o.kind, true),
        refuse(o.inner, BC, TealOp | o.has | o.power, o.without, 1),
        refuse(K::Digit, o.power, o.exactlyBoth | Copied, PE),
        refuse(K::Digit, 0, EqC | o.power | Neg | Copied, PE),
        refuse(K::Digit, TealOp, o.both, PE),
    }};
}
constexpr auto kOwn2 = curlyAround({refuse(K::Square, 0, 0, NQ), K::Round, Round, BR, RGP, EqCR, BCR, NT});
constexpr auto kOwn3 = curlyAround({refuse(K::Digit, 0, BC, PE), K::Square, Square, BS, SGP, EqCS, BCS, NQ});
constexpr OpeningRule kOwn4[] = {  // "[("
    write(K::Square, 0, 0, Square, true),
    refuse(K::Curly, 0, 0, NG),
    write(K::Round, BS | TealOp, 0, Round, true),
    refuse(K::Round, TealOp, BS, AQ, 2),
    refuse(K::Round, 0, TealOp | BS | BR, AQ, 1),
    write(K::Round, BS | NegRGP, TealOp | BR, Round, true),
    refuse(K::AnyButBackspace, BS | NegRGP, TealOp | BR, AT, 1),
    refuse(K::Round, BS, TealOp | BR | Neg | RGP, NT, 1),
    refuse(K::Digit, NegRGP, EqSR | Copied, PE),
    refuse(K::Digit, 0, EqS | Neg | RGP | Copied, PE),
    refuse(K::Digit, TealOp, BSR, PE),
};
// One bracket: "{", "[" or "(" alone, closing after cell k + 1.
struct OwnAlone {
    K key, otherA, otherB;
    Kind kind;
    std::uint64_t has, groupPower, negOrPower, expNext;
    std::string_view without, open, wrongA, wrongB;
};
constexpr std::array<OpeningRule, 9> ownAlone(const OwnAlone& o) {
    return {{
        refuse(o.otherA, 0, 0, o.wrongA),
        refuse(o.otherB, 0, 0, o.wrongB),
        refuse(o.key, 0, TealOp | o.groupPower | Neg | o.expNext, o.without),
        write(o.key, TealOp, Neg, o.kind, false),
        write(o.key, o.expNext, TealOp, o.kind, false),
        write(o.key, o.negOrPower, TealOp, o.kind, false),
        refuse(K::AnyButBackspace, o.negOrPower, o.has, o.open, 1),
        refuse(K::Digit, BAny, TealOp | Neg | o.expNext, PE),
        refuse(K::Digit, TealOp, o.has, PE),
    }};
}
constexpr auto kOwn5 = ownAlone({K::Curly, K::Square, K::Round, Curly, BC, CGP, NegCGP, ExpGNext, NG, AG, NQ, NT});
constexpr auto kOwn6 = ownAlone({K::Square, K::Curly, K::Round, Square, BS, SGP, NegSGP, ExpQNext, NQ, AQ, NG, NT});
constexpr auto kOwn7 = ownAlone({K::Round, K::Curly, K::Square, Round, BR, RGP, NegRGP, ExpTNext, NT, AT, NG, NQ});
// `notAfterNext` here names the closer that must follow cell k + 1.
constexpr OpeningBlock kOwnBlocks[] = {
    {"G1", C | S | R, R, kOwn1}, {"G2", C | R, R, kOwn2}, {"G3", C | S, S, kOwn3}, {"G4", S | R, R, kOwn4},
    {"G5", C, C, kOwn5},         {"G6", S, S, kOwn6},     {"G7", R, R, kOwn7},
};

bool matches(KeyClass kc, char32_t key) {
    switch (kc) {
        case K::Curly: return key == U'{';
        case K::Square: return key == U'[';
        case K::Round: return key == U'(';
        case K::Digit: return (key >= U'0' && key <= U'9') || key == U'-';
        case K::Minus: return key == U'-';
        case K::AnyButBackspace: return key != 0 && key != 8;
        case K::AnyButCurly: return key != 0 && key != U'{';
        case K::CloseRound: return key == U')';
        case K::CloseSquare: return key == U']';
        case K::CloseCurly: return key == U'}';
        case K::AnyBracket: return key == U'{' || key == U'[' || key == U'(' || key == U')' || key == U']' || key == U'}';
        case K::BracketButOpenRound: return key == U'-' || (key != U'(' && matches(K::AnyBracket, key));
        case K::BracketButCloseRound:
            return key == U':' || key == U'*' || key == U'-' || key == U'+' || (key != U')' && matches(K::AnyBracket, key));
        case K::DigitOrOperator: return matches(K::Digit, key) || key == U':' || key == U'*' || key == U'+';
    }
    return false;
}

}  // namespace

std::span<const OpeningBlock> openingBlocks() { return kBlocks; }
std::span<const OpeningBlock> powerOpeningBlocks() { return kPowerBlocks; }
std::span<const OpeningBlock> ownGroupBlocks() { return kOwnBlocks; }

namespace {

OpeningDecision runBlock(const OpeningBlock& block, const OpeningSituation& s0, char32_t key, bool* spoke = nullptr) {
    OpeningDecision d;
    OpeningSituation s = s0;
    // The situation's atoms, read again only when a rule writes a bracket
    // into it: every rule of a block asks them of the same situation.
    std::uint64_t a = atoms(s);
    bool skip = false;
    for (const OpeningRule& r : block.rules) {
        if (skip) {
            skip = false;
            continue;
        }
        if (!matches(r.key, key)) continue;
        if ((a & r.need) != r.need || (a & r.avoid) != 0) continue;
        if (r.close) {
            d.close = r.close;
            d.swallow = true;
            return d;
        }
        if (spoke) *spoke = true;
        if (r.write) {
            d.write = r.write;
            s.frontB = static_cast<std::uint8_t>(s.frontB | (*r.write == Curly   ? kCurlyBit
                                                             : *r.write == Square ? kSquareBit
                                                                                  : kRoundBit));
            a = atoms(s);
            if (r.swallow) {
                d.swallow = true;
                return d;
            }
            skip = r.skipNext;
            continue;
        }
        if (r.message.empty()) return d;  // the key passes
        d.message = r.message;
        d.swallow = true;
        d.emptyCell = r.emptyCell;
        d.counted = r.counted;
        d.kind = r.kind;
        return d;
    }
    return d;
}

// Cell 1's own block, when one of its rules speaks for the key.
// A power's blocks go by the front set alone; the others also need the
// block's closer not to follow cell k + 1.
std::optional<OpeningDecision> edgeDecision(std::span<const OpeningBlock> blocks, const OpeningSituation& s,
                                            char32_t key) {
    if (!s.leftEdge) return std::nullopt;
    for (const OpeningBlock& b : blocks) {
        if (b.front != s.frontA) continue;
        if (b.notAfterNext && (s.closesAfterNext & b.notAfterNext)) return std::nullopt;
        bool spoke = false;
        const OpeningDecision d = runBlock(b, s, key, &spoke);
        return spoke ? std::optional<OpeningDecision>(d) : std::nullopt;
    }
    return std::nullopt;
}

OpeningDecision copyOrRunOpening(const OpeningSituation& s0, char32_t key) {
    if (const auto d = edgeDecision(kEdgeBlocks, s0, key)) return *d;
    for (const OpeningBlock& b : kBlocks) {
        if (b.front != s0.frontA) continue;
        const bool applies = b.notAfterNext ? (s0.closesAfterNext & b.notAfterNext) == 0 : !s0.redPairMarked;
        return applies ? runBlock(b, s0, key) : OpeningDecision{};
    }
    return {};
}

OpeningDecision ownGroupOpening(const OpeningSituation& s, char32_t key) {
    for (const OpeningBlock& b : kOwnBlocks)
        if (b.front == s.frontA) return (s.closesAfterNext & b.notAfterNext) ? runBlock(b, s, key) : OpeningDecision{};
    return {};
}

// Cell 1 takes a negative result bare, so the blocks let its sign pass. An
// opener that stays must still stand in front of that sign: once the sign is
// typed no key can put it there, and the row could never be finished. Which
// openers stay, the block itself tells: those it would write now. The sign is
// then refused as a digit is where an opener is missing.
OpeningDecision signAfterOpeners(const OpeningDecision& d, const OpeningSituation& s, char32_t key,
                                 OpeningDecision (*decide)(const OpeningSituation&, char32_t)) {
    if (!s.leftEdge || !s.resultNegative || s.typed || key != U'-' || d.write || d.swallow || !d.message.empty())
        return d;
    for (const auto& [opener, bit] : {std::pair{U'{', kCurlyBit}, {U'[', kSquareBit}, {U'(', kRoundBit}}) {
        if (s.frontB & bit) continue;
        const OpeningDecision probe = decide(s, opener);
        if (probe.write && probe.message.empty()) {
            OpeningDecision refused;
            refused.swallow = true;
            refused.message = PE;
            return refused;
        }
    }
    return d;
}

}  // namespace

OpeningDecision decideOpening(const OpeningSituation& s, char32_t key, bool) {
    return signAfterOpeners(copyOrRunOpening(s, key), s, key, copyOrRunOpening);
}

OpeningDecision decideOwnGroup(const OpeningSituation& s, char32_t key) {
    return signAfterOpeners(ownGroupOpening(s, key), s, key, ownGroupOpening);
}

OpeningDecision decidePowerOpening(const OpeningSituation& s, char32_t key) {
    if (const auto d = edgeDecision(kEdgePowerBlocks, s, key)) return *d;
    for (const OpeningBlock& b : kPowerBlocks)
        if (b.groupPower ? s.groupPowerCell : b.front == s.frontA) return runBlock(b, s, key);
    return {};
}

namespace {

// The first digit or sign in front of which row B's openers are judged, by
// row A's pattern (rows) and row B's openers (columns, as bits: curly 4,
// square 2, round 1). "" accepts the key, "~" swallows it without a word.
constexpr std::string_view kAccept = "", kSilent = "~";
constexpr std::string_view kFirstDigit[8][8] = {
    //  none                    (                        [                              [(
    //  {                       {(                       {[                             {[(
    {},
    /* ( */ {"Apritonda ", kAccept, "No, senzaquadra, apritonda ", "No, senzaquadra ", "No, senza graffa ",
             "No, senza graffa ", PE, "No, senza graffa equadra "},
    /* [ */ {"Apriquadra ", "No, senzatonda, apriquadra ", kAccept, "No, senzatonda ", "No, senza graffa, apriquadra ",
             PE, "No, senza graffa ", "No, senza graffa etonda "},
    /* [( */ {"Apriquadra etonda ", "Apriquadra ", "Apritonda ", kAccept, PE, "No, senza graffa, apriquadra ",
              "No, senza graffa, apritonda ", "No, senza graffa "},
    /* { */ {"Apri graffa ", "No, senzatonda, apri graffa ", "No, senzaquadra, apri graffa ", PE, kAccept,
             "No, senzatonda ", "No, senzaquadra ", "No, senzaquadra etonda "},
    /* {( */ {"Apri graffa etonda ", "Apri graffa ", PE, kSilent, "Apritonda ", kAccept, kSilent, kSilent},
    /* {[ */ {"Apri graffa equadra ", PE, "Apri graffa ", "No, senzatonda, apri graffa ", "Apriquadra ",
              "No, senzatonda, apriquadra ", kAccept, "No, senzatonda "},
    /* {[( */ {PE, "Apri graffa equadra ", "Apri graffa etonda ", "Apri graffa ", "Apriquadra etonda ", "Apriquadra ",
               "Apritonda ", kAccept},
};

std::uint8_t bitOf(Kind k) { return k == Curly ? kCurlyBit : k == Square ? kSquareBit : kRoundBit; }
std::string_view withoutMessage(Kind k) { return k == Curly ? NG : k == Square ? NQ : NT; }

}  // namespace

EnclosingDecision decideEnclosing(std::uint8_t frontA, std::uint8_t frontB, std::uint8_t closesAfterK,
                                  bool groupExponentAfterK, bool resultNegative, char32_t key,
                                  bool signChecked) {
    EnclosingDecision d;
    if (frontA == 0) return d;
    const auto kindOf = [](char32_t c) -> std::optional<Kind> {
        if (c == U'{') return Curly;
        if (c == U'[') return Square;
        if (c == U'(') return Round;
        return std::nullopt;
    };
    const std::uint8_t all = kCurlyBit | kSquareBit | kRoundBit;
    d.dissolved = frontA == all && closesAfterK == all && !groupExponentAfterK;
    if (const auto kind = kindOf(key)) {
        const bool dropped = d.dissolved && (!resultNegative || *kind != Curly);
        if (!(frontA & bitOf(*kind)) || dropped) {
            d.message = withoutMessage(*kind);
        } else {
            d.write = *kind;
        }
        d.swallow = true;
        return d;
    }
    const bool first = (key >= U'0' && key <= U'9') || (signChecked && (key == U'-' || key == U'+'));
    if (!first || d.dissolved) return d;  // a dissolved group asks for no bracket
    const std::string_view m = kFirstDigit[frontA][frontB];
    if (m == kAccept) return d;
    // With one bracket in the pattern, only a row B without any opener stops the key.
    const bool oneBracket = frontA == kCurlyBit || frontA == kSquareBit || frontA == kRoundBit;
    d.swallow = !oneBracket || frontB == 0;
    if (m != kSilent) d.message = m;
    return d;
}

}  // namespace nb::alg::fractions
