/*
 * Connects the step evaluation of StepFamily to a FractionTutor through one adapter that faces
 * both ways. Key and change events come in through StepCells and are passed to the family, which
 * works on the tutor's board and calls back through StepHost for refusals, speech, focus and
 * worksheet output. Each of the four event handlers compares the board's focus before and after
 * the call, so that a move made on the board also reaches the tutor.
 */
#include "algebra/fractions/steps/TutorSteps.h"

#include "algebra/fractions/FractionTutor.h"
#include "algebra/fractions/steps/StepFamily.h"

namespace nb::alg::fractions {

namespace {

class TutorSteps final : public StepCells, private StepHost {
public:
    // state_ is declared before family_ and so is already constructed when it is passed here.
    explicit TutorSteps(FractionTutor& t) : t_(t), family_(t.board, state_, *this) {}

    // StepCells
    void numeratorKey(int k, char32_t& key, DigitKey digit) override {
        // A digit-row key with Shift (or "O") is an exponent digit; a keypad
        // digit a digit of the number, whatever character it typed.
        if (digit.role != DigitKey::None) key = digit.ch();
        // Copied by value, because the call below can change the board's focus in place.
        const Focus before = t_.board.focus;
        family_.numeratorKey(k, key, digit.role == DigitKey::Exponent);
        followFocus(before);
    }
    void numeratorChanged(int k) override {
        const Focus before = t_.board.focus;
        family_.numeratorChanged(k);
        followFocus(before);
    }
    void denominatorChanged(int k) override {
        const Focus before = t_.board.focus;
        family_.denominatorChanged(k);
        followFocus(before);
    }
    void denominatorKey(int k, char32_t& key) override {
        const Focus before = t_.board.focus;
        family_.denominatorKey(k, key);
        followFocus(before);
    }
    void reset() override { state_.clear(); }
    // Another StepCells implementation gives false and changes nothing. The family's own state is
    // taken separately from state_, while t_ stays bound to this object's tutor.
    bool takeStateOf(const StepCells& other) override {
        const auto* o = dynamic_cast<const TutorSteps*>(&other);
        if (!o) return false;
        state_ = o->state_;
        family_.takeStateOf(o->family_);
        return true;
    }

private:
    // A move of the focus that the step evaluation made on the board.
    void followFocus(const Focus& before) {
        // All four fields count: going from cell 3's numerator to its denominator leaves k at 3
        // and changes den.
        const Focus& f = t_.board.focus;
        if (f.where != before.where || f.row != before.row || f.k != before.k || f.den != before.den) t_.focus(f);
    }

    // StepHost
    void refuse(const std::string& key, ErrorKind kind) override { t_.refuse(key, kind); }
    void say(const std::string& key) override {
        t_.FeedbackKey = key;
        t_.sayFeedback(key);
    }
    void readAloud(const std::string& text) override { t_.window().readAloud(text); }
    void pauseMs(int ms) override {
        t_.window().processMessages();
        t_.window().sleep(ms);
    }
    void focus(const Focus& f) override { t_.focus(f); }
    const KeyMap& keys() const override { return t_.keys(); }
    // Returned by reference, so an assignment by the family lands in the tutor's own field.
    int& sourceColumn() override { return t_.SourceColumn; }
    int& stepLine() override { return t_.StepLine; }
    void writeRowB(int) override { t_.writeRowBToWorksheet(); }
    void relayStep() override { t_.relayStep(); }
    void writeFinalLine(const std::string& line) override {
        t_.worksheet.replaceLine(t_.StepLine, line);
        t_.worksheet.caret = 0;
        t_.worksheetChanged();
    }
    void finishExpression() override { t_.finishExpression(); }

    FractionTutor& t_;
    StepState state_;
    StepFamily family_;
};

}  // namespace

std::unique_ptr<StepCells> makeStepCells(FractionTutor& tutor) { return std::make_unique<TutorSteps>(tutor); }

}  // namespace nb::alg::fractions
