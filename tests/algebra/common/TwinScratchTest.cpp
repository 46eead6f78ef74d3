#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include "algebra/integers/IntegerTwin.h"
#include "algebra/signed/SignedTwin.h"
#include "algebra/powers/PowerTwin.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"
namespace nb::alg {
TEST(TwinScratch, Lines) {
    const char* f = std::getenv("TWIN_LINES");
    if (!f) GTEST_SKIP();
    std::ifstream in(f);
    std::string line;
    app::Flags flags;
    while (std::getline(in, line)) {
        const std::string t = std::getenv("TWIN_TUTOR") ? std::getenv("TWIN_TUTOR") : "integer";
        auto v = t == "integer" ? integers::workInIntegerTwin(line, flags)
                 : t == "powers" ? powers::workInPowerTwin(line, flags)
                 : t == "fractions" ? fractions::workInFractionTwin(line, flags)
                 : sgn::workInSignedTwin(t == "positive" ? sgn::Grid::Positive : sgn::Grid::Signed, line, flags);
        std::cout << line << "  -> " << twinOutcomeName(v.outcome) << "  " << v.detail << "\n";
    }
}
}
namespace nb::alg {
TEST(TwinScratch, Rows) {
    const char* l = std::getenv("TWIN_LINE");
    if (!l) GTEST_SKIP();
    app::Flags flags;
    auto v = integers::workInIntegerTwin(l, flags);
    std::cout << twinOutcomeName(v.outcome) << " " << v.detail << "\n";
    for (auto& r : v.steps) std::cout << "  " << r << "\n";
}
}
#include "algebra/common/steps/Bench.h"
namespace nb::alg {
TEST(TwinScratch, Bench) {
    integers::test::StepBench b("{[7]*1:1}=");
    b.type("{[7]:1}=");
    std::cout << "after B: errors " << b.totalErrors() << " focus " << b.focusRow << b.focusCellK << " row B " << rowToString(b.row('B')) << "\n";
    for (int k = 1; k <= b.row('B').width(); ++k) std::cout << (int)b.row('B').cell(k).number.colour << (b.row('B').cell(k).visible ? "v" : "h") << " ";
    std::cout << "\n";
    b.type("7=");
    for (auto& s : b.said) std::cout << "said " << s << "\n";
}
}
#include "algebra/integers/InstantWindow.h"
namespace nb::alg {
static std::string dump(const Row& r) {
    std::string s;
    for (int k = 1; k <= 3; ++k) {
        const Cell& c = r.cell(k);
        s += "[" ;
        for (Kind q : {Curly, Square, Round}) s += c.open[q].text + std::to_string((int)c.open[q].colour);
        s += " " + c.number.text + std::to_string((int)c.number.colour) + " ";
        for (Kind q : {Round, Square, Curly}) s += c.close[q].text + std::to_string((int)c.close[q].colour);
        s += " " + c.op.text + std::to_string((int)c.op.colour) + (c.visible ? "v" : "h") + "]";
    }
    return s;
}
TEST(TwinScratch, Real) {
    integers::headless::InstantWindow w; app::Flags flags; integers::IntegerTutor t(w, flags); w.tutor = &t; t.formCreate();
    w.memo = "{[7]*1:1}="; t.answer();
    for (char c : std::string("{[7]:1}=")) { w.typeKey(c); w.processMessages(); }
    std::cout << "real  B: " << dump(t.row('B')) << " red " << t.v.redPairMarked << "\n";
    integers::test::StepBench b("{[7]*1:1}=");
    b.type("{[7]:1}=");
    std::cout << "bench B: " << dump(b.row('B')) << " red " << b.values.redPairMarked << "\n";
}
}
namespace nb::alg {
TEST(TwinScratch, Real2) {
    for (std::string first : {"{[7]:1}=", "as7xr1z ", "{[7]:1} ", "as7xr1z="}) {
        integers::headless::InstantWindow w; app::Flags flags; integers::IntegerTutor t(w, flags); w.tutor = &t; t.formCreate();
        w.memo = "{[7]*1:1}="; t.answer();
        for (char c : first) { w.typeKey(c); w.processMessages(); }
        for (char c : std::string("7=")) { w.typeKey(c); w.processMessages(); }
        std::cout << first << ": errors " << t.ErrBrackets + t.ErrCopy + t.ErrSign + t.ErrCalc << " done " << t.ExprDone << " focus " << w.focus.first << w.focus.second << "\n";
    }
}
}
#include "LaidLine.h"
namespace nb::alg {
TEST(TwinScratch, Laid) {
    const char* f = std::getenv("TWIN_LINES");
    if (!f) GTEST_SKIP();
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line)) {
        std::cout << line;
        for (auto t : {test::Tutor::Integer, test::Tutor::Positive, test::Tutor::Signed, test::Tutor::Powers}) std::cout << " " << (test::laidBy(t, line) ? "laid" : "refused");
        std::cout << "\n";
    }
}
}
