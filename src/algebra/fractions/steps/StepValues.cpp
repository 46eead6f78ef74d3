// The value checkers of a row-B cell: its numerator's and its denominator's
// change handlers and its denominator's key filter.
#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/steps/StepFamily.h"
#include "algebra/fractions/steps/StepKeys.h"

namespace nb::alg::fractions {

using namespace stepkeys;

namespace {

std::size_t idx(int k) { return static_cast<std::size_t>(k); }
bool negative(const Cell& a) { return !a.number.text.empty() && a.number.text[0] == '-'; }

// A division's operands are read by value: a whole number's denominator is
// 1, which the pupil types in row B although row A shows none.
// The dividend (row-A cell `a`) stands copied in row B's cell `b`.
bool dividendCopied(const Cell& a, const Cell& b) {
    return !b.number.text.empty() && b.number.text == a.number.text && b.den.text == denominatorText(a);
}

}  // namespace

// ---------------------------------------------------------------- shared actions

void StepFamily::setNumber(int k, const std::string& text) {
    if (B(k).number.text == text) return;
    B(k).number.text = text;
    numeratorChanged(k);
}

void StepFamily::setDenominator(int k, const std::string& text) {
    if (B(k).den.text == text) return;
    B(k).den.text = text;
    denominatorChanged(k);
}

// A simulated Backspace into the box: its key handler first (Backspace passes
// but in a kept result), then the last character goes and the change handler
// runs again.
void StepFamily::eraseLast(int k, bool den) {
    char32_t key = kBackspace;
    erasing_ = true;
    if (den) denominatorKey(k, key);
    else numeratorKey(k, key, false);
    erasing_ = false;
    if (key != kBackspace) return;
    Label& box = den ? B(k).den : B(k).number;
    if (box.text.empty()) return;
    // Drop the last UTF-8 character.
    std::size_t n = box.text.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(box.text[n]) & 0xC0) == 0x80) --n;
    box.text.erase(n);
    if (den) denominatorChanged(k);
    else numeratorChanged(k);
}

void StepFamily::refuseTyped(int k, bool den, const Refusal& r) {
    host_.refuse(r.key, r.kind);
    eraseLast(k, den);
}

void StepFamily::acceptAt(int k, int column) {
    if (Row::has(k + 1)) b_.flags.UsedColumn[idx(k + 1)] = true;
    setSource(column);
    b_.flags.ResultAccepted = true;
}

void StepFamily::withdraw(int k) {
    if (Row::has(k + 1)) b_.flags.UsedColumn[idx(k + 1)] = false;
    setSource(k);
}

// What a running check asked for: a refusal (with a withdraw where the check
// stands for a pair or power), an acceptance at a column, or the right value
// in place of an overfilled box.
void StepFamily::apply(int k, bool den, const CheckOutcome& o, int acceptColumn, bool withdrawable) {
    if (o.replaceBy) {
        host_.refuse(o.refusal->key, o.refusal->kind);
        if (den) setDenominator(k, *o.replaceBy);
        else setNumber(k, *o.replaceBy);
        return;
    }
    if (o.refused()) {
        b_.flags.ResultAccepted = false;
        host_.refuse(o.refusal->key, o.refusal->kind);
        if (o.withdraw && withdrawable) withdraw(k);
        eraseLast(k, den);
        return;
    }
    if (o.accept) {
        if (acceptColumn > 0) acceptAt(k, acceptColumn);
        else b_.flags.ResultAccepted = true;
    }
}

// The end of the run of additions and subtractions that starts at cell k.
void StepFamily::findRunEnd(int k) {
    Flags& f = b_.flags;
    f.UsedColumn.fill(false);
    const Cell& a = A(k);
    // A bracket the cell also closes is its lone number's own, (-1) or
    // [-3]: it closes first, and the run goes on past it as past a number
    // without brackets; only the openers left open are the run's group.
    auto group = [&](Kind kd) { return a.opens(kd) && !a.closes(kd); };
    const bool groupRound = group(Round);
    for (int m = k + 1; m <= kWidth; ++m) {
        const Cell& am = A(m);
        if ((group(Curly) && am.closes(Curly)) || (group(Square) && am.closes(Square)) ||
            (groupRound && am.closes(Round)) || (!groupRound && am.op.holds('='))) {
            for (int j = k; j <= m; ++j) f.UsedColumn[idx(j)] = true;
            setSource(m);
            // Every member records the group's exponent as pending until copied.
            if (!am.exp[ExpRound].empty()) f.GroupExponentPending = true;
            return;
        }
    }
}

