// A task line the reading stops short of (no "=", or more numbers than row A
// has cells) in every algebra tutor: it is said once and skipped, and its
// message stands in red above the table, as every other refusal's does, so
// that a pupil without sound reads why nothing was laid; the next "Reponds"
// lays the line after it and the caption rests again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "algebra/fractions/FractionTutor.h"
#include "algebra/integers/IntegerTutor.h"
#include "algebra/powers/PowerTutor.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"

namespace nb::alg::test {
namespace {

// Speech recorded; keys the program sends and the focus go nowhere.
class QuietWindow : public TutorWindow {
public:
    std::string memo;
    std::vector<std::string> spoken;
    void processMessages() override {}
    void sleep(int) override {}
    void blockInput(bool) override {}
    void readAloud(const std::string& text) override { spoken.push_back(text); }
    void speakText(const std::string& text) override { spoken.push_back(text); }
    void focusCell(char, int) override {}
    void sendKeyStroke(int) override {}
    std::string memoText() override { return memo; }
    void showTaskEditor() override {}
    void setTaskEditorCaption(const std::string&) override {}
};

struct Caption {
    std::string text;
    bool red = false;
};

// A tutor as the program makes it, seen through its flow and its caption.
struct Tutor {
    std::unique_ptr<TaskFlow> flow;
    std::function<Caption()> caption;
    std::function<std::string()> rowA;
};

enum class Which { Integer, Positive, Signed, Power, Fraction };

Tutor make(Which which, QuietWindow& w, const app::Flags& flags) {
    Tutor t;
    switch (which) {
        case Which::Integer: {
            auto p = std::make_unique<integers::IntegerTutor>(w, flags);
            auto* q = p.get();
            t.caption = [q] { return Caption{q->display.gridCaption, q->display.gridCaptionRed}; };
            t.rowA = [q] { return rowToString(q->row('A')); };
            t.flow = std::move(p);
            break;
        }
        case Which::Positive:
        case Which::Signed: {
            auto p = std::make_unique<sgn::SignedTutor>(w, flags);
            auto* q = p.get();
            q->grid = which == Which::Signed ? sgn::Grid::Signed : sgn::Grid::Positive;
            t.caption = [q, which] {
                return Caption{which == Which::Signed ? q->display.signedCaption : q->display.positiveCaption,
                               q->display.captionsRed};
            };
            t.rowA = [q] { return rowToString(q->row('A')); };
            t.flow = std::move(p);
            break;
        }
        case Which::Power: {
            auto p = std::make_unique<powers::PowerTutor>(w, flags);
            auto* q = p.get();
            t.caption = [q] { return Caption{q->display.frameCaption, q->display.frameRed}; };
            t.rowA = [q] { return powers::rowToString(q->row('A')); };
            t.flow = std::move(p);
            break;
        }
        case Which::Fraction: {
            auto p = std::make_unique<fractions::FractionTutor>(w, flags);
            auto* q = p.get();
            t.caption = [q] { return Caption{q->display.frameCaption, q->display.frameRed}; };
            t.rowA = [q] { return fractions::rowAToString(q->board.a); };
            t.flow = std::move(p);
            break;
        }
    }
    t.flow->formCreate();
    return t;
}

struct UnreadRow {
    const char* name;
    Which tutor;
    const char* line;    // refused: the reading stops short of it
    const char* spoken;  // what the tutor says of it
    const char* next;    // the line after it, laid by the next "Reponds"
};

class UnreadLineTable : public ::testing::TestWithParam<UnreadRow> {};

TEST_P(UnreadLineTable, IsSaidAndShownInRedAboveTheTable) {
    const UnreadRow& r = GetParam();
    QuietWindow w;
    app::Flags flags;
    Tutor t = make(r.tutor, w, flags);
    w.memo = std::string(r.line) + "\r\n" + r.next;
    t.flow->answer();
    EXPECT_EQ(w.spoken, std::vector<std::string>{r.spoken});
    EXPECT_EQ(t.rowA(), "");
    const Caption shown = t.caption();
    EXPECT_EQ(shown.text, kUnreadLineCaption);
    EXPECT_TRUE(shown.red);

    t.flow->answer();
    EXPECT_EQ(t.rowA(), r.next);
    EXPECT_FALSE(t.caption().red);
    EXPECT_NE(t.caption().text, kUnreadLineCaption);
}

constexpr const char* kTooLong = "Attexpreserrlong ";
constexpr const char* kFifteen = "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1=";

INSTANTIATE_TEST_SUITE_P(Tutors, UnreadLineTable, ::testing::Values(
    // no "=": the line ends inside its expression
    UnreadRow{"IntegerNoEquals", Which::Integer, "2+3", kTooLong, "4+5="},
    UnreadRow{"PositiveNoEquals", Which::Positive, "2+3", kTooLong, "4+5="},
    UnreadRow{"SignedNoEquals", Which::Signed, "3*(-2", kTooLong, "4+5="},
    UnreadRow{"PowerNoEquals", Which::Power, "3*(-2", kTooLong, "2^3-5="},
    UnreadRow{"FractionNoEquals", Which::Fraction, "1/2+1/3", fractions::kSpokenTooLong, "1/2:3/4="},
    // more numbers than row A has cells
    UnreadRow{"IntegerTooLong", Which::Integer, kFifteen, kTooLong, "4+5="},
    UnreadRow{"SignedTooLong", Which::Signed, kFifteen, kTooLong, "4+5="},
    UnreadRow{"PowerTooLong", Which::Power, kFifteen, kTooLong, "2^3-5="},
    UnreadRow{"FractionTooLong", Which::Fraction, "1/2+1+1+1+1+1+1+1+1+1+1+1+1=", fractions::kSpokenTooLong,
              "1/2:3/4="}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nb::alg::test
