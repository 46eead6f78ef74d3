// The bracket sections of a numerator box's key checker: the openers in
// front of a power, a copy, a run or a pair, and the closers after an
// accepted number.

#include <algorithm>

#include "algebra/common/BracketPairs.h"
#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/steps/StepKeys.h"

namespace nb::alg::fractions {

using namespace stepkeys;

// Opening brackets in front of a power, a copied cell or a run (the tables of OpeningBrackets.h).
void StepFamily::openingBrackets(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (b.numberBg == Background::Hint) return;
    OpeningSituation s;
    s.frontA = openerBits(a);
    s.frontB = openerBits(b);
    s.closesAfterK = closerBits(a);
    s.closesAfterNext = c.m.hasRight() ? closerBits(A(k + 1)) : 0;
    s.copied = a.number.colour == Colour::Teal;
    s.tealOp = a.op.colour == Colour::Teal;
    s.blueOp = a.op.colour == Colour::Blue;
    s.resultNegative = b_.flags.ResultNegative;
    s.groupPower = {st_.roundGroupPower, st_.squareGroupPower, st_.curlyGroupPower};
    s.sumHasFraction = b_.flags.SumHasFraction;
    s.redPairMarked = b_.flags.RedPairMarked;
    auto exponent = [](const Label& l) {
        return OpeningSituation::Exponent{!l.empty(), l.colour == Colour::Fuchsia};
    };
    s.number = exponent(a.exp[ExpNumber]);
    s.round = exponent(a.exp[ExpRound]);
    s.square = exponent(a.exp[ExpSquare]);
    s.curly = exponent(a.exp[ExpCurly]);
    s.powerNegative = b_.flags.PowerNegative;
    s.nextSquareB = c.m.hasRight() && B(k + 1).opens(Square);
    // A number alone in all three kinds of bracket, with an exponent.
    constexpr std::uint8_t all = kCurlyBit | kSquareBit | kRoundBit;
    s.groupPowerCell = s.frontA == all && s.closesAfterK == all && !a.number.text.empty() &&
                       (s.number.set || s.round.set || s.square.set || s.curly.set);
    st_.groupPowerCell = s.groupPowerCell;
    st_.plainPowerCell = s.groupPowerCell && s.number.fuchsia && !s.round.set && !s.square.set && !s.curly.set;
    s.closeB = closerBits(b);
    s.typed = !b.number.text.empty();
    s.accepted = s.typed && b_.flags.ResultAccepted;
    s.roundExpCopied = markOf(a.exp[ExpRound]) != Mark::Teal || b.exp[ExpRound].text == a.exp[ExpRound].text;
    s.squareExpCopied = markOf(a.exp[ExpSquare]) != Mark::Teal || b.exp[ExpSquare].text == a.exp[ExpSquare].text;
    s.leftEdge = c.m.ownOpeningRows();
    // A power to compute: one of its exponents is fuchsia.
    const bool power = a.number.colour == Colour::Fuchsia &&
                       (s.number.fuchsia || s.round.fuchsia || s.square.fuchsia || s.curly.fuchsia);
    const bool plain = a.number.colour != Colour::Fuchsia && a.number.colour != Colour::Maroon &&
                       a.number.colour != Colour::Navy;
    const bool copyOrRun = (s.tealOp || s.blueOp) && plain;
    // The innermost of row A's openers closes after cell k + 1: the group of the operation itself.
    const std::uint8_t inner = s.frontA & kRoundBit ? kRoundBit : s.frontA & kSquareBit ? kSquareBit : s.frontA;
    const bool ownGroup = plain && (s.tealOp || s.blueOp || a.op.colour == Colour::Red) && s.frontA &&
                          (s.closesAfterNext & inner);
    if (!power && !copyOrRun && !ownGroup) return;
    // The round bracket of a negative sum of fractions after an operator,
    // row A showing none: the sum's start rules write it and lay the sum out.
    if (c.key == U'(' && s.frontA == 0 && a.number.colour == Colour::Blue && s.sumHasFraction && s.resultNegative &&
        !c.m.first() && !s.typed)
        return;
    if (!power && finalStepFree(c)) return;
    if (c.m.hasRight()) {
        s.expNextRound = !A(k + 1).exp[ExpRound].empty();
        s.expNextSquare = !A(k + 1).exp[ExpSquare].empty();
        s.expNextCurly = !A(k + 1).exp[ExpCurly].empty();
    }
    const OpeningDecision d = power      ? decidePowerOpening(s, c.key)
                              : ownGroup ? decideOwnGroup(s, c.key)
                                         : decideOpening(s, c.key, c.exponent);
    if (d.write) b.open[*d.write].text = std::string(1, openChar(*d.write));
    if (d.close) {
        b.close[*d.close].text = std::string(1, closeChar(*d.close));
        st_.closerWritten();
    }
    if (d.swallow) c.key = 0;
    if (!d.message.empty()) {
        if (d.counted) refuse(c.key, std::string(d.message), d.kind);
        else say(c.key, std::string(d.message));
        // A number begun in front of a missing opener is typed again after
        // it. One its closer already ended stays: emptied, the closer would
        // stand alone and no digit be taken in front of it again. An opener
        // typed once cell k holds digits stands behind its number, not in
        // front of it: that number stays, and only the refused key goes.
        auto empty = [&](int j) {
            if (!closerBits(B(j))) setNumber(j, "");
        };
        const bool afterNumber = !b.number.text.empty() && !isLoneSign(b.number.text);
        if (d.emptyCell == 1 && !afterNumber) empty(k);
        if (d.emptyCell == 2 && c.m.hasRight() && !afterNumber) empty(k + 1);
    }
}

// A pair is marked: the openers of a group enclosing more than the pair are
// typed again in front of cell k.
void StepFamily::enclosingBrackets(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (!(a.op.colour == Colour::Red || b_.flags.RedPairMarked) || a.number.colour == Colour::Fuchsia ||
        a.number.colour == Colour::Maroon || b.numberBg == Background::Hint || c.key == 0)
        return;
    const std::uint8_t frontA = openerBits(a);
    // The innermost group of the pattern must not close after cell k + 1.
    const Kind inner = a.opens(Round) ? Round : a.opens(Square) ? Square : Curly;
    if (frontA == 0 || (c.m.hasRight() && A(k + 1).closes(inner)) || finalStepFree(c)) return;
    // After the number, an opener row B already has in front of it is the closing rules' to judge.
    const std::uint8_t typedBit =
        c.key == U'{' ? kCurlyBit : c.key == U'[' ? kSquareBit : c.key == U'(' ? kRoundBit : 0;
    if (!b.number.text.empty() && (openerBits(b) & typedBit)) return;
    // A fraction factor's own bracket, round it alone, is no group round the
    // pair: the product's start rules judge it (written here, it would leave a
    // start no rule opens, and every key after it would be lost).
    if ((typedBit & openerBits(a) & closerBits(a)) && productOfFractions(k)) return;
    bool exponentAfterK = false;
    for (Exp e : {ExpRound, ExpSquare, ExpCurly}) exponentAfterK = exponentAfterK || !a.exp[e].empty();
    const EnclosingDecision d = decideEnclosing(frontA, openerBits(b), closerBits(a), exponentAfterK,
                                                b_.flags.ResultNegative, c.key, c.m.signStartsEnclosingCheck(frontA));
    st_.groupDissolved = st_.groupDissolved || d.dissolved;
    if (d.write) b.open[*d.write].text = std::string(1, openChar(*d.write));
    if (!d.message.empty()) host_.refuse(std::string(d.message), ErrorKind::Brackets);
    if (d.swallow) c.key = 0;
}

// A red cell with no opener in front of it in row A: a negative result of
// its pair must stand in round brackets, and no other bracket belongs there.
void StepFamily::bareRedCell(Ctx& c) {
    const int k = c.k();
    Cell& a = A(k);
    Cell& b = B(k);
    if (openerBits(a) || b.numberBg == Background::Hint || a.number.colour != Colour::Red || c.key == 0 ||
        finalStepFree(c))
        return;
    const bool negative = b_.flags.ResultNegative;
    if (c.key == U'(') {
        if (!negative) refuse(c.key, "No, senzatonda ", ErrorKind::Brackets);
        else if (!b.number.text.empty()) return;  // after the result: the closing rules judge it
        else if (a.op.colour == Colour::Red) {
            b.open[Round].text = "(";
            // The key goes on: a fraction product's layout opens with it.
            if (!productOfFractions(k)) c.key = 0;
        }
        return;
    }
    const bool first = isDigit(c.key) || isSign(c.key);
    // Cell 1 starts the row: its negative number needs no bracket.
    if (negative && !c.m.first() && !b.opens(Round) && b.number.text.empty() && c.key != kSpace &&
        c.key != kBackspace) {
        refuse(c.key, "Apritonda ", ErrorKind::Brackets);
        return;
    }
    if (first && b.number.text.empty() && (b.opens(Curly) || b.opens(Square) || (b.opens(Round) && !negative)))
        refuse(c.key, "Parentesi errate ", ErrorKind::Brackets);
}

// Closing brackets after an accepted number: a bracket row B has open
// closes where row A closes it, after cell k or after the last column the
// number stands for (or right after the number, round a negative result
// that row B bracketed). The innermost due bracket comes first: any other
// key that would end the number ("=", an operator, a digit, another closer)
// is refused with a reminder, one bracket error. A bracket is due only when
// it is the innermost row B holds open (closerFits): under (1+[4]:1)+1/2 the
// row (1+[4 owes "]" before ")".
void StepFamily::closingBrackets(Ctx& c) {
    const int k = c.k();
    Cell& b = B(k);
    if (b.number.text.empty() || c.key == kBackspace || c.key == 0 || !b_.flags.ResultAccepted) return;
    const int src = std::max(k, host_.sourceColumn());
    auto due = [&](Kind kind) {
        const OpenFlags& open = b_.flags.openB;
        if (!(kind == Round ? open.round : kind == Square ? open.square : open.curly) || !b.close[kind].empty())
            return false;
        if (!closerFits(b_.a, b_.b, kind, k, src)) return false;
        for (int j = k; j <= src && j <= kWidth; ++j)
            if (A(j).closes(kind)) return true;
        return b.opens(kind) && !A(k).opens(kind);
    };
    std::optional<Kind> first;
    for (Kind kind : {Round, Square, Curly})
        if (due(kind)) {
            first = kind;
            break;
        }
    const bool closer = c.key == U')' || c.key == U']' || c.key == U'}';
    const Kind typed = c.key == U')' ? Round : c.key == U']' ? Square : Curly;
    auto tealMissing = [&](const Label& above, const Label& below) {
        return markOf(above) == Mark::Teal && below.text != above.text;
    };
    // A pair's or a run's result closes its round group with ")": the
    // group's exponent, which row A shows after the pair's second cell or
    // the run's last column, is copied right after it, before any wider
    // closer (written first, the exponent would find no ")" to go after).
    const Colour worked = A(k).number.colour;
    const int groupEnd = resultEnd(c);
    const bool resultRoundExpOwed = (worked == Colour::Red || worked == Colour::Blue) && b.closes(Round) &&
                                    b.close[Square].empty() && b.close[Curly].empty() && A(groupEnd).closes(Round) &&
                                    tealMissing(A(groupEnd).exp[ExpRound], b.exp[ExpRound]);
    // A run's square or curly group closes after its last column: the
    // shared check writes it there (the exponent rules copy its exponent).
    if (A(k).number.colour == Colour::Blue && src > k && !b_.flags.openB.round && !resultRoundExpOwed &&
        (!b_.flags.GroupExponentPending || c.m.closingCheckWhilePending()) &&
        (b_.flags.openB.square || b_.flags.openB.curly) && (!first || *first != Round)) {
        // "}" round a square group still owing row A's exponent would leave
        // that exponent nowhere to go: it is the copy that is due.
        const Cell& as = A(src);
        const Cell& bs = B(src);
        if (closer && typed == Curly && bs.closes(Square) && bs.close[Curly].empty() &&
            markOf(as.exp[ExpSquare]) == Mark::Teal && bs.exp[ExpSquare].text != as.exp[ExpSquare].text) {
            refuse(c.key, "No, copiasopra ", ErrorKind::Copy);
            return;
        }
        const char closingKey =
            closer && typed != Round && closerFits(b_.a, b_.b, typed, k, src) ? static_cast<char>(c.key) : '\0';
        const powers::ClosingCheck r = CheckClosingBracket(b_, src, closingKey, report_);
        if (r.squareClosed || r.curlyClosed) st_.closerWritten(src, r.squareClosed, r.curlyClosed);
        if (r.missing || r.squareClosed || r.curlyClosed) {
            c.key = 0;
            return;
        }
    }
    const Cell& a = A(k);
    ClosingView v;
    v.cell = a.number.colour == Colour::Teal      ? ClosingView::Cell::Copy
             : a.number.colour == Colour::Fuchsia ? ClosingView::Cell::Power
             : a.number.colour == Colour::Red     ? ClosingView::Cell::Pair
             : a.number.colour == Colour::Blue    ? ClosingView::Cell::Run
                                                  : ClosingView::Cell::Other;
    if (first) v.due = toClose(*first);
    const bool copied = b.number.text == a.number.text;
    v.copyComplete = copied && !isLoneSign(b.number.text);
    v.numberExpMissing = copied && !anyCloser(b) && tealMissing(a.exp[ExpNumber], b.exp[ExpNumber]);
    v.roundExpMissing = resultRoundExpOwed ||
                        ((v.cell != ClosingView::Cell::Copy || copied) && b.closes(Round) && b.close[Square].empty() &&
                         b.close[Curly].empty() && tealMissing(a.exp[ExpRound], b.exp[ExpRound]));
    v.squareExpMissing = (v.cell != ClosingView::Cell::Copy || copied) && b.closes(Square) && b.close[Curly].empty() &&
                         tealMissing(a.exp[ExpSquare], b.exp[ExpSquare]);
    v.pairSquareExpMissing = c.m.hasRight() && b.closes(Square) && b.close[Curly].empty() &&
                             A(k + 1).closes(Square) && tealMissing(A(k + 1).exp[ExpSquare], b.exp[ExpSquare]);
    v.negative = v.cell == ClosingView::Cell::Power ? b_.flags.PowerNegative : b_.flags.ResultNegative;
    v.power = markOf(a.exp[ExpNumber]) == Mark::Fuchsia   ? ClosingView::PowerOn::Number
              : markOf(a.exp[ExpRound]) == Mark::Fuchsia  ? ClosingView::PowerOn::Round
              : markOf(a.exp[ExpSquare]) == Mark::Fuchsia ? ClosingView::PowerOn::Square
              : markOf(a.exp[ExpCurly]) == Mark::Fuchsia  ? ClosingView::PowerOn::Curly
                                                          : ClosingView::PowerOn::None;
    v.roundExp = markOf(a.exp[ExpRound]);
    v.squareExp = markOf(a.exp[ExpSquare]);
    v.frontA = openerBits(a);
    v.closesA = closerBits(a);
    const OpenFlags& open = b_.flags.openB;
    v.openB = static_cast<std::uint8_t>((open.round ? kRoundBit : 0) | (open.square ? kSquareBit : 0) |
                                        (open.curly ? kCurlyBit : 0));
    v.frontB = openerBits(b);
    if (c.m.hasRight())
        v.keptOpen = static_cast<std::uint8_t>(v.frontB & ~closerBits(A(k + 1)) & ~closerBits(B(k + 1)));
    ClosingKey key;
    if (closer) key.closer = toClose(typed);
    // An opener typed after the number: the key stays as it is.
    if (c.key == U'(') key.opener = CloseKind::Round;
    if (c.key == U'[') key.opener = CloseKind::Square;
    if (c.key == U'{') key.opener = CloseKind::Curly;
    key.endsNumber =
        isOperator(c.key) || letter(Sym::Equals, c.key) || c.key == U'=' || (isDigit(c.key) && !c.exponent);
    // Cell 1 asks for a power's owed "]" before naming its exponent.
    v.squareExpOwedNamed = !c.m.asksOwedSquareFirst();
    const ClosingDecision d = judgeClosing(v, key);
    if (d.write) {
        const Kind kind = fromClose(*d.write);
        b.close[kind].text = std::string(1, closeChar(kind));
        st_.closerWritten();
        // A red pair's round group carries its exponent over to the result.
        if (kind == Round && A(k).number.colour == Colour::Red && c.m.hasRight() &&
            markOf(A(k + 1).exp[ExpRound]) == Mark::Teal) {
            b_.flags.RoundExponentToCopy = A(k + 1).exp[ExpRound].text;
            b_.flags.GroupExponentPending = true;
        }
        c.key = 0;
        if (c.m.closerSwallowsKey()) {
            // The key ends here, before the scan of the last section: the
            // closed group is scanned now, or the next "=" would still find
            // it open and be lost without a word.
            ScanRowBBrackets(b_);
            c.ended = true;
        }
        return;
    }
    if (!d.message.empty()) refuse(c.key, std::string(d.message), d.kind);
}

}  // namespace nb::alg::fractions