void StepFamily::fillPartialLine() {
    PartialLine& p = b_.partial;
    p.clearSigns();
    for (int j = 1; j <= kWidth; ++j) {
        const auto at = idx(j - 1);
        if (b_.flags.UsedColumn[idx(j)]) {
            p.op[at] = A(j).number.text;
            if (j < kWidth) p.se[at] = A(j).op.text;
        } else {
            p.op[at] = "0";
        }
    }
    st_.expectedValue = partialSum().value_or(0);
}

// ---------------------------------------------------------------- numerator

void StepFamily::numeratorChanged(int k) {
    if (!Row::has(k) || A(k).number.text.empty()) return;
    ++depth_;
    const Member m = memberFor(k);
    Cell& a = A(k);
    Cell& b = B(k);
    const Colour ac = a.number.colour;
    const Colour before = opBefore(b_.a, k).colour;
    if (m.hasRight() && ac == Colour::Maroon && a.op.holds(':') && a.op.colour == Colour::Maroon &&
        before != Colour::Maroon && !b_.result.numVisible && b.numberBg != Background::Hint &&
        !b.number.text.empty())
        dividendCopy(k);
    if (m.hasLeft() && A(k - 1).number.colour == Colour::Maroon && ac == Colour::Maroon && before == Colour::Maroon &&
        A(k - 1).op.holds(':'))
        divisorInversion(k);
    if (m.hasRight() && ac == Colour::Maroon && a.op.holds('*') && a.op.colour == Colour::Maroon &&
        before != Colour::Maroon && !b_.result.numVisible)
        maroonProduct(k);
    const bool hint = B(k).numberBg == Background::Hint;
    if (ac != Colour::Olive && ac != Colour::Navy && ac != Colour::Maroon && !hint) ordinaryNumerator(k);
    else if (ac == Colour::Navy && B(k).numberBg == Background::Window) navyConversion(k);
    else if ((ac == Colour::Navy || ac == Colour::Maroon) && hint) resultCellNumerator(k);
    // An irreducible sum typed straight into its cell.
    Flags& f = b_.flags;
    const Cell& bk = B(k);
    if (!f.ResultReducible && f.ResultIrreducible && A(k).number.colour == Colour::Navy &&
        bk.number.text == Scratch::text(b_.scratch.simpleNum) && bk.den.text == Scratch::text(b_.scratch.simpleDen)) {
        f.ResultAccepted = true;
        f.SumHasDenominator = false;
        RestoreSumRun(b_);
    }
    crossNumerator(k);
    B(k).fontSize = B(k).number.text.size() <= 3 ? 8 : 6;
    --depth_;
}

void StepFamily::dividendCopy(int k) {
    const OperandOutcome o = checkOperandCopy(B(k).number.text, A(k).number.text, OperandUse::DividendCopy);
    hint(k, o.caption, nb::ui::clRed);
    if (o.refusal) refuseTyped(k, false, *o.refusal);
    else if (o.complete) focusDen(k);
}

// The divisor is written inverted: its denominator goes into the numerator box
// (with the divisor's sign), its numerator into the denominator box.
void StepFamily::divisorInversion(int k) {
    const Cell& a = A(k);
    if (!negative(a) && !dividendCopied(A(k - 1), B(k - 1))) return;
    const OperandOutcome o = checkOperandCopy(B(k).number.text, invertedNumerator(a), OperandUse::DivisorInversion);
    hint(k, o.caption, nb::ui::clRed);
    if (o.refusal) refuseTyped(k, false, *o.refusal);
    else if (o.complete) focusDen(k);
}

