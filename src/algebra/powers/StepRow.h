#pragma once
// The step row: the key checker and the value checker of row B's twelve
// cells, each written once over a context (cell k, row A above it, row B) and
// a member (StepMembers.h) that holds what cell k does otherwise.
//
// The key checker runs its sections in a fixed order on every key; a section
// may map the key, write a bracket, exponent or operator into the cell's
// labels, refuse the key (said and counted once: a key is refused at most
// once), or end the key. What the step must hold comes from row A's marking
// (StepPlan): the brackets in front of the number, the number (a copy, or the
// value of the power, pair or run typed at the operation's first column), the
// exponents, the closers, and the operator or "=" of the row-A column the cell
// stands for. The messages come from the decision tables of StepTables.h.
//
// The value checker runs after every change of the cell's text: a copy is
// compared character by character, a result by its prefix and, once it has
// its length, by its value; a wrong character is refused and erased.
#include <optional>
#include <string>
#include <vector>

#include "algebra/common/KeyMap.h"
#include "algebra/common/StepGuard.h"
#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/RunExtent.h"
#include "algebra/powers/StepMembers.h"
#include "algebra/powers/StepPlan.h"
#include "algebra/powers/StepTables.h"

namespace nb::alg::powers {

class PowerTutor;

class StepRow {
public:
    explicit StepRow(PowerTutor& t) : t_(t) {}

    void key(int k, char32_t& key, DigitKey digit);
    void change(int k);
    // Row A was marked anew, or everything was cleared: the plan is made again
    // at the next key, and what waited to be copied is forgotten.
    void reset();

    // State the sections leave between keys.
    bool resultAccepted() const { return accepted_; }
    bool groupExponentPending() const { return groupExponentPending_; }
    const std::string& roundExponentToCopy() const { return roundExponentToCopy_; }
    bool sumReachesEnd() const { return sumReachesEnd_; }
    bool finalStep() const { return finalStep_; }
    const UsedColumns& usedColumns() const { return used_; }

private:
    struct Ctx;
    using Section = void (StepRow::*)(Ctx&);

    // Key-checker sections, in the order they run.
    void entry(Ctx& c);
    void digitAfterCloser(Ctx& c);
    void powerSign(Ctx& c);
    void keyMapping(Ctx& c);
    void bracketedPower(Ctx& c);
    void openingBrackets(Ctx& c);
    Setting openerSetting(Ctx& c) const;
    bool dropsCloser(Ctx& c, Kind kind) const;
    bool bracketExponentAgain(Ctx& c);
    bool openedPastPair(Ctx& c, Kind kind) const;
    bool redPairElsewhere(Ctx& c) const;
    void emptyBox(Ctx& c, Empties e);
    void afterNumber(Ctx& c);
    void operators(Ctx& c);
    void equals(Ctx& c);
    void space(Ctx& c);
    void digitsAndSigns(Ctx& c);
    void backspace(Ctx& c);
    void bracketScan(Ctx& c);

    // Shared pieces.
    const StepItem* itemAt(int k);
    void refuse(Ctx& c, std::string_view message, ErrorKind kind);
    void answer(Ctx& c, Outcome outcome, std::string_view message, ErrorKind kind);
    void writeCloser(Ctx& c, Kind kind);
    void writeExponent(Ctx& c, Exp e, const std::string& digit);
    void finalResult(Ctx& c);
    bool guarded(Ctx& c, StepVerdict v);
    void focusAfter(int k);
    void eraseRefused();  // the refused character erased by a Backspace sent for it

    PowerTutor& t_;
    std::optional<std::vector<StepItem>> plan_;
    bool planned_ = false;
    bool accepted_ = false;
    bool groupExponentPending_ = false;
    std::string roundExponentToCopy_;
    PendingErase erasing_;  // the Backspaces sent after a refused character
    bool sumReachesEnd_ = false;
    bool finalStep_ = false;
    UsedColumns used_{};
};

}  // namespace nb::alg::powers
