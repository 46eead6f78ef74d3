#pragma once
// The fraction tutor's row-B step cells, written once for all twelve.
//
// Cell k has four handlers over one context (cell k, rows A and B, the
// scratch values of the board, the step state below):
//   numeratorKey      the key checker of the numerator box: the sections run
//                     in a fixed order (kSections in StepFamily.cpp), each on
//                     the key as the earlier ones left it; a section may
//                     refuse the key (message, one error), swallow it, write
//                     a bracket, operator or exponent into a label, move the
//                     focus, lay out a fraction, or end the handler;
//   numeratorChanged  the value checker of the numerator: a copy, a power, a
//                     pair, a run, an expanded numerator, a product, a division's
//                     operands, a reduced result, a cross-simplified value;
//   denominatorChanged  the value checker of the denominator box;
//   denominatorKey    the key filter of the denominator box.
// What differs from cell to cell is Members.h; the bracket decisions are the
// tables of OpeningBrackets.h; the operator after a number is OperatorRules.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/common/StepGuard.h"
#include "algebra/fractions/Rows.h"
#include "algebra/fractions/steps/Members.h"
#include "algebra/fractions/steps/RunningChecks.h"
#include "algebra/powers/EndOfStep.h"

namespace nb::alg::fractions {

// What the step cells ask of the tutor's window and lesson flow.
class StepHost {
public:
    virtual ~StepHost() = default;
    // The key shown and spoken, one error of its kind counted and shown.
    virtual void refuse(const std::string& key, ErrorKind kind) = 0;
    // The key shown and spoken, nothing counted.
    virtual void say(const std::string& key) = 0;
    virtual void readAloud(const std::string& text) = 0;
    virtual void pauseMs(int ms) = 0;
    virtual void focus(const Focus& f) = 0;
    virtual const KeyMap& keys() const = 0;
    virtual int& sourceColumn() = 0;
    virtual int& stepLine() = 0;
    // Row B written as worksheet line `line`.
    virtual void writeRowB(int line) = 0;
    // The finished step: row B written as worksheet line stepLine(), which
    // then grows, and laid out as row A: marked, empty cells hidden, source
    // column 1, the cells' state dropped, focus in cell 1.
    virtual void relayStep() = 0;
    // The final result `line` replaces the worksheet line of the step.
    virtual void writeFinalLine(const std::string& line) = 0;
    // The expression is counted; the next one starts, or the task ends ("Fine ").
    virtual void finishExpression() = 0;
    // After a key that reached the exponent section: the Shift key is released.
    virtual void releaseShift() {}
};

// The step cells' own state between keys (the board holds the rest).
struct StepState {
    bool crossDone = false;
    bool crossSlot1Active = false;
    int convertScanCell = 1;
    std::int64_t expectedValue = 0;
    // The power of the fuchsia cell being typed.
    int powerExponent = 0;
    std::optional<std::int64_t> powerResult;
    std::string powerText;
    bool groupDissolved = false;
    bool roundGroupPower = false, squareGroupPower = false, curlyGroupPower = false;
    bool groupPowerCell = false, plainPowerCell = false;
    // "]" or "}" the last closing key wrote after row-B cell j through the
    // closing check: the next exponent digit may be that bracket's.
    std::array<bool, kWidth + 1> squareClosed{}, curlyClosed{};
    // A closer written after row-B cell `at` (0: not by the closing check).
    // The flags describe this closing key only: what an earlier one closed
    // no longer takes exponent digits (the square's rule would take the
    // curly exponent typed after "}", and the step could not end).
    void closerWritten(int at = 0, bool square = false, bool curly = false) {
        squareClosed.fill(false);
        curlyClosed.fill(false);
        if (at <= 0) return;
        squareClosed[static_cast<std::size_t>(at)] = square;
        curlyClosed[static_cast<std::size_t>(at)] = curly;
    }
    // The last visible cell of row A ends the marked operation (recomputed at every "=").
    bool lastCellBlue = false;
    // The final result of the expression has been given: "=" in cell 1 does
    // nothing more until the next expression.
    bool expressionEnded = false;
    std::string lastEqualsKey;
    bool rowComplete = false;

    void clear() { *this = StepState{}; }
};

class StepFamily {
public:
    StepFamily(Board& board, StepState& state, StepHost& host)
        : b_(board), st_(state), host_(host), report_(host) {}

    void numeratorKey(int k, char32_t& key, bool exponentKey);
    void numeratorChanged(int k);
    void denominatorChanged(int k);
    void denominatorKey(int k, char32_t& key);