void StepFamily::maroonProduct(int k) {
    const auto x = textValue(A(k).number.text), y = textValue(A(k + 1).number.text);
    const auto e = x && y ? powers::checkedProduct(*x, *y) : std::nullopt;
    if (!e) return;  // no value to expect: nothing fails
    st_.expectedValue = *e;
    const std::string typed = B(k).number.text;
    if (!typed.empty()) apply(k, false, checkRunningValue(typed, *e, Variant::Product), k + 1, true);
    if (B(k).number.text != toText(*e)) return;
    ResultBoxes& r = b_.result;
    r.num.text = B(k).number.text;
    r.den.text = B(k).den.text;
    ReduceResult(b_);
    Flags& f = b_.flags;
    if (f.ResultReducible) {
        f.ResultAwaitsProduct = true;
        f.ResultAwaitsSum = false;
        r.numBg = r.denBg = Background::Yellow;
        r.numVisible = r.denVisible = true;
        hint(k, " Simplifier", nb::ui::clRed);
                B(k).numberBg = B(k).denBg = Background::Hint;
        B(k).den.text.clear();
        setNumber(k, "");
        focusDen(k);
    } else {
        f.ResultAwaitsProduct = false;
        for (Label* l : {&A(k).number, &A(k).den, &A(k).op, &A(k + 1).number, &A(k + 1).den}) l->colour = Colour::Red;
        B(k).numberBg = B(k).denBg = Background::Hint;
        if (Row::has(k + 2) && A(k + 1).op.colour == Colour::Red && A(k + 2).number.colour == Colour::Red)
            for (Label* l : {&A(k + 1).op, &A(k + 2).number, &A(k + 2).den}) l->colour = Colour::Teal;
    }
}

void StepFamily::ordinaryNumerator(int k) {
    const Member m = memberFor(k);
    Cell& a = A(k);
    Flags& f = b_.flags;
    auto bText = [&]() -> const std::string& { return B(k).number.text; };
    if (bText().empty()) B(k).exp[ExpNumber].text.clear();
    for (Kind kd : {Round, Square, Curly})
        if (B(k).close[kd].empty()) B(k).exp[expOf(kd)].text.clear();
    f.ResultAccepted = false;
    if (a.number.colour == Colour::Fuchsia) {
        for (Exp e : {ExpNumber, ExpRound, ExpSquare, ExpCurly})
            if (!a.exp[e].empty() && a.exp[e].colour == Colour::Fuchsia)
                if (auto v = textValue(a.exp[e].text)) st_.powerExponent = static_cast<int>(*v);
        const auto base = textValue(a.number.text);
        st_.powerResult = base ? IntPower(*base, st_.powerExponent) : std::nullopt;
        st_.powerText = st_.powerResult ? toText(*st_.powerResult) : std::string();
        if (!bText().empty()) {
            if (bText() == "+") {
                setNumber(k, "");
                return;
            }
            if (st_.powerResult) apply(k, false, checkRunningValue(bText(), *st_.powerResult, Variant::Power), k, true);
        }
    } else if (bText().empty() && a.number.colour == Colour::Blue && opBefore(b_.a, k).colour != Colour::Blue &&
               f.GroupExponentPending) {
        // The run's first number taken back (a refused digit erased, a
        // Backspace): the exponent of the group it closed is owed no more, and
        // no operator elsewhere in the row waits for it.
        f.GroupExponentPending = false;
    } else if (!bText().empty() && !isLoneSign(bText())) {
        const std::string& t = bText();
        if ((t.size() > 1 && isLoneSign(t.substr(1, 1))) || (t.size() > 2 && isLoneSign(t.substr(2, 1)))) {
            eraseLast(k, false);
            host_.refuse("No ", ErrorKind::Calc);
            f.ResultAccepted = false;
        }
        f.UsedColumn.fill(false);
        f.ResultAccepted = false;
        st_.expectedValue = 0;
        if (!f.BlueFraction[idx(k)] && m.hasRight()) {
            if (a.op.colour == Colour::Red && (a.op.holds('*') || a.op.holds(':'))) {
                // A pair whose divisor is 0 has no value: nothing is expected and nothing fails.
                const auto x = textValue(a.number.text), y = textValue(A(k + 1).number.text);
                std::optional<std::int64_t> e;
                if (x && y) e = a.op.holds('*') ? powers::checkedProduct(*x, *y) : powers::checkedQuotient(*x, *y);
                if (e) {
                    st_.expectedValue = *e;
                    if (!bText().empty()) apply(k, false, checkRunningValue(bText(), *e, Variant::Pair), k + 1, true);
                }
            } else if (a.number.colour == Colour::Blue && opBefore(b_.a, k).colour != Colour::Blue &&
                       (a.op.holds('+') || a.op.holds('-')) && !bText().empty()) {
                findRunEnd(k);
                fillPartialLine();
                apply(k, false, checkRunningValue(bText(), st_.expectedValue, Variant::Run), 0, false);
            }
        }
    }
    // The copy of a teal number, judged in whatever order its cell is
    // reached (a click back into a copy the operator already followed);
    // accepted only as the number the source column is at.
    const bool source = host_.sourceColumn() == k;
    if (a.number.colour == Colour::Teal && !bText().empty() && !isLoneSign(bText())) {
        const CheckOutcome o = checkRunningCopy(bText(), a.number.text);
        if (o.refused()) {
            if (source) f.UsedColumn[idx(k)] = false;
            refuseTyped(k, false, *o.refusal);
        } else if (o.accept && source) {
            f.ResultAccepted = true;
            f.UsedColumn[idx(k)] = true;
        }
    }
    // A fraction: its denominator is typed next.
    const bool copied = a.number.colour == Colour::Teal && bText() == a.number.text &&
                        B(k).exp[ExpNumber].text == a.exp[ExpNumber].text;
    if (a.denVisible && ((a.number.colour == Colour::Fuchsia && f.ResultAccepted) || copied)) {
        B(k).denVisible = B(k).barVisible = true;
        // Once typed, the denominator is not asked again: a key refused after
        // the copy (its digit taken back) leaves the focus in the numerator,
        // where "=" or the operator is typed next.
        if (B(k).den.text.empty()) focusDen(k);
    }
    // A pause in the speech while the number is typed.
    for (int i = 0; i < m.pausesPerCopy(); ++i) host_.readAloud("(");
}

void StepFamily::navyConversion(int k) {
    Flags& f = b_.flags;
    st_.convertScanCell = k;
    if (f.ExpandPending[idx(k)]) {
        ExpectedExpandedNumerators(b_, k);
        f.ExpandPending[idx(k)] = false;
    }
    const Cell& a = A(k);
    if (opBefore(b_.a, k).colour != Colour::Navy && (a.op.holds('+') || a.op.holds('-')) && !B(k).number.text.empty())
        findRunEnd(k);
    f.ResultAccepted = false;
    const std::string want = Scratch::text(b_.scratch.expandedNumerator[idx(k)]);
    const CheckOutcome o = checkRunningText(B(k).number.text, want);
    if (o.refused()) {
        f.UsedColumn[idx(k)] = false;
        refuseTyped(k, false, *o.refusal);
        return;
    }
    if (!o.accept) {
        f.UsedColumn[idx(k)] = false;
        return;
    }
    f.ResultAccepted = true;
    f.UsedColumn[idx(k)] = true;
    setSource(k);
    hint(k, " Résultats", nb::ui::clAqua);
    // The run's last term: the sum of the converted numerators opens.
    if (a.op.colour != Colour::Navy && memberFor(k).hasLeft()) SumConvertedTerms(b_);
}

void StepFamily::resultCellNumerator(int k) {
    Flags& f = b_.flags;
    f.ResultAccepted = false;
    const std::string want = Scratch::text(b_.scratch.simpleNum);
    const CheckOutcome o = checkRunningText(B(k).number.text, want);
    if (o.refused()) {
        refuseTyped(k, false, *o.refusal);
        return;
    }
    if (!o.accept) return;
    ResultBoxes& r = b_.result;
    r.num.text.clear();
    r.den.text.clear();
    r.captionVisible = false;
    r.numBg = r.denBg = Background::Window;
    r.numVisible = r.denVisible = false;
    f.ResultAccepted = true;
    if (A(k).number.colour == Colour::Navy) {
        RestoreSumRun(b_);
        f.ResultIrreducible = true;
    } else if (A(k).number.colour == Colour::Maroon) {
        for (Label* l : {&A(k).number, &A(k).den, &A(k).op}) l->colour = Colour::Red;
        f.ResultAwaitsProduct = false;
        if (Row::has(k + 1))
            for (Label* l : {&A(k + 1).number, &A(k + 1).den}) l->colour = Colour::Red;
        focusNum(k);
    }
}