    // A row-B box written by the program: its change handler runs at once
    // (nothing runs when the text stays the same).
    void setNumber(int k, const std::string& text);
    void setDenominator(int k, const std::string& text);

    // The final-result line of cell 1: the numerator, "/" and the denominator
    // when it is shown and not 1.
    static std::string finalLine(const Cell& b1);

    // The evaluation's own state taken from another family's (a copy of the
    // tutor at a point of its work); the board, state and host it works on
    // are kept.
    void takeStateOf(const StepFamily& o) {
        report_.refused = o.report_.refused;
        depth_ = o.depth_;
        erasing_ = o.erasing_;
    }

private:
    struct Ctx;
    using Section = void (StepFamily::*)(Ctx&);
    static const Section kSections[];

    // Key checker sections, in the order they run.
    void limeBox(Ctx& c);
    void entryChecks(Ctx& c);
    void openerAfterCloser(Ctx& c);
    void powerAndRun(Ctx& c);
    void exponentKeys(Ctx& c);
    void signAndCross(Ctx& c);
    void openingBrackets(Ctx& c);
    void enclosingBrackets(Ctx& c);
    void bareRedCell(Ctx& c);
    void productStart(Ctx& c);
    void sumStart(Ctx& c);
    void closingBrackets(Ctx& c);
    void operatorKeys(Ctx& c);
    void equalsKey(Ctx& c);
    // "=" after a number where the row takes no step: refused by the guard.
    void refuseEquals();
    void signsAndLength(Ctx& c);
    void backspaceAndScan(Ctx& c);

    // Numerator value checker cases.
    void dividendCopy(int k);
    void divisorInversion(int k);
    void maroonProduct(int k);
    void ordinaryNumerator(int k);
    void navyConversion(int k);
    void resultCellNumerator(int k);
    void crossNumerator(int k);
    void invertedPairComplete(int k);
    bool finalResult(Ctx& c);

    // Shared pieces.
    Cell& A(int k) { return b_.a.cell(k); }
    Cell& B(int k) { return b_.b.cell(k); }
    // The operator label in front of cell k (cell 1: an empty teal label).
    const Label& opBefore(const Row& r, int k) const;
    bool finalStepFree(const Ctx& c) const;
    bool letter(Sym s, char32_t key) const { return host_.keys().isLetter(s, key); }
    void refuse(char32_t& key, const std::string& msg, ErrorKind kind);
    void say(char32_t& key, const std::string& msg);
    void hint(int k, const std::string& caption, nb::ui::Color colour);
    void focusNum(int k) { host_.focus(Focus{Focus::RowCell, 'B', k, false}); }
    void focusDen(int k) { host_.focus(Focus{Focus::RowCell, 'B', k, true}); }
    void setSource(int c) { host_.sourceColumn() = c; }
    // A refused character: said and counted, then erased as a simulated
    // Backspace would (through the box's key handler, then its change handler).
    void refuseTyped(int k, bool den, const Refusal& r);
    void eraseLast(int k, bool den);
    void apply(int k, bool den, const CheckOutcome& o, int acceptColumn, bool withdrawable);
    void acceptAt(int k, int column);
    void withdraw(int k);
    void findRunEnd(int k);
    void fillPartialLine();
    std::optional<std::int64_t> partialSum();
    bool productOfFractions(int k) const;
    int resultEnd(const Ctx& c) const;
    bool resultKept(int k) const;
    bool crossStart(int k, char32_t& key);
    // The background of the two boxes of cross-simplification slot 1 (the
    // left denominator and the right numerator) or slot 2 (the left numerator
    // and the right denominator) of the pair at cells left, left + 1, in row A
    // as in row B: the pupil sees what is simplified and where it goes.
    void slotBackground(int left, int slot, Background bg);
    void layOutSumBar(int k);
    bool resultOpeners(Ctx& c);
    bool guarded(StepVerdict v);
    StepVerdict judgeRowB() const;
    bool rowAKeepsItsValue(const Row& before);

    // The step evaluation's checks report through the host.
    class Report : public powers::CheckReport {
    public:
        explicit Report(StepHost& h) : h_(h) {}
        void refuse(const std::string& key, ErrorKind kind) override {
            refused = true;
            h_.refuse(key, kind);
        }
        bool refused = false;  // since the "=" in hand: it is answered once

    private:
        StepHost& h_;
    };

    Board& b_;
    StepState& st_;
    StepHost& host_;
    Report report_;
    int depth_ = 0;  // nested change handlers (a simulated Backspace runs one inside another)
    bool erasing_ = false;  // the key handler runs for the Backspace that erases a refused character
};

}  // namespace nb::alg::fractions