// A numerator box of a cross-simplification (lime): slot 1 when cell k is the
// pair's right cell, slot 2 when it is its left cell.
void StepFamily::crossNumerator(int k) {
    const Member m = memberFor(k);
    Flags& f = b_.flags;
    Cell& b = B(k);
    if (b.numberBg != Background::Lime || st_.crossDone) return;
    const bool slot1 = m.hasLeft() && A(k - 1).op.colour == Colour::Olive && f.CrossReducible1;
    const bool slot2 = !slot1 && m.hasRight() && A(k).op.colour == Colour::Olive && f.CrossReducible2;
    if (!slot1 && !slot2) return;
    if (b.number.text.empty()) f.SimplifiedNumOk = false;
    if (st_.crossSlot1Active && !f.SimplifiedNumOk && !b.number.text.empty())
        CheckSimplified(b_, slot1 ? CrossPart::Num1 : CrossPart::Num2, b.number.text, report_);
    if (f.SimplifyMismatch) {
        f.SimplifyMismatch = false;
        eraseLast(k, false);
        return;
    }
    if (!f.SimplifiedNumOk) return;
    const int left = slot1 ? k - 1 : k, right = left + 1;
    // Row A takes the simplified values.
    const Row before = b_.a;
    if (B(left).denBg == Background::Lime) A(left).den.text = B(left).den.text;
    if (B(right).numberBg == Background::Lime) A(right).number.text = B(right).number.text;
    if (B(left).numberBg == Background::Lime) A(left).number.text = B(left).number.text;
    if (B(right).denBg == Background::Lime) A(right).den.text = B(right).den.text;
    if (!rowAKeepsItsValue(before)) return;
    f.SimplifiedNumOk = f.SimplifiedDenOk = false;
    if (slot1 && !oneOrNone(A(right).den.text) && f.CrossReducible2) {
        // Slot 2 of the same pair: the left numerator over the right denominator.
        slotBackground(left, 1, Background::Window);
        slotBackground(left, 2, Background::Lime);
        B(right).denVisible = true;
        B(left).visible = true;
        focusDen(right);
        return;
    }
    for (int j : {left, right}) {
        B(j).numberBg = B(j).denBg = Background::Window;
        B(j).den.text.clear();
        B(j).number.text.clear();
        B(j).visible = true;
        B(j).denVisible = B(j).barVisible = false;
    }
    st_.crossDone = true;
    EndCrossSimplification(b_);
    hint(left, "Press-espace, ou parenthèse", A(left).number.colour == Colour::Olive ? nb::ui::clOlive : nb::ui::clRed);
    focusNum(left);
}

// ---------------------------------------------------------------- denominator

void StepFamily::denominatorChanged(int k) {
    if (!Row::has(k) || A(k).number.text.empty()) return;
    ++depth_;
    const Member m = memberFor(k);
    Cell& a = A(k);
    Cell& b = B(k);
    Flags& f = b_.flags;
    const Colour before = opBefore(b_.a, k).colour;
    const std::string& typed = b.den.text;
    // 1: the denominator of a product, typed first.
    if (m.hasRight() && a.number.colour == Colour::Maroon && before != Colour::Maroon &&
        b.denBg == Background::Window && a.op.holds('*')) {
        const auto x = textValue(denominatorText(a));
        const auto y = textValue(denominatorText(A(k + 1)));
        const auto e = x && y ? powers::checkedProduct(*x, *y) : std::nullopt;
        if (e && !typed.empty()) {
            const CheckOutcome o = checkRunningValue(typed, *e, Variant::Product);
            apply(k, true, o, k + 1, true);
            if (o.accept) focusNum(k);
        }
    }
    // 2: the dividend's denominator, copied.
    if (m.hasRight() && a.number.colour == Colour::Maroon && before != Colour::Maroon &&
        b.numberBg != Background::Hint && a.op.holds(':') && !B(k).den.text.empty()) {
        const OperandOutcome o = checkOperandCopy(B(k).den.text, denominatorText(a), OperandUse::DividendCopy);
        if (o.refusal) {
            hint(k, "Copies dessus", nb::ui::clRed);
            refuseTyped(k, true, *o.refusal);
        } else if (o.complete) {
            hint(k, "Change signe", nb::ui::clRed);
        }
    }
    // 3: the divisor's numerator, under the inverted divisor.
    if (m.hasLeft() && A(k - 1).number.colour == Colour::Maroon && a.number.colour == Colour::Maroon &&
        before == Colour::Maroon && A(k - 1).op.holds(':') && dividendCopied(A(k - 1), B(k - 1)) &&
        !B(k).den.text.empty()) {
        const std::string want = invertedDenominator(a);
        const OperandOutcome o = checkOperandCopy(B(k).den.text, want, OperandUse::DivisorInversion);
        hint(k, o.caption, nb::ui::clRed);
        if (o.refusal) {
            refuseTyped(k, true, *o.refusal);
        } else if (B(k).den.text == want && B(k).number.text == invertedNumerator(a)) {
            invertedPairComplete(k);
        }
    }
    // 4: powers, copies and the common denominator.
    if (B(k).numberBg != Background::Hint) {
        f.ResultAccepted = false;
        if (a.den.colour == Colour::Fuchsia) {
            const auto base = textValue(a.den.text);
            const auto e = base ? IntPower(*base, st_.powerExponent) : std::nullopt;
            if (B(k).den.text == "+") {
                setDenominator(k, "");
            } else if (e && !B(k).den.text.empty()) {
                apply(k, true, checkRunningValue(B(k).den.text, *e, Variant::Power), k, true);
            }
        } else if (host_.sourceColumn() == k && a.den.colour == Colour::Teal && !B(k).den.text.empty()) {
            const CheckOutcome o = checkRunningCopy(B(k).den.text, a.den.text);
            if (o.refused()) {
                f.UsedColumn[idx(k)] = false;
                refuseTyped(k, true, *o.refusal);
            } else if (o.accept) {
                f.ResultAccepted = true;
                f.UsedColumn[idx(k)] = true;
            }
        }
        if (f.ResultAccepted) focusNum(k);
        if (a.number.colour == Colour::Blue && (a.den.colour == Colour::Blue || f.SumHasFraction) &&
            !B(k).den.text.empty()) {
            ExpectedCommonDenominator(b_);
            const CheckOutcome o = checkRunningText(B(k).den.text, Scratch::text(b_.scratch.commonDenominator));
            if (o.refused()) {
                refuseTyped(k, true, *o.refusal);
            } else if (o.accept) {
                f.ExpandPending.fill(false);
                f.ExpandPending[idx(k)] = true;
                MarkRunConverting(b_, st_.convertScanCell);
                focusNum(k);
            }
        }
    }
    // 5: the reduced denominator of a result cell.
    if (B(k).numberBg == Background::Hint && B(k).denBg == Background::Hint) {
        f.ResultAccepted = false;
        const CheckOutcome o = checkRunningText(B(k).den.text, Scratch::text(b_.scratch.simpleDen));
        if (o.refused()) refuseTyped(k, true, *o.refusal);
        else if (o.accept) focusNum(k);
    }
    // 6, 7: the denominators of a cross-simplification.
    if (B(k).denBg == Background::Lime && !st_.crossDone) {
        const bool right = m.hasLeft() && A(k - 1).op.colour == Colour::Olive && f.CrossReducible2;
        const bool left = !right && m.hasRight() && A(k).op.colour == Colour::Olive && f.CrossReducible1;
        if (right || left) {
            if (B(k).den.text.empty()) f.SimplifiedDenOk = false;
            if (st_.crossSlot1Active && !f.SimplifiedDenOk && !B(k).den.text.empty())
                CheckSimplified(b_, right ? CrossPart::Den2 : CrossPart::Den1, B(k).den.text, report_);
            if (f.SimplifyMismatch) {
                f.SimplifyMismatch = false;
                eraseLast(k, true);
            } else if (f.SimplifiedDenOk) {
                const int next = right ? k - 1 : k + 1;
                hint(next, " Simplifier", nb::ui::clOlive);
                focusNum(next);
            }
        }
    }
    B(k).fontSize = B(k).den.text.size() < 4 ? 8 : 6;
    --depth_;
}

// The division is now a product of the dividend and the inverted divisor:
// simplified crosswise first when it can be, else multiplied in the result boxes.
void StepFamily::invertedPairComplete(int k) {
    Flags& f = b_.flags;
    const int l = k - 1;
    f.CrossReducible1 = f.CrossReducible2 = false;
    const auto n1 = textValue(B(k).number.text), d1 = textValue(B(l).den.text);
    if (!oneOrNone(B(l).den.text) && n1 && d1) ReduceCrossSlot1(b_, *n1, *d1);
    const auto n2 = textValue(B(l).number.text), d2 = textValue(B(k).den.text);
    if (!oneOrNone(B(k).den.text) && n2 && d2) ReduceCrossSlot2(b_, *n2, *d2);
    if (f.CrossReducible1 || f.CrossReducible2) {
        // The typed pair goes up into row A as a red product.
        // A typed denominator of 1 leaves a whole number (as the worksheet
        // writes it); any other is shown, also under an inverted whole divisor.
        const Row before = b_.a;
        for (int j : {l, k}) {
            const bool whole = B(j).den.text == "1";
            A(j).number.text = B(j).number.text;
            A(j).den.text = whole ? std::string() : B(j).den.text;
            A(j).denVisible = A(j).barVisible = !whole;
        }
        A(l).op.text = "*";
        for (Label* lb : {&A(l).number, &A(l).den, &A(l).op, &A(k).number, &A(k).den}) lb->colour = Colour::Red;
        if (!rowAKeepsItsValue(before)) return;
        B(l).op.text.clear();
        for (int j : {l, k}) {
            B(j).number.text.clear();
            B(j).den.text.clear();
            B(j).denVisible = B(j).barVisible = false;
        }
        hint(l, "Appuyez sur espace pour simplifier", nb::ui::clRed);
        focusNum(l);
        return;
    }
    f.ResultAccepted = true;
    f.UsedColumn[idx(k)] = true;
    setSource(k);
    f.ResultAwaitsProduct = true;
    f.ResultAwaitsSum = false;
    for (int j : {l, k}) B(j).numberBg = B(j).denBg = Background::Yellow;
    ResultBoxes& r = b_.result;
    r.numVisible = r.denVisible = true;
    // Open again for this product: no longer the yellow of one accepted before.
    r.numBg = r.denBg = Background::Window;
    hint(l, " Résultats", nb::ui::clRed);
    r.num.text.clear();
    r.den.text.clear();
    const auto pn = n2 && n1 ? powers::checkedProduct(*n2, *n1) : std::nullopt;
    const auto pd = d1 && d2 ? powers::checkedProduct(*d1, *d2) : std::nullopt;
    b_.scratch.productNum = pn;
    b_.scratch.productDen = pd;
    host_.focus(Focus{Focus::ResultDen, 'B', l, true});
}

// The key filter of a denominator box: digits and Backspace; after a
// division's copied dividend the times letter turns it into a product.
// Operators never enter the box; "=" while the fraction is still due is
// refused; Backspace passes but in a kept result.
void StepFamily::denominatorKey(int k, char32_t& key) {
    const Member m = memberFor(k);
    Cell& a = A(k);
    Cell& b = B(k);
    key = host_.keys().symbolOf(key);  // a letter is judged as its character
    if (!isDigit(key) && key != kBackspace) {
        if (!m.denominatorDigitsOnly() && a.number.colour == Colour::Maroon && a.op.colour == Colour::Maroon &&
            opBefore(b_.b, k).colour != Colour::Maroon && a.op.holds(':')) {
            if (dividendCopied(a, b) && key == U'*') {
                b.op.text = "*";
                hint(k + 1, "Inverser les opérandes", nb::ui::clRed);
                focusNum(k + 1);
            } else if (b.den.text == denominatorText(a)) {
                host_.refuse("No, cambia segno ", ErrorKind::Sign);
                hint(k, "Change signe", nb::ui::clRed);
            } else {
                host_.refuse("No, copiasopra ", ErrorKind::Copy);
                hint(k, "Copies dessus", nb::ui::clRed);
            }
        } else if ((letter(Sym::Equals, key) || key == U'=') && !b.number.text.empty() && !st_.expressionEnded &&
                   judgeStep<ExactArithmetic>(rowAToString(b_.a), rowBToString(b_.b) + "=") != StepVerdict::Taken) {
            // "=" while the fraction is still due takes no step: it is refused.
            refuseEquals();
        }
        key = 0;
        return;
    }
    if (b.denBg == Background::Hint && !b_.flags.ResultReducible && isDigit(key)) key = 0;
    if (resultKept(k)) key = 0;  // an accepted result keeps its denominator
    if (b.den.text.size() >= 7 && key != kBackspace) key = 0;
}

}  // namespace nb::alg::fractions
